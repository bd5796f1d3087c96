/*
 * Runs a Qt Test suite for StringGrid, a table whose cells are addressed column first and whose
 * row 0 is the header row. Data row n shows as view row n − 1, and RowCount includes the header
 * row. The tests cover row selection when rows are added, removed or inserted, column fitting
 * against the view's own fit, single-line cells, and std::out_of_range on bad cell addresses.
 */
#include "stringgrid.h"

#include <QtTest>
#include <stdexcept>

class TestStringGrid : public QObject
{
    Q_OBJECT
private slots:
    void emptyGridHasOnlyTheHeaderRow();
    void rowsAreNumberedFromOne();
    void shrinkingKeepsASelectedRow();
    void fittingMeasuresEveryRow();
    void fittingMatchesTheViewsOwn_data();
    void fittingMatchesTheViewsOwn();
    void insertedRowsGoBeforeTheRow();
    void cellTextStaysOnOneLine();
    void outOfRangeCellsRaise_data();
    void outOfRangeCellsRaise();
};

void TestStringGrid::emptyGridHasOnlyTheHeaderRow()
{
    StringGrid grid(5);
    QCOMPARE(grid.RowCount(), 1);
    // With only the header row, Row() is 0, meaning no data row is selected.
    QCOMPARE(grid.Row(), 0);
    grid.SetCells(2, 0, "Quantity");
    QCOMPARE(grid.Cells(2, 0), QString("Quantity"));
}

void TestStringGrid::rowsAreNumberedFromOne()
{
    StringGrid grid(2);
    grid.SetRowCount(3);
    grid.SetCells(0, 1, "a");
    grid.SetCells(1, 2, "b");
    QCOMPARE(grid.RowCount(), 3);
    // Adding rows to an empty grid selects the first data row, 1.
    QCOMPARE(grid.Row(), 1);
    // Grid row 1 is view row 0, so SetCells(0, 1) lands in item(0, 0).
    QCOMPARE(grid.item(0, 0)->text(), QString("a"));
    QCOMPARE(grid.item(1, 1)->text(), QString("b"));
    grid.SetRow(2);
    QCOMPARE(grid.Row(), 2);
}

void TestStringGrid::shrinkingKeepsASelectedRow()
{
    StringGrid grid(1);
    grid.SetRowCount(4);
    grid.SetRow(3);
    // Shrinking below the selected row moves the selection to the last remaining row: from 3 to 1
    // when two rows remain, and to 0 when only the header is left.
    grid.SetRowCount(2);
    QCOMPARE(grid.Row(), 1);
    grid.SetRowCount(1);
    QCOMPARE(grid.Row(), 0);
}

void TestStringGrid::fittingMeasuresEveryRow()
{
    StringGrid grid(2);
    grid.SetRowCount(1501);
    // The wide text sits far down at row 1400 of 1501, so the fit passes only if AutoSizeColumns
    // measures every row.
    grid.SetCells(1, 1400, QString(80, 'W'));
    grid.AutoSizeColumns();
    QVERIFY(grid.columnWidth(1) > grid.fontMetrics().horizontalAdvance(QString(80, 'W')));
}

void TestStringGrid::fittingMatchesTheViewsOwn_data()
{
    QTest::addColumn<QString>("header");
    QTest::addColumn<QString>("text");
    QTest::addRow("digits") << ""
                            << "1234567890";
    QTest::addRow("Latin pairs that kern") << ""
                                           << "AVAVAV To Ty Wa";
    QTest::addRow("Latin beyond ASCII") << ""
                                        << "Träger Ø 20 mm ß";
    QTest::addRow("Cyrillic") << ""
                              << "Швеллер горячекатаный 10П";
    QTest::addRow("combining marks") << "" << QString("e\u0301e\u0301e\u0301e\u0301");
    QTest::addRow("outside the basic plane") << "" << QString::fromUtf8("\xF0\x9F\x98\x80 x \xF0\x9D\x90\x80");
    // A header wider than every cell must widen the column too.
    QTest::addRow("header wider than the cells") << "a much longer header text"
                                                 << "1";
}

