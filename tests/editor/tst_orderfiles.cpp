/*
 * Checks the order-file functions without any window. OrderFileLine turns a row of five cells into
 * a fixed-column line in the basic or extended format. ReadOrderLines turns lines back into rows
 * plus faults, each pairing a message number with a line number. The tests pin down column layout,
 * padding, trimming, number parsing and where reading stops. roundTrip feeds OrderFileLine's
 * output straight into ReadOrderLines.
 */
#include "orderfiles.h"

#include <QtTest>

using Rows = QList<QStringList>;
using Faults = QList<OrderFault>;

// Lets QTest data columns hold OrderFormat values.
Q_DECLARE_METATYPE(OrderFormat)

static QString Blanks(int count)
{
    return QString(count, ' ');
}

// An order line with the length and quantity in their written columns.
static QString Line(const QString& length, const QString& quantity, const QString& rest)
{
    // leftJustified does not cut longer values, so a long length pushes the quantity to the right.
    return "11 " + length.leftJustified(8) + quantity.leftJustified(6) + rest;
}

class TestOrderFiles : public QObject
{
    Q_OBJECT
private slots:
    void fileLine_data();
    void fileLine();
    void readLines_data();
    void readLines();
    void roundTrip_data();
    void roundTrip();
};

void TestOrderFiles::fileLine_data()
{
    QTest::addColumn<OrderFormat>("format");
    QTest::addColumn<QStringList>("cells");
    QTest::addColumn<QString>("line");

    const QString info50 = QString(50, 'x');
    // Basic lines have no rack or cell: info starts at column 18 and is padded to 50, so "door"
    // gets 46 blanks.
    QTest::addRow("basic") << OrderFormat::Basic << QStringList{"1200", "3", "R1", "C2", "door"}
                           << "11 1200    3     door" + Blanks(46);
    QTest::addRow("extended") << OrderFormat::Extended << QStringList{"1200", "3", "R1", "C2", "door"}
                              << "11 1200    3     R1    C2    door" + Blanks(46);
    // Every field is still padded: 8 + 6 + 6 + 6 + 50 gives 76 blanks after "11 ".
    QTest::addRow("empty cells keep their columns")
        << OrderFormat::Extended << QStringList{"", "", "", "", ""} << "11 " + Blanks(76);
    // Nothing is trimmed or converted on export: " 07", "+2" and " a " keep their blanks and sign.
    QTest::addRow("cells as they stand") << OrderFormat::Basic << QStringList{" 07", "+2", "", "", " a "}
                                         << "11  07     +2    " + QString(" a ") + Blanks(47);
    // An info of exactly 50 characters needs no padding; Blanks(12) holds the empty rack and cell.
    QTest::addRow("user info of 50 fills the line")
        << OrderFormat::Extended << QStringList{"1", "1", "", "", info50} << "11 1       1     " + Blanks(12) + info50;
    // Widths are minimums: a 9-character length and a 7-character quantity take their full size
    // with no blank after them, and a 60-character info is not cut.
    QTest::addRow("wide values push the later fields")
        << OrderFormat::Extended << QStringList{"123456789", "1234567", "RACK12", "C", QString(60, 'y')}
        << "11 123456789" + QString("1234567") + "RACK12" + "C     " + QString(60, 'y');
    // Padding counts characters, so "Äß" gets 4 blanks like any two-letter text.
    QTest::addRow("a column is one character") << OrderFormat::Extended << QStringList{"500", "1", "Äß", "Ω", "Grüße"}
                                               << "11 500     1     Äß    Ω     Grüße" + Blanks(45);
}

void TestOrderFiles::fileLine()
{
    QFETCH(OrderFormat, format);
    QFETCH(QStringList, cells);
    QFETCH(QString, line);
    QCOMPARE(OrderFileLine(cells, format), line);
}

