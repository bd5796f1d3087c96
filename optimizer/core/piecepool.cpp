/*
 * Indexes the unplaced pieces of the length-sorted piece table, by position and by group of equal
 * length, and keeps the sums that one to three of them can make. OrderedBits is a two-level bit
 * set; PiecePool holds one over positions and one over groups. SetBar keeps both sets, the
 * per-group counts and the list of changed groups in step with pieceBar. PoolSums drains that list
 * in Update, so Update must run after SetBar calls and before its queries. TripleSumBits is built
 * once from the pool as it stands and does not follow later changes.
 */
#include "piecepool.h"

#include <algorithm>
#include <bit>
#include <utility>

namespace
{

// A 64-bit one, so that shifts by up to 63 bits stay defined.
constexpr std::uint64_t One = 1;

// Bits 0..n of a word.
std::uint64_t UpTo(int n)
{
    // A shift by 64 is undefined, so n = 63 takes all ones; otherwise n = 2 gives (1 << 3) - 1 =
    // 0b111.
    return n == 63 ? ~std::uint64_t(0) : (One << (n + 1)) - 1;
}

int Highest(std::uint64_t bits)
{
    // Callers pass only nonzero words, since countl_zero(0) is 64 and would give -1.
    return 63 - std::countl_zero(bits);
}

} // namespace

// Bit j of summary[s] is set while words[64 * s + j] is not 0, so one summary word covers 4096
// members; size 100 gives two words and one summary word.
OrderedBits::OrderedBits(int size) : size(size), words((size + 63) / 64), summary((words.size() + 63) / 64) {}

void OrderedBits::Insert(int n)
{
    words[n / 64] |= One << (n % 64);
    summary[n / 4096] |= One << (n / 64 % 64);
}

void OrderedBits::Erase(int n)
{
    words[n / 64] &= ~(One << (n % 64));
    // The summary bit is cleared only when no member of the word is left, which keeps it exact.
    if (words[n / 64] == 0)
        summary[n / 4096] &= ~(One << (n / 64 % 64));
}

// Looks in n's own word with the bits below n masked off; failing that, it finds the next nonzero
// word through the summary, starting at the word after n's, and takes that word's lowest bit. For
// example, n = 70 masks word 1 from bit 6 up.
int OrderedBits::Next(int n) const
{
    n = std::max(n, 0);
    if (n >= size)
        return -1;
    const std::uint64_t bits = words[n / 64] & (~std::uint64_t(0) << (n % 64));
    if (bits != 0)
        return n / 64 * 64 + std::countr_zero(bits);
    const int w = n / 64 + 1;
    if (w >= int(words.size()))
        return -1;
    int s = w / 64;
    std::uint64_t marks = summary[s] & (~std::uint64_t(0) << (w % 64));
    while (marks == 0) {
        if (++s >= int(summary.size()))
            return -1;
        marks = summary[s];
    }
    const int found = s * 64 + std::countr_zero(marks);
    // found has its summary bit set, so words[found] is not 0.
    return found * 64 + std::countr_zero(words[found]);
}

// Mirrors Next, taking highest bits instead of lowest; n is clamped to size - 1, so a query past
// the end searches down from the last possible member.
int OrderedBits::Prev(int n) const
{
    n = std::min(n, size - 1);
    if (n < 0)
        return -1;
    const std::uint64_t bits = words[n / 64] & UpTo(n % 64);
    if (bits != 0)
        return n / 64 * 64 + Highest(bits);
    const int w = n / 64 - 1;
    if (w < 0)
        return -1;
    int s = w / 64;
    std::uint64_t marks = summary[s] & UpTo(w % 64);
    while (marks == 0) {
        if (--s < 0)
            return -1;
        marks = summary[s];
    }
    const int found = s * 64 + Highest(marks);
    return found * 64 + Highest(words[found]);
}