// The fit measures texts by their characters' advances; it is never narrower than the
// view's own fit through the delegate, and wider by at most a pixel a character.
void TestStringGrid::fittingMatchesTheViewsOwn()
{
    QFETCH(QString, header);
    QFETCH(QString, text);
    StringGrid grid(2);
    grid.SetCells(1, 0, header);
    grid.SetRowCount(4);
    grid.SetCells(1, 1, "1");
    grid.SetCells(1, 2, text);
    grid.AutoSizeColumns();
    const int fitted = grid.columnWidth(1);
    // resizeColumnsToContents is the view's own fit through the delegate, measured after the
    // grid's fit has been recorded.
    grid.resizeColumnsToContents();
    QVERIFY2(fitted >= grid.columnWidth(1), qPrintable(QString("%1 < %2").arg(fitted).arg(grid.columnWidth(1))));
    // The upper bound allows one pixel per QChar, and text.size() counts UTF-16 units, so a
    // character outside the basic plane allows two.
    QVERIFY2(fitted <= grid.columnWidth(1) + text.size(),
             qPrintable(QString("%1 > %2").arg(fitted).arg(grid.columnWidth(1))));
}

void TestStringGrid::insertedRowsGoBeforeTheRow()
{
    StringGrid grid(1);
    grid.InsertRows(1, 2); // into an empty grid: the first row becomes the selected one
    QCOMPARE(grid.RowCount(), 3);
    QCOMPARE(grid.Row(), 1);
    grid.SetCells(0, 1, "a");
    grid.SetCells(0, 2, "b");
    grid.SetRow(2);
    // Trace: the rows are header, a, b. Inserting one row at 2 gives header, a, empty, b.
    // Inserting at RowCount, 4, appends a fifth row, and the selection stays at index 2.
    grid.InsertRows(2, 1);
    grid.InsertRows(grid.RowCount(), 1);
    QCOMPARE(grid.Cells(0, 1), QString("a"));
    QCOMPARE(grid.Cells(0, 2), QString());
    QCOMPARE(grid.Cells(0, 3), QString("b"));
    QCOMPARE(grid.RowCount(), 5);
    QCOMPARE(grid.Row(), 2); // the selection keeps its index
}

// A text wider than its column needs no more height than a short one.
void TestStringGrid::cellTextStaysOnOneLine()
{
    StringGrid grid(1);
    grid.SetRowCount(3);
    grid.SetCells(0, 1, "1");
    grid.SetCells(0, 2, "1: door frame with a long user info");
    // The column is narrowed to the width of "1: door", so the long text could only fit by
    // wrapping.
    grid.setColumnWidth(0, grid.fontMetrics().horizontalAdvance("1: door"));
    grid.resizeRowsToContents();
    // View row 1 holds the long text and view row 0 holds "1"; equal heights show no wrapping.
    QCOMPARE(grid.rowHeight(1), grid.rowHeight(0));
}

void TestStringGrid::outOfRangeCellsRaise_data()
{
    QTest::addColumn<int>("col");
    QTest::addColumn<int>("row");
    // With 5 columns and 3 rows, the valid columns are 0–4 and the valid rows are 0–2; each case
    // steps one past an edge.
    QTest::addRow("column past the last") << 5 << 0;
    QTest::addRow("negative column") << -1 << 1;
    QTest::addRow("row past the last") << 0 << 3;
    QTest::addRow("negative row") << 0 << -1;
}

void TestStringGrid::outOfRangeCellsRaise()
{
    QFETCH(int, col);
    QFETCH(int, row);
    StringGrid grid(5);
    grid.SetRowCount(3);
    // Both the setter and the getter must throw, the getter just as the setter does.
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.SetCells(col, row, "x"));
    QVERIFY_THROWS_EXCEPTION(std::out_of_range, grid.Cells(col, row));
}

QTEST_MAIN(TestStringGrid)
#include "tst_stringgrid.moc"
