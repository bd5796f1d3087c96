#include "writeoff.h"
#include "editorfiles.h"
#include "language.h"
#include "listcolumns.h"
#include "listedit.h"
#include "uAskMessage.h"

#include <algorithm>
#include <map>
#include <optional>
#include <tuple>

namespace
{
using Kind = std::tuple<std::int32_t, std::int32_t, std::int32_t>; // length, left, right

// The kinds that still have bars, by length, by length and left butt-end, and by all
// three (equal ones in list order), so that a row reads its cells only where a kind with
// bars could still match it, as a walk through every kind would.
class KindIndex
{
public:
    explicit KindIndex(std::vector<UsedBarKind>& kinds) : kinds(kinds)
    {
        for (std::size_t k = 0; k < kinds.size(); ++k)
            if (kinds[k].bars != 0)
                Add(k);
    }

    bool Empty() const { return byLength.empty(); }
    bool HasLength(std::int32_t length) const { return byLength.contains(length); }
    bool HasLeft(std::int32_t length, std::int32_t left) const { return byLeft.contains({length, left}); }

    // The first kind in list order of this length and these butt-ends that has bars
    // left; nullptr when there is none.
    UsedBarKind* First(const Kind& kind)
    {
        const auto found = byKind.lower_bound(kind);
        return found == byKind.end() || found->first != kind ? nullptr : &kinds[found->second];
    }
    // Drops the kind First answered, once its bars are used up.
    void DropFirst(const Kind& kind)
    {
        const auto& [length, left, right] = kind;
        byKind.erase(byKind.lower_bound(kind));
        Release(byLeft, {length, left});
        Release(byLength, length);
    }

private:
    std::vector<UsedBarKind>& kinds;
    std::map<std::int32_t, int> byLength;
    std::map<std::pair<std::int32_t, std::int32_t>, int> byLeft;
    std::multimap<Kind, std::size_t> byKind; // equal kinds in the order they were added

    void Add(std::size_t k)
    {
        const UsedBarKind& kind = kinds[k];
        ++byLength[kind.length];
        ++byLeft[{kind.length, kind.leftButtEnd}];
        byKind.emplace(Kind{kind.length, kind.leftButtEnd, kind.rightButtEnd}, k);
    }
    template <typename Key> static void Release(std::map<Key, int>& counts, const Key& key)
    {
        auto found = counts.find(key);
        if (--found->second == 0)
            counts.erase(found);
    }
};

// The kind of a stock row, for a row that some kind with bars left can match: nothing
// where none can. Reads the cells as far as a comparison with each such kind would.
std::optional<Kind> RowKind(const StringGrid& stock, int row, const KindIndex& index)
{
    if (index.Empty())
        return std::nullopt;
    const std::int32_t length = CellValue(stock, StockColumn::Length, row);
    if (!index.HasLength(length))
        return std::nullopt;
    const std::int32_t left = CellValue(stock, StockColumn::LeftButtEnd, row);
    if (!index.HasLeft(length, left))
        return std::nullopt;
    return Kind{length, left, CellValue(stock, StockColumn::RightButtEnd, row)};
}

// SilentDelete holds only while one deletion runs, also when that deletion fails.
struct SilentDeletion {
    SilentDeletion() { SilentDelete = true; }
    ~SilentDeletion() { SilentDelete = false; }
};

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
    KindIndex index(kinds);
    const int lastRow = stock.RowCount() - 1;
    for (int row = 1; row <= lastRow; ++row) {
        std::int32_t quantity = CellValue(stock, StockColumn::Quantity, row);
        if (quantity == 0)
            continue;
        const std::optional<Kind> rowKind = RowKind(stock, row, index);
        if (!rowKind)
            continue;
        for (UsedBarKind* kind = index.First(*rowKind); kind && quantity != 0; kind = index.First(*rowKind)) {
            if (quantity >= kind->bars) {
                quantity -= kind->bars;
                kind->bars = 0;
                index.DropFirst(*rowKind);
            } else {
                kind->bars -= quantity;
                quantity = 0;
            }
            stock.SetCells(StockColumn::Quantity, row, QString::number(quantity));
        }
    }
}

int FirstEmptyRow(const StringGrid& stock)
{
    for (int row = 1; row < stock.RowCount(); ++row)
        if (CellValue(stock, StockColumn::Quantity, row) == 0)
            return row;
    return 0;
}

void RemoveEmptyRows(StringGrid& stock, const std::function<void()>& deleteRow)
{
    const int first = FirstEmptyRow(stock);
    if (first == 0)
        return;
    int emptied = 0;
    int lastEmpty = first;
    int to = first;
    QStringList lastEmptied;
    for (int row = first; row < stock.RowCount(); ++row) {
        if (CellValue(stock, StockColumn::Quantity, row) == 0) {
            ++emptied;
            lastEmpty = row;
            lastEmptied = RowCells(stock, row);
        } else {
            SetRowCells(stock, to++, RowCells(stock, row));
        }
    }
    const int selection = std::min(lastEmpty - (emptied - 1), stock.RowCount() - 1 - emptied);
    stock.SetRowCount(to + 1);
    SetRowCells(stock, to, lastEmptied);
    stock.SetRow(to);
    {
        SilentDeletion silent;
        deleteRow();
    }
    if (stock.RowCount() == to)
        stock.SetRow(selection);
}

void InsertRemnantRows(StringGrid& stock, const std::vector<std::int32_t>& remnants)
{
    const int added = int(remnants.size());
    stock.InsertRows(1, added);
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
