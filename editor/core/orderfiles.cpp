#include "orderfiles.h"
#include "fixedcolumn.h"
#include "taskformat.h"

#include <optional>
#include <span>

namespace
{
// The line of an order file: the fields in their order and the order list column each
// holds. Length and quantity come first; the last field runs to the line end.
struct OrderLine {
    std::span<const FixedField> fields;
    std::span<const int> columns;
};

// Format 1.02.01.5 is the task file's order line, whose fields follow the list's columns.
constexpr std::array ExtendedColumns{0, 1, 2, 3, 4};
// Format 1.01.00.0 has no rack and no cell.
constexpr std::array BasicFields{FixedField{4, 7}, FixedField{12, 5}, FixedField{18, 50}};
constexpr std::array BasicColumns{0, 1, 4};

OrderLine Layout(OrderFormat format)
{
    if (format == OrderFormat::Basic)
        return {BasicFields, BasicColumns};
    return {TaskFormat::OrderFields, ExtendedColumns};
}

std::optional<std::int32_t> NumberField(const std::string& line, FixedField field)
{
    return TryTextToInt(FieldText(line, field));
}
} // namespace

QString OrderFileLine(const QStringList& cells, OrderFormat format)
{
    const OrderLine layout = Layout(format);
    std::vector<std::string> texts;
    for (int column : layout.columns)
        texts.push_back(cells.value(column).toStdString());
    return QString::fromStdString(FixedLine(TaskFormat::OrderCode, texts, layout.fields));
}

OrderImport ReadOrderLines(const QStringList& lines, OrderFormat format)
{
    const OrderLine layout = Layout(format);
    const std::size_t last = layout.fields.size() - 1;
    OrderImport result;
    for (int index = 0; index < lines.size() && result.faults.isEmpty(); ++index) {
        const std::string line = lines[index].toStdString();
        const int lineNumber = index + 1;
        if (line.compare(0, 2, TaskFormat::OrderCode) != 0)
            continue;
        const auto quantity = NumberField(line, layout.fields[1]);
        const auto length = NumberField(line, layout.fields[0]);
        if (!quantity || !length) {
            result.faults << OrderFault{42, lineNumber};
            break;
        }
        if (*length <= 0)
            result.faults << OrderFault{40, lineNumber};
        if (*quantity <= 0)
            result.faults << OrderFault{41, lineNumber};
        QStringList row = {QString::number(*length), QString::number(*quantity), "", "", ""};
        for (std::size_t i = 2; i <= last; ++i) {
            const FixedField field = layout.fields[i];
            row[layout.columns[i]] =
                QString::fromStdString(i < last ? FieldText(line, field) : TextToLineEnd(line, field));
        }
        result.rows << row;
    }
    return result;
}
