#pragma once

// The piece order and the best-fit searches. The searches work on the pool of unplaced
// pieces by distinct lengths, yet return exactly the pieces that a scan over all
// positions 1..pieceCount returns, ties included: the best single is the last position
// of the longest fitting length; for pairs and triples the lengths are walked longest
// first, each with its best partner length looked up, until no shorter one can do
// better; their pieces are then picked as the position scans would pick them.

#include "piecepool.h"
#include "tasktables.h"

#include <chrono>
#include <cstdint>

// Starting value of a search's best leftover: a leftover above it is never taken.
constexpr std::int64_t BestLeftoverStart = 9999999;
// The triple search's leftover when no triple fits.
constexpr std::int64_t ShortestStart = 99999999;
// No search limit besides the cap above: every leftover up to BestLeftoverStart counts.
constexpr std::int64_t AnyLeftover = BestLeftoverStart + 1;

// The outputs a search leaves beside the number of its first piece.
struct Fit {
    int fitSecond = 0;
    int fitThird = 0;
    std::int64_t fitLeftover = 0;
};

// Lets the host process its messages at most once per 50 ms of search work; the first
// tick always processes them.
class MessagePump
{
public:
    explicit MessagePump(Host& host) : host(host) {}
    // False once the run was cancelled.
    bool Tick();

private:
    static constexpr std::chrono::milliseconds Period{50};
    Host& host;
    std::chrono::steady_clock::time_point last = std::chrono::steady_clock::now() - Period;
};

// Brings the pieces into their fixed order: longest first, equal lengths in reverse
// task order; every field of a piece moves with it.
void SortPieces(TaskTables& t);

// The unplaced piece that leaves the least non-negative room, the last such on a tie;
// 0 when none fits, and then fit.fitLeftover stays as it was.
int FindBestSingle(const PiecePool& pool, std::int64_t room, Fit& fit);

// The first piece of the best pair of unplaced pieces with one cut width between them;
// sets fitSecond and fitLeftover (both 0 when no pair fits). Only pairs leaving less than
// `below` count: a caller that moves only on such a pair may stop the search early.
int FindBestPair(const PiecePool& pool, std::int64_t room, Fit& fit, std::int64_t below = AnyLeftover);

// The first piece of the best triple with two cut widths; sets fitSecond, fitThird and
// fitLeftover (0, 0 and ShortestStart when none fits). Only triples leaving less than
// `below` count. A caller that knows that no triple leaves less than `least` lets the
// search stop at the first that leaves that much. Ticks the message pump while it works
// and returns 0 once the run was cancelled.
int FindBestTriple(const PiecePool& pool, std::int64_t room, Fit& fit, MessagePump& pump,
                   std::int64_t below = AnyLeftover, std::int64_t least = 0);
