/*
 * Tests the stock write-off that follows a cutting plan. WriteOffBars takes used bars off matching
 * stock-grid rows, FirstEmptyRow finds used-up rows and InsertRemnantRows puts remnants on top.
 * OfferStockChanges asks its questions through modal dialogs: after a yes to the write-off it
 * writes the bars off, deletes rows of quantity 0 and refreshes the totals label, then asks about
 * remnants and refreshes again. Grid rows are pipe-separated cells: length, left butt-end, right
 * butt-end, quantity and text. Each test gets a fresh window and cleared globals, and a
 * ModalScript answers the dialogs in order.
 */
#include "editorfiles.h"
#include "fixedcolumn.h"
#include "runfixture.h"
#include "umain.h"
#include "writeoff.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Kinds = QList<QList<int>>; // bars, length, left butt-end, right butt-end
// Declared so that Kinds can be a QTest data column.
Q_DECLARE_METATYPE(Kinds)

static std::vector<UsedBarKind> ToKinds(const Kinds& kinds)
{
    // Each inner list must hold at least four values, read in the order the Kinds alias names
    // them.
    std::vector<UsedBarKind> list;
    for (const QList<int>& kind : kinds)
        list.push_back({kind[0], kind[1], kind[2], kind[3]});
    return list;
}

// Collects each kind's bars field after WriteOffBars has run, in kind order, so a test sees how
// many bars found no row.
static QList<int> RemainingBars(const std::vector<UsedBarKind>& kinds)
{
    QList<int> bars;
    for (const UsedBarKind& kind : kinds)
        bars << kind.bars;
    return bars;
}

class TestWriteOff : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void writeOff_data();
    void writeOff();
    void cellThatIsNoNumberRaises();
    void firstEmptyRow_data();
    void firstEmptyRow();
    void remnantRowsGoOnTop();
    void questions();
    void offer_data();
    void offer();
    void nothingToOfferAsksNothing();
    void failedDeletionStillEndsSilentDelete();
    void deletionThatRemovesNothingEnds();
    void largePlanComesBackWhole();
    void writeOffEmptyingManyRows();

private:
    // Rebuilt in init and destroyed in cleanup, so grid and label state never carries from one
    // test to the next.
    std::unique_ptr<Tfmain> window;
    // Valid only between init and cleanup, while the window exists.
    StringGrid& stock() { return *window->sginit; }
    // Runs the offer on the window's stock grid, with DelInitExecute as the step that deletes
    // used-up rows and UpdateInfo as the refresh of the totals label.
    void offerStockChanges()
    {
        OfferStockChanges(
            stock(), [this] { window->DelInitExecute(); }, [this] { window->UpdateInfo(); });
    }
};

void TestWriteOff::initTestCase()
{
    // Runs once for the class; every expected message in this file has the form "entry" plus a
    // number, as the texts read once this list is set.
    SetNumberedLanguageList();
}

void TestWriteOff::init()
{
    window = std::make_unique<Tfmain>();
    window->eMatMinLength->setText("100");
    window->eTypeCW->setText("4");
    // These globals outlive the window, so they are reset here or a test would see the kinds,
    // remnants and flag left by the one before.
    SilentDelete = false;
    UsedBarKinds.clear();
    UsableRemnants.clear();
}

