#include "stocktable.h"
#include "editorfiles.h"
#include "fixedcolumn.h"
#include "listcolumns.h"
#include "reftables.h"

#include <QFileInfo>
#include <QSet>
#include <deque>
#include <functional>
#include <map>

namespace
{
// The stock table's fields.
std::vector<FieldDef> StockFields()
{
    return {{"ID", FieldType::Character, 40},      {"Q", FieldType::Numeric, 10},  {"length", FieldType::Numeric, 10},
            {"addinfo", FieldType::Character, 50}, {"bl", FieldType::Numeric, 10}, {"br", FieldType::Numeric, 10}};
}

// The language-driver byte a missing stock.dbf is created with: that of material.dbf, so
// the stock table keeps IDs in the material table's code page and every material ID fits
// its ID field as it fits the material table's. 0 (UTF-8) where material.dbf cannot be read.
int StockLanguageDriver()
{
    if (QFileInfo::exists(EditorFolder() + "stock.dbf") || !QFileInfo::exists(EditorFolder() + "material.dbf"))
        return 0;
    try {
        DbfTable dbfmat(MaterialFields());
        dbfmat.SetReadOnly(true);
        dbfmat.Open(TablePath("material.dbf"));
        return dbfmat.LanguageDriver();
    } catch (const DbfError&) {
        return 0;
    }
}

// A material ID as the stock table stores it: trimmed, A to Z lower-cased.
std::string StoredId(const std::string& id)
{
    std::string key = Trim(id);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
}

// A material ID as loading, saving and the purge compare it: trimmed, the case of every
// letter folded, so that every record the purge keeps shows under its material.
QString FoldedId(const std::string& id)
{
    return QString::fromStdString(Trim(id)).toCaseFolded();
}

// A stock bar as a stock-list row shows it and a stock record holds it, apart from the
// material.
struct StockBar {
    std::int32_t length;
    std::int32_t bl;
    std::int32_t br;
    std::int32_t q;
    std::string addinfo;
    auto operator<=>(const StockBar&) const = default;
};

// The bar of the current stock record; nothing when a number cannot be read. An addinfo
// that cannot be read is empty.
std::optional<StockBar> ReadStockBar(const DbfTable& dbfStock)
{
    StockBar bar;
    try {
        bar.length = dbfStock.ReadInt("length");
        bar.bl = dbfStock.ReadInt("bl");
        bar.br = dbfStock.ReadInt("br");
        bar.q = dbfStock.ReadInt("Q");
    } catch (const DbfError&) {
        return std::nullopt;
    }
    try {
        bar.addinfo = Trim(dbfStock.ReadText("addinfo"));
    } catch (const DbfError&) {
    }
    return bar;
}

// The stock-list row of the current stock record; nothing when a number cannot be read.
std::optional<QStringList> StockRow(const DbfTable& dbfStock)
{
    const std::optional<StockBar> bar = ReadStockBar(dbfStock);
    if (!bar)
        return std::nullopt;
    return QStringList{QString::number(bar->length), QString::number(bar->bl), QString::number(bar->br),
                       QString::number(bar->q), QString::fromStdString(bar->addinfo)};
}

// The bar of a list row. Raises ConvertError for a cell that is not a number.
StockBar RowBar(const std::vector<std::string>& cells)
{
    return {TextToInt(cells[StockColumn::Length]), TextToInt(cells[StockColumn::LeftButtEnd]),
            TextToInt(cells[StockColumn::RightButtEnd]), TextToInt(cells[StockColumn::Quantity]),
            Trim(cells[StockColumn::Info])};
}

// Sets the fields of the record being appended by their names, wherever the table has them.
void SetStockBar(DbfTable& dbfStock, const std::string& material, const StockBar& bar)
{
    dbfStock.SetText("ID", material);
    dbfStock.SetInt("Q", bar.q);
    dbfStock.SetInt("length", bar.length);
    dbfStock.SetText("addinfo", bar.addinfo);
    dbfStock.SetInt("bl", bar.bl);
    dbfStock.SetInt("br", bar.br);
}

// The records that loading puts into the list for `material`: their record numbers, and
// the same by the bar each shows, in table order.
struct LoadedRecords {
    std::vector<std::size_t> numbers;
    std::map<StockBar, std::deque<std::size_t>> byBar;
};

LoadedRecords LoadedBars(DbfTable& dbfStock, const QString& material)
{
    LoadedRecords loaded;
    for (dbfStock.First(); !dbfStock.Eof(); dbfStock.Next())
        if (FoldedId(dbfStock.ReadText("ID")) == material)
            if (const std::optional<StockBar> bar = ReadStockBar(dbfStock)) {
                loaded.numbers.push_back(dbfStock.RecordNumber());
                loaded.byBar[*bar].push_back(dbfStock.RecordNumber());
            }
    return loaded;
}

// Appends the record of `bar`. A bar the list shows as loaded copies the first record
// not yet copied that loaded as it, so that fields the editor does not know, and the
// record's bytes, stay as they were; it only gets the ID as the editor stores it.
void AppendStockBar(DbfTable& dbfStock, const std::string& id, const StockBar& bar, LoadedRecords& loaded)
{
    const auto same = loaded.byBar.find(bar);
    if (same == loaded.byBar.end()) {
        dbfStock.Append();
        SetStockBar(dbfStock, id, bar);
    } else {
        dbfStock.GoToRecord(same->second.front());
        same->second.pop_front();
        if (same->second.empty())
            loaded.byBar.erase(same);
        dbfStock.AppendCopy();
        dbfStock.SetText("ID", id);
    }
    dbfStock.Post();
}

// Deletes every record `doomed` answers true for; deleting moves to the next record.
void DeleteRecords(DbfTable& table, const std::function<bool()>& doomed)
{
    for (table.First(); !table.Eof();) {
        if (doomed())
            table.Delete();
        else
            table.Next();
    }
}

} // namespace

