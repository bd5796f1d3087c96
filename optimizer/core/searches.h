#pragma once

// The piece order and the best-fit searches, written literally: every scan covers all
// pieces 1..pieceCount and skips placed ones. They only read the tables.

#include "tasktables.h"

#include <cstdint>

// Starting value of a search's best leftover: a leftover above it is never taken.
constexpr std::int64_t BestLeftoverStart = 9999999;
// Starting value of the shortest-length scans and of the triple search's overall best.
constexpr std::int64_t ShortestStart = 99999999;

// The outputs a search leaves beside the number of its first piece.
struct Fit {
    int fitSecond = 0;
    int fitThird = 0;
    std::int64_t fitLeftover = 0;
};

// Brings the pieces into their fixed order: longest first, equal lengths in reverse
// task order; every field of a piece moves with it.
void SortPieces(TaskTables& t);

// True when some piece has no bar yet.
bool AnyPieceUnplaced(const TaskTables& t);

// The unplaced piece that leaves the least non-negative room, the last such on a tie;
// 0 when none fits, and then fit.fitLeftover stays as it was.
int FindBestSingle(const TaskTables& t, std::int64_t room, Fit& fit);

// The first piece of the best pair of unplaced pieces with one cut width between them;
// sets fitSecond and fitLeftover (both 0 when no pair fits).
int FindBestPair(const TaskTables& t, std::int64_t room, Fit& fit);

// The first piece of the best triple with two cut widths; sets fitSecond, fitThird and
// fitLeftover (0, 0 and ShortestStart when none fits). Lets the host process its
// messages once per unplaced first piece.
int FindBestTriple(const TaskTables& t, std::int64_t room, Fit& fit, Host& host);
