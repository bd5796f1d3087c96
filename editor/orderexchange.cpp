/*
 * Moves orders between the order grid and order files through the file dialogs. Export writes one
 * line per order row. Import reads the whole file before touching the grid, may clear the grid,
 * appends the rows it read and reports each faulty line.
 */
#include "orderexchange.h"
#include "editorfiles.h"
#include "filedialogs.h"
#include "language.h"
#include "listedit.h"
#include "uAskMessage.h"
#include "uMessage.h"

#include <QFileInfo>
#include <optional>
#include <utility>

namespace
{
// The start-up file when there is one (taken once), else the operator's choice.
std::optional<QString> ImportPath(QWidget* window)
{
    // A name of only blanks is not taken, and the choice goes to the dialog; a real name is
    // cleared by the exchange, so a second import asks the operator.
    if (!TrimText(StartupImportFile).isEmpty())
        return std::exchange(StartupImportFile, QString());
    return ChooseOpenFile(window, "Открыть существующий файл", QString());
}
} // namespace

void ExportOrders(QWidget* window, const StringGrid& grid, OrderFormat format)
{
    const auto path = ChooseSaveFile(window, "Сохранить файл как", QString());
    if (!path)
        return;
    QStringList lines;
    // Row 0 holds no order, since clearing keeps just that row, so export starts at row 1.
    for (int row = 1; row < grid.RowCount(); ++row)
        lines << OrderFileLine(RowCells(grid, row), format);
    try {
        WriteLines(*path, lines);
    } catch (const FileError& error) {
        // The error names the path and the system's reason.
        ShowMessageDialog(Lang(37) + '\r' + QString::fromUtf8(error.what()));
    }
}

void ImportOrders(QWidget* window, StringGrid& grid, OrderFormat format, const std::function<void()>& updateInfo)
{
    const auto path = ImportPath(window);
    if (!path)
        return;
    if (!QFileInfo(*path).isFile()) {
        ShowMessageDialog(Lang(38) + '\r' + *path);
        return;
    }
    const OrderImport imported = ReadOrderLines(ReadLines(*path), format);
    // The question comes only when orders exist beyond row 0; declining keeps them, and the
    // imported rows go after them.
    if (grid.RowCount() > 1 && AskQuestion(Lang(39), true))
        grid.SetRowCount(1);
    for (const QStringList& row : imported.rows)
        AppendRow(grid, row);
    for (const OrderFault& fault : imported.faults)
        ShowMessageDialog(Lang(fault.entry) + ' ' + QString::number(fault.lineNumber));
    RefreshList(grid, updateInfo);
}
