/*
 * Searches the piece table literally, for comparison with the fast core. A piece is unplaced while
 * its pieceBar is 0, and each search scans every index 1..pieceCount for unplaced pieces whose
 * lengths, plus one cut width between pieces, leave the smallest non-negative rest of a given
 * room. The chosen partners and that rest come back through Fit, and ties are settled by index
 * order, which SortPieces sets longest first. FindBestTriple calls the host's ProcessMessages once
 * per candidate first piece.
 */
#include "reference.h"

namespace reference
{

namespace
{

struct PieceRecord {
    int length = 0;
    std::string info;
    std::string rack;
    std::string cell;
};

bool Unplaced(const TaskTables& t, int p)
{
    return t.pieceBar[p] == 0;
}

// The shortest unplaced length, ShortestStart when every piece is placed.
std::int64_t ShortestUnplaced(const TaskTables& t)
{
    std::int64_t m = ShortestStart;
    for (int p = 1; p <= t.pieceCount; ++p)
        if (Unplaced(t, p) && t.pieceLength[p] < m)
            m = t.pieceLength[p];
    return m;
}

} // namespace

// Selection sort, longest first: each round takes the last index holding the longest remaining
// length and zeroes it there, so equal lengths come out in reverse task order (5a, 7, 5b gives 7,
// 5b, 5a). pieceBar is not reordered.
void SortPieces(TaskTables& t)
{
    // Kept between calls and sized for indices 1..MaxItems.
    static std::vector<PieceRecord> sortBuffer(MaxItems + 1);
    for (int k = 1; k <= t.pieceCount; ++k) {
        int best = 0;
        int bestLength = 0;
        for (int i = 1; i <= t.pieceCount; ++i) {
            if (t.pieceLength[i] > 0 && t.pieceLength[i] >= bestLength) {
                best = i;
                bestLength = t.pieceLength[i];
            }
        }
        sortBuffer[k] = {t.pieceLength[best], t.pieceInfo[best], t.pieceRack[best], t.pieceCell[best]};
        t.pieceLength[best] = 0;
    }
    for (int k = 1; k <= t.pieceCount; ++k) {
        t.pieceLength[k] = sortBuffer[k].length;
        t.pieceInfo[k] = sortBuffer[k].info;
        t.pieceRack[k] = sortBuffer[k].rack;
        t.pieceCell[k] = sortBuffer[k].cell;
    }
}

bool AnyPieceUnplaced(const TaskTables& t)
{
    for (int p = 1; p <= t.pieceCount; ++p)
        if (Unplaced(t, p))
            return true;
    return false;
}

int FindBestSingle(const TaskTables& t, std::int64_t room, Fit& fit)
{
    int best = 0;
    std::int64_t d = BestLeftoverStart;
    for (int i = 1; i <= t.pieceCount; ++i) {
        if (!Unplaced(t, i))
            continue;
        const std::int64_t left = room - t.pieceLength[i];
        // The <= lets a later index with the same rest win; when nothing fits, fit is left
        // untouched and 0 is returned.
        if (left >= 0 && left <= d) {
            d = left;
            best = i;
            fit.fitLeftover = left;
        }
    }
    return best;
}

int FindBestPair(const TaskTables& t, std::int64_t room, Fit& fit)
{
    const std::int64_t m = ShortestUnplaced(t);
    int first = 0;
    fit.fitSecond = 0;
    fit.fitLeftover = 0;
    std::int64_t d = BestLeftoverStart;
    // Not even the two shortest unplaced pieces fit.
    if (2 * m + t.cutWidth > room)
        return 0;
    for (int i = 1; i <= t.pieceCount; ++i) {
        // No second piece can fit after i when its rest is below the shortest unplaced length.
        if (!Unplaced(t, i) || room - t.pieceLength[i] - t.cutWidth < m)
            continue;
        for (int j = 1; j <= t.pieceCount; ++j) {
            if (!Unplaced(t, j) || j == i)
                continue;
            // For example, room 100 at cut 5 with lengths 50, 45 and 40: 50 and 45 leave 0.
            const std::int64_t left = room - t.pieceLength[i] - t.pieceLength[j] - t.cutWidth;
            if (left >= 0 && left <= d) {
                d = left;
                first = i;
                fit.fitSecond = j;
                fit.fitLeftover = left;
            }
        }
    }
    return first;
}

int FindBestTriple(const TaskTables& t, std::int64_t room, Fit& fit, Host& host)
{
    int bestFirst = 0;
    int bestSecond = 0;
    int bestThird = 0;
    std::int64_t bestLeft = ShortestStart;
    for (int i = 1; i <= t.pieceCount; ++i) {
        if (!Unplaced(t, i))
            continue;
        host.ProcessMessages();
        // r already takes the first piece and its cut; left below takes the second cut, so three
        // pieces are charged two cuts.
        const std::int64_t r = room - t.pieceLength[i] - t.cutWidth;
        const std::int64_t m = ShortestUnplaced(t);
        std::int64_t d = BestLeftoverStart;
        int cj = 0;
        int ck = 0;
        std::int64_t ct = 0;
        if (2 * m + t.cutWidth <= r) {
            for (int j = 1; j <= t.pieceCount; ++j) {
                if (!Unplaced(t, j) || r - t.pieceLength[j] - t.cutWidth < m)
                    continue;
                for (int k = 1; k <= t.pieceCount; ++k) {
                    if (!Unplaced(t, k) || k == j || j == i || k == i)
                        continue;
                    const std::int64_t left = r - t.pieceLength[j] - t.pieceLength[k] - t.cutWidth;
                    if (left >= 0 && left <= d) {
                        d = left;
                        cj = j;
                        ck = k;
                        ct = left;
                    }
                }
            }
        }
        // Strict < keeps the earliest first piece among equal rests, while the inner loops' <=
        // keep the latest j and k.
        if (cj > 0 && ct < bestLeft) {
            bestLeft = ct;
            bestFirst = i;
            bestSecond = cj;
            bestThird = ck;
        }
    }
    // When no triple fits, fitLeftover is ShortestStart and 0 is returned.
    fit.fitSecond = bestSecond;
    fit.fitThird = bestThird;
    fit.fitLeftover = bestLeft;
    return bestFirst;
}

} // namespace reference