// Relies on SortPieces having made equal lengths adjacent. Index 0 of groupOf and
// unplacedPositions stays unused, as pieces run from 1. Lengths 900, 900, 500 give group 0 (pieces
// 1 and 2) and group 1 (piece 3).
PiecePool::PiecePool(TaskTables& t) : t(t), groupOf(t.pieceCount + 1), unplacedPositions(t.pieceCount + 1)
{
    for (int p = 1; p <= t.pieceCount; ++p) {
        if (p == 1 || t.pieceLength[p] != t.pieceLength[p - 1]) {
            groupLength.push_back(t.pieceLength[p]);
            groupFirst.push_back(p);
            groupLast.push_back(p);
            groupUnplaced.push_back(0);
        }
        groupOf[p] = int(groupLength.size()) - 1;
        groupLast.back() = p;
    }
    filledGroups = OrderedBits(int(groupLength.size()));
    groupChanged.assign(groupLength.size(), 0);
    // Going through AddToPool puts every group that holds an unplaced piece on the changed list
    // for the first TakeChangedGroups.
    for (int p = 1; p <= t.pieceCount; ++p)
        if (t.pieceBar[p] == 0)
            AddToPool(p);
}

void PiecePool::SetBar(int p, int b)
{
    // The index changes only when a piece moves between placed and unplaced; moving it from one
    // bar to another changes pieceBar alone.
    if (t.pieceBar[p] == 0 && b != 0)
        TakeFromPool(p);
    else if (t.pieceBar[p] != 0 && b == 0)
        AddToPool(p);
    t.pieceBar[p] = b;
}

void PiecePool::AddToPool(int p)
{
    unplacedPositions.Insert(p);
    ++unplaced;
    if (++groupUnplaced[groupOf[p]] == 1)
        filledGroups.Insert(groupOf[p]);
    // PoolSums counts at most three per group, so a rise from 3 to 4 or more is not noted.
    if (groupUnplaced[groupOf[p]] <= 3)
        NoteChange(groupOf[p]);
}

void PiecePool::TakeFromPool(int p)
{
    unplacedPositions.Erase(p);
    --unplaced;
    if (--groupUnplaced[groupOf[p]] == 0)
        filledGroups.Erase(groupOf[p]);
    // A count now below 3 was at most 3 before; a drop from 4 to 3 leaves the capped count at 3.
    if (groupUnplaced[groupOf[p]] < 3)
        NoteChange(groupOf[p]);
}

void PiecePool::NoteChange(int g)
{
    if (!groupChanged[g])
        changedGroups.push_back(g);
    groupChanged[g] = 1;
}

std::vector<int> PiecePool::TakeChangedGroups()
{
    for (const int g : changedGroups)
        groupChanged[g] = 0;
    return std::exchange(changedGroups, {});
}

int PiecePool::FirstGroupAtMost(std::int64_t length) const
{
    // groupLength falls strictly, so the groups longer than `length` form a prefix. The result is
    // GroupCount() when every group is longer; lengths 900, 500, 300 and length 600 give 1.
    const auto g = std::partition_point(groupLength.begin(), groupLength.end(), [&](int l) { return l > length; });
    return int(g - groupLength.begin());
}

int PiecePool::ShortestUnplaced() const
{
    // Groups run longest first, so the last filled group holds the shortest unplaced length.
    const int g = filledGroups.Prev(int(groupLength.size()) - 1);
    return g < 0 ? 0 : groupLength[g];
}

int PiecePool::NextUnplaced(int p) const
{
    // 0 means none, since positions start at 1.
    return std::max(unplacedPositions.Next(p), 0);
}

int PiecePool::FirstUnplaced(int g) const
{
    const int p = unplacedPositions.Next(groupFirst[g]);
    // Next may land in a later group, hence the check against groupLast.
    return p >= 0 && p <= groupLast[g] ? p : 0;
}

int PiecePool::LastUnplaced(int g, int skip1, int skip2) const
{
    int p = unplacedPositions.Prev(groupLast[g]);
    // Positions start at 1, so the default skips of 0 never match.
    while (p >= groupFirst[g] && (p == skip1 || p == skip2))
        p = unplacedPositions.Prev(p - 1);
    return p >= groupFirst[g] ? p : 0;
}

namespace
{

// Largest spread of lengths, and of spread times distinct lengths, for which the sums are kept.
constexpr int MostSpread = 1 << 17;
constexpr std::int64_t MostWork = std::int64_t(1) << 26;
// Windows of fewer sums than this are scanned.
constexpr std::int64_t NarrowWindow = 64;

// Per index of `counts`, the largest index at or below it whose count is not 0; -1 when none.
void FindAtOrBelow(const std::vector<std::int64_t>& counts, std::vector<int>& atOrBelow)
{
    // Counts 0, 2, 0, 1 give -1, 1, 1, 3.
    int found = -1;
    for (int i = 0; i < int(counts.size()); ++i) {
        found = counts[i] != 0 ? i : found;
        atOrBelow[i] = found;
    }
}

} // namespace

