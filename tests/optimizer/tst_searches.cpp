/*
 * Checks the piece sort and the searches that choose one, two or three unplaced pieces for a given
 * room. CoreFixture fills the tables through SetPieces or SetPool; SetPool also marks the listed
 * pieces as placed and sets the cut width. A PiecePool is built over the tables, and the returned
 * task positions and Fit fields are compared with each data row. Fit is preset to 7 or -7, so each
 * case shows which fields a search writes and which it leaves alone. The triple search also takes
 * a MessagePump, and one case cancels it in the second message round.
 */
#include "corefixture.h"
#include "searches.h"

#include <QtTest>

using Ints = std::vector<int>;
// Lets QTest data columns hold std::vector<int>.
Q_DECLARE_METATYPE(Ints)

class TestSearches : public QObject
{
    Q_OBJECT
private slots:
    void sortPieces_data();
    void sortPieces();
    void sortKeepsEveryField();
    void findBestSingle_data();
    void findBestSingle();
    void findBestPair_data();
    void findBestPair();
    void findBestTriple_data();
    void findBestTriple();
};

void TestSearches::sortPieces_data()
{
    QTest::addColumn<Ints>("lengths");
    QTest::addColumn<Ints>("expected"); // task positions in sorted order
    // Sorting is longest first, and equal lengths come out with the later task position first:
    // 500, 700, 500 gives positions 2, 3, 1.
    QTest::addRow("equal lengths in reverse task order") << Ints{500, 700, 500} << Ints{2, 3, 1};
    QTest::addRow("already sorted") << Ints{900, 800, 100} << Ints{1, 2, 3};
    QTest::addRow("ascending") << Ints{100, 200, 300, 400} << Ints{4, 3, 2, 1};
    QTest::addRow("all equal") << Ints{5, 5, 5, 5} << Ints{4, 3, 2, 1};
    QTest::addRow("one piece") << Ints{42} << Ints{1};
}

void TestSearches::sortPieces()
{
    QFETCH(Ints, lengths);
    QFETCH(Ints, expected);
    CoreFixture f;
    f.SetPieces(lengths);
    // Tags each piece with its original position, so after the sort each row shows where it came
    // from.
    for (int p = 1; p <= f.tables.pieceCount; ++p)
        f.tables.pieceInfo[p] = std::to_string(p);
    SortPieces(f.tables);
    for (int k = 1; k <= f.tables.pieceCount; ++k) {
        QCOMPARE(f.tables.pieceInfo[k], std::to_string(expected[k - 1]));
        QCOMPARE(f.tables.pieceLength[k], lengths[expected[k - 1] - 1]);
    }
}

void TestSearches::sortKeepsEveryField()
{
    CoreFixture f;
    f.SetPieces({300, 400, 300});
    const std::vector<std::string> racks{"R1", "R2", "R3"}, cells{"C1", "C2", "C3"}, infos{"i1", "i2", "i3"};
    for (int p = 1; p <= 3; ++p) {
        f.tables.pieceRack[p] = racks[p - 1];
        f.tables.pieceCell[p] = cells[p - 1];
        f.tables.pieceInfo[p] = infos[p - 1];
    }
    SortPieces(f.tables);
    // 300, 400, 300 sorts as 2, 3, 1; rack, cell and info must move with each piece.
    const Ints from{2, 3, 1};
    for (int k = 1; k <= 3; ++k) {
        QCOMPARE(f.tables.pieceRack[k], racks[from[k - 1] - 1]);
        QCOMPARE(f.tables.pieceCell[k], cells[from[k - 1] - 1]);
        QCOMPARE(f.tables.pieceInfo[k], infos[from[k - 1] - 1]);
    }
}

void TestSearches::findBestSingle_data()
{
    QTest::addColumn<Ints>("lengths");
    QTest::addColumn<Ints>("placed");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("expected");
    QTest::addColumn<qint64>("leftover");
    // Positions 1 and 2 both leave 0 in a room of 1000; the later one, 2, wins.
    QTest::addRow("last of the equal best") << Ints{1000, 1000, 600} << Ints{} << 1000 << 2 << qint64(0);
    // When nothing fits, the search returns 0 and leaves fitLeftover at its -7 preset.
    QTest::addRow("nothing fits leaves the leftover") << Ints{1200, 1100} << Ints{} << 1000 << 0 << qint64(-7);
    QTest::addRow("placed pieces are skipped") << Ints{1000, 900} << Ints{1} << 1000 << 2 << qint64(100);
    QTest::addRow("smallest leftover wins") << Ints{900, 700, 100} << Ints{} << 950 << 1 << qint64(50);
    // Room 10000001 less 1 leaves 10000000, which is above the cap; less 2 leaves 9999999, which
    // is still taken.
    QTest::addRow("leftover above the cap is never taken") << Ints{1} << Ints{} << 10000001 << 0 << qint64(-7);
    QTest::addRow("leftover at the cap is taken") << Ints{2} << Ints{} << 10000001 << 1 << qint64(9999999);
}

void TestSearches::findBestSingle()
{
    QFETCH(Ints, lengths);
    QFETCH(Ints, placed);
    QFETCH(int, room);
    QFETCH(int, expected);
    QFETCH(qint64, leftover);
    CoreFixture f;
    f.SetPool(lengths, placed, 0);
    Fit fit;
    fit.fitLeftover = -7;
    const PiecePool pool(f.tables);
    QCOMPARE(FindBestSingle(pool, room, fit), expected);
    QCOMPARE(fit.fitLeftover, leftover);
}

