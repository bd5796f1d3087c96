#include "optimize.h"

#include "resultfile.h"
#include "searches.h"

#include <cstdint>
#include <vector>

namespace
{

// The working data of one optimisation; lists are 1-based like the tables.
struct Work {
    explicit Work(Job& job) : job(job), t(job.tables), pool(job.tables), pump(job.host) {}

    Job& job;
    TaskTables& t;
    PiecePool pool;
    MessagePump pump;
    std::vector<int> barList = std::vector<int>(MaxItems + 1);
    int barCount = 0;
    std::vector<int> extraList = std::vector<int>(MaxItems + 1);
    int extraCount = 0;
    std::int64_t placedLength = 0;
    Fit fit;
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

// One sweep of loop A: the first pair of bar positions whose two pieces the best triple
// beats is exchanged. True when a move was made.
bool SweepTwoForThree(Work& w, int b)
{
    TaskTables& t = w.t;
    std::int64_t usedLength = UsedLength(w);
    const std::int64_t gap = t.stockUsable[b] - usedLength;
    if (gap == 0)
        return false;
    const int count = w.barCount;
    for (int i = 1; i <= count; ++i) {
        for (int j = 1; j <= count; ++j) {
            if (j == i)
                continue;
            const int pi = w.barList[i];
            const int pj = w.barList[j];
            const std::int64_t out = t.pieceLength[pi] + t.pieceLength[pj] + t.cutWidth;
            usedLength -= out;
            w.pool.SetBar(pi, 0);
            w.pool.SetBar(pj, 0);
            const int v = FindBestTriple(w.pool, t.stockUsable[b] - usedLength, w.fit, w.pump, gap);
            if (v != 0 && w.fit.fitLeftover < gap) {
                w.barList[j] = w.fit.fitSecond;
                w.barList[i] = w.fit.fitThird;
                w.barList[++w.barCount] = v;
                w.pool.SetBar(w.fit.fitSecond, b);
                w.pool.SetBar(w.fit.fitThird, b);
                w.pool.SetBar(v, b);
                return true;
            }
            usedLength += out;
            w.pool.SetBar(pi, b);
            w.pool.SetBar(pj, b);
        }
    }
    return false;
}

// One sweep of loop B: the first triple of bar positions whose three pieces the best pair
// matches or beats is exchanged. True when a move was made. On a bar of many pieces a
// sweep is long, so the window gets its messages here as in the triple search.
bool SweepThreeForTwo(Work& w, int b)
{
    TaskTables& t = w.t;
    std::int64_t usedLength = UsedLength(w);
    const std::int64_t gap = t.stockUsable[b] - usedLength;
    if (gap == 0)
        return false;
    const int count = w.barCount;
    for (int a = 1; a <= count; ++a) {
        for (int i = 1; i <= count; ++i) {
            w.pump.Tick();
            for (int j = 1; j <= count; ++j) {
                if (a == i || a == j || i == j)
                    continue;
                const int pa = w.barList[a];
                const int pi = w.barList[i];
                const int pj = w.barList[j];
                const std::int64_t out = t.pieceLength[pa] + t.pieceLength[pi] + t.pieceLength[pj] + 2 * t.cutWidth;
                usedLength -= out;
                w.pool.SetBar(pa, 0);
                w.pool.SetBar(pi, 0);
                w.pool.SetBar(pj, 0);
                const int v = FindBestPair(w.pool, t.stockUsable[b] - usedLength, w.fit, gap + 1);
                if (v != 0 && w.fit.fitLeftover <= gap) {
                    w.barList[j] = w.fit.fitSecond;
                    w.barList[i] = v;
                    w.barList[a] = w.barList[w.barCount];
                    --w.barCount;
                    w.pool.SetBar(w.fit.fitSecond, b);
                    w.pool.SetBar(v, b);
                    return true;
                }
                usedLength += out;
                w.pool.SetBar(pa, b);
                w.pool.SetBar(pi, b);
                w.pool.SetBar(pj, b);
            }
        }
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
