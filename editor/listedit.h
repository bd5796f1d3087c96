#pragma once

// The row operations of the editor's two lists and their add, edit and delete sequences, on the grids' own numbering
// (data rows 1..RowCount()-1), and the range checks the list operations make on an entry.

#include "listinfo.h"
#include "stringgrid.h"

#include <QList>
#include <QStringList>
#include <functional>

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

// How one list's rows are entered: through which dialog and entry variables.
struct ListEntry {
    void (*setEmpty)(bool fastInput);
    void (*setFromRow)(const StringGrid& grid, int row);
    int (*dialog)();
    QList<int> (*failures)();
    QStringList (*cells)();
};

extern const ListEntry StockEntry;
extern const ListEntry OrderEntry;

// Fits the columns of the list just changed, then updates the totals through `updateInfo`.
void RefreshList(StringGrid& grid, const std::function<void()>& updateInfo);
// The add sequence: the dialog opens again, empty and with "Fast input" ticked,
// after every OK with "Fast input" ticked. An entry that fails a check is dropped.
void AddRows(StringGrid& grid, const ListEntry& entry, const std::function<void()>& updateInfo);
// Edits the selected row. The checks run whatever the answer, each with its message.
void EditRow(StringGrid& grid, const ListEntry& entry, const std::function<void()>& updateInfo);
// Deletes the selected row, after asking language entry `question` when `ask`.
void DeleteSelectedRow(StringGrid& grid, bool ask, int question, const std::function<void()>& updateInfo);
