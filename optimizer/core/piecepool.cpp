#include "piecepool.h"

#include <algorithm>
#include <bit>

namespace
{

constexpr std::uint64_t One = 1;

// Bits 0..n of a word.
std::uint64_t UpTo(int n)
{
    return n == 63 ? ~std::uint64_t(0) : (One << (n + 1)) - 1;
}

int Highest(std::uint64_t bits)
{
    return 63 - std::countl_zero(bits);
}

} // namespace

OrderedBits::OrderedBits(int size) : size(size), words((size + 63) / 64), summary((words.size() + 63) / 64) {}

void OrderedBits::Insert(int n)
{
    words[n / 64] |= One << (n % 64);
    summary[n / 4096] |= One << (n / 64 % 64);
}

void OrderedBits::Erase(int n)
{
    words[n / 64] &= ~(One << (n % 64));
    if (words[n / 64] == 0)
        summary[n / 4096] &= ~(One << (n / 64 % 64));
}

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
    return found * 64 + std::countr_zero(words[found]);
}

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
    for (int p = 1; p <= t.pieceCount; ++p)
        if (t.pieceBar[p] == 0)
            AddToPool(p);
}

void PiecePool::SetBar(int p, int b)
{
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
}

void PiecePool::TakeFromPool(int p)
{
    unplacedPositions.Erase(p);
    --unplaced;
    if (--groupUnplaced[groupOf[p]] == 0)
        filledGroups.Erase(groupOf[p]);
}

int PiecePool::FirstGroupAtMost(std::int64_t length) const
{
    const auto g = std::partition_point(groupLength.begin(), groupLength.end(), [&](int l) { return l > length; });
    return int(g - groupLength.begin());
}

int PiecePool::ShortestUnplaced() const
{
    const int g = filledGroups.Prev(int(groupLength.size()) - 1);
    return g < 0 ? 0 : groupLength[g];
}

int PiecePool::NextUnplaced(int p) const
{
    return std::max(unplacedPositions.Next(p), 0);
}

int PiecePool::FirstUnplaced(int g) const
{
    const int p = unplacedPositions.Next(groupFirst[g]);
    return p >= 0 && p <= groupLast[g] ? p : 0;
}

int PiecePool::LastUnplaced(int g, int skip1, int skip2) const
{
    int p = unplacedPositions.Prev(groupLast[g]);
    while (p >= groupFirst[g] && (p == skip1 || p == skip2))
        p = unplacedPositions.Prev(p - 1);
    return p >= groupFirst[g] ? p : 0;
}