void TestWriteOff::cleanup()
{
    // The window goes first so its own widgets are gone; any top-level widget still visible after
    // that is named by its objectName in the failure.
    window.reset();
    QVERIFY(!SilentDelete);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestWriteOff::writeOff_data()
{
    // Columns hold the rows before the write-off, the kinds used, the rows after, and the bars
    // left in each kind.
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<Kinds>("kinds");
    QTest::addColumn<QStringList>("expectedRows");
    QTest::addColumn<QList<int>>("leftOver");

    // A kind of 3 bars at 6000/0/0 takes both bars of row a, then 1 from row b, which drops from 5
    // to 4, so nothing is left over.
    QTest::addRow("first matching rows first") << QStringList{"6000|0|0|2|a", "6000|0|0|5|b"} << Kinds{{3, 6000, 0, 0}}
                                               << QStringList{"6000|0|0|0|a", "6000|0|0|4|b"} << QList<int>{0};
    // Only row c has both butt-ends 0 like the kind, so only its quantity falls from 2 to 1,
    // though all three lengths match.
    QTest::addRow("other butt-ends not touched")
        << QStringList{"6000|10|0|2|a", "6000|0|10|2|b", "6000|0|0|2|c"} << Kinds{{1, 6000, 0, 0}}
        << QStringList{"6000|10|0|2|a", "6000|0|10|2|b", "6000|0|0|1|c"} << QList<int>{0};
    // The one matching row holds 1 bar, so 3 - 1 = 2 bars stay in the kind.
    QTest::addRow("bars without a row are left over")
        << QStringList{"4000|10|10|1|a"} << Kinds{{3, 4000, 10, 10}} << QStringList{"4000|10|10|0|a"} << QList<int>{2};
    // The first row's quantity is 0, so its non-numeric cells are never read; 2 bars at 6000 meet
    // one bar in a (1 left), and 1 bar at 4000 takes b from 3 to 2.
    QTest::addRow("several kinds, rows of quantity 0 skipped unread")
        << QStringList{"x|y|z|0|empty", "6000|0|0|1|a", "4000|10|10|3|b"} << Kinds{{2, 6000, 0, 0}, {1, 4000, 10, 10}}
        << QStringList{"x|y|z|0|empty", "6000|0|0|0|a", "4000|10|10|2|b"} << QList<int>{1, 0};
    // " 6000" matches despite its leading blank, "$0" and "-0" read as 0 and "$3" as 3; the
    // quantity is written back in plain decimal as 2, and the other cells keep their text.
    QTest::addRow("cells read by the text-to-integer rule")
        << QStringList{" 6000|$0|-0|$3|a"} << Kinds{{1, 6000, 0, 0}} << QStringList{" 6000|$0|-0|2|a"} << QList<int>{0};
    // With no kinds the grid is untouched and there is no leftover to report.
    QTest::addRow("no kinds") << QStringList{"6000|0|0|2|a"} << Kinds{} << QStringList{"6000|0|0|2|a"} << QList<int>{};
}

void TestWriteOff::writeOff()
{
    QFETCH(QStringList, rows);
    QFETCH(Kinds, kinds);
    QFETCH(QStringList, expectedRows);
    QFETCH(QList<int>, leftOver);
    FillGrid(stock(), rows);
    std::vector<UsedBarKind> list = ToKinds(kinds);
    // WriteOffBars changes both the grid and the list in place.
    WriteOffBars(stock(), list);
    QCOMPARE(GridRows(stock()), expectedRows);
    QCOMPARE(RemainingBars(list), leftOver);
}

// The rows before the bad cell keep their changes.
void TestWriteOff::cellThatIsNoNumberRaises()
{
    FillGrid(stock(), {"6000|0|0|1|a", "6000|0|0|abc|b"});
    std::vector<UsedBarKind> list = ToKinds({{3, 6000, 0, 0}});
    // The first row goes from 1 to 0 and leaves 2 bars in the kind, so the second row's quantity
    // is read, and "abc" raises ConvertError.
    QVERIFY_THROWS_EXCEPTION(ConvertError, WriteOffBars(stock(), list));
    QCOMPARE(GridRows(stock()), QStringList({"6000|0|0|0|a", "6000|0|0|abc|b"}));
}

void TestWriteOff::firstEmptyRow_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("row");
    // The expected value is one more than the zero-based list position of the first row of
    // quantity 0, and 0 when there is none.
    QTest::addRow("none") << QStringList{"1|0|0|1|", "2|0|0|2|"} << 0;
    QTest::addRow("empty list") << QStringList{} << 0;
    QTest::addRow("first of two") << QStringList{"1|0|0|1|", "2|0|0|0|", "3|0|0|0|"} << 2;
    // "-0" reads as a quantity of zero.
    QTest::addRow("zero in another form") << QStringList{"1|0|0|-0|"} << 1;
}

