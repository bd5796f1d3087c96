#include "optimize.h"

#include "resultfile.h"
#include "searches.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cstdint>
#include <numeric>
#include <optional>
#include <unordered_map>
#include <vector>

namespace
{

// The distinct lengths on the bar at the start of a phase 3 sweep. Within a sweep the
// pool changes only by the pieces taken off for a trial, so whether a trial pays depends
// on the lengths taken off, not on their positions: the sweeps decide per group of equal
// lengths and then take the first positions, in the literal order, whose groups pay.
struct BarGroups {
    std::vector<int> ofPosition;  // bar position -> group, 1-based like barList
    std::vector<int> ofPoolGroup; // pool group -> group, -1 when not on the bar
    std::vector<int> length;
    std::vector<int> count;
    std::vector<std::array<int, 3>> pieces; // the pieces at the first three positions
    int shortest = 0;
    // The longest unplaced piece that can fit a trial's room and the two longest such
    // together; 0 when there are too few.
    std::int64_t poolLongest = 0;
    std::int64_t poolLongestPair = 0;
    // Per group: whether it was found to pay never.
    std::vector<char> neverFirst;
    std::vector<char> neverSecond;
};

// What decides the trials of one sweep of loop A. Taking off two pieces of lengths x and
// y frees x + y + cutWidth beside the gap, and the best triple for that room leaves less
// than the gap when some triple of the pool with the two pieces back reaches into the
// gap: both of them and a pool piece that fits into the gap after a cut; one of them and
// a pool pair that reaches past the other one; or a pool triple that reaches past both.
// The pool does not change within the sweep, so each answer depends on the gap and on a
// length or a sum of two lengths alone and is looked up once.
// Every unplaced length is `first` plus a multiple of `step` (0 when all are equal), so
// a sum of n of them is n times `first` plus such a multiple: a window that holds no such
// value is out of reach without a search.
struct PoolStep {
    std::int64_t first = 0;
    std::int64_t step = 0;

    bool MayReach(int pieces, std::int64_t low, std::int64_t high) const
    {
        const std::int64_t base = pieces * first;
        if (step == 0)
            return low <= base && base <= high;
        return low + ((base - low) % step + step) % step <= high;
    }
};

PoolStep StepOf(const PiecePool& pool)
{
    PoolStep s;
    const int g = pool.NextGroup(0);
    if (g < 0)
        return s;
    s.first = pool.GroupLength(g);
    for (int h = pool.NextGroup(g + 1); h >= 0 && s.step != 1; h = pool.NextGroup(h + 1))
        s.step = std::gcd(s.step, s.first - pool.GroupLength(h));
    return s;
}

struct TwoForThreeChecks {
    bool pieceFitsGap = false;
    PoolStep poolStep;                                    // when the pool's sums are not kept
    std::vector<char> pairReaches;                        // per group: 0 not looked up yet, 1 no, 2 yes
    std::unordered_map<std::int64_t, bool> tripleReaches; // per sum, when searched
    int tripleSearches = 0;                               // sums searched in the sweep
    std::optional<TripleSumBits> tripleBits;              // once many sums were searched
    std::vector<int> failedWith;                          // per group, the last trial round it failed in
    int round = 0;
};

// Triple searches of one sweep after which the pool's triple sums are built as bits.
constexpr int SearchesBeforeBits = 16;

// The working data of one optimisation; lists are 1-based like the tables.
struct Work {
    explicit Work(Job& job) : job(job), t(job.tables), pool(job.tables), sums(pool), pump(job.host)
    {
        groups.ofPosition.resize(MaxItems + 1);
        groups.ofPoolGroup.assign(pool.GroupCount(), -1);
    }

