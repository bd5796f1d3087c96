/*
 * Checks ReadTask, which reads a task file into the stock and piece tables. It logs each problem
 * as a code, with a line number where there is one, and can write a failure result. Read stores
 * the test's bytes as task.txt in the fixture folder before calling ReadTask. StockLine fields are
 * length, left end, right end, quantity and info; OrderLine fields are length, quantity, rack,
 * cell and info. checks compares the log, runFlag, table counts and any result file. The other
 * tests cover stored fields, mixed line ends and files that cannot be read.
 */
#include "corefixture.h"
#include "taskreader.h"

#include <QtTest>

class TestTaskReader : public QObject
{
    Q_OBJECT
private slots:
    void checks_data();
    void checks();
    void storesFields();
    void acceptsEveryLineEnd();
    void unreadableFileRaisesNamingIt_data();
    void unreadableFileRaisesNamingIt();

private:
    void Read(CoreFixture& f, const QByteArray& content);
};

using Lines = std::vector<std::string>;
Q_DECLARE_METATYPE(Lines)

namespace
{

QByteArray Join(const Lines& lines, const char* lineEnd = "\r\n")
{
    QByteArray content;
    for (const std::string& line : lines)
        content += QByteArray::fromStdString(line) + lineEnd;
    return content;
}

const std::string ClassLine3 = "90 3";
const std::string CutLine4 = "91 4";

} // namespace

void TestTaskReader::Read(CoreFixture& f, const QByteArray& content)
{
    const QString path = f.dir.filePath("task.txt");
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(content);
    file.close();
    ReadTask(f.job, path.toStdString());
}