void TestOrderFiles::readLines_data()
{
    QTest::addColumn<OrderFormat>("format");
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<Faults>("faults");

    // The two blanks inside the info survive, and the two at the end are trimmed on reading.
    const QString extended = Line("1200", "3", "R1    C2    door  frame  ");
    QTest::addRow("basic") << OrderFormat::Basic << QStringList{Line("1200", "3", "door  frame  ")}
                           << Rows{{"1200", "3", "", "", "door  frame"}} << Faults{};
    QTest::addRow("extended") << OrderFormat::Extended << QStringList{extended}
                              << Rows{{"1200", "3", "R1", "C2", "door  frame"}} << Faults{};
    // The same line read as basic puts everything from column 18 into the info.
    QTest::addRow("extended line read as basic") << OrderFormat::Basic << QStringList{extended}
                                                 << Rows{{"1200", "3", "", "", "R1    C2    door  frame"}} << Faults{};
    // A leading "+" and zeros are dropped, and "$1F" reads as hexadecimal 31; both come back as
    // plain decimal.
    QTest::addRow("numbers in plain decimal")
        << OrderFormat::Extended << QStringList{Line("+0042", "$1F", "")} << Rows{{"42", "31", "", "", ""}} << Faults{};
    // Each field reads one column fewer than its width: length 4 to 10, quantity 12 to 16, rack 18
    // to 22, cell 24 to 28, and info from 30. The last character of each packed value falls in an
    // unread column.
    QTest::addRow("only the read columns count")
        << OrderFormat::Extended << QStringList{"11 12345678123456RACK12CELL12info"}
        << Rows{{"1234567", "12345", "RACK1", "CELL1", "info"}} << Faults{};
    QTest::addRow("non-ASCII texts") << OrderFormat::Extended << QStringList{Line("500", "1", "Äß    Ω     Grüße")}
                                     << Rows{{"500", "1", "Äß", "Ω", "Grüße"}} << Faults{};
    QTest::addRow("other codes and empty lines skipped but counted")
        << OrderFormat::Basic << QStringList{"", "12 100     1", "1", " " + Line("100", "1", ""), Line("100", "0", "")}
        << Rows{{"100", "0", "", "", ""}} << Faults{{41, 5}};
    QTest::addRow("quantity 0 on line 3 ends the reading after its row")
        << OrderFormat::Basic
        << QStringList{Line("100", "1", "a"), Line("200", "2", "b"), Line("300", "0", "c"), Line("400", "4", "d")}
        << Rows{{"100", "1", "", "", "a"}, {"200", "2", "", "", "b"}, {"300", "0", "", "", "c"}} << Faults{{41, 3}};
    QTest::addRow("length and quantity both faulty")
        << OrderFormat::Extended << QStringList{Line("0", "-1", ""), Line("100", "1", "")}
        << Rows{{"0", "-1", "", "", ""}} << Faults{{40, 1}, {41, 1}};
    QTest::addRow("negative length") << OrderFormat::Basic << QStringList{Line("-5", "1", "")}
                                     << Rows{{"-5", "1", "", "", ""}} << Faults{{40, 1}};
    QTest::addRow("letters in the quantity add no row")
        << OrderFormat::Basic << QStringList{Line("100", "1", ""), Line("200", "ab", ""), Line("300", "3", "")}
        << Rows{{"100", "1", "", "", ""}} << Faults{{42, 2}};
    QTest::addRow("letters in the length add no row")
        << OrderFormat::Extended << QStringList{Line("12x", "1", "")} << Rows{} << Faults{{42, 1}};
    // The line ends after the length, so the quantity is absent and fault 42 is reported.
    QTest::addRow("a line without quantity")
        << OrderFormat::Extended << QStringList{"11 100"} << Rows{} << Faults{{42, 1}};
}

void TestOrderFiles::readLines()
{
    QFETCH(OrderFormat, format);
    QFETCH(QStringList, lines);
    QFETCH(Rows, rows);
    QFETCH(Faults, faults);
    const OrderImport imported = ReadOrderLines(lines, format);
    QCOMPARE(imported.rows, rows);
    QCOMPARE(imported.faults, faults);
}

// Rows written and read back in one format.
void TestOrderFiles::roundTrip_data()
{
    QTest::addColumn<OrderFormat>("format");
    QTest::addColumn<Rows>("written");
    QTest::addColumn<Rows>("read");

    // Fifty characters, one of them non-ASCII, fill the info exactly.
    const QString info50 = "Ärger " + QString(44, 'z');
    const QString info60 = QString(60, 'w');
    QTest::addRow("extended keeps every column")
        << OrderFormat::Extended
        << Rows{{"0012", " 3 ", " R1", "C2 ", "  Grüße aus Köln "}, {"9999999", "99999", "RÄCK5", "ZELLE", info50}}
        << Rows{{"12", "3", "R1", "C2", "Grüße aus Köln"}, {"9999999", "99999", "RÄCK5", "ZELLE", info50}};
    QTest::addRow("basic loses rack and cell")
        << OrderFormat::Basic << Rows{{"700", "2", "R1", "C2", "info"}} << Rows{{"700", "2", "", "", "info"}};
    // In the basic format too, info is read to the line end, so all 60 characters come back.
    QTest::addRow("a user info of 60 comes back whole")
        << OrderFormat::Basic << Rows{{"700", "2", "", "", info60}} << Rows{{"700", "2", "", "", info60}};
}

void TestOrderFiles::roundTrip()
{
    QFETCH(OrderFormat, format);
    QFETCH(Rows, written);
    QFETCH(Rows, read);
    QStringList lines;
    for (const QStringList& row : written)
        lines << OrderFileLine(row, format);
    const OrderImport imported = ReadOrderLines(lines, format);
    QCOMPARE(imported.rows, read);
    QCOMPARE(imported.faults, Faults{});
}

// No widgets are needed, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestOrderFiles)
#include "tst_orderfiles.moc"
