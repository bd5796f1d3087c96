#pragma once

// The task file the editor writes for the optimizer, and the name of a run folder.
// Cell texts go into the file as they stand: no trimming, no conversion, no cutting.

#include "listinfo.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>

// Raised when a value would not reach the optimizer whole or would make it reject the
// task; the text names the list, the row and the field.
class TaskValueError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// "rk_" + year + "_" + month + "_" + day + "_" + hour + "_" + minute + "_" + second;
// every part but the year has at least two digits.
std::string RunFolderName(int year, int month, int day, int hour, int minute, int second);

// The whole task file with CR LF line ends: the class line, the cut-width line, one
// stock line per stock row and one order line per order row, each list top to bottom.
std::string TaskFileText(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                         const ListCells& orders);

// The number in cell `column` of a list row as the optimizer reads it from the task file:
// trimmed, by the one text-to-integer rule; nothing for a missing cell or no number.
std::optional<std::int32_t> TaskNumber(const std::vector<std::string>& row, int column);

// How many single bars or pieces the optimizer makes of a list row whose quantity is in
// `column`: that quantity where it is a number above 0, else none.
std::int32_t ExpandedQuantity(const std::vector<std::string>& row, int column);

// Checks every value the task file is to carry against what the optimizer reads from
// it (the task format) and the values it rejects a task for: a class it knows; a cut
// width below the one that means "not given", in no more characters than its field;
// lengths, butt-ends and quantities in no more characters than their fields; no text
// holding a CR or an LF, which would split its line; quantities that are numbers, and
// where a quantity is above 0, lengths and butt-ends that are numbers and lengths and
// usable lengths above 0; at least one and at most as many stock bars, and pieces, as the
// optimizer holds once the quantities are expanded.
// Raises TaskValueError for the first value that does not fit, naming its list, row and
// field.
void CheckTaskValues(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                     const ListCells& orders);
