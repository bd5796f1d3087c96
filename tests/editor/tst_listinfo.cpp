/*
 * Checks the list arithmetic without a window. StockTotals and OrderTotals count rows, bars and
 * length from rows of text cells, and TotalsText formats a ListTotals. ReadinessEntry picks the
 * status entry, and ToDecimal writes a length wider than 64 bits. Tables are written as
 * QStringList rows and turned into ListCells by Cells. Stock rows hold length, two butt-ends,
 * quantity and info; order rows hold length, quantity, rack, cell and info.
 */
#include "fixedcolumn.h"
#include "listinfo.h"

#include <QtTest>
#include <stdexcept>

using Rows = QList<QStringList>;

// Copies each QString into a std::string, row by row, keeping the cell order.
static ListCells Cells(const Rows& rows)
{
    ListCells cells;
    for (const QStringList& row : rows) {
        cells.emplace_back();
        for (const QString& cell : row)
            cells.back().push_back(cell.toStdString());
    }
    return cells;
}

class TestListInfo : public QObject
{
    Q_OBJECT
private slots:
    void stockTotals_data();
    void stockTotals();
    void orderTotals_data();
    void orderTotals();
    void totalsTextEndsWithSemicolon();
    void readiness_data();
    void readiness();
    void totalsBeyond32Bits();
    void totalsBeyond64Bits();
    void cellThatIsNoNumberRaises();
};

void TestListInfo::stockTotals_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("length");
    QTest::addRow("empty") << Rows{} << qint64(0) << qint64(0);
    // The usable length is the length minus both butt-ends, times the quantity: 2*(500-10-20) =
    // 940.
    QTest::addRow("butt-ends subtracted") << Rows{{"500", "10", "20", "2", "x"}} << qint64(2) << qint64(940);
    QTest::addRow("quantities summed") << Rows{{"100", "0", "0", "2", ""},
                                               {"100", "0", "0", "1", ""},
                                               {"100", "0", "0", "5", ""}}
                                       << qint64(8) << qint64(800);
    // The second row's butt-ends exceed its length: 3*(10-8-7) = -15, so 1000 - 15 = 985. The
    // negative part is not clamped.
    QTest::addRow("butt-ends beyond length lower the total")
        << Rows{{"1000", "0", "0", "1", ""}, {"10", "8", "7", "3", ""}} << qint64(4) << qint64(985);
    // A row with quantity 0 still counts as a row but adds no bars and no length.
    QTest::addRow("quantity 0 adds nothing") << Rows{{"1000", "0", "0", "0", ""}} << qint64(0) << qint64(0);
}

void TestListInfo::stockTotals()
{
    QFETCH(Rows, rows);
    QFETCH(qint64, count);
    QFETCH(qint64, length);
    const ListTotals totals = StockTotals(Cells(rows));
    // Every row counts, whatever its quantity.
    QCOMPARE(totals.rows, rows.size());
    QCOMPARE(totals.count, count);
    QCOMPARE(qint64(totals.length), length);
}

void TestListInfo::orderTotals_data()
{
    QTest::addColumn<Rows>("rows");
    QTest::addColumn<qint64>("count");
    QTest::addColumn<qint64>("length");
    QTest::addRow("empty") << Rows{} << qint64(0) << qint64(0);
    // Rack, cell and info are not read for the totals: 300*4 + 25*2 = 1250 over 6 pieces.
    QTest::addRow("length times quantity")
        << Rows{{"300", "4", "A1", "7", "info"}, {"25", "2", "", "", ""}} << qint64(6) << qint64(1250);
    QTest::addRow("quantity 0 counts as a row only") << Rows{{"300", "0", "", "", ""}} << qint64(0) << qint64(0);
}

void TestListInfo::orderTotals()
{
    QFETCH(Rows, rows);
    QFETCH(qint64, count);
    QFETCH(qint64, length);
    const ListTotals totals = OrderTotals(Cells(rows));
    QCOMPARE(totals.rows, rows.size());
    QCOMPARE(totals.count, count);
    QCOMPARE(qint64(totals.length), length);
}

void TestListInfo::totalsTextEndsWithSemicolon()
{
    const ListTotals totals{3, 8, -40};
    // Each label is followed by a space, its value and ";", and the parts are joined by single
    // spaces. With empty labels, every part starts with a space.
    QCOMPARE(TotalsText(totals, "Rows:", "Bars:", "Length:"), std::string("Rows: 3; Bars: 8; Length: -40;"));
    QCOMPARE(TotalsText(ListTotals{}, "", "", ""), std::string(" 0;  0;  0;"));
}

