#pragma once

// The row operations of the editor's two lists, on the grids' own numbering (data
// rows 1..RowCount()-1), and the range checks the list operations make on an entry.

#include "listinfo.h"
#include "stringgrid.h"

#include <QList>
#include <QStringList>

// Appends a data row holding `cells` at the bottom; the selection stays.
void AppendRow(StringGrid& grid, const QStringList& cells);
// The cells of a row, every column; SetRowCells sets the first cells.size() columns.
QStringList RowCells(const StringGrid& grid, int row);
void SetRowCells(StringGrid& grid, int row, const QStringList& cells);
// Removes data row `row`: the rows below move up one. The selection keeps its index,
// or goes to the new last row when the last row was removed.
void DeleteRow(StringGrid& grid, int row);
void SwapRows(StringGrid& grid, int row, int other);
// Puts "<row number>: " in front of the trimmed text of column `col` in every row.
void NumberRows(StringGrid& grid, int col);

// A numeric cell read with the one text-to-integer rule (ConvertError otherwise).
int CellValue(const StringGrid& grid, int col, int row);
// The cells of every data row.
ListCells GridCells(const StringGrid& grid);
// The totals label: entries first, first+1 and first+2 before the three numbers.
QString TotalsCaption(const ListTotals& totals, int firstEntry);

// The messages (language entries) for the stock-bar entry variables out of range,
// in the order of the checks: 32 length, 33 quantity, 157 each butt-end.
QList<int> StockEntryFailures();
// The same for the order entry variables: 35 length, 36 quantity.
QList<int> OrderEntryFailures();

// A list row from the entry variables: numbers in plain decimal, texts trimmed.
QStringList StockEntryCells();
QStringList OrderEntryCells();
// Sets the entry variables for adding: mode 0, numbers 0, texts empty.
void SetStockEntryEmpty(bool fastInput);
void SetOrderEntryEmpty(bool fastInput);
// Sets the entry variables from a list row, mode 1 (edit).
void SetStockEntryFromRow(const StringGrid& grid, int row);
void SetOrderEntryFromRow(const StringGrid& grid, int row);
