#pragma once

#include "tasktables.h"

#include <string>

// Both writers write the result file into the job's folder under the result format's
// name. They remove an earlier result file and let the new one appear only when it is
// whole: it is written under another name in the same folder and renamed once closed. A
// failed write leaves no result file and raises std::runtime_error.

// Writes the plan left in the tables: one block per cut bar, the bars used per stock
// length and the total waste. A bar found overfull ends the blocks, logs entry 4 and
// clears the run flag.
void WriteResultFile(Job& job);

// Creates the result file in `folder` anew with the single line `text`.
void WriteFailureResult(const std::string& folder, const std::string& text);