    Job& job;
    TaskTables& t;
    PiecePool pool;
    PoolSums sums;
    MessagePump pump;
    std::vector<int> barList = std::vector<int>(MaxItems + 1);
    int barCount = 0;
    std::vector<int> extraList = std::vector<int>(MaxItems + 1);
    int extraCount = 0;
    std::int64_t placedLength = 0;
    Fit fit;
    BarGroups groups;
    TwoForThreeChecks checks;
};

// Sum of the lengths on the bar plus one cut width between each two of them.
std::int64_t UsedLength(const Work& w)
{
    std::int64_t used = 0;
    for (int k = 1; k <= w.barCount; ++k)
        used += w.t.pieceLength[w.barList[k]] + w.t.cutWidth;
    return used - w.t.cutWidth;
}

// Phase 1: take the unplaced pieces in order while they fit; when one does not, the best
// single piece for the room closes the bar.
void FillBar(Work& w, int b)
{
    TaskTables& t = w.t;
    std::int64_t room = t.stockUsable[b];
    w.barCount = 0;
    const auto place = [&](int x) {
        w.pool.SetBar(x, b);
        w.barList[++w.barCount] = x;
        room -= t.pieceLength[x] + t.cutWidth;
        w.placedLength += t.pieceLength[x];
    };
    for (int p = w.pool.NextUnplaced(1); p != 0 && !t.barDone[b]; p = w.pool.NextUnplaced(p + 1)) {
        if (t.pieceLength[p] > room) {
            const int q = FindBestSingle(w.pool, room, w.fit);
            if (q != 0)
                place(q);
            t.barDone[b] = true;
        } else if (t.pieceLength[p] + t.cutWidth >= room) {
            place(p);
            t.barDone[b] = true;
        } else {
            place(p);
        }
    }
}

// Phase 2: each piece of the bar in turn goes back to the pool and is replaced by the
// best single piece, or by the best pair when that leaves strictly less. False when the
// bar is exactly full, so that nothing more is done with it.
bool ExchangeSinglesAndPairs(Work& w, int b)
{
    TaskTables& t = w.t;
    w.extraCount = 0;
    std::int64_t usedLength = UsedLength(w);
    if (usedLength == t.stockUsable[b])
        return false;
    const int count = w.barCount;
    for (int k = 1; k <= count; ++k) {
        const int x = w.barList[k];
        usedLength -= t.pieceLength[x];
        w.pool.SetBar(x, 0);
        w.placedLength -= t.pieceLength[x];
        const std::int64_t room = t.stockUsable[b] - usedLength;

        const int r = FindBestSingle(w.pool, room, w.fit);
        if (r == 0) {
            w.job.Stop(3);
            return true;
        }
        const std::int64_t singleLeftover = w.fit.fitLeftover;
        const int m = FindBestPair(w.pool, room, w.fit);
        if (m != 0 && w.fit.fitLeftover < singleLeftover) {
            const int second = w.fit.fitSecond;
            w.pool.SetBar(m, b);
            w.pool.SetBar(second, b);
            w.placedLength += t.pieceLength[m] + t.pieceLength[second];
            usedLength += t.pieceLength[m] + t.cutWidth + t.pieceLength[second];
            w.barList[k] = m;
            w.extraList[++w.extraCount] = second;
        } else {
            w.pool.SetBar(r, b);
            w.placedLength += t.pieceLength[r];
            usedLength += t.pieceLength[r];
            w.barList[k] = r;
        }
    }
    return true;
}

// Sorts the bar's positions into groups of equal length and notes the pool's longest
// pieces that can fit a trial's room, at the start of a sweep.
void GroupBar(Work& w, std::int64_t gap)
{
    BarGroups& g = w.groups;
    g.length.clear();
    g.count.clear();
    g.pieces.clear();
    for (int k = 1; k <= w.barCount; ++k) {
        const int p = w.barList[k];
        int& group = g.ofPoolGroup[w.pool.GroupOf(p)];
        if (group < 0) {
            group = int(g.count.size());
            g.length.push_back(w.t.pieceLength[p]);
            g.count.push_back(0);
            g.pieces.push_back({0, 0, 0});
        }
        if (g.count[group] < 3)
            g.pieces[group][g.count[group]] = p;
        ++g.count[group];
        g.ofPosition[k] = group;
    }
    for (int k = 1; k <= w.barCount; ++k)
        g.ofPoolGroup[w.pool.GroupOf(w.barList[k])] = -1;
    g.shortest = g.length.empty() ? 0 : *std::min_element(g.length.begin(), g.length.end());
    // A pool piece longer than the gap plus three of the bar's longest pieces (and the
    // cuts they free) fits no trial's room, so it cannot be part of a replacing pair.
    const std::int64_t longest = g.length.empty() ? 0 : *std::max_element(g.length.begin(), g.length.end());
    const std::int64_t fitting = gap + 3 * longest + 2 * std::max(0, w.t.cutWidth);
    const int first = w.pool.NextGroup(w.pool.FirstGroupAtMost(fitting));
    const int second = first < 0 || w.pool.UnplacedIn(first) > 1 ? first : w.pool.NextGroup(first + 1);
    g.poolLongest = first < 0 ? 0 : w.pool.GroupLength(first);
    g.poolLongestPair = second < 0 ? 0 : g.poolLongest + w.pool.GroupLength(second);
    g.neverFirst.assign(g.count.size(), 0);
    g.neverSecond.assign(g.count.size(), 0);
}

// The first bar position other than skip1 and skip2 whose group pays; 0 when none.
int FirstPayingPosition(const Work& w, const std::vector<char>& groupPays, int skip1, int skip2)
{
    for (int k = 1; k <= w.barCount; ++k)
        if (k != skip1 && k != skip2 && groupPays[w.groups.ofPosition[k]])
            return k;
    return 0;
}

// The least leftover that a triple of the pool with pieces of lengths x and y back in it
// leaves in `room`, from the pool's sums without them: a pool triple, one of the two and
// a pool pair, or both and a pool piece. 0 when the sums are not kept.
std::int64_t LeastTripleLeftover(Work& w, std::int64_t x, std::int64_t y, std::int64_t room)
{
    if (!w.sums.Kept())
        return 0;
    const std::int64_t most = room - 2 * std::int64_t(w.t.cutWidth);
    std::int64_t reach = w.sums.LargestSum(3, most);
    const auto withPool = [&](std::int64_t taken, int pieces) {
        const std::int64_t rest = w.sums.LargestSum(pieces, most - taken);
        if (rest >= 0)
            reach = std::max(reach, taken + rest);
    };
    withPool(x, 2);
    withPool(y, 2);
    withPool(x + y, 1);
    return most - reach;
}

// Takes pieces x and y off the bar and searches the best triple for their room. Returns
// its first piece when it leaves less than the gap; otherwise 0, with x and y put back.
// The pool's sums are those of the sweep's start, without x and y.
int TryTwoForThree(Work& w, int b, int x, int y, std::int64_t gap)
{
    TaskTables& t = w.t;
    const std::int64_t room = gap + t.pieceLength[x] + t.pieceLength[y] + t.cutWidth;
    const std::int64_t least = LeastTripleLeftover(w, t.pieceLength[x], t.pieceLength[y], room);
    w.pool.SetBar(x, 0);
    w.pool.SetBar(y, 0);
    const int v = FindBestTriple(w.pool, room, w.fit, w.pump, gap, least);
    if (v != 0 && w.fit.fitLeftover < gap)
        return v;
    w.pool.SetBar(x, b);
    w.pool.SetBar(y, b);
    return 0;
}

// The least length that reaches into the gap beyond `length`: a search leaves less than
// the gap, and no more than its cap.
std::int64_t ReachFrom(std::int64_t length, std::int64_t gap)
{
    return length + gap - std::min(gap, AnyLeftover) + 1;
}

// Whether an unplaced piece fits into the gap after a cut.
bool PieceFitsGap(const Work& w, std::int64_t gap)
{
    const std::int64_t most = gap - w.t.cutWidth;
    const int g = w.pool.NextGroup(w.pool.FirstGroupAtMost(most));
    return g >= 0 && w.pool.GroupLength(g) >= ReachFrom(-w.t.cutWidth, gap);
}

// Whether a pool pair with the cut between them reaches past a piece of bar group h
// into the gap. A search runs only while the run goes on.
bool PairReaches(Work& w, int h, std::int64_t gap)
{
    char& known = w.checks.pairReaches[h];
    if (known == 0) {
        const std::int64_t length = w.groups.length[h];
        const std::int64_t low = ReachFrom(length - w.t.cutWidth, gap);
        const std::int64_t high = length - w.t.cutWidth + gap;
        const bool reaches = w.sums.Kept() ? w.sums.AnyPairBetween(low, high)
                                           : w.checks.poolStep.MayReach(2, low, high) && w.pump.Tick() &&
                                                 FindBestPair(w.pool, length + gap, w.fit, gap) != 0;
        known = reaches ? 2 : 1;
    }
    return known == 2;
}

// Whether the best triple of the pool for `room` leaves less than the gap, that is,
// whether a triple sum lies in [low, high]. After a few searches in one sweep the pool's
// triple sums are built as bits, which answer the rest where they can be built.
bool SearchTriple(Work& w, std::int64_t room, std::int64_t gap, std::int64_t low, std::int64_t high)
{
    TwoForThreeChecks& checks = w.checks;
    if (!checks.tripleBits && ++checks.tripleSearches > SearchesBeforeBits)
        checks.tripleBits.emplace(w.pool);
    if (checks.tripleBits && checks.tripleBits->Built())
        return checks.tripleBits->AnyBetween(low, high);
    return FindBestTriple(w.pool, room, w.fit, w.pump, gap) != 0;
}

// Whether a pool triple with the two cuts between them reaches past two bar pieces of
// lengths adding up to `sum`, and the cut between them, into the gap.
bool TripleReaches(Work& w, std::int64_t sum, std::int64_t gap)
{
    const std::int64_t cutWidth = w.t.cutWidth;
    const std::int64_t low = ReachFrom(sum - cutWidth, gap);
    const std::int64_t high = sum - cutWidth + gap;
    if (w.sums.Kept())
        return w.sums.AnyTripleBetween(low, high);
    if (!w.checks.poolStep.MayReach(3, low, high))
        return false;
    const auto [known, added] = w.checks.tripleReaches.try_emplace(sum, false);
    if (added)
        known->second = SearchTriple(w, sum + cutWidth + gap, gap, low, high);
    return known->second;
}

// Looks up, at the start of a sweep of loop A, what is the same for all its trials.
void StartTwoForThreeChecks(Work& w, std::int64_t gap)
{
    TwoForThreeChecks& checks = w.checks;
    const std::size_t groupCount = w.groups.count.size();
    if (w.sums.Kept())
        w.sums.Update(w.pool);
    else
        checks.poolStep = StepOf(w.pool);
    checks.pieceFitsGap = PieceFitsGap(w, gap);
    checks.pairReaches.assign(groupCount, 0);
    checks.tripleReaches.clear();
    checks.tripleSearches = 0;
    checks.tripleBits.reset();
    checks.failedWith.assign(groupCount, 0);
    checks.round = 0;
}

// The first bar position j other than i whose piece, taken off with the one at i, makes
// a trial of loop A that pays; 0 when none.
int FirstPayingPartner(Work& w, int i, std::int64_t gap)
{
    const BarGroups& groups = w.groups;
    TwoForThreeChecks& checks = w.checks;
    const int g = groups.ofPosition[i];
    if (checks.pieceFitsGap || PairReaches(w, g, gap))
        return i == 1 ? 2 : 1;
    // A group that paid with no partner at i pays with none at j: the trials are the same.
    const int round = ++checks.round;
    for (int j = 1; j <= w.barCount; ++j) {
        const int h = groups.ofPosition[j];
        if (j == i || checks.failedWith[h] == round || groups.neverFirst[h])
            continue;
        if (PairReaches(w, h, gap) || TripleReaches(w, std::int64_t(groups.length[g]) + groups.length[h], gap))
            return j;
        checks.failedWith[h] = round;
    }
    return 0;
}

// One sweep of loop A: the first pair of bar positions (i, then j) whose two pieces the
// best triple beats is exchanged. True when a move was made. Stops without a move when
// the run was cancelled.
bool SweepTwoForThree(Work& w, int b)
{
    const std::int64_t gap = w.t.stockUsable[b] - UsedLength(w);
    if (gap == 0 || w.barCount < 2)
        return false;
    GroupBar(w, gap);
    StartTwoForThreeChecks(w, gap);
    BarGroups& groups = w.groups;
    for (int i = 1; i <= w.barCount; ++i) {
        const int g = groups.ofPosition[i];
        if (groups.neverFirst[g])
            continue;
        if (!w.pump.Tick())
            return false;
        const int j = FirstPayingPartner(w, i, gap);
        if (j == 0) {
            groups.neverFirst[g] = 1;
            continue;
        }
        const int v = TryTwoForThree(w, b, w.barList[i], w.barList[j], gap);
        if (v == 0) // the run was cancelled during the search
            return false;
        w.barList[j] = w.fit.fitSecond;
        w.barList[i] = w.fit.fitThird;
        w.barList[++w.barCount] = v;
        w.pool.SetBar(w.fit.fitSecond, b);
        w.pool.SetBar(w.fit.fitThird, b);
        w.pool.SetBar(v, b);
        return true;
    }
    return false;
}

// Takes pieces x, y and z off the bar and searches the best pair for their room. Returns
// its first piece when it leaves no more than the gap; otherwise 0, with the three put back.
int TryThreeForTwo(Work& w, int b, int x, int y, int z, std::int64_t gap)
{
    TaskTables& t = w.t;
    w.pool.SetBar(x, 0);
    w.pool.SetBar(y, 0);
    w.pool.SetBar(z, 0);
    const std::int64_t room = gap + t.pieceLength[x] + t.pieceLength[y] + t.pieceLength[z] + 2 * t.cutWidth;
    const int v = FindBestPair(w.pool, room, w.fit, gap + 1);
    if (v != 0 && w.fit.fitLeftover <= gap)
        return v;
    w.pool.SetBar(x, b);
    w.pool.SetBar(y, b);
    w.pool.SetBar(z, b);
    return 0;
}

// False when no pair can replace pieces of lengths x, y and z at a leftover no larger
// than the gap, seen from the pool alone. Such a pair is at least one cut width longer
// than the three, so with a cut width of 0 or more it takes one piece from the pool
// beside the longest of the three, or two. Shorter lengths pass whenever longer ones do.
bool PoolMayReplace(const Work& w, std::int64_t x, std::int64_t y, std::int64_t z)
{
    const std::int64_t cutWidth = w.t.cutWidth;
    const BarGroups& groups = w.groups;
    return cutWidth < 0 || groups.poolLongestPair >= x + y + z + cutWidth ||
           groups.poolLongest >= x + y + z - std::max({x, y, z}) + cutWidth;
}

// Whether a trial of loop B with pieces of groups g, h and k would pay.
bool ThreeForTwoTrialPays(Work& w, int b, int g, int h, int k, std::int64_t gap)
{
    const BarGroups& groups = w.groups;
    const int kIndex = (k == g ? 1 : 0) + (k == h ? 1 : 0);
    if (groups.count[k] <= kIndex || groups.neverFirst[k] || groups.neverSecond[k] ||
        !PoolMayReplace(w, groups.length[g], groups.length[h], groups.length[k]))
        return false;
    const int x = groups.pieces[g][0];
    const int y = groups.pieces[h][h == g ? 1 : 0];
    const int z = groups.pieces[k][kIndex];
    if (TryThreeForTwo(w, b, x, y, z, gap) == 0)
        return false;
    w.pool.SetBar(x, b);
    w.pool.SetBar(y, b);
    w.pool.SetBar(z, b);
    return true;
}

// Marks in `thirdPays` the groups k whose trial of loop B with a piece of group g at
// position a and one of group h at i pays. False when none does, and once the run was
// cancelled.
bool MarkPayingThirdGroups(Work& w, int b, int g, int h, std::int64_t gap, std::vector<char>& thirdPays)
{
    const BarGroups& groups = w.groups;
    bool any = false;
    if (!PoolMayReplace(w, groups.length[g], groups.length[h], groups.shortest))
        return false;
    for (int k = 0; k < int(groups.count.size()); ++k) {
        if (!w.pump.Tick())
            return false;
        thirdPays[k] = ThreeForTwoTrialPays(w, b, g, h, k, gap);
        any = any || thirdPays[k];
    }
    return any;
}

// Looks for the first pair of positions i, then j, that pays with position a in loop B
// and makes that exchange. True when a move was made; false also when the run was
// cancelled.
bool ExchangeThreeForTwoAt(Work& w, int b, int a, std::int64_t gap)
{
    BarGroups& groups = w.groups;
    const int g = groups.ofPosition[a];
    std::fill(groups.neverSecond.begin(), groups.neverSecond.end(), 0);
    std::vector<char> thirdPays(groups.count.size());
    for (int i = 1; i <= w.barCount; ++i) {
        const int h = groups.ofPosition[i];
        if (i == a || groups.neverFirst[h] || groups.neverSecond[h])
            continue;
        if (!w.pump.Tick())
            return false;
        if (!MarkPayingThirdGroups(w, b, g, h, gap, thirdPays)) {
            groups.neverSecond[h] = 1;
            continue;
        }
        const int j = FirstPayingPosition(w, thirdPays, a, i);
        const int v = TryThreeForTwo(w, b, w.barList[a], w.barList[i], w.barList[j], gap);
        assert(v != 0);
        w.barList[j] = w.fit.fitSecond;
        w.barList[i] = v;
        w.barList[a] = w.barList[w.barCount];
        --w.barCount;
        w.pool.SetBar(w.fit.fitSecond, b);
        w.pool.SetBar(v, b);
        return true;
    }
    return false;
}

// One sweep of loop B: the first triple of bar positions (a, then i, then j) whose three
// pieces the best pair matches or beats is exchanged. True when a move was made. Stops
// without a move when the run was cancelled.
bool SweepThreeForTwo(Work& w, int b)
{
    const std::int64_t gap = w.t.stockUsable[b] - UsedLength(w);
    if (gap == 0)
        return false;
    GroupBar(w, gap);
    BarGroups& groups = w.groups;
    for (int a = 1; a <= w.barCount; ++a) {
        const int g = groups.ofPosition[a];
        if (groups.neverFirst[g])
            continue;
        if (!w.job.host.runFlag)
            return false;
        if (PoolMayReplace(w, groups.length[g], groups.shortest, groups.shortest) &&
            ExchangeThreeForTwoAt(w, b, a, gap))
            return true;
        groups.neverFirst[g] = 1;
    }
    return false;
}

// Phase 3: the pairs of phase 2 join the bar, then two pieces are exchanged for three
// and three for two while that lowers (or, for three for two, keeps) the bar's leftover.
void ExchangeTwoAndThree(Work& w, int b)
{
    for (int k = 1; k <= w.extraCount; ++k)
        w.barList[++w.barCount] = w.extraList[k];
    while (SweepTwoForThree(w, b)) {
    }
    while (SweepThreeForTwo(w, b)) {
    }
}

// Phases of one bar. False when the bar needs no end-of-bar step.
bool WorkOnBar(Work& w, int b)
{
    FillBar(w, b);
    if (w.t.optClass < 2)
        return true;
    if (!ExchangeSinglesAndPairs(w, b))
        return false;
    if (w.t.optClass >= 3)
        ExchangeTwoAndThree(w, b);
    return true;
}

} // namespace

bool AllPiecesPlaced(Job& job)
{
    const TaskTables& t = job.tables;
    for (int p = 1; p <= t.pieceCount; ++p) {
        if (t.pieceBar[p] == 0) {
            job.Log(25);
            return false;
        }
    }
    return true;
}

void Optimize(Job& job)
{
    TaskTables& t = job.tables;
    for (int b = 1; b <= t.stockCount; ++b)
        t.barDone[b] = false;
    for (int p = 1; p <= t.pieceCount; ++p)
        t.pieceBar[p] = 0;
    Work w(job);
    job.Log(2);
    job.host.SetProgressRange(t.totalOrder);

    const int count = t.stockCount;
    for (int b = 1; b <= count; ++b) {
        if (w.pool.UnplacedCount() == 0)
            continue;
        if (!WorkOnBar(w, b))
            continue;
        job.host.SetProgressPosition(w.placedLength);
        job.host.ProcessMessages();
        if (!job.host.runFlag)
            break;
    }

    if (!job.host.runFlag)
        return;
    if (AllPiecesPlaced(job)) {
        WriteResultFile(job);
    } else {
        job.Stop(5);
        WriteFailureResult(job.folder, job.texts[6]);
    }
    if (job.host.runFlag)
        job.Log(7);
}
