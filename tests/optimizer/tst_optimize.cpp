/*
 * Runs Optimize directly on task tables held by CoreFixture, with no process or window. SetTask
 * fills bars, pieces, class and cut width, sets runFlag and sorts the pieces before Optimize is
 * called. The checks then read the bar given to each piece in the 1-based pieceBar table, where 0
 * leaves a piece unplaced, together with what the fixture's host recorded: log texts, progress
 * steps, message rounds and runFlag, plus the result file.
 */
#include "corefixture.h"
#include "optimize.h"
#include "searches.h"

#include <QtTest>

using Ints = std::vector<int>;
// Registers std::vector<int> so QTest can use it as a column type.
Q_DECLARE_METATYPE(Ints)

class TestOptimize : public QObject
{
    Q_OBJECT
private slots:
    void phases_data();
    void phases();
    void progressAndMessagesAfterWorkedBars_data();
    void progressAndMessagesAfterWorkedBars();
    void cancelStopsTheExchangesOfTheBar_data();
    void cancelStopsTheExchangesOfTheBar();
    void negativeCutWidthEnds();
    void generatedTasksKeepEveryBarWithinItsLength();
};

namespace
{

// A task of bars without butt-ends and pieces in sorted order.
void SetTask(CoreFixture& f, int optClass, int cutWidth, const Ints& bars, const Ints& pieces)
{
    f.SetBars(bars);
    f.SetPieces(pieces);
    f.tables.optClass = optClass;
    f.tables.cutWidth = cutWidth;
    // Set before the run: phases expects it still true after success and false after failure or
    // cancel.
    f.host.runFlag = true;
    SortPieces(f.tables);
}

// Copies entries 1 to pieceCount, since index 0 of the 1-based table holds no piece.
Ints PieceBars(const TaskTables& t)
{
    return Ints(t.pieceBar.begin() + 1, t.pieceBar.begin() + 1 + t.pieceCount);
}

} // namespace

void TestOptimize::phases_data()
{
    QTest::addColumn<int>("optClass");
    QTest::addColumn<int>("cutWidth");
    QTest::addColumn<Ints>("bars");
    QTest::addColumn<Ints>("pieces");
    QTest::addColumn<Ints>("pieceBars");
    QTest::addColumn<QStringList>("log");

    const QStringList success{"E2", "E7"};
    const QStringList failure{"E2", "E25", "E5"};
    // With cut 10 the first bar keeps under 100 after 600 and 300, too little for 200, which goes
    // to the second bar.
    QTest::addRow("class 1 closes a bar too short for the next piece")
        << 1 << 10 << Ints{1000, 1000} << Ints{600, 300, 200} << Ints{1, 1, 2} << success;
    // 200 finds no bar, so the log ends with E5 and the result holds only the failure line.
    QTest::addRow("class 1 with one bar leaves a piece")
        << 1 << 10 << Ints{1000} << Ints{600, 300, 200} << Ints{1, 1, 0} << failure;
    QTest::addRow("class 1 best single closes the bar")
        << 1 << 0 << Ints{1000, 1000} << Ints{600, 450, 250, 150} << Ints{1, 2, 1, 2} << success;
    QTest::addRow("class 2 pair replaces a single")
        << 2 << 0 << Ints{1000, 1000} << Ints{600, 450, 250, 150} << Ints{1, 2, 1, 1} << success;
    // 500 + 480 fill bar 1 to 980 and 340 + 330 + 320 fill bar 2 to 990, leaving bar 3 empty.
    QTest::addRow("class 2 leaves the third bar empty")
        << 2 << 0 << Ints{1000, 1000, 1000} << Ints{500, 480, 340, 330, 320} << Ints{1, 1, 2, 2, 2} << success;
    // Class 3 swaps those sets: the three pieces go to bar 1 and the two to bar 2.
    QTest::addRow("class 3 exchanges two for three")
        << 3 << 0 << Ints{1000, 1000, 1000} << Ints{500, 480, 340, 330, 320} << Ints{2, 2, 1, 1, 1} << success;
    QTest::addRow("class 1 fails on a leftover piece")
        << 1 << 0 << Ints{1000, 1000} << Ints{600, 500, 450, 250, 100} << Ints{1, 2, 2, 1, 0} << failure;
    QTest::addRow("class 2 places every piece")
        << 2 << 0 << Ints{1000, 1000} << Ints{600, 500, 450, 250, 100} << Ints{1, 2, 2, 1, 1} << success;
    // Both bars end at 950: 500 + 450 and 600 + 250 + 100.
    QTest::addRow("class 3 exchanges three for two at an equal leftover")
        << 3 << 0 << Ints{1000, 1000} << Ints{600, 500, 450, 250, 100} << Ints{2, 1, 1, 2, 2} << success;
    // Bar 1 of 100 fits neither piece; 500 + 400 with their cuts fit in bar 2.
    QTest::addRow("bar shorter than every piece stays empty")
        << 3 << 5 << Ints{100, 1000} << Ints{500, 400} << Ints{2, 2} << success;
    QTest::addRow("piece longer than every bar")
        << 3 << 0 << Ints{1000, 1000} << Ints{1200, 100} << Ints{0, 1} << failure;
}

