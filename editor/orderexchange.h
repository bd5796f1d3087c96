#pragma once

// The order list's exchange with order files, through the file dialogs.

#include "orderfiles.h"
#include "stringgrid.h"

#include <QWidget>
#include <functional>

// Writes every order row as a line of `format`; a file that cannot be written is
// reported, and the list never changes.
void ExportOrders(QWidget* window, const StringGrid& grid, OrderFormat format);

// Appends the orders of a file in `format` (the start-up file when there is one, taken
// once, else the operator's choice), after asking whether they replace the list, then
// fits the columns and calls `updateInfo`. The file is read before the list is touched,
// so a file that cannot be read leaves the list as it was even when the operator would
// have replaced it.
void ImportOrders(QWidget* window, StringGrid& grid, OrderFormat format, const std::function<void()>& updateInfo);
