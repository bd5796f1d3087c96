#pragma once

#include "tasktables.h"

// Cuts the sorted pieces from the bars in task order: the greedy fill, then the
// improvement phases of the optimization class, then the result file. On return the run
// flag is true only when the full plan was written.
void Optimize(Job& job);

// True when every piece has a bar; otherwise logs entry 25 once.
bool AllPiecesPlaced(Job& job);