// shortest is the shortest length of the whole task, placed or not, so any later pool fits the
// same tables. Nothing is counted yet; the first Update brings in the groups that the PiecePool
// constructor listed.
PoolSums::PoolSums(const PiecePool& pool)
{
    const int groups = pool.GroupCount();
    if (groups == 0)
        return;
    shortest = pool.GroupLength(groups - 1);
    const std::int64_t lengths = std::int64_t(pool.GroupLength(0)) - shortest + 1;
    kept = lengths <= MostSpread && lengths * groups <= MostWork;
    if (!kept)
        return;
    spread = int(lengths) - 1;
    counted.assign(groups, 0);
    for (int k = 0; k < 3; ++k) {
        // Sums of k + 1 pieces span (k + 1) * spread + 1 values from (k + 1) * shortest up;
        // lengths 300 to 500 give 201, 401 and 601 entries.
        sums[k].counts.assign((k + 1) * spread + 1, 0);
        sums[k].atOrBelow.assign(sums[k].counts.size(), -1);
    }
}

void PoolSums::Update(PiecePool& pool)
{
    bool changed = false;
    for (const int g : pool.TakeChangedGroups()) {
        const int now = std::min(pool.UnplacedIn(g), 3);
        changed = changed || counted[g] != now;
        for (; counted[g] < now; ++counted[g])
            Add(pool.GroupLength(g));
        for (; counted[g] > now; --counted[g])
            Remove(pool.GroupLength(g));
    }
    // A group can be listed yet end at its old count, and then the cached atOrBelow tables stay
    // valid.
    if (!changed)
        return;
    for (Sums& s : sums)
        s.atOrBelowKnown = false;
}

// Each pair (triple) with the new piece is a piece (pair) without it plus the new one.
void PoolSums::Add(int length)
{
    // Triples take the pairs, and pairs the singles, as they were before the piece joins, so the
    // piece is never combined with itself. With one piece of shift 5 counted, adding another of
    // shift 5 adds ones[5] = 1 to twos[10].
    const int shift = length - shortest;
    std::vector<std::int64_t>& ones = sums[0].counts;
    std::vector<std::int64_t>& twos = sums[1].counts;
    std::vector<std::int64_t>& threes = sums[2].counts;
    for (int i = 0; i <= 2 * spread; ++i)
        threes[i + shift] += twos[i];
    for (int i = 0; i <= spread; ++i)
        twos[i + shift] += ones[i];
    ++ones[shift];
}

void PoolSums::Remove(int length)
{
    const int shift = length - shortest;
    std::vector<std::int64_t>& ones = sums[0].counts;
    std::vector<std::int64_t>& twos = sums[1].counts;
    std::vector<std::int64_t>& threes = sums[2].counts;
    // Runs in reverse order: singles lose the piece first, so pairs drop only the pairs it formed
    // with other pieces, and triples drop only the triples built on those; this undoes Add
    // exactly.
    --ones[shift];
    for (int i = 0; i <= spread; ++i)
        twos[i + shift] -= ones[i];
    for (int i = 0; i <= 2 * spread; ++i)
        threes[i + shift] -= twos[i];
}

std::int64_t PoolSums::LargestSum(int pieces, std::int64_t high)
{
    Sums& s = sums[pieces - 1];
    const std::int64_t base = std::int64_t(pieces) * shortest;
    if (high < base)
        return -1;
    if (!s.atOrBelowKnown)
        FindAtOrBelow(s.counts, s.atOrBelow);
    s.atOrBelowKnown = true;
    // A high above the table is clamped to its last index. With shortest 100, two pieces and high
    // 260, index 60 is looked up; an atOrBelow of 40 there gives 240.
    const int found = s.atOrBelow[std::min(high - base, std::int64_t(s.counts.size()) - 1)];
    return found < 0 ? -1 : found + base;
}

