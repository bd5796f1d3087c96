#include "orderfiles.h"
#include "fixedcolumn.h"

#include <optional>

namespace
{
std::string Cell(const QStringList& cells, int col)
{
    return cells.value(col).toStdString();
}

std::optional<std::int32_t> NumberField(const std::string& line, int start, int count)
{
    return TryTextToInt(Trim(CopyField(line, start, count)));
}

QString TextField(const std::string& text)
{
    return QString::fromStdString(Trim(text));
}
} // namespace

QString OrderFileLine(const QStringList& cells, OrderFormat format)
{
    std::string line = "11 " + PadRight(Cell(cells, 0), 8) + PadRight(Cell(cells, 1), 6);
    if (format == OrderFormat::Extended)
        line += PadRight(Cell(cells, 2), 6) + PadRight(Cell(cells, 3), 6);
    line += PadRight(Cell(cells, 4), 50);
    return QString::fromStdString(line);
}

OrderImport ReadOrderLines(const QStringList& lines, OrderFormat format)
{
    OrderImport result;
    for (int index = 0; index < lines.size() && result.faults.isEmpty(); ++index) {
        const std::string line = lines[index].toStdString();
        const int lineNumber = index + 1;
        if (line.compare(0, 2, "11") != 0)
            continue;
        const auto quantity = NumberField(line, 12, 5);
        const auto length = NumberField(line, 4, 7);
        if (!quantity || !length) {
            result.faults << OrderFault{42, lineNumber};
            break;
        }
        if (*length <= 0)
            result.faults << OrderFault{40, lineNumber};
        if (*quantity <= 0)
            result.faults << OrderFault{41, lineNumber};
        QStringList row = {QString::number(*length), QString::number(*quantity), "", "", ""};
        if (format == OrderFormat::Basic) {
            row[4] = TextField(TailAfter(line, 17));
        } else {
            row[2] = TextField(CopyField(line, 18, 5));
            row[3] = TextField(CopyField(line, 24, 5));
            row[4] = TextField(TailAfter(line, 29));
        }
        result.rows << row;
    }
    return result;
}
