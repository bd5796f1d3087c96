#include "corefixture.h"
#include "optimize.h"
#include "reference.h"
#include "searches.h"

#include <QtTest>

#include <random>
#include <set>

// The fast core against the literal one on generated tasks: the same pieces from every
// search, the same plan, log and progress from every run, the same result file bytes.
class TestDifferential : public QObject
{
    Q_OBJECT
private slots:
    void orderedBitsMatchASortedSet();
    void poolSumsMatchAScanOfThePool();
    void searchesPickTheSamePieces_data();
    void searchesPickTheSamePieces();
    void runsWriteTheSameFiles_data();
    void runsWriteTheSameFiles();
    void severalBarKindsWriteTheSameFiles();
    void weightedLengthsWriteTheSameFiles();
    void crowdedBarsWriteTheSameFiles();
    void failingTrialsWriteTheSameFiles();
    void farApartLengthsWriteTheSameFiles();
    void noCommonStepWritesTheSameFiles();
};

namespace
{

class Generator
{
public:
    explicit Generator(unsigned seed) : rng(seed) {}

    int Between(int low, int high) { return low + int(rng() % unsigned(high - low + 1)); }
    bool OneIn(int n) { return rng() % unsigned(n) == 0; }

    // n lengths drawn from `kinds` distinct values in [low, high]: few kinds give many
    // equal lengths.
    std::vector<int> Lengths(int n, int kinds, int low, int high)
    {
        std::vector<int> values(kinds);
        for (int& v : values)
            v = Between(low, high);
        std::vector<int> lengths(n);
        for (int& l : lengths)
            l = values[Between(0, kinds - 1)];
        return lengths;
    }

private:
    std::mt19937 rng;
};

// Pieces of the given lengths in task order, each with its own rack, cell and info so
// that the result file tells every position apart.
void SetPieces(TaskTables& t, const std::vector<int>& lengths)
{
    t.pieceCount = int(lengths.size());
    t.totalOrder = 0;
    for (int p = 1; p <= t.pieceCount; ++p) {
        t.pieceLength[p] = lengths[p - 1];
        t.pieceRack[p] = "R" + std::to_string(p % 7);
        t.pieceCell[p] = "C" + std::to_string(p % 5);
        t.pieceInfo[p] = "piece " + std::to_string(p);
        t.pieceBar[p] = 0;
        t.totalOrder += lengths[p - 1];
    }
}

// `quantity` bars of stock line `line`.
void AddBars(TaskTables& t, int line, int length, int left, int right, int quantity)
{
    const std::string info = "stock " + std::to_string(line);
    for (int q = 0; q < quantity; ++q) {
        const int b = ++t.stockCount;
        t.stockLength[b] = length;
        t.stockLeftEnd[b] = left;
        t.stockRightEnd[b] = right;
        t.stockUsable[b] = length - left - right;
        t.stockInfo[b] = info;
        t.totalStock += t.stockUsable[b];
    }
}

// The bars of stock line `line`, up to `maxQuantity` of them, sometimes with butt-ends.
void AddStockLine(Generator& g, TaskTables& t, int line, int length, int maxQuantity)
{
    const int left = g.OneIn(2) ? 0 : g.Between(1, 40);
    const int right = g.OneIn(2) ? 0 : g.Between(1, 40);
    AddBars(t, line, length, left, right, g.Between(1, maxQuantity));
}

// A task as the reader leaves it: stock lines expanded into bars with butt-ends, orders
// with few or many distinct lengths, some longer than the bars, and sometimes too little
// stock. `scale` multiplies the numbers of bars and pieces.
void GenerateTask(Generator& g, TaskTables& t, int highestClass, int scale)
{
    t.optClass = g.Between(1, highestClass);
    t.cutWidth = g.OneIn(3) ? 0 : g.Between(1, g.OneIn(2) ? 8 : 60);
    t.stockCount = 0;
    t.totalStock = 0;
    const int stockLines = g.Between(1, 4);
    for (int line = 1; line <= stockLines; ++line)
        AddStockLine(g, t, line, g.Between(400, 2000), 6 * scale);
    const int pieces = g.Between(1, (g.OneIn(4) ? 24 : 14) * scale);
    const int kinds = g.OneIn(4) ? pieces : g.Between(1, 5);
    SetPieces(t, g.Lengths(pieces, kinds, 30, g.OneIn(8) ? 2100 : 900));
}

// Class 3 tasks of a few pieces from several stock lines of different lengths, each with
// its own butt-ends: the short bars come first or between the longer ones, so that long
// pieces wait in the pool while a short bar's pieces are exchanged.
void GenerateSeveralBarKindsTask(Generator& g, TaskTables& t)
{
    t.optClass = 3;
    t.cutWidth = g.Between(0, 5);
    t.stockCount = 0;
    t.totalStock = 0;
    const int stockLines = g.Between(2, 4);
    for (int line = 1; line <= stockLines; ++line) {
        const int length = g.Between(400, 2000);
        const int left = g.OneIn(3) ? 0 : g.Between(1, 15);
        const int right = g.OneIn(3) ? 0 : g.Between(1, 15);
        AddBars(t, line, length, left, right, g.Between(1, 12));
    }
    const int pieces = g.Between(8, 24);
    SetPieces(t, g.Lengths(pieces, g.Between(pieces / 2, pieces), 30, g.Between(600, 1900)));
}

// Class 3 orders as a workshop writes them: lengths in steps of 10 up to the bar's
// usable length, drawn with weights 1 / (k + 1) over a shuffled order of those lengths,
// so a few are common and many rare; cut width 3 to 5, one stock line.
void GenerateWeightedTask(Generator& g, TaskTables& t)
{
    t.optClass = 3;
    t.cutWidth = g.Between(3, 5);
    t.stockCount = 0;
    t.totalStock = 0;
    const int leftEnd = g.OneIn(2) ? 0 : g.Between(1, 7);
    const int usable = 10 * g.Between(40, 120);
    AddBars(t, 1, usable + leftEnd, leftEnd, 0, 40);
    std::vector<int> values;
    for (int length = 50; length <= usable; length += 10)
        values.push_back(length);
    for (int k = int(values.size()) - 1; k > 0; --k)
        std::swap(values[k], values[g.Between(0, k)]);
    std::vector<int> lengths(g.Between(20, 70));
    for (int& length : lengths) {
        // The k-th length is drawn with a weight of 1 / (k + 1).
        int k = 0;
        while (k + 1 < int(values.size()) && !g.OneIn(k + 2))
            ++k;
        length = values[k];
    }
    SetPieces(t, lengths);
}

// Class 3 with a first bar that takes a hundred short pieces or more, of one to four
// lengths or of many, with a cut width of 0 or a few units, and leaves only a few pieces
// in the pool: the literal core's exchange phase costs the cube of the pieces on the bar
// times the pieces in the task, so more would take it minutes.
void GenerateCrowdedTask(Generator& g, TaskTables& t)
{
    t.optClass = 3;
    t.cutWidth = g.OneIn(2) ? 0 : g.Between(1, 3);
    const int main = g.Between(100, 130);
    std::vector<int> lengths = g.Lengths(main, g.OneIn(2) ? g.Between(1, 4) : main, 10, g.OneIn(2) ? 40 : 400);
    const std::vector<int> big = g.Lengths(g.Between(6, 14), g.Between(3, 14), 100, 600);
    lengths.insert(lengths.begin() + g.Between(0, main), big.begin(), big.end());
    const int unit = g.Between(2, 5);
    for (int& length : lengths)
        length *= unit;
    SetPieces(t, lengths);
    const int pieces = t.pieceCount;
    t.stockCount = 0;
    t.totalStock = 0;
    const std::int64_t full = t.totalOrder + std::int64_t(pieces - 1) * t.cutWidth;
    AddStockLine(g, t, 1, int(full - g.Between(200, 1200)), 1);
    AddStockLine(g, t, 2, int(full / 10), 1);
}

// Class 3 with a first bar of distinct lengths in steps of a unit, left with a gap below
// the unit, while every other length and the cut width are multiples of the unit too:
// then no exchange of two pieces for three can close the gap, and every pair of the bar
// fails in a row. Sometimes a few pool pieces off the unit let a late pair pay. The pool
// holds pieces a little shorter than the bar's and many short ones, each taken exactly
// by a bar of its own; sometimes a far longer piece, a multiple of the unit too, on a bar
// before sets the lengths so far apart that the sums of the pool are searched instead of
// counted.
void GenerateFailingTrialsTask(Generator& g, TaskTables& t)
{
    t.optClass = 3;
    const int unit = g.Between(2, 10);
    t.cutWidth = unit * g.Between(0, 2);
    const int base = unit * g.Between(30, 200);
    std::vector<int> pool = g.Lengths(g.Between(3, 15), g.Between(2, 15), base * 2 / 3 / unit, base / unit - 1);
    const std::vector<int> shortOnes = g.Lengths(g.Between(10, 40), g.Between(2, 40), 1, base / unit / 2);
    pool.insert(pool.end(), shortOnes.begin(), shortOnes.end());
    for (int& length : pool)
        length *= unit;
    for (int odd = g.OneIn(2) ? g.Between(1, 3) : 0; odd > 0; --odd)
        pool.push_back(g.Between(unit, base - 1));

    const int barPieces = g.Between(8, 20);
    std::vector<int> lengths;
    std::int64_t firstBar = g.Between(1, unit - 1) - t.cutWidth;
    for (int k = 0; k < barPieces; ++k) {
        lengths.push_back(base + unit * k);
        firstBar += lengths.back() + t.cutWidth;
    }
    const bool farApart = g.OneIn(2);
    if (farApart)
        lengths.push_back(unit * g.Between(200000 / unit, 300000 / unit));
    lengths.insert(lengths.end(), pool.begin(), pool.end());
    SetPieces(t, lengths);

    std::vector<int> bars;
    if (farApart)
        bars.push_back(lengths[barPieces]);
    bars.push_back(int(firstBar));
    bars.insert(bars.end(), pool.begin(), pool.end());
    t.stockCount = int(bars.size());
    t.totalStock = 0;
    for (int b = 1; b <= t.stockCount; ++b) {
        t.stockLength[b] = t.stockUsable[b] = bars[b - 1];
        t.stockLeftEnd[b] = t.stockRightEnd[b] = 0;
        t.stockInfo[b] = "stock " + std::to_string(b);
        t.totalStock += bars[b - 1];
    }
}

// Class 3 with a first bar of even lengths from 300,000 on, left with a gap of 1 at cut
// width 0, and a pool of even lengths up to 300,000 and one piece of 3, each taken by a
// bar of its own afterwards: the lengths lie too far apart for the pool's sums to be
// counted and share no common step, and few trials pay, so the last phase asks about
// many sums of two bar lengths.
void GenerateNoCommonStepTask(Generator& g, TaskTables& t)
{
    t.optClass = 3;
    t.cutWidth = 0;
    std::vector<int> lengths;
    std::int64_t firstBar = 1;
    for (int k = g.Between(10, 14); k > 0; --k) {
        lengths.push_back(300000 + 2 * k);
        firstBar += lengths.back();
    }
    std::vector<int> pool(g.Between(10, 25));
    for (int& length : pool)
        length = 2 * g.Between(1, 149999);
    pool.push_back(3);
    // Sometimes an odd piece that makes a triple with two long pool pieces that fills the
    // room of the bar's two shortest pieces exactly, so that a late trial pays.
    if (g.OneIn(2)) {
        const int a = 2 * g.Between(80000, 149999);
        const int b = 2 * g.Between(80000, 149999);
        pool.push_back(a);
        pool.push_back(b);
        pool.push_back(lengths[lengths.size() - 1] + lengths[lengths.size() - 2] + 1 - a - b);
    }
    lengths.insert(lengths.end(), pool.begin(), pool.end());
    SetPieces(t, lengths);
    t.stockCount = 0;
    t.totalStock = 0;
    AddBars(t, 1, int(firstBar), 0, 0, 1);
    for (const int length : pool)
        AddBars(t, 2, length, 0, 0, 1);
}

// One more piece, far longer than the others, and after the other bars one that takes it
// exactly: the lengths then lie too far apart for the pool's sums to be counted.
void AddFarLongerPiece(Generator& g, TaskTables& t)
{
    const int p = ++t.pieceCount;
    t.pieceLength[p] = g.Between(200000, 300000);
    t.pieceRack[p] = "R";
    t.pieceCell[p] = "C";
    t.pieceInfo[p] = "far longer";
    t.pieceBar[p] = 0;
    t.totalOrder += t.pieceLength[p];
    const int b = ++t.stockCount;
    t.stockLength[b] = t.stockUsable[b] = t.pieceLength[p];
    t.stockLeftEnd[b] = t.stockRightEnd[b] = 0;
    t.stockInfo[b] = "far longer";
    t.totalStock += t.pieceLength[p];
}

// Runs the fixture's task through one core and returns what the run left behind.
struct RunOutcome {
    QStringList log;
    std::vector<std::int64_t> progress;
    bool runFlag = false;
    std::vector<int> pieceBars;
    std::vector<std::string> pieceInfos;
    QByteArray resultFile;
};

template <typename SortFunction, typename OptimizeFunction>
RunOutcome Run(CoreFixture& f, SortFunction sort, OptimizeFunction optimize)
{
    QFile::remove(f.ResultPath());
    f.host.log.clear();
    f.host.progressPositions.clear();
    f.host.runFlag = true;
    sort(f.tables);
    optimize(f.job);
    const TaskTables& t = f.tables;
    return {f.host.log,
            f.host.progressPositions,
            f.host.runFlag,
            {t.pieceBar.begin() + 1, t.pieceBar.begin() + 1 + t.pieceCount},
            {t.pieceInfo.begin() + 1, t.pieceInfo.begin() + 1 + t.pieceCount},
            f.ResultFile()};
}

// Runs the literal fixture's task through both cores and compares everything they leave;
// the fast fixture gets a copy of the task. Returns what the literal run left.
RunOutcome CompareCores(CoreFixture& literal, CoreFixture& fast)
{
    fast.tables = literal.tables;
    const RunOutcome want = Run(literal, reference::SortPieces, reference::Optimize);
    const RunOutcome got = Run(fast, SortPieces, Optimize);
    [&] {
        QCOMPARE(got.pieceInfos, want.pieceInfos);
        QCOMPARE(got.pieceBars, want.pieceBars);
        QCOMPARE(got.log, want.log);
        QCOMPARE(got.progress, want.progress);
        QCOMPARE(got.runFlag, want.runFlag);
        QCOMPARE(got.resultFile, want.resultFile);
    }();
    return want;
}

// Compares both cores on `tasks` tasks that `generate(g, tables, task)` makes from `seed`.
template <typename GenerateFunction> void CompareGeneratedTasks(unsigned seed, int tasks, GenerateFunction generate)
{
    Generator g(seed);
    CoreFixture literal;
    CoreFixture fast;
    for (int task = 0; task < tasks; ++task) {
        generate(g, literal.tables, task);
        CompareCores(literal, fast);
        if (QTest::currentTestFailed())
            return;
    }
}

} // namespace

