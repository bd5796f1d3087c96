#pragma once

#include "tasktables.h"

#include <string>

// Reads and checks the task file at `taskPath` into the job's tables. Every rejection is
// logged and clears the run flag; stock shorter than the pieces also leaves the one-line
// result file. Raises std::runtime_error when the file cannot be read.
void ReadTask(Job& job, const std::string& taskPath);
