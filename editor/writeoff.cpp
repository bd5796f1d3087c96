#include "writeoff.h"
#include "editorfiles.h"
#include "language.h"
#include "listedit.h"
#include "uAskMessage.h"

namespace
{
const int LengthCol = 0;
const int LeftCol = 1;
const int RightCol = 2;
const int QuantityCol = 3;

bool Matches(const UsedBarKind& kind, const StringGrid& stock, int row)
{
    return kind.bars != 0 && kind.length == CellValue(stock, LengthCol, row) &&
           kind.leftButtEnd == CellValue(stock, LeftCol, row) && kind.rightButtEnd == CellValue(stock, RightCol, row);
}

// SilentDelete holds only while one deletion runs, also when that deletion fails.
struct SilentDeletion {
    SilentDeletion() { SilentDelete = true; }
    ~SilentDeletion() { SilentDelete = false; }
};

// Removes every stock row whose quantity is 0 through the list's own deletion.
void RemoveEmptyRows(StringGrid& stock, const std::function<void()>& deleteRow)
{
    for (int row = FirstEmptyRow(stock); row != 0; row = FirstEmptyRow(stock)) {
        const int rowCount = stock.RowCount();
        stock.SetRow(row);
        {
            SilentDeletion silent;
            deleteRow();
        }
        if (stock.RowCount() == rowCount)
            return; // nothing was deleted; asking again would never end
    }
}
} // namespace

QString WriteOffQuestion(const std::vector<UsedBarKind>& kinds)
{
    QString text = Lang(53) + '\r';
    for (const UsedBarKind& kind : kinds)
        text += QString("%1: %2 ").arg(kind.length).arg(kind.bars) + Lang(54) + '\r';
    return text;
}

QString RemnantQuestion(const std::vector<std::int32_t>& remnants)
{
    QString text = Lang(55) + '\r';
    for (const std::int32_t remnant : remnants)
        text += QString::number(remnant) + ";\r";
    return text;
}

void WriteOffBars(StringGrid& stock, std::vector<UsedBarKind>& kinds)
{
    const int lastRow = stock.RowCount() - 1;
    for (int row = 1; row <= lastRow; ++row) {
        std::int32_t quantity = CellValue(stock, QuantityCol, row);
        for (std::size_t k = 0; k < kinds.size() && quantity != 0; ++k) {
            UsedBarKind& kind = kinds[k];
            if (!Matches(kind, stock, row))
                continue;
            if (quantity >= kind.bars) {
                quantity -= kind.bars;
                kind.bars = 0;
            } else {
                kind.bars -= quantity;
                quantity = 0;
            }
            stock.SetCells(QuantityCol, row, QString::number(quantity));
        }
    }
}

int FirstEmptyRow(const StringGrid& stock)
{
    for (int row = 1; row < stock.RowCount(); ++row)
        if (CellValue(stock, QuantityCol, row) == 0)
            return row;
    return 0;
}

void InsertRemnantRows(StringGrid& stock, const std::vector<std::int32_t>& remnants)
{
    const int added = int(remnants.size());
    stock.SetRowCount(stock.RowCount() + added);
    for (int row = stock.RowCount() - 1; row > added; --row)
        SetRowCells(stock, row, RowCells(stock, row - added));
    for (int i = 0; i < added; ++i)
        SetRowCells(stock, i + 1, {QString::number(remnants[i]), "0", "0", "1", Lang(56)});
}

void OfferStockChanges(StringGrid& stock, const std::function<void()>& deleteRow,
                       const std::function<void()>& updateInfo)
{
    if (!UsedBarKinds.empty()) {
        if (AskQuestion(WriteOffQuestion(UsedBarKinds), true)) {
            WriteOffBars(stock, UsedBarKinds);
            RemoveEmptyRows(stock, deleteRow);
        }
        updateInfo();
    }
    if (!UsableRemnants.empty()) {
        if (AskQuestion(RemnantQuestion(UsableRemnants), true))
            InsertRemnantRows(stock, UsableRemnants);
        updateInfo();
    }
}