// A narrow window is scanned; a wide one looks up the largest sum at its top, found anew
// for all sums after a change.
bool PoolSums::AnyBetween(int pieces, std::int64_t low, std::int64_t high)
{
    const std::vector<std::int64_t>& counts = sums[pieces - 1].counts;
    const std::int64_t base = std::int64_t(pieces) * shortest;
    // A window wholly outside the table leaves from above to, so the scan does not run and the
    // result is false.
    const std::int64_t from = std::max(low - base, std::int64_t(0));
    const std::int64_t to = std::min(high - base, std::int64_t(counts.size()) - 1);
    if (to - from < NarrowWindow) {
        for (std::int64_t i = from; i <= to; ++i)
            if (counts[i] != 0)
                return true;
        return false;
    }
    const std::int64_t largest = LargestSum(pieces, high);
    return largest >= 0 && largest >= low;
}

bool PoolSums::AnyPairBetween(std::int64_t low, std::int64_t high)
{
    return AnyBetween(2, low, high);
}

bool PoolSums::AnyTripleBetween(std::int64_t low, std::int64_t high)
{
    return AnyBetween(3, low, high);
}

namespace
{

// Word steps a TripleSumBits may take to build.
constexpr std::int64_t MostBitWork = std::int64_t(1) << 26;

// to |= from shifted up by `shift` bits; `to` has room for the highest bit.
void OrShifted(std::vector<std::uint64_t>& to, const std::vector<std::uint64_t>& from, std::int64_t shift)
{
    // A shift of 70 moves each word up one word and six bits, and the top six bits spill into the
    // word above. bits = 0 is kept apart because a shift by 64 is undefined. Bits past the end of
    // `to` are dropped.
    const std::size_t words = std::size_t(shift / 64);
    const int bits = int(shift % 64);
    for (std::size_t i = 0; i < from.size() && i + words < to.size(); ++i) {
        if (from[i] == 0)
            continue;
        to[i + words] |= from[i] << bits;
        if (bits != 0 && i + words + 1 < to.size())
            to[i + words + 1] |= from[i] >> (64 - bits);
    }
}

} // namespace

// Each triple (pair) with a new piece is a pair (piece) without it plus the new one; at
// most three pieces of a length take part.
TripleSumBits::TripleSumBits(const PiecePool& pool)
{
    // Unlike PoolSums, the offset is the shortest unplaced length, so only the spread of the
    // current pool counts.
    const int first = pool.NextGroup(0);
    if (first < 0)
        return;
    shortest = pool.ShortestUnplaced();
    const std::int64_t spread = pool.GroupLength(first) - shortest + 1;
    std::int64_t pieces = 0;
    for (int g = first; g >= 0; g = pool.NextGroup(g + 1))
        pieces += std::min(pool.UnplacedIn(g), 3);
    // Over the bound, triples stays empty and Built() is false.
    if (pieces * 5 * (spread / 64 + 1) > MostBitWork)
        return;
    std::vector<std::uint64_t> ones(std::size_t(spread / 64 + 2));
    std::vector<std::uint64_t> twos(std::size_t(2 * spread / 64 + 2));
    triples.assign(std::size_t(3 * spread / 64 + 2), 0);
    for (int g = first; g >= 0; g = pool.NextGroup(g + 1)) {
        const std::int64_t shift = pool.GroupLength(g) - shortest;
        // Up to three copies of each length, added in the same order as PoolSums::Add so that no
        // piece is used twice; the bits record only whether a sum occurs, so nothing can be
        // removed.
        for (int k = std::min(pool.UnplacedIn(g), 3); k > 0; --k) {
            OrShifted(triples, twos, shift);
            OrShifted(twos, ones, shift);
            ones[std::size_t(shift / 64)] |= One << (shift % 64);
        }
    }
}

bool TripleSumBits::AnyBetween(std::int64_t low, std::int64_t high) const
{
    // An unbuilt set gives to = -1, so the loop does not run.
    const std::int64_t from = std::max(low - 3 * shortest, std::int64_t(0));
    const std::int64_t to = std::min(high - 3 * shortest, std::int64_t(triples.size()) * 64 - 1);
    for (std::int64_t i = from; i <= to;) {
        // Shifted so that bit 0 is index i; the lowest set bit is the first sum at or above i, and
        // it counts only if it is not past to.
        const std::uint64_t word = triples[std::size_t(i / 64)] >> (i % 64);
        if (word != 0)
            return i + std::countr_zero(word) <= to;
        i = (i / 64 + 1) * 64;
    }
    return false;
}
