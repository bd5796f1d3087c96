#include "stringgrid.h"

#include <QHeaderView>
#include <stdexcept>
#include <string>

StringGrid::StringGrid(int colCount, QWidget* parent) : QTableWidget(0, colCount, parent)
{
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    // One line per cell: a text wider than its column is cut, never wrapped.
    setWordWrap(false);
    verticalHeader()->hide();
    // Fitting a column measures every row, not only the first thousand.
    horizontalHeader()->setResizeContentsPrecision(-1);
    horizontalHeader()->setSectionResizeMode(QHeaderView::Interactive);
    horizontalHeader()->setHighlightSections(false);
    for (int col = 0; col < colCount; ++col)
        setHorizontalHeaderItem(col, new QTableWidgetItem());
}

void StringGrid::SetRowCount(int count)
{
    const int oldRows = rowCount();
    const int newRows = count > 1 ? count - 1 : 0;
    setRowCount(newRows);
    for (int row = oldRows; row < newRows; ++row)
        for (int col = 0; col < columnCount(); ++col)
            setItem(row, col, new QTableWidgetItem());
    if (newRows > 0 && currentRow() < 0)
        SetRow(1);
}

int StringGrid::Row() const
{
    if (rowCount() == 0)
        return 0;
    return currentRow() < 0 ? 1 : currentRow() + 1;
}

void StringGrid::SetRow(int row)
{
    if (row < 1 || row > rowCount())
        return;
    setCurrentCell(row - 1, currentColumn() < 0 ? 0 : currentColumn());
    selectRow(row - 1);
}

void StringGrid::CheckCell(int col, int row) const
{
    if (col < 0 || col >= columnCount() || row < 0 || row >= RowCount())
        throw std::out_of_range("Grid index out of range: column " + std::to_string(col) + ", row " +
                                std::to_string(row));
}

QString StringGrid::Cells(int col, int row) const
{
    CheckCell(col, row);
    const QTableWidgetItem* cell = row == 0 ? horizontalHeaderItem(col) : item(row - 1, col);
    return cell ? cell->text() : QString();
}

void StringGrid::SetCells(int col, int row, const QString& text)
{
    CheckCell(col, row);
    if (row == 0) {
        horizontalHeaderItem(col)->setText(text);
        return;
    }
    QTableWidgetItem* cell = item(row - 1, col);
    if (!cell) {
        cell = new QTableWidgetItem();
        setItem(row - 1, col, cell);
    }
    cell->setText(text);
}

void StringGrid::AutoSizeColumns()
{
    resizeColumnsToContents();
}