// Sizes that span several words and several summary words, sets from sparse to dense.
void TestDifferential::orderedBitsMatchASortedSet()
{
    Generator g(7);
    for (const int size : {1, 64, 65, 4096, 4097, 50001}) {
        for (const int density : {1, 8, 64, 1000}) {
            OrderedBits bits(size);
            std::set<int> members;
            for (int step = 0; step < 3000; ++step) {
                const int n = g.Between(0, size - 1);
                if (g.Between(0, 999) < density) {
                    bits.Insert(n);
                    members.insert(n);
                } else {
                    bits.Erase(n);
                    members.erase(n);
                }
                const int query = g.Between(-1, size);
                const auto next = members.lower_bound(query);
                QCOMPARE(bits.Next(query), next == members.end() ? -1 : *next);
                const auto after = members.upper_bound(query);
                QCOMPARE(bits.Prev(query), after == members.begin() ? -1 : *std::prev(after));
            }
        }
    }
}

// Pools of few or many lengths whose pieces go to a bar and back one at a time, the sums
// brought up to date after one change or several; each time the sums that two and three
// unplaced pieces make, as the counts and as the bits built from the pool tell them, are
// compared with a scan over all pairs and triples.
void TestDifferential::poolSumsMatchAScanOfThePool()
{
    Generator g(9);
    CoreFixture f;
    TaskTables& t = f.tables;
    for (int round = 0; round < 40; ++round) {
        const int n = g.Between(1, 24);
        SetPieces(t, g.Lengths(n, g.Between(1, n), g.Between(1, 100), 300));
        reference::SortPieces(t);
        PiecePool pool(t);
        PoolSums sums(pool);
        QVERIFY(sums.Kept());
        for (int step = 0; step < 80; ++step) {
            const int p = g.Between(1, n);
            pool.SetBar(p, t.pieceBar[p] == 0 ? 1 : 0);
            if (g.OneIn(3))
                continue;
            sums.Update(pool);
            std::vector<int> unplaced;
            for (int i = 1; i <= n; ++i)
                if (t.pieceBar[i] == 0)
                    unplaced.push_back(t.pieceLength[i]);
            std::set<int> pairs;
            std::set<int> triples;
            const int count = int(unplaced.size());
            for (int i = 0; i < count; ++i)
                for (int j = i + 1; j < count; ++j) {
                    pairs.insert(unplaced[i] + unplaced[j]);
                    for (int k = j + 1; k < count; ++k)
                        triples.insert(unplaced[i] + unplaced[j] + unplaced[k]);
                }
            const TripleSumBits bits(pool);
            QVERIFY(bits.Built() || triples.empty());
            for (int query = 0; query < 20; ++query) {
                const int low = g.Between(-10, 950);
                const int high = low + (g.OneIn(2) ? g.Between(-1, 70) : g.Between(60, 400));
                const auto pair = pairs.lower_bound(low);
                QCOMPARE(sums.AnyPairBetween(low, high), pair != pairs.end() && *pair <= high);
                const auto triple = triples.lower_bound(low);
                const bool anyTriple = triple != triples.end() && *triple <= high;
                QCOMPARE(sums.AnyTripleBetween(low, high), anyTriple);
                if (bits.Built())
                    QCOMPARE(bits.AnyBetween(low, high), anyTriple);
                const auto above = triples.upper_bound(high);
                QCOMPARE(sums.LargestSum(3, high), above == triples.begin() ? -1 : *std::prev(above));
            }
        }
    }
}