void TestSearches::findBestPair_data()
{
    QTest::addColumn<Ints>("lengths");
    QTest::addColumn<Ints>("placed");
    QTest::addColumn<int>("cutWidth");
    QTest::addColumn<int>("room");
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("second");
    QTest::addColumn<qint64>("leftover");
    // 595 + 400 + one cut of 5 fills 1000 exactly, so a pair is charged a single cut; the higher
    // position, 2, is reported first.
    QTest::addRow("higher position first") << Ints{595, 400} << Ints{} << 5 << 1000 << 2 << 1 << qint64(0);
    // When no pair fits, fitSecond and fitLeftover are reset from 7 to 0.
    QTest::addRow("one short of fitting") << Ints{595, 400} << Ints{} << 5 << 999 << 0 << 0 << qint64(0);
    QTest::addRow("never paired with itself") << Ints{400, 400} << Ints{2} << 0 << 1000 << 0 << 0 << qint64(0);
    // Every pair of the three 500s fits; the last one the scan reaches, 3 with 2, is kept.
    QTest::addRow("last pair in scan order") << Ints{500, 500, 500} << Ints{} << 0 << 1000 << 3 << 2 << qint64(0);
    QTest::addRow("placed pieces are skipped") << Ints{500, 500, 400} << Ints{2} << 0 << 1000 << 3 << 1 << qint64(100);
    QTest::addRow("cut width 0 judges lengths alone")
        << Ints{700, 300, 200} << Ints{} << 0 << 600 << 3 << 2 << qint64(100);
    QTest::addRow("long pieces ruled out by the shortest")
        << Ints{900, 450, 300} << Ints{} << 10 << 800 << 3 << 2 << qint64(40);
}

void TestSearches::findBestPair()
{
    QFETCH(Ints, lengths);
    QFETCH(Ints, placed);
    QFETCH(int, cutWidth);
    QFETCH(int, room);
    QFETCH(int, first);
    QFETCH(int, second);
    QFETCH(qint64, leftover);
    CoreFixture f;
    f.SetPool(lengths, placed, cutWidth);
    Fit fit{7, 7, 7};
    const PiecePool pool(f.tables);
    QCOMPARE(FindBestPair(pool, room, fit), first);
    QCOMPARE(fit.fitSecond, second);
    QCOMPARE(fit.fitLeftover, leftover);
}

void TestSearches::findBestTriple_data()
{
    QTest::addColumn<Ints>("lengths");
    QTest::addColumn<Ints>("placed");
    QTest::addColumn<int>("cutWidth");
    QTest::addColumn<int>("room");
    QTest::addColumn<Ints>("expected"); // first, second, third
    QTest::addColumn<qint64>("leftover");
    // Searches that run to the end pump one round. With two rounds, the second clears runFlag; in
    // that row 340 + 330 + 320 would fit with 10 to spare, yet nothing is reported.
    QTest::addColumn<int>("rounds"); // message rounds; Cancel arrives in the second, if any
    // 3 x 300 plus two cuts of 10 leaves 80 of 1000, so a triple is charged two cuts.
    QTest::addRow("last (j, k) for the first piece")
        << Ints{300, 300, 300} << Ints{} << 10 << 1000 << Ints{1, 3, 2} << qint64(80) << 1;
    QTest::addRow("lowest first piece on a tie")
        << Ints{500, 300, 200, 200} << Ints{} << 0 << 1000 << Ints{1, 4, 2} << qint64(0) << 1;
    // With first piece 90, the best leftover is 20 (90 + 50 + 10); first piece 80 gives 80 + 40 +
    // 50 = 170 exactly and replaces it.
    QTest::addRow("strictly better later first piece")
        << Ints{90, 80, 50, 40, 10} << Ints{} << 0 << 170 << Ints{2, 4, 3} << qint64(0) << 1;
    // When no triple is found, the search returns 0, sets second and third to 0, and sets
    // fitLeftover to 99999999.
    QTest::addRow("fewer than three unplaced")
        << Ints{300, 300, 300} << Ints{2} << 0 << 1000 << Ints{0, 0, 0} << qint64(99999999) << 1;
    QTest::addRow("room too small") << Ints{600, 500, 400} << Ints{} << 0 << 1000 << Ints{0, 0, 0} << qint64(99999999)
                                    << 1;
    // Cancel while the search walks the first pieces: it gives up with nothing found.
    QTest::addRow("cancelled inside the search")
        << Ints{500, 480, 340, 330, 320} << Ints{} << 0 << 1000 << Ints{0, 0, 0} << qint64(99999999) << 2;
}

void TestSearches::findBestTriple()
{
    QFETCH(Ints, lengths);
    QFETCH(Ints, placed);
    QFETCH(int, cutWidth);
    QFETCH(int, room);
    QFETCH(Ints, expected);
    QFETCH(qint64, leftover);
    QFETCH(int, rounds);
    CoreFixture f;
    f.SetPool(lengths, placed, cutWidth);
    Fit fit{7, 7, 7};
    const PiecePool pool(f.tables);
    // A cleared runFlag makes the search give up, so it is set before searching.
    f.host.runFlag = true;
    if (rounds == 2) {
        // Sleeping 60 ms in round 1 lets the pump's 50 ms interval pass, so a second round comes
        // during the search and cancels it.
        f.host.onMessages = [&] {
            if (f.host.messageRounds == 1)
                QTest::qSleep(60); // the pump lets the next round come after 50 ms
            else
                f.host.runFlag = false;
        };
    }
    MessagePump pump(f.host);
    QCOMPARE(FindBestTriple(pool, room, fit, pump), expected[0]);
    QCOMPARE(fit.fitSecond, expected[1]);
    QCOMPARE(fit.fitThird, expected[2]);
    QCOMPARE(fit.fitLeftover, leftover);
    QCOMPARE(f.host.messageRounds, rounds);
}

QTEST_GUILESS_MAIN(TestSearches)
#include "tst_searches.moc"