void TestWriteOff::firstEmptyRow()
{
    QFETCH(QStringList, rows);
    QFETCH(int, row);
    FillGrid(stock(), rows);
    QCOMPARE(FirstEmptyRow(stock()), row);
}

void TestWriteOff::remnantRowsGoOnTop()
{
    FillGrid(stock(), {"6000|0|0|2|a", "4000|10|10|1|b"});
    // Remnants go above the first row in the order given, each as one bar with both butt-ends 0
    // and the text entry 56.
    InsertRemnantRows(stock(), {1200, 800});
    QCOMPARE(GridRows(stock()),
             QStringList({"1200|0|0|1|entry 56", "800|0|0|1|entry 56", "6000|0|0|2|a", "4000|10|10|1|b"}));
}

void TestWriteOff::questions()
{
    // Each kind adds a line "length: bars" followed by entry 54, and each remnant adds a line
    // "length;", every line ended by \r.
    QCOMPARE(WriteOffQuestion(ToKinds({{3, 6000, 0, 0}, {1, 4000, 10, 10}})),
             QString("entry 53\r6000: 3 entry 54\r4000: 1 entry 54\r"));
    QCOMPARE(RemnantQuestion({1200, 800}), QString("entry 55\r1200;\r800;\r"));
}

void TestWriteOff::offer_data()
{
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<bool>("writeOff");
    QTest::addColumn<bool>("addRemnants");
    QTest::addColumn<int>("rowsAfterWriteOff");
    QTest::addColumn<QStringList>("expectedRows");

    // Rows a and c are fully used by the kinds, "unused" is already zero, and b keeps 4 of its 5
    // bars.
    const QStringList rows{"6000|0|0|2|a", "0|0|0|0|unused", "6000|0|0|5|b", "4000|10|10|1|c"};
    // Accepted: a, unused and c reach 0 and are removed, leaving 1 row before the remnants go on
    // top.
    QTest::addRow("both accepted") << rows << true << true << 1
                                   << QStringList{"1200|0|0|1|entry 56", "800|0|0|1|entry 56", "6000|0|0|4|b"};
    QTest::addRow("write-off only") << rows << true << false << 1 << QStringList{"6000|0|0|4|b"};
    // Declined write-off: no row changes or goes, not even the zero row, so four rows stay and the
    // remnants still go on top.
    QTest::addRow("remnants only") << rows << false << true << 4
                                   << QStringList{"1200|0|0|1|entry 56", "800|0|0|1|entry 56"} + rows;
    QTest::addRow("both declined") << rows << false << false << 4 << rows;
    // The 3 bars of a and the 1 bar of c are all taken, leaving 0 rows, so only the remnants
    // remain.
    QTest::addRow("every row used up") << QStringList{"6000|0|0|3|a", "4000|10|10|1|c"} << true << true << 0
                                       << QStringList{"1200|0|0|1|entry 56", "800|0|0|1|entry 56"};
}