void TestDifferential::searchesPickTheSamePieces_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("maxLength");
    QTest::addColumn<int>("roomBase");
    QTest::addRow("rooms around the piece lengths") << 11u << 900 << 0;
    QTest::addRow("all lengths different") << 12u << 100000 << 0;
    QTest::addRow("leftovers around the cap") << 13u << 900 << 9999000;
}

void TestDifferential::searchesPickTheSamePieces()
{
    QFETCH(unsigned, seed);
    QFETCH(int, maxLength);
    QFETCH(int, roomBase);
    Generator g(seed);
    CoreFixture f;
    f.host.runFlag = true;
    TaskTables& t = f.tables;
    for (int pool = 0; pool < 400; ++pool) {
        const int n = g.Between(1, 30);
        SetPieces(t, g.Lengths(n, maxLength > 1000 ? n : g.Between(1, 6), 1, std::min(maxLength, 900)));
        reference::SortPieces(t);
        for (int p = 1; p <= n; ++p)
            t.pieceBar[p] = g.OneIn(3) ? 1 : 0;
        t.cutWidth = g.OneIn(3) ? 0 : g.Between(-5, 40);
        const PiecePool piecePool(t);
        MessagePump pump(f.host);
        for (int query = 0; query < 40; ++query) {
            const std::int64_t room = roomBase + g.Between(0, 3000);
            const std::int64_t below = g.OneIn(2) ? AnyLeftover : g.Between(0, 300);
            reference::Fit want{7, 7, 7};
            Fit got{7, 7, 7};
            QCOMPARE(FindBestSingle(piecePool, room, got), reference::FindBestSingle(t, room, want));
            QCOMPARE(got.fitLeftover, want.fitLeftover);

            int first = reference::FindBestPair(t, room, want);
            if (first != 0 && want.fitLeftover >= below)
                first = 0;
            QCOMPARE(FindBestPair(piecePool, room, got, below), first);
            if (first != 0 || below == AnyLeftover)
                QCOMPARE((std::pair{got.fitSecond, got.fitLeftover}), (std::pair{want.fitSecond, want.fitLeftover}));

            first = reference::FindBestTriple(t, room, want, f.host);
            if (first != 0 && want.fitLeftover >= below)
                first = 0;
            QCOMPARE(FindBestTriple(piecePool, room, got, pump, below), first);
            if (first != 0 || below == AnyLeftover) {
                QCOMPARE(got.fitSecond, want.fitSecond);
                QCOMPARE(got.fitThird, want.fitThird);
                QCOMPARE(got.fitLeftover, want.fitLeftover);
            }
        }
    }
}

