#include "searches.h"

#include <algorithm>
#include <numeric>

namespace
{

// Two lengths by their groups, the longer first, and their sum.
struct PairOfGroups {
    int longer = -1;
    int shorter = -1;
    std::int64_t sum = 0;
};

// The two unplaced pieces of groups `from` on whose lengths add up to the most, above
// `least` and at most `most`; one piece of group `reserved` is not available. Among
// pairs of that sum, the one with the longest piece. longer is -1 when none qualifies.
PairOfGroups BestPairSum(const PiecePool& pool, int from, int reserved, std::int64_t least, std::int64_t most)
{
    const auto available = [&](int g) { return pool.UnplacedIn(g) - (g == reserved ? 1 : 0); };
    PairOfGroups best;
    best.sum = least;
    const int start = std::max(from, pool.FirstGroupAtMost(most - pool.ShortestUnplaced()));
    for (int b = pool.NextGroup(start); b >= 0; b = pool.NextGroup(b + 1)) {
        const std::int64_t length = pool.GroupLength(b);
        if (2 * length <= best.sum)
            break;
        if (available(b) < 1)
            continue;
        int c = pool.NextGroup(std::max(b, pool.FirstGroupAtMost(most - length)));
        while (c >= 0 && available(c) < (c == b ? 2 : 1))
            c = pool.NextGroup(c + 1);
        if (c < 0 || length + pool.GroupLength(c) <= best.sum)
            continue;
        best = {b, c, length + pool.GroupLength(c)};
        if (best.sum == most)
            break;
    }
    return best;
}

} // namespace

bool MessagePump::Tick()
{
    const auto now = std::chrono::steady_clock::now();
    if (now - last >= Period) {
        last = now;
        host.ProcessMessages();
    }
    return host.runFlag;
}

void SortPieces(TaskTables& t)
{
    std::vector<int> order(t.pieceCount);
    std::iota(order.begin(), order.end(), 1);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        return t.pieceLength[a] != t.pieceLength[b] ? t.pieceLength[a] > t.pieceLength[b] : a > b;
    });
    std::vector<int> lengths(t.pieceCount);
    std::vector<std::string> racks(t.pieceCount), cells(t.pieceCount), infos(t.pieceCount);
    for (int k = 0; k < t.pieceCount; ++k) {
        lengths[k] = t.pieceLength[order[k]];
        racks[k] = std::move(t.pieceRack[order[k]]);
        cells[k] = std::move(t.pieceCell[order[k]]);
        infos[k] = std::move(t.pieceInfo[order[k]]);
    }
    for (int k = 0; k < t.pieceCount; ++k) {
        t.pieceLength[k + 1] = lengths[k];
        t.pieceRack[k + 1] = std::move(racks[k]);
        t.pieceCell[k + 1] = std::move(cells[k]);
        t.pieceInfo[k + 1] = std::move(infos[k]);
    }
}

// The longest fitting length leaves the least; the scan keeps its last position.
int FindBestSingle(const PiecePool& pool, std::int64_t room, Fit& fit)
{
    const int g = pool.NextGroup(pool.FirstGroupAtMost(room));
    if (g < 0 || room - pool.GroupLength(g) > BestLeftoverStart)
        return 0;
    fit.fitLeftover = room - pool.GroupLength(g);
    return pool.LastUnplaced(g);
}

// The scan keeps the last (first, second) of the best sum: the first piece is the
// highest position among the pieces of such pairs, so it belongs to the shortest length
// in one, which pairs with the longest.
int FindBestPair(const PiecePool& pool, std::int64_t room, Fit& fit, std::int64_t below)
{
    fit.fitSecond = 0;
    fit.fitLeftover = 0;
    if (pool.UnplacedCount() < 2)
        return 0;
    const std::int64_t most = room - pool.Tables().cutWidth;
    const PairOfGroups pair = BestPairSum(pool, 0, -1, most - std::min(below, AnyLeftover), most);
    if (pair.longer < 0)
        return 0;
    const int first = pool.LastUnplaced(pair.shorter);
    fit.fitSecond = pool.LastUnplaced(pair.longer, first);
    fit.fitLeftover = most - pair.sum;
    return first;
}

// Across first pieces the scan keeps the earliest of the best sum, the lowest position
// of the longest length in such a triple; for it, the last (second, third): the second
// of the shortest length among the other two, the third of the longest.
int FindBestTriple(const PiecePool& pool, std::int64_t room, Fit& fit, MessagePump& pump, std::int64_t below,
                   std::int64_t least)
{
    fit = {0, 0, ShortestStart};
    if (!pump.Tick() || pool.UnplacedCount() < 3)
        return 0;
    const std::int64_t most = room - 2 * std::int64_t(pool.Tables().cutWidth);
    const std::int64_t reach = most - least;
    std::int64_t bestSum = most - std::min(below, AnyLeftover);
    int bestFirst = -1;
    PairOfGroups bestRest;
    const int start = pool.FirstGroupAtMost(most - 2 * std::int64_t(pool.ShortestUnplaced()));
    for (int a = pool.NextGroup(start); a >= 0; a = pool.NextGroup(a + 1)) {
        if (!pump.Tick())
            return 0;
        const std::int64_t length = pool.GroupLength(a);
        if (3 * length <= bestSum)
            break;
        const PairOfGroups rest = BestPairSum(pool, a, a, bestSum - length, reach - length);
        if (rest.longer < 0)
            continue;
        bestSum = length + rest.sum;
        bestFirst = a;
        bestRest = rest;
        if (bestSum == reach)
            break;
    }
    if (bestFirst < 0)
        return 0;
    const int first = pool.FirstUnplaced(bestFirst);
    fit.fitSecond = pool.LastUnplaced(bestRest.shorter, first);
    fit.fitThird = pool.LastUnplaced(bestRest.longer, first, fit.fitSecond);
    fit.fitLeftover = most - bestSum;
    return first;
}