std::vector<std::optional<QStringList>> LoadStockRows(const std::string& material)
{
    DbfTable dbfStock(StockFields(), StockLanguageDriver());
    dbfStock.Open(TablePath("stock.dbf"));
    const QString key = FoldedId(material);
    std::vector<std::optional<QStringList>> rows;
    for (dbfStock.First(); !dbfStock.Eof(); dbfStock.Next())
        if (FoldedId(dbfStock.ReadText("ID")) == key)
            rows.push_back(StockRow(dbfStock));
    dbfStock.Close();
    return rows;
}

StockSave SaveStockRows(const ListCells& rows, const std::string& material, bool listUnread)
{
    const std::string id = StoredId(material);
    const QString key = FoldedId(material);
    std::vector<StockBar> bars;
    for (const std::vector<std::string>& row : rows)
        bars.push_back(RowBar(row));
    DbfTable dbfStock(StockFields(), StockLanguageDriver());
    dbfStock.Open(TablePath("stock.dbf"));
    // An ID cut to fit would no longer name the material, and the purge would delete it.
    dbfStock.CheckFits("ID", id);
    dbfStock.HoldChanges();
    LoadedRecords loaded;
    if (!listUnread)
        loaded = LoadedBars(dbfStock, key);
    for (const StockBar& bar : bars)
        AppendStockBar(dbfStock, id, bar, loaded);
    for (const std::size_t number : loaded.numbers) {
        dbfStock.GoToRecord(number);
        dbfStock.Delete();
    }
    dbfStock.Pack();
    dbfStock.Close();
    return listUnread ? StockSave::ReloadList : StockSave::Done;
}

void PurgeStock()
{
    DbfTable dbfStock(StockFields(), StockLanguageDriver());
    dbfStock.Open(TablePath("stock.dbf"));
    dbfStock.HoldChanges();
    DbfTable dbfmat(MaterialFields());
    OpenForReading(dbfmat, TablePath("material.dbf"));
    QSet<QString> materials;
    for (dbfmat.First(); !dbfmat.Eof(); dbfmat.Next())
        materials.insert(FoldedId(dbfmat.ReadText("ID")));
    DeleteRecords(dbfStock, [&] { return !materials.contains(FoldedId(dbfStock.ReadText("ID"))); });
    dbfStock.Pack();
    dbfmat.Close();
    dbfStock.Close();
}
