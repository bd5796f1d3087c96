#pragma once

// The unplaced pieces of the sorted piece table, indexed for the searches: pieces of one
// length stand together (longest first), so each distinct length is a group of
// consecutive positions with a count of its unplaced pieces.

#include "tasktables.h"

#include <array>
#include <cstdint>
#include <vector>

// A set of small non-negative integers with fast "next at or after" and "last at or
// before" queries: one bit per member and one summary bit per 64-bit word.
class OrderedBits
{
public:
    explicit OrderedBits(int size = 0);

    void Insert(int n);
    void Erase(int n);
    // The smallest member >= n, or -1.
    int Next(int n) const;
    // The largest member <= n, or -1.
    int Prev(int n) const;

private:
    int size;
    std::vector<std::uint64_t> words;
    std::vector<std::uint64_t> summary;
};

class PiecePool
{
public:
    // Indexes the pieces of `t`, which SortPieces has ordered; pieces with a bar are left out.
    explicit PiecePool(TaskTables& t);

    const TaskTables& Tables() const { return t; }
    int UnplacedCount() const { return unplaced; }

    // Puts piece p on bar b (b > 0) or back into the pool (b = 0), keeping pieceBar and the index in step.
    void SetBar(int p, int b);

    // Groups are numbered from 0, longest length first.
    int GroupCount() const { return int(groupLength.size()); }
    int GroupOf(int p) const { return groupOf[p]; }
    int GroupLength(int g) const { return groupLength[g]; }
    int UnplacedIn(int g) const { return groupUnplaced[g]; }
    // The first group, counting from g, that holds an unplaced piece; -1 when none.
    int NextGroup(int g) const { return filledGroups.Next(g); }
    // The first group not longer than `length`, counting from the longest.
    int FirstGroupAtMost(std::int64_t length) const;
    // The shortest unplaced length; 0 when every piece is placed.
    int ShortestUnplaced() const;

    // The first unplaced position from p on; 0 when none.
    int NextUnplaced(int p) const;
    // The lowest unplaced position of group g; 0 when none.
    int FirstUnplaced(int g) const;
    // The highest unplaced position of group g other than `skip1` and `skip2`; 0 when none.
    int LastUnplaced(int g, int skip1 = 0, int skip2 = 0) const;

    // The groups whose count of unplaced pieces, counted up to three, changed since the
    // last call (at first: every group that holds an unplaced piece), each once.
    std::vector<int> TakeChangedGroups();

private:
    void AddToPool(int p);
    void TakeFromPool(int p);
    void NoteChange(int g);

    TaskTables& t;
    int unplaced = 0;
    std::vector<int> groupOf;
    std::vector<int> groupLength;
    std::vector<int> groupFirst;
    std::vector<int> groupLast;
    std::vector<int> groupUnplaced;
    OrderedBits filledGroups;
    OrderedBits unplacedPositions;
    std::vector<int> changedGroups;
    std::vector<char> groupChanged;
};

// The sums that one, two and three unplaced pieces can make, kept as counts of the ways
// to pick them per sum, so that taking a piece out is as quick as putting one in. No
// pair or triple takes more than three pieces of one length, so no more are counted.
// Kept only while the tables stay small and quick to fill: when the longest and shortest
// lengths of the task lie close enough together.
class PoolSums
{
public:
    explicit PoolSums(const PiecePool& pool);

    bool Kept() const { return kept; }
    // Brings the counts up to date with the pool.
    void Update(PiecePool& pool);
    // Whether two (three) unplaced pieces add up to a length in [low, high].
    bool AnyPairBetween(std::int64_t low, std::int64_t high);
    bool AnyTripleBetween(std::int64_t low, std::int64_t high);
    // The largest sum of `pieces` (1 to 3) unplaced pieces that is at most `high`; -1
    // when there is none.
    std::int64_t LargestSum(int pieces, std::int64_t high);

private:
    // Per sum less `pieces` times the shortest length: the ways to make it, and the
    // largest sum at or below it that can be made (-1 when none), found when first
    // needed after a change.
    struct Sums {
        std::vector<std::int64_t> counts;
        std::vector<int> atOrBelow;
        bool atOrBelowKnown = false;
    };

    void Add(int length);
    void Remove(int length);
    bool AnyBetween(int pieces, std::int64_t low, std::int64_t high);

    bool kept = false;
    int shortest = 0;
    int spread = 0;
    std::vector<int> counted; // per group, the pieces counted
    std::array<Sums, 3> sums; // of one, two and three pieces
};

// The sums that three unplaced pieces make, one bit per sum, built at once from the pool
// as it is: for lengths too far apart for PoolSums, when many questions about one pool
// are to be answered. Built only when that takes less than about 2^26 word steps.
class TripleSumBits
{
public:
    // Empty (Built() false) when building would take too long.
    explicit TripleSumBits(const PiecePool& pool);

    bool Built() const { return !triples.empty(); }
    // Whether three unplaced pieces add up to a length in [low, high].
    bool AnyBetween(std::int64_t low, std::int64_t high) const;

private:
    std::int64_t shortest = 0;
    std::vector<std::uint64_t> triples; // bit i: a sum of 3 * shortest + i
};
