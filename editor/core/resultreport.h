#pragma once

#include "listinfo.h"

#include <QString>
#include <cstdint>
#include <vector>

// The HTML report of an optimization run, built from the optimizer's result file
// between the templates rep_begin.tpl and rep_end.tpl of the editor folder.

// Stock bars of one kind (length and both butt-ends) that the cutting plan uses.
struct UsedBarKind {
    std::int32_t bars;
    std::int32_t length;
    std::int32_t leftButtEnd;
    std::int32_t rightButtEnd;
};

// Filled by every BuildResultReport call and read by the caller afterwards: the bar kinds
// in order of first occurrence, and the remnants at least the minimum remnant length.
// Both grow as far as the result file needs, so nothing of the plan is dropped.
extern std::vector<UsedBarKind> UsedBarKinds;
extern std::vector<std::int32_t> UsableRemnants;

// Writes the report of the result file at `resultPath` to `reportPath` (replacing it),
// with `barsPerRow` bar tables side by side. The IDs and the texts taken from the result
// file are escaped for HTML; the templates and the language entries go in as they are.
// A file that cannot be opened, read or written raises FileError.
void BuildResultReport(const QString& resultPath, const QString& reportPath, const QString& materialId,
                       std::int32_t cutWidth, std::int32_t minRemnantLength, std::int32_t barsPerRow,
                       const QString& modeId);

// True where the result file at `resultPath` can be the plan of the task written from
// `stock` and `orders`: every bar it cuts is a bar of the stock list, and it cuts every
// piece of the order list exactly as often as ordered, counted after expanding the
// quantities. A failure message is tied to no task and answers any. A file that cannot be
// read raises FileError.
bool ResultAnswersTask(const QString& resultPath, const ListCells& stock, const ListCells& orders);
