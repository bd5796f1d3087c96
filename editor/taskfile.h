#pragma once

// The task file the editor writes for the optimizer, and the name of a run folder.
// Cell texts go into the file as they stand: no trimming, no conversion, no cutting.

#include "listinfo.h"

#include <string>

// "rk_" + year + "_" + month + "_" + day + "_" + hour + "_" + minute + "_" + second;
// every part but the year has at least two digits.
std::string RunFolderName(int year, int month, int day, int hour, int minute, int second);

// The whole task file with CR LF line ends: the class line, the cut-width line, one
// stock line per stock row and one order line per order row, each list top to bottom.
std::string TaskFileText(int optimizationClass, const std::string& cutWidth, const ListCells& stock,
                         const ListCells& orders);