// Small tasks of every class; larger ones, whose pieces span several words of the pool's
// index, where the literal core stays quick.
void TestDifferential::runsWriteTheSameFiles_data()
{
    QTest::addColumn<unsigned>("seed");
    QTest::addColumn<int>("tasks");
    QTest::addColumn<int>("highestClass");
    QTest::addColumn<int>("scale");
    QTest::addColumn<bool>("negativeCutWidth"); // as another caller may pass
    for (unsigned seed = 1; seed <= 6; ++seed)
        QTest::addRow("seed %u", seed) << seed << 500 << 3 << 1 << false;
    QTest::addRow("larger, classes 1 and 2") << 7u << 60 << 2 << 12 << false;
    QTest::addRow("larger, every class") << 8u << 60 << 3 << 3 << false;
    QTest::addRow("negative cut width") << 9u << 500 << 3 << 1 << true;
}

void TestDifferential::runsWriteTheSameFiles()
{
    QFETCH(unsigned, seed);
    QFETCH(int, tasks);
    QFETCH(int, highestClass);
    QFETCH(int, scale);
    QFETCH(bool, negativeCutWidth);
    Generator g(seed);
    CoreFixture literal;
    CoreFixture fast;
    int failures = 0;
    for (int task = 0; task < tasks; ++task) {
        GenerateTask(g, literal.tables, highestClass, scale);
        if (negativeCutWidth)
            literal.tables.cutWidth = -g.Between(1, 40);
        failures += CompareCores(literal, fast).runFlag ? 0 : 1;
        if (QTest::currentTestFailed())
            return;
    }
    // The generated tasks cover failed runs as well as complete plans.
    QVERIFY(failures > 0 && failures < tasks);
}