void TestTaskReader::checks_data()
{
    QTest::addColumn<Lines>("lines");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<int>("stockCount");
    QTest::addColumn<int>("pieceCount");
    QTest::addColumn<QByteArray>("result");

    const std::string bar = StockLine("1000", "0", "0", "1");
    const std::string piece = OrderLine("100", "1");
    // An empty file logs one code for each missing part: E16 no stock, E17 no orders, E18 cut
    // width, E20 class.
    QTest::addRow("empty file") << Lines{} << QStringList{"E16", "E17", "E18", "E20"} << 0 << 0 << QByteArray();
    QTest::addRow("usual file") << Lines{ClassLine3, CutLine4, StockLine("6000", "10", "10", "2", "bar"),
                                         OrderLine("500", "5", "R1", "C1", "order")}
                                << QStringList{} << 2 << 5 << QByteArray();
    // Ends of 500 and 500 leave usable length 0, so E10 is logged once per copy and all three
    // copies are still counted. With no usable stock against 100 of orders, E21 follows and !!E22
    // is written.
    QTest::addRow("butt-ends use up every copy")
        << Lines{ClassLine3, CutLine4, piece, StockLine("1000", "500", "500", "3"), StockLine("x", "0", "0", "1")}
        << QStringList{"E10 4", "E10 4", "E10 4", "E21"} << 3 << 1 << QByteArray("!!E22\r\n");
    // A stock quantity of 0 and an order quantity of -1 drop their lines, so the unreadable
    // lengths draw no log.
    QTest::addRow("quantity 0 is not examined")
        << Lines{ClassLine3, CutLine4, StockLine("abc", "0", "0", "0"), OrderLine("abc", "-1"), bar, piece}
        << QStringList{} << 1 << 1 << QByteArray();
    QTest::addRow("order quantity unreadable") << Lines{ClassLine3, CutLine4, bar, OrderLine("100", "xx")}
                                               << QStringList{"E13 4", "E17"} << 1 << 0 << QByteArray();
    // E12 is logged once per copy, and pieceCount ends at 2, not the 3 that all lines would give.
    QTest::addRow("order length not positive") << Lines{ClassLine3, CutLine4, bar, OrderLine("0", "2"), piece}
                                               << QStringList{"E12 4", "E12 4"} << 1 << 2 << QByteArray();
    // The first copy is counted before the left end fails to read, so stockCount is 1 of 2. The
    // order line after it adds no piece, hence E17.
    QTest::addRow("stock field unreadable keeps the counted bar")
        << Lines{ClassLine3, CutLine4, StockLine("1000", "x", "0", "2"), piece} << QStringList{"E11 3", "E17"} << 1 << 0
        << QByteArray();
    // Reading stops at the empty class, so the later lines count for nothing and all four
    // missing-part codes follow.
    QTest::addRow("class line without a class stops reading")
        << Lines{"90 ", CutLine4, bar, piece} << QStringList{"E14 1", "E16", "E17", "E18", "E20"} << 0 << 0
        << QByteArray();
    QTest::addRow("class 0") << Lines{"90 0", CutLine4, bar, piece} << QStringList{"E19"} << 1 << 1 << QByteArray();
    QTest::addRow("class 4") << Lines{"90 4", CutLine4, bar, piece} << QStringList{"E20"} << 1 << 1 << QByteArray();
    QTest::addRow("class missing") << Lines{CutLine4, bar, piece} << QStringList{"E20"} << 1 << 1 << QByteArray();
    QTest::addRow("cut width unreadable")
        << Lines{ClassLine3, "91 a", bar, piece} << QStringList{"E15 2", "E16", "E17", "E18"} << 0 << 0 << QByteArray();
    QTest::addRow("cut width 999") << Lines{ClassLine3, "91 999", bar, piece} << QStringList{"E18"} << 1 << 1
                                   << QByteArray();
    QTest::addRow("negative cut width passes")
        << Lines{ClassLine3, "91 -5", bar, piece} << QStringList{} << 1 << 1 << QByteArray();
    QTest::addRow("other lines count for line numbers")
        << Lines{" 01 1000", "02 1000", "", ClassLine3, CutLine4, bar, OrderLine("1x", "1")} << QStringList{"E13 7"}
        << 1 << 1 << QByteArray();
    QTest::addRow("stock one short of the pieces")
        << Lines{ClassLine3, CutLine4, StockLine("9000", "0", "0", "1"), OrderLine("9001", "1")} << QStringList{"E21"}
        << 1 << 1 << QByteArray("!!E22\r\n");
    QTest::addRow("equal totals pass") << Lines{ClassLine3, CutLine4, StockLine("9000", "0", "0", "1"),
                                                OrderLine("4500", "2")}
                                       << QStringList{} << 1 << 2 << QByteArray();
    QTest::addRow("bar of usable length 0 after the orders")
        << Lines{ClassLine3, CutLine4, piece, StockLine("1000", "600", "400", "1")} << QStringList{"E10 4", "E21"} << 1
        << 1 << QByteArray("!!E22\r\n");
    QTest::addRow("stock copies past the table")
        << Lines{ClassLine3, CutLine4, StockLine("1000", "0", "0", "30000"), StockLine("1000", "0", "0", "30000")}
        << QStringList{"E11 4", "E17"} << 30000 << 0 << QByteArray();
    QTest::addRow("order copies past the table")
        << Lines{ClassLine3, CutLine4, StockLine("60000", "0", "0", "1"), OrderLine("1", "50000"), OrderLine("1", "1")}
        << QStringList{"E13 5"} << 1 << 50000 << QByteArray();
}

void TestTaskReader::checks()
{
    QFETCH(Lines, lines);
    QFETCH(QStringList, log);
    QFETCH(int, stockCount);
    QFETCH(int, pieceCount);
    QFETCH(QByteArray, result);

    CoreFixture f;
    Read(f, Join(lines));
    QCOMPARE(f.host.log, log);
    // runFlag stays set exactly when nothing was logged, and a result file exists only where a
    // failure text is expected.
    QCOMPARE(f.host.runFlag, log.isEmpty());
    QCOMPARE(f.tables.stockCount, stockCount);
    QCOMPARE(f.tables.pieceCount, pieceCount);
    QCOMPARE(QFile::exists(f.ResultPath()), !result.isEmpty());
    QCOMPARE(f.ResultFile(), result);
}

