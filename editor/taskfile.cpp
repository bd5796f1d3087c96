/*
 * Builds the optimizer's task file and the run-folder name, and checks first that each value fits
 * the columns the optimizer reads. Each line starts with a code: "90 " for the class, "91 " for
 * the cut width, "01 " for stock and "11 " for orders. List cells follow in fixed-width fields.
 * CheckTaskValues raises TaskValueError for the first value that does not fit, checking the cut
 * width first.
 */
#include "taskfile.h"

#include <fixedcolumn.h>

namespace
{
const char* const LineEnd = "\r\n";

std::string TwoDigits(int value)
{
    const std::string digits = std::to_string(value);
    // 7 gives "07"; 12 and longer numbers stay as they are.
    return digits.size() < 2 ? "0" + digits : digits;
}

// A list row under its line code, its five cells padded to the widths 8, 6, 6, 6, 50.
std::string RowLine(const char* code, const std::vector<std::string>& cells)
{
    const int widths[] = {8, 6, 6, 6, 50};
    std::string line = code;
    for (int col = 0; col < 5; ++col)
        line += PadRight(col < int(cells.size()) ? cells[col] : std::string(), widths[col]);
    return line + LineEnd;
}

// A list column whose value the optimizer reads from `chars` columns.
struct ReadWidth {
    int column;
    const char* field;
    int chars;
};

// The optimizer reads fewer characters than the file writes: a length of 8 characters fills its
// 8-wide field yet fails here, since 8 > 7.
const std::vector<ReadWidth> StockReadWidths = {
    {0, "length", 7}, {1, "left butt-end", 5}, {2, "right butt-end", 5}, {3, "quantity", 5}};
const std::vector<ReadWidth> OrderReadWidths = {{0, "length", 7}, {1, "quantity", 5}};

void CheckRows(const char* list, const ListCells& rows, const std::vector<ReadWidth>& widths)
{
    for (size_t row = 0; row < rows.size(); ++row) {
        for (const ReadWidth& width : widths) {
            const std::string cell = width.column < int(rows[row].size()) ? rows[row][width.column] : std::string();
            if (CharCount(cell) > width.chars)
                throw TaskValueError(std::string(list) + ", row " + std::to_string(row + 1) + ", " + width.field +
                                     ": \"" + cell + "\" has more than " + std::to_string(width.chars) +
                                     " characters; the task file cannot carry it.");
        }
    }
}

void CheckCutWidth(const std::string& cutWidth)
{
    const std::optional<std::int32_t> value = TryTextToInt(Trim(cutWidth));
    // The length is counted on the text as written, and the value on the trimmed text. " 5"
    // passes, "1000" fails on both counts, and "-1" fails on the range. The text goes into its
    // line unpadded.
    if (CharCount(cutWidth) > 3 || !value || *value < 0 || *value > 998)
        throw TaskValueError("Cutting mode, cut width: \"" + cutWidth +
                             "\" is not a whole number from 0 to 998 in at most 3 characters; the task file cannot "
                             "carry it.");
}
} // namespace

std::string RunFolderName(int year, int month, int day, int hour, int minute, int second)
{
    return "rk_" + std::to_string(year) + "_" + TwoDigits(month) + "_" + TwoDigits(day) + "_" + TwoDigits(hour) + "_" +
           TwoDigits(minute) + "_" + TwoDigits(second);
}

std::string TaskFileText(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                         const ListCells& orders)
{
    std::string text = "90 " + std::to_string(optimizationClass) + LineEnd;
    text += "91 " + cutWidth + LineEnd;
    for (const auto& row : stock)
        text += RowLine("01 ", row);
    for (const auto& row : orders)
        text += RowLine("11 ", row);
    return text;
}

void CheckTaskValues(const std::string& cutWidth, const ListCells& stock, const ListCells& orders)
{
    CheckCutWidth(cutWidth);
    CheckRows("Stock list", stock, StockReadWidths);
    CheckRows("Order list", orders, OrderReadWidths);
}