// Small class 3 tasks from several stock lines with butt-ends, where loop B's bound on
// the pool's longest pieces decides trials.
void TestDifferential::severalBarKindsWriteTheSameFiles()
{
    CoreFixture literal;
    CoreFixture fast;
    // Here a bound taken from the bar's two longest pieces instead of three would leave
    // out a pool piece that an exchange of three for two takes.
    TaskTables& t = literal.tables;
    t.optClass = 3;
    t.cutWidth = 0;
    t.stockCount = 0;
    t.totalStock = 0;
    AddBars(t, 1, 1978, 7, 0, 4);
    AddBars(t, 2, 461, 0, 8, 4);
    SetPieces(t, {660, 127, 426, 703, 703, 421, 132, 703, 460, 660, 660, 123, 460, 220, 426, 703, 132, 1326, 460, 220});
    CompareCores(literal, fast);

    if (QTest::currentTestFailed())
        return;
    CompareGeneratedTasks(52, 3000, [](Generator& g, TaskTables& t, int) { GenerateSeveralBarKindsTask(g, t); });
}

// Workshop orders of common and rare lengths whose bars are rarely filled exactly, so
// that many trials of two for three pay; in every second task a far longer piece sets the
// lengths too far apart for the pool's sums to be counted.
void TestDifferential::weightedLengthsWriteTheSameFiles()
{
    CompareGeneratedTasks(61, 300, [](Generator& g, TaskTables& t, int task) {
        GenerateWeightedTask(g, t);
        if (task % 2 == 1)
            AddFarLongerPiece(g, t);
    });
}