// Rows of quantity 0 go too, without a question; the totals follow each answer,
// whatever it was.
void TestWriteOff::offer()
{
    QFETCH(QStringList, rows);
    QFETCH(bool, writeOff);
    QFETCH(bool, addRemnants);
    QFETCH(int, rowsAfterWriteOff);
    QFETCH(QStringList, expectedRows);
    FillGrid(stock(), rows);
    UsedBarKinds = ToKinds({{3, 6000, 0, 0}, {1, 4000, 10, 10}});
    UsableRemnants = {1200, 800};
    QStringList log;
    QString totalsAtRemnants;
    // The second handler keeps the totals shown when the remnant question opens, then overwrites
    // them with "stale", so the final check proves a further refresh came after that answer.
    ModalScript script({Answer(log, writeOff), [&](QDialog* dialog) {
                            totalsAtRemnants = window->lInitInfo->text();
                            window->lInitInfo->setText("stale");
                            Answer(log, addRemnants)(dialog);
                        }});
    offerStockChanges();
    QVERIFY(script.Done());
    QCOMPARE(script.unexpected, QStringList());
    // The log holds each question with line feeds where the question text has \r.
    QCOMPARE(log, QStringList({"entry 53\n6000: 3 entry 54\n4000: 1 entry 54\n", "entry 55\n1200;\n800;\n"}));
    QCOMPARE(GridRows(stock()), expectedRows);
    // The label starts with the row count at that moment: 1, 4 or 0 rows left after the write-off
    // answer.
    QVERIFY(totalsAtRemnants.startsWith(QString("entry 68 %1;").arg(rowsAfterWriteOff)));
    QVERIFY(window->lInitInfo->text().startsWith(QString("entry 68 %1;").arg(expectedRows.size())));
}

// A failure result fills neither list: no question and no refresh.
void TestWriteOff::nothingToOfferAsksNothing()
{
    FillGrid(stock(), {"6000|0|0|0|a"});
    // An empty script: any dialog shown would be listed in unexpected.
    ModalScript script({});
    offerStockChanges();
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(GridRows(stock()), QStringList({"6000|0|0|0|a"}));
    // The label stays empty because UpdateInfo never ran.
    QCOMPARE(window->lInitInfo->text(), QString());
}

// The refresh after the deletion meets a cell that is no number: the error ends the
// run, and later deletions ask their question again.
void TestWriteOff::failedDeletionStillEndsSilentDelete()
{
    FillGrid(stock(), {"6000|0|0|1|a", "abc|0|0|2|b"});
    UsedBarKinds = ToKinds({{1, 6000, 0, 0}});
    QStringList log;
    // One answer: yes to the write-off.
    ModalScript script({Answer(log, true)});
    // Row a goes to 0 and is deleted; the refresh then reads "abc" and the throw leaves
    // offerStockChanges.
    QVERIFY_THROWS_EXCEPTION(ConvertError, offerStockChanges());
    QVERIFY(!SilentDelete);
    QCOMPARE(GridRows(stock()), QStringList({"abc|0|0|2|b"}));
}

void TestWriteOff::deletionThatRemovesNothingEnds()
{
    FillGrid(stock(), {"6000|0|0|1|a"});
    UsedBarKinds = ToKinds({{1, 6000, 0, 0}});
    QStringList log;
    ModalScript script({Answer(log, true)});
    // The delete step does nothing, so the row of quantity 0 stays, and the call must still return
    // after its one question.
    OfferStockChanges(
        stock(), [] {}, [this] { window->UpdateInfo(); });
    QVERIFY(script.Done());
    QCOMPARE(GridRows(stock()), QStringList({"6000|0|0|0|a"}));
}