void TestOptimize::phases()
{
    QFETCH(int, optClass);
    QFETCH(int, cutWidth);
    QFETCH(Ints, bars);
    QFETCH(Ints, pieces);
    QFETCH(Ints, pieceBars);
    QFETCH(QStringList, log);

    CoreFixture f;
    SetTask(f, optClass, cutWidth, bars, pieces);
    Optimize(f.job);
    QCOMPARE(PieceBars(f.tables), pieceBars);
    QCOMPARE(f.host.log, log);
    // A run counts as successful when its log ends with E7.
    const bool success = log.endsWith("E7");
    QCOMPARE(f.host.runFlag, success);
    // A result file is written in both cases; on failure it is the single line !!E6.
    QVERIFY(QFile::exists(f.ResultPath()));
    if (!success)
        QCOMPARE(f.ResultFile(), QByteArray("!!E6\r\n"));
}

void TestOptimize::progressAndMessagesAfterWorkedBars_data()
{
    QTest::addColumn<int>("optClass");
    QTest::addColumn<Ints>("bars");
    QTest::addColumn<Ints>("pieces");
    QTest::addColumn<Ints>("positions");
    // Positions are running totals of placed length: 600 + 400 fill bar 1 exactly, so class 2
    // reports only once, at 1300 after bar 2.
    QTest::addRow("exactly filled bar skips the end-of-bar step")
        << 2 << Ints{1000, 1000} << Ints{600, 400, 300} << Ints{1300};
    QTest::addRow("class 1 has no exact-fill skip") << 1 << Ints{1000, 1000} << Ints{600, 400, 300} << Ints{1000, 1300};
    QTest::addRow("bars after the last piece are passed over") << 2 << Ints{1000, 1000, 1000} << Ints{500} << Ints{500};
    // The bar of 100 takes nothing, yet it still reports position 0 before bar 2 reports 500.
    QTest::addRow("empty bar moves the progress") << 2 << Ints{100, 1000} << Ints{500} << Ints{0, 500};
}

void TestOptimize::progressAndMessagesAfterWorkedBars()
{
    QFETCH(int, optClass);
    QFETCH(Ints, bars);
    QFETCH(Ints, pieces);
    QFETCH(Ints, positions);

    CoreFixture f;
    SetTask(f, optClass, 0, bars, pieces);
    Optimize(f.job);
    QCOMPARE(f.host.progressMax, f.tables.totalOrder);
    const std::vector<std::int64_t> expected(positions.begin(), positions.end());
    QCOMPARE(f.host.progressPositions, expected);
    // Without the three-piece search, messages come only after the bars worked on.
    QCOMPARE(f.host.messageRounds, int(positions.size()));
}

void TestOptimize::cancelStopsTheExchangesOfTheBar_data()
{
    QTest::addColumn<Ints>("bars");
    QTest::addColumn<Ints>("pieces");
    QTest::addColumn<int>("cancelRound"); // the message round in which Cancel arrives
    QTest::addColumn<Ints>("pieceBars");
    // The first round is the first sweep of two pieces for three on the first bar; three
    // for two would have put 500 and 450 in place of 600, 250 and 100.
    QTest::addRow("first sweep of two for three")
        << Ints{1000, 1000} << Ints{600, 500, 450, 250, 100} << 1 << Ints{1, 0, 0, 1, 1};
    // The second round comes inside the search of the trial that pays, which would have
    // put 340, 330 and 320 in place of 500 and 480.
    QTest::addRow("inside the search of a paying trial")
        << Ints{1000, 1000, 1000} << Ints{500, 480, 340, 330, 320} << 2 << Ints{1, 1, 0, 0, 0};
}