// The bars take a hundred pieces and more; in several tasks the last phase moves pieces,
// which a class 2 run of the same task shows.
void TestDifferential::crowdedBarsWriteTheSameFiles()
{
    Generator g(21);
    CoreFixture literal;
    CoreFixture fast;
    int mostOnOneBar = 0;
    int changedByLastPhase = 0;
    for (int task = 0; task < 16; ++task) {
        GenerateCrowdedTask(g, literal.tables);
        TaskTables classTwo = literal.tables;
        const RunOutcome outcome = CompareCores(literal, fast);
        if (QTest::currentTestFailed())
            return;
        std::vector<int> onBar(literal.tables.stockCount + 1);
        for (const int bar : outcome.pieceBars)
            mostOnOneBar = std::max(mostOnOneBar, ++onBar[bar]);

        classTwo.optClass = 2;
        fast.tables = classTwo;
        changedByLastPhase += Run(fast, SortPieces, Optimize).pieceBars == outcome.pieceBars ? 0 : 1;
    }
    QVERIFY(mostOnOneBar >= 100);
    QVERIFY(changedByLastPhase >= 3);
}

// Every trial of two for three fails on the first bar of most tasks; a class 2 run of the
// same task shows where the last phase still moves pieces, and where not.
void TestDifferential::failingTrialsWriteTheSameFiles()
{
    Generator g(31);
    CoreFixture literal;
    CoreFixture fast;
    int changedByLastPhase = 0;
    const int tasks = 40;
    for (int task = 0; task < tasks; ++task) {
        GenerateFailingTrialsTask(g, literal.tables);
        TaskTables classTwo = literal.tables;
        const RunOutcome outcome = CompareCores(literal, fast);
        if (QTest::currentTestFailed())
            return;

        classTwo.optClass = 2;
        fast.tables = classTwo;
        changedByLastPhase += Run(fast, SortPieces, Optimize).pieceBars == outcome.pieceBars ? 0 : 1;
    }
    QVERIFY(changedByLastPhase > 0 && changedByLastPhase < tasks / 2);
}

// Tasks of every class with one piece far longer than the others, which waits for the
// last bar: the last phase searches the pool for each length and sum of two instead of
// counting its sums.
void TestDifferential::farApartLengthsWriteTheSameFiles()
{
    CompareGeneratedTasks(41, 400, [](Generator& g, TaskTables& t, int) {
        GenerateTask(g, t, 3, 1);
        AddFarLongerPiece(g, t);
    });
}

// Many sums of two bar lengths asked about one pool whose lengths are far apart: the
// pool's triple sums are built as bits.
void TestDifferential::noCommonStepWritesTheSameFiles()
{
    CompareGeneratedTasks(71, 20, [](Generator& g, TaskTables& t, int) { GenerateNoCommonStepTask(g, t); });
}

QTEST_GUILESS_MAIN(TestDifferential)
#include "tst_differential.moc"