void TestListInfo::readiness_data()
{
    QTest::addColumn<qint64>("stockLength");
    QTest::addColumn<qint64>("orderLength");
    QTest::addColumn<QString>("cutWidth");
    QTest::addColumn<QString>("minLength");
    QTest::addColumn<int>("entry");
    // The rows show the precedence. Orders longer than stock (80) come first, then stock length 0
    // (79), order length 0 (78), a blank cut width (77) and a blank minimum length (76); otherwise
    // 75. Whitespace counts as blank.
    QTest::addRow("both empty: no stock, not short") << qint64(0) << qint64(0) << "3"
                                                     << "100" << 79;
    QTest::addRow("orders without stock: short") << qint64(0) << qint64(10) << "3"
                                                 << "100" << 80;
    QTest::addRow("stock shorter, nothing selected") << qint64(5) << qint64(10) << ""
                                                     << "" << 80;
    QTest::addRow("negative stock, no orders") << qint64(-5) << qint64(0) << "3"
                                               << "100" << 80;
    QTest::addRow("no orders") << qint64(100) << qint64(0) << ""
                               << "" << 78;
    QTest::addRow("nothing selected: cut width first") << qint64(100) << qint64(50) << ""
                                                       << "" << 77;
    QTest::addRow("no cut width") << qint64(100) << qint64(50) << ""
                                  << "100" << 77;
    QTest::addRow("blank cut width") << qint64(100) << qint64(50) << " \t"
                                     << "100" << 77;
    QTest::addRow("no minimum length") << qint64(100) << qint64(50) << "3"
                                       << " " << 76;
    QTest::addRow("ready") << qint64(100) << qint64(50) << "3"
                           << "100" << 75;
    // Enough means at least equal: 100 against 100 passes, and "0" counts as given, not as blank.
    QTest::addRow("equal lengths are enough") << qint64(100) << qint64(100) << "0"
                                              << "0" << 75;
}

void TestListInfo::readiness()
{
    QFETCH(qint64, stockLength);
    QFETCH(qint64, orderLength);
    QFETCH(QString, cutWidth);
    QFETCH(QString, minLength);
    QFETCH(int, entry);
    // Rows and count are 1 in every case, so the entries in this table follow from the two lengths
    // and the two texts.
    const ListTotals stock{1, 1, stockLength};
    const ListTotals orders{1, 1, orderLength};
    QCOMPARE(ReadinessEntry(stock, orders, cutWidth.toStdString(), minLength.toStdString()), entry);
}

void TestListInfo::totalsBeyond32Bits()
{
    // 3000000*1000 = 3000000000 exceeds 2^31 - 1, so the product must not be formed in 32 bits.
    const ListTotals stock = StockTotals(Cells({{"3000000", "0", "0", "1000", ""}}));
    QCOMPARE(stock.length, qint64(3000000000));
    const ListTotals orders = OrderTotals(Cells({{"2147483647", "2147483647", "", "", ""}}));
    // (2^31 - 1)^2 still fits in a signed 64-bit value.
    QCOMPARE(orders.length, qint64(2147483647) * 2147483647);
}

void TestListInfo::totalsBeyond64Bits()
{
    // Three rows of the largest length and quantity the entry dialogs accept: 3 * (2^31 - 1)^2.
    const QStringList huge{"2147483647", "2147483647", "", "", ""};
    // 3*(2^31 - 1)^2 = 13835058042397261827 is above 2^63 - 1, so the length type holds more than
    // qint64. ToDecimal writes it out.
    QCOMPARE(ToDecimal(OrderTotals(Cells({huge, huge, huge})).length), std::string("13835058042397261827"));
    const QStringList hugeBar{"2147483647", "0", "0", "2147483647", ""};
    QCOMPARE(ToDecimal(StockTotals(Cells({hugeBar, hugeBar, hugeBar})).length), std::string("13835058042397261827"));
    // Butt-ends of the most negative value make the usable length and the total larger still.
    const QStringList negativeEnds{"2147483647", "-2147483648", "-2147483648", "2147483647", ""};
    // Usable length is 2147483647 + 2*2147483648 = 6442450943 = 3*2^31 - 1. Times 2147483647 this
    // gives 3*2^62 - 2^33 + 1 = 13835058046692229121.
    QCOMPARE(ToDecimal(StockTotals(Cells({negativeEnds})).length), std::string("13835058046692229121"));
    // A negated length keeps its sign in the decimal text.
    QCOMPARE(ToDecimal(-TotalLength(1234567)), std::string("-1234567"));
    QCOMPARE(ToDecimal(0), std::string("0"));
}

void TestListInfo::cellThatIsNoNumberRaises()
{
    // Trailing letters fail the whole cell instead of reading as 12.
    QVERIFY_THROWS_EXCEPTION(ConvertError, StockTotals(Cells({{"12a", "0", "0", "1", ""}})));
    // An empty quantity raises too, so a blank numeric cell is not read as 0, while blank rack,
    // cell and info pass.
    QVERIFY_THROWS_EXCEPTION(ConvertError, OrderTotals(Cells({{"12", "", "", "", ""}})));
}

QTEST_GUILESS_MAIN(TestListInfo)
#include "tst_listinfo.moc"
