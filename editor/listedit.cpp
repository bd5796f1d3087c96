/*
 * Provides row operations on a StringGrid whose row 0 is the header, and the add, edit and delete
 * sequences that drive the stock and order dialogs through shared entry variables. A ListEntry
 * bundles, per list, how to fill those variables (empty or from a row), which dialog to run, which
 * range checks apply and how the variables become row cells. AddRows and EditRow call these in
 * that order. Every sequence ends in RefreshList, so column widths and totals follow each change.
 */
#include "listedit.h"
#include "UeditMat.h"
#include "UeditOrd.h"
#include "editorfiles.h"
#include "fixedcolumn.h"
#include "language.h"
#include "listcolumns.h"
#include "uAskMessage.h"
#include "uMessage.h"

#include <algorithm>

void AppendRow(StringGrid& grid, const QStringList& cells)
{
    // The row count grows first, so the new last index exists when its cells are set.
    grid.SetRowCount(grid.RowCount() + 1);
    SetRowCells(grid, grid.RowCount() - 1, cells);
}

void SetRowCells(StringGrid& grid, int row, const QStringList& cells)
{
    for (int col = 0; col < cells.size(); ++col)
        grid.SetCells(col, row, cells[col]);
}

QStringList RowCells(const StringGrid& grid, int row)
{
    QStringList cells;
    for (int col = 0; col < grid.ColCount(); ++col)
        cells << grid.Cells(col, row);
    return cells;
}

void DeleteRow(StringGrid& grid, int row)
{
    // The selection is read before shifting, because the rows move under it.
    const int selected = grid.Row();
    // Each row below copies from its successor, then the duplicated last row is dropped. Example:
    // with RowCount 5 and row 2 removed, rows 3→2 and 4→3 are copied, then RowCount becomes 4.
    for (int i = row; i <= grid.RowCount() - 2; ++i)
        SetRowCells(grid, i, RowCells(grid, i + 1));
    grid.SetRowCount(grid.RowCount() - 1);
    // With RowCount 5, the selection on row 4 and row 4 removed, the selection goes to min(4, 3) =
    // 3.
    grid.SetRow(std::min(selected, grid.RowCount() - 1));
}

void SwapRows(StringGrid& grid, int row, int other)
{
    const QStringList cells = RowCells(grid, row);
    SetRowCells(grid, row, RowCells(grid, other));
    SetRowCells(grid, other, cells);
}

void NumberRows(StringGrid& grid, int col)
{
    // Row 0 is skipped. Example: "  A " in row 2 becomes "2: A".
    for (int row = 1; row <= grid.RowCount() - 1; ++row)
        grid.SetCells(col, row, QString::number(row) + ": " + TrimText(grid.Cells(col, row)));
}

int CellValue(const StringGrid& grid, int col, int row)
{
    return TextToInt(grid.Cells(col, row).toStdString());
}

ListCells GridCells(const StringGrid& grid)
{
    // Holds one entry per data row, and none when the grid holds only its header; grid row r lands
    // at index r-1.
    ListCells cells(std::max(grid.RowCount() - 1, 0));
    for (int row = 1; row <= grid.RowCount() - 1; ++row) {
        std::vector<std::string>& rowCells = cells[row - 1];
        rowCells.reserve(grid.ColCount());
        for (int col = 0; col < grid.ColCount(); ++col)
            rowCells.push_back(grid.Cells(col, row).toStdString());
    }
    return cells;
}

QString TotalsCaption(const ListTotals& totals, int firstEntry)
{
    return QString::fromStdString(TotalsText(totals, Lang(firstEntry).toStdString(), Lang(firstEntry + 1).toStdString(),
                                             Lang(firstEntry + 2).toStdString()));
}

QList<int> StockEntryFailures()
{
    // Every check runs, so several messages can be listed; negative butt-ends on both sides list
    // 157 twice.
    QList<int> failures;
    if (StockEntryLength < 1)
        failures << 32;
    if (StockEntryQuantity < 1)
        failures << 33;
    if (StockEntryLeft < 0)
        failures << 157;
    if (StockEntryRight < 0)
        failures << 157;
    return failures;
}

QList<int> OrderEntryFailures()
{
    QList<int> failures;
    if (OrderEntryLength < 1)
        failures << 35;
    if (OrderEntryQuantity < 1)
        failures << 36;
    return failures;
}

QStringList StockEntryCells()
{
    return {QString::number(StockEntryLength), QString::number(StockEntryLeft), QString::number(StockEntryRight),
            QString::number(StockEntryQuantity), TrimText(StockEntryInfo)};
}

QStringList OrderEntryCells()
{
    return {QString::number(OrderEntryLength), QString::number(OrderEntryQuantity), TrimText(OrderEntryRack),
            TrimText(OrderEntryCell), TrimText(OrderEntryInfo)};
}