// A plan of 6,000 bars, each of its own kind and leaving a usable remnant, read by the
// report: every kind is offered and written off, every remnant offered and put back.
void TestWriteOff::largePlanComesBackWhole()
{
    QTemporaryDir dir;
    SetEditorFolder(dir.path());
    // Empty template files for the start and end of the report.
    WriteLines(dir.filePath("rep_begin.tpl"), {});
    WriteLines(dir.filePath("rep_end.tpl"), {});
    QStringList result, rows, expectedRows;
    for (int n = 1; n <= 6000; ++n) {
        // Each pair is a bar line with length 1000 + n, left-aligned in a 7-wide field, then a
        // line holding n, which the expected rows show coming back as a remnant of length n.
        result << QString("01 %1 0     0     ").arg(1000 + n, -7) << QString("50 %1").arg(n);
        rows << QString("%1|0|0|2|s").arg(1000 + n);
        // Remnants come first in plan order, then each stock row with one of its two bars written
        // off.
        expectedRows << QString("%1|0|0|1|entry 56").arg(n);
    }
    for (int n = 1; n <= 6000; ++n)
        expectedRows << QString("%1|0|0|1|s").arg(1000 + n);
    WriteLines(dir.filePath("dravik.res"), result);
    // Reading the plan here is what fills UsedBarKinds and UsableRemnants, which init left empty.
    BuildResultReport(dir.filePath("dravik.res"), dir.filePath("dravik_res.html"), "steel", 4, 1, 3, "saw");
    FillGrid(stock(), rows);
    QStringList log;
    ModalScript script({Answer(log, true), Answer(log, true)});
    offerStockChanges();
    QVERIFY(script.Done());
    // One line per kind, the last being length 7000, where n = 6000.
    QCOMPARE(log[0].count(" entry 54\n"), 6000);
    QVERIFY(log[0].endsWith("\n7000: 1 entry 54\n"));
    QCOMPARE(log[1].count(";\n"), 6000);
    QVERIFY(log[1].endsWith("\n6000;\n"));
    QCOMPARE(GridRows(stock()), expectedRows);
}

// 2,000 rows of 100 lengths, 20 rows each, and between them 500 rows of the same lengths
// with another butt-end, which stay. Each length's kind takes 31 bars: its first 15 rows of 2 bars
// and one bar of its 16th row. The selection ends on the row after the last one deleted.
void TestWriteOff::writeOffEmptyingManyRows()
{
    QStringList rows, expectedRows;
    for (int n = 0; n < 2000; ++n) {
        // The length cycles through 2000 to 2099, so each length gets 20 rows of 2 bars, with n =
        // length - 2000 + 100k.
        const int length = 2000 + n % 100;
        rows << QString("%1|0|0|2|a%2").arg(length).arg(n);
        // Rows with k from 0 to 14 (n < 1500) are emptied and removed, k = 15 (n 1500 to 1599)
        // gives one bar and keeps 1, and later rows keep 2.
        if (n >= 1500)
            expectedRows << QString("%1|0|0|%2|a%3").arg(length).arg(n < 1600 ? 1 : 2).arg(n);
        // Every fourth n adds a row with left butt-end 5 and 3 bars; no kind has butt-ends 5 and
        // 0, so these all stay.
        if (n % 4 == 0) {
            rows << QString("%1|5|0|3|b%2").arg(length).arg(n);
            expectedRows << rows.last();
        }
    }
    std::vector<UsedBarKind> kinds;
    for (int length = 2000; length < 2100; ++length)
        kinds.push_back({31, length, 0, 0});
    // It matches no row, since its right butt-end is 7, so its 1 bar stays.
    kinds.push_back({1, 2000, 5, 7});
    UsedBarKinds = kinds;
    FillGrid(stock(), rows);
    QStringList log;
    ModalScript script({Answer(log, true)});
    // Uses the window's own offerStockChanges rather than the test helper.
    window->offerStockChanges();
    QVERIFY(script.Done());
    const QStringList after = GridRows(stock());
    QCOMPARE(after.size(), expectedRows.size());
    // Comparing row by row makes a failure name the first row that differs.
    for (int row = 0; row < after.size(); ++row)
        QCOMPARE(after[row], expectedRows[row]);
    // The 375 b rows for n = 0, 4, ..., 1496 stay ahead of a1500, which sits at list position 375;
    // Row() reports 376, one more, as FirstEmptyRow's results also are.
    QCOMPARE(stock().Row(), 376);
    QCOMPARE(RemainingBars(UsedBarKinds), QList<int>(100, 0) + QList<int>{1});
    // 500 a rows (n >= 1500) plus 500 b rows make 1000.
    QVERIFY(window->lInitInfo->text().startsWith("entry 68 1000;"));
}

QTEST_MAIN(TestWriteOff)
#include "tst_writeoff.moc"
