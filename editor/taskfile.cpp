#include "taskfile.h"

#include <fixedcolumn.h>

namespace
{
const char* const LineEnd = "\r\n";

std::string TwoDigits(int value)
{
    const std::string digits = std::to_string(value);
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