void TestTaskReader::storesFields()
{
    // 63 bytes: 45 i's, three two-byte UTF-8 letters and 12 j's. The stored info keeps 50
    // characters, ending in two j's, so the cut counts letters, not bytes.
    const std::string info60 = std::string(45, 'i') + "äöü" + std::string(12, 'j');
    CoreFixture f;
    // The later class line, 90 2, wins, and the negative right end is accepted.
    Read(f, Join({"90 1", CutLine4, StockLine("6000", "10", "-20", "2", "stock info"), "90 2",
                  OrderLine("700", "1", "ABCD", "C", info60), OrderLine("500", "2", "R2", "C2", "  two  ")}));

    const TaskTables& t = f.tables;
    QCOMPARE(f.host.log, QStringList{});
    QCOMPARE(t.optClass, 2);
    QCOMPARE(t.cutWidth, 4);
    for (int b = 1; b <= 2; ++b) {
        QCOMPARE(t.stockLength[b], 6000);
        QCOMPARE(t.stockLeftEnd[b], 10);
        QCOMPARE(t.stockRightEnd[b], -20);
        QCOMPARE(t.stockUsable[b], 6010);
        QCOMPARE(t.stockInfo[b], std::string("stock info"));
    }
    QCOMPARE(t.pieceInfo[1], std::string(45, 'i') + "äöü" + "jj");
    QCOMPARE(t.pieceRack[1], std::string("ABCD"));
    QCOMPARE(t.pieceCell[1], std::string("C"));
    QCOMPARE(t.pieceLength[3], 500);
    QCOMPARE(t.pieceRack[3], std::string("R2"));
    QCOMPARE(t.pieceInfo[3], std::string("two"));
    // Totals use usable lengths: 2 x (6000 - 10 + 20) = 12020 of stock, and 700 + 2 x 500 = 1700
    // of orders.
    QCOMPARE(t.totalStock, 12020);
    QCOMPARE(t.totalOrder, 1700);
}

void TestTaskReader::acceptsEveryLineEnd()
{
    CoreFixture f;
    const QByteArray content =
        QByteArray("90 3\r91 4\n") + QByteArray::fromStdString(StockLine("1000", "0", "0", "1")) + "\r\n" +
        QByteArray::fromStdString(OrderLine("100", "1")) + "\r" + QByteArray::fromStdString(OrderLine("bad", "1"));
    Read(f, content);
    QCOMPARE(f.host.log, QStringList{"E13 5"});
    QCOMPARE(f.tables.stockCount, 1);
    QCOMPARE(f.tables.pieceCount, 2);
}

void TestTaskReader::unreadableFileRaisesNamingIt_data()
{
    QTest::addColumn<bool>("folder");
    QTest::addColumn<QString>("error");
    QTest::addRow("missing file cannot be opened") << false << "Cannot open file ";
    // A folder opens as a stream but fails at the first read.
    QTest::addRow("folder cannot be read") << true << "Cannot read file ";
}

void TestTaskReader::unreadableFileRaisesNamingIt()
{
    QFETCH(bool, folder);
    QFETCH(QString, error);
    CoreFixture f;
    const QString path = f.dir.filePath("task.txt");
    if (folder)
        QVERIFY(QDir(f.dir.path()).mkdir("task.txt"));
    QString message;
    try {
        ReadTask(f.job, path.toStdString());
    } catch (const std::runtime_error& raised) {
        message = QString::fromStdString(raised.what());
    }
    // The message is the fixed prefix followed by the full path, and nothing is logged.
    QCOMPARE(message, error + path);
    QCOMPARE(f.host.log, QStringList{});
}

QTEST_GUILESS_MAIN(TestTaskReader)
#include "tst_taskreader.moc"
