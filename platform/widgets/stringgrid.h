#pragma once

#include <QString>
#include <QTableWidget>
#include <array>

// A string grid whose row 0 is the header row: RowCount counts the header, data rows
// are 1..RowCount()-1, and Row() is 0 while the grid has no data row. Cells are
// addressed by column and row, as in the lists' algorithms.
class StringGrid : public QTableWidget
{
    Q_OBJECT
public:
    explicit StringGrid(int colCount, QWidget* parent = nullptr);

    int RowCount() const { return rowCount() + 1; }
    void SetRowCount(int count);
    int ColCount() const { return columnCount(); }
    // Inserts `count` empty rows before data row `row` (RowCount() appends them), in one
    // step; the rows from `row` on move down, and the selection keeps its index.
    void InsertRows(int row, int count);

    // The selected data row, 0 when the grid is empty.
    int Row() const;
    void SetRow(int row);

    // Row 0 addresses the header texts; a cell outside the grid raises std::out_of_range.
    QString Cells(int col, int row) const;
    void SetCells(int col, int row, const QString& text);

    // Fits every column's width to its widest text, header included.
    void AutoSizeColumns();

private:
    // The characters below this one are measured one by one.
    static constexpr int LatinEnd = 0x300;
    // The width of `text` in the grid's font; `advances` keeps the characters' widths.
    int TextWidth(const QString& text, std::array<int, LatinEnd>& advances) const;
    // Raises std::out_of_range for a cell outside the grid, as a checked index would.
    void CheckCell(int col, int row) const;
};
