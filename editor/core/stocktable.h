#pragma once

// The stock table, stock.dbf: one record per stock-list row of any material type. The
// stock list shows the records of the selected material; the window passes its rows in
// and takes the loaded rows out.

#include "listinfo.h"

#include <QStringList>
#include <optional>
#include <string>
#include <vector>

// The stock-list rows of the records of `material`, in table order; nothing for a record
// whose numbers cannot be read. Here, in the save and in the purge, material IDs are
// compared trimmed and with the case of every letter folded.
std::vector<std::optional<QStringList>> LoadStockRows(const std::string& material);

// What the caller does with its stock list after a save.
enum class StockSave { Done, ReloadList };

// Replaces the records of `material` that loading puts into the list by `rows`; a record
// loading skips, as its numbers cannot be read, stays as it is, and where the list was
// never read (`listUnread`), every record stays. Values go to the fields of their names,
// and a row loaded unchanged keeps its record's other fields. Every row is converted
// before the table is touched, and the table is written whole at the end, so a bad cell
// or a failed write leaves the old records in place and nothing of the list stored.
// After a save of an unread list the answer is ReloadList: its rows, now stored, leave
// the list, so that a second save does not store them twice, and come back with the
// material's other records where the table can be read now.
StockSave SaveStockRows(const ListCells& rows, const std::string& material, bool listUnread);

// Deletes the stock records whose material type is no longer in material.dbf, so a
// record is kept whenever its ID names a material in any spelling of case.
void PurgeStock();
