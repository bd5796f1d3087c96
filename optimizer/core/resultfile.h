#pragma once

#include "tasktables.h"

#include <string>

// Result file name, written into the job's folder.
inline const std::string ResultFileName = "dravik.res";

// Writes the plan left in the tables: one block per cut bar, the bars used per stock
// length and the total waste. A bar found overfull ends the blocks, logs entry 4 and
// clears the run flag. Raises std::runtime_error when the file cannot be written.
void WriteResultFile(Job& job);

// Creates the result file in `folder` anew with the single line `text`.
void WriteFailureResult(const std::string& folder, const std::string& text);