// The exchanges stop where Cancel arrives; the bar ends with its progress step and the
// run stops. Messages are processed at most once per 50 ms of search work, so the first
// round waits that long to let the next one come.
void TestOptimize::cancelStopsTheExchangesOfTheBar()
{
    QFETCH(Ints, bars);
    QFETCH(Ints, pieces);
    QFETCH(int, cancelRound);
    QFETCH(Ints, pieceBars);
    CoreFixture f;
    SetTask(f, 3, 0, bars, pieces);
    f.host.onMessages = [&] {
        if (f.host.messageRounds < cancelRound)
            QTest::qSleep(60);
        else
            f.host.runFlag = false;
    };
    Optimize(f.job);
    // Pieces still at 0 were never placed because the run stopped during the first bar: one
    // progress step, the E2 start message and no result file.
    QCOMPARE(PieceBars(f.tables), pieceBars);
    QCOMPARE(f.host.log, QStringList{"E2"});
    QCOMPARE(f.host.progressPositions.size(), std::size_t(1));
    QVERIFY(!f.host.runFlag);
    QVERIFY(!QFile::exists(f.ResultPath()));
}

// A cut of -50 must not break the run in any class: every piece lands on one of the two bars, the
// log shows success and a result file is written.
void TestOptimize::negativeCutWidthEnds()
{
    for (int optClass = 1; optClass <= 3; ++optClass) {
        CoreFixture f;
        SetTask(f, optClass, -50, Ints{1000, 1000}, Ints{400, 300, 300, 200, 200, 100, 100});
        Optimize(f.job);
        QCOMPARE(f.host.log, (QStringList{"E2", "E7"}));
        for (int p = 1; p <= f.tables.pieceCount; ++p)
            QVERIFY(f.tables.pieceBar[p] >= 1 && f.tables.pieceBar[p] <= 2);
        QVERIFY(f.ResultFile().startsWith("--------------\r\n01 1000"));
    }
}

void TestOptimize::generatedTasksKeepEveryBarWithinItsLength()
{
    // A fixed seed repeats the same 150 tasks on every run: 1 to 4 bars of 300 to 1499, 1 to 11
    // pieces of 50 to 350 plus 0 to 2, class 1 to 3 and cut width 0 to 11.
    QRandomGenerator random(20261216);
    for (int task = 0; task < 150; ++task) {
        CoreFixture f;
        Ints bars(random.bounded(1, 5));
        for (int& bar : bars)
            bar = random.bounded(300, 1500);
        Ints pieces(random.bounded(1, 12));
        for (int& piece : pieces)
            piece = random.bounded(1, 8) * 50 + random.bounded(0, 3);
        const int optClass = random.bounded(1, 4);
        const int cutWidth = random.bounded(0, 12);
        SetTask(f, optClass, cutWidth, bars, pieces);
        Optimize(f.job);

        const TaskTables& t = f.tables;
        for (int b = 1; b <= t.stockCount; ++b) {
            // Starting at -cutWidth counts one cut between each pair of pieces: 600 and 300 with
            // cut 10 give -10 + 610 + 310 = 910; a bar with no piece stays at -cutWidth.
            std::int64_t used = -cutWidth;
            for (int p = 1; p <= t.pieceCount; ++p)
                if (t.pieceBar[p] == b)
                    used += t.pieceLength[p] + cutWidth;
            QVERIFY2(used <= t.stockUsable[b], qPrintable(QString("task %1 bar %2").arg(task).arg(b)));
        }
        // The log must report success exactly when no piece is left on bar 0.
        const bool placed = std::count(t.pieceBar.begin() + 1, t.pieceBar.begin() + 1 + t.pieceCount, 0) == 0;
        QCOMPARE(f.host.log, placed ? QStringList({"E2", "E7"}) : QStringList({"E2", "E25", "E5"}));
    }
}

QTEST_GUILESS_MAIN(TestOptimize)
#include "tst_optimize.moc"