void SetStockEntryEmpty(bool fastInput)
{
    StockEntryFastInput = fastInput;
    StockEntryLength = 0;
    StockEntryQuantity = 0;
    StockEntryLeft = 0;
    StockEntryRight = 0;
    StockEntryInfo.clear();
    StockEntryMode = 0;
}

void SetOrderEntryEmpty(bool fastInput)
{
    OrderEntryFastInput = fastInput;
    OrderEntryLength = 0;
    OrderEntryQuantity = 0;
    OrderEntryInfo.clear();
    OrderEntryRack.clear();
    OrderEntryCell.clear();
    OrderEntryMode = 0;
}

void SetStockEntryFromRow(const StringGrid& grid, int row)
{
    // A cell that is no whole number throws from CellValue, leaving the earlier variables already
    // set and the mode unchanged.
    StockEntryLength = CellValue(grid, StockColumn::Length, row);
    StockEntryLeft = CellValue(grid, StockColumn::LeftButtEnd, row);
    StockEntryRight = CellValue(grid, StockColumn::RightButtEnd, row);
    StockEntryQuantity = CellValue(grid, StockColumn::Quantity, row);
    StockEntryInfo = TrimText(grid.Cells(StockColumn::Info, row));
    StockEntryMode = 1;
}

void SetOrderEntryFromRow(const StringGrid& grid, int row)
{
    OrderEntryLength = CellValue(grid, OrderColumn::Length, row);
    OrderEntryQuantity = CellValue(grid, OrderColumn::Quantity, row);
    OrderEntryRack = TrimText(grid.Cells(OrderColumn::Rack, row));
    OrderEntryCell = TrimText(grid.Cells(OrderColumn::Cell, row));
    OrderEntryInfo = TrimText(grid.Cells(OrderColumn::Info, row));
    OrderEntryMode = 1;
}

// The add, edit and delete sequences.

const ListEntry StockEntry{SetStockEntryEmpty, SetStockEntryFromRow, EditStockBarDialog, StockEntryFailures,
                           StockEntryCells};
const ListEntry OrderEntry{SetOrderEntryEmpty, SetOrderEntryFromRow, EditOrderDialog, OrderEntryFailures,
                           OrderEntryCells};

// Fits the columns of the list just changed, then updates the totals.
void RefreshList(StringGrid& grid, const std::function<void()>& updateInfo)
{
    grid.AutoSizeColumns();
    updateInfo();
}

// The add sequence: the dialog opens again, empty and with "Fast input" ticked,
// after every OK with "Fast input" ticked. An entry that fails a check is dropped.
void AddRows(StringGrid& grid, const ListEntry& entry, const std::function<void()>& updateInfo)
{
    // `first` keeps the opening dialog's Fast input clear. `again` keeps the loop going after each
    // OK with Fast input ticked.
    bool first = true;
    bool again = true;
    while (again) {
        again = false;
        // Passes false on the first pass and true on each repeat, so a repeated dialog reopens
        // ticked.
        entry.setEmpty(!first);
        const int result = entry.dialog();
        // A cancel still refreshes, and because `again` was just cleared, the loop ends.
        if (result == 0) {
            RefreshList(grid, updateInfo);
            continue;
        }
        // The repeat is arranged before the checks, so a failed fast entry is dropped with its
        // message and the dialog still reopens.
        if (result == 2) {
            again = true;
            first = false;
        }
        const QList<int> failures = entry.failures();
        // Only the first failure is shown, and the entry is not appended.
        if (!failures.isEmpty()) {
            ShowMessageDialog(Lang(failures.first()));
            continue;
        }
        AppendRow(grid, entry.cells());
        RefreshList(grid, updateInfo);
    }
}

// Edits the selected row. The checks run whatever the answer, each with its message.
void EditRow(StringGrid& grid, const ListEntry& entry, const std::function<void()>& updateInfo)
{
    // Row 0 is the header and a negative row means no selection; either way nothing happens.
    const int row = grid.Row();
    if (row <= 0)
        return;
    entry.setFromRow(grid, row);
    int result = entry.dialog();
    // Each failure shows its own message and forces result 0, so only an OK that passes every
    // check writes the row back.
    for (const int failure : entry.failures()) {
        ShowMessageDialog(Lang(failure));
        result = 0;
    }
    if (result == 1)
        SetRowCells(grid, row, entry.cells());
    RefreshList(grid, updateInfo);
}

void DeleteSelectedRow(StringGrid& grid, bool ask, int question, const std::function<void()>& updateInfo)
{
    const int row = grid.Row();
    // With no data row selected, only the refresh runs.
    if (row <= 0) {
        RefreshList(grid, updateInfo);
        return;
    }
    // Declining the question returns without a refresh, since nothing changed.
    if (ask && !AskQuestion(Lang(question), true))
        return;
    DeleteRow(grid, row);
    RefreshList(grid, updateInfo);
}
