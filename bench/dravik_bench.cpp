// Optimizer runs (sort, optimisation and result file) on task families generated from a
// fixed seed, by the fast core of the program and by the literal reference core.

#include "optimize.h"
#include "reference.h"
#include "searches.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <filesystem>
#include <numeric>
#include <random>

namespace
{

// Orders with `kinds` different lengths between `shortest` and `longest` (multiples of
// `step`), `pieces` pieces in all, cut from bars of `barLength` with butt-ends of
// `buttEnd` at both ends. A `longPiece` adds one piece of that length and, after the
// others, one bar to take it.
struct Family {
    int pieces;
    int kinds;
    int shortest;
    int longest;
    int optClass;
    int cutWidth = 4;
    int barLength = 6000;
    int buttEnd = 10;
    int longPiece = 0;
    int step = 1;
};

class NullHost : public Host
{
public:
    void WriteLog(const std::string&) override {}
    void SetProgressRange(std::int64_t) override {}
    void SetProgressPosition(std::int64_t) override {}
    void ProcessMessages() override {}
};

// One more piece of `length`, and one more bar of twice that length to take it.
void AddLongPiece(TaskTables& t, int length)
{
    const int p = ++t.pieceCount;
    t.pieceLength[p] = length;
    t.pieceInfo[p] = "long";
    t.totalOrder += length;
    const int b = ++t.stockCount;
    t.stockLength[b] = t.stockUsable[b] = 2 * length;
    t.stockInfo[b] = "long stock";
    t.totalStock += 2 * length;
}

// The tables as the task reader leaves them: one stock line with enough bars, one order
// line per length in random order, its pieces sharing rack, cell and info.
TaskTables MakeTask(const Family& family, unsigned seed = 20240607)
{
    std::mt19937 rng(seed);
    std::vector<int> values;
    for (int length = family.shortest; length <= family.longest; length += family.step)
        values.push_back(length);
    std::shuffle(values.begin(), values.end(), rng);
    std::vector<int> quantities(family.kinds, family.pieces / family.kinds);
    for (int k = 0; k < family.pieces % family.kinds; ++k)
        ++quantities[k];

    TaskTables t;
    t.optClass = family.optClass;
    t.cutWidth = family.cutWidth;
    for (int k = 0; k < family.kinds; ++k) {
        // Appended rather than built with operator+, which GCC 12 at -O3 wrongly warns of.
        std::string rack = "R";
        rack += std::to_string(k % 100);
        std::string cell = "C";
        cell += std::to_string(k % 37);
        for (int q = 0; q < quantities[k]; ++q) {
            const int p = ++t.pieceCount;
            t.pieceLength[p] = values[k];
            t.pieceRack[p] = rack;
            t.pieceCell[p] = cell;
            t.pieceInfo[p] = "order " + std::to_string(k + 1);
            t.totalOrder += values[k];
        }
    }
    const int usable = family.barLength - 2 * family.buttEnd;
    t.stockCount = std::min<int>(MaxItems, int(t.totalOrder * 13 / 10 / usable) + 10);
    for (int b = 1; b <= t.stockCount; ++b) {
        t.stockLength[b] = family.barLength;
        t.stockLeftEnd[b] = family.buttEnd;
        t.stockRightEnd[b] = family.buttEnd;
        t.stockUsable[b] = usable;
        t.stockInfo[b] = "stock";
        t.totalStock += usable;
    }
    if (family.longPiece > 0)
        AddLongPiece(t, family.longPiece);
    return t;
}

// Sorts and optimises a copy of the task, with its result file in a temporary folder.
// Tasks of the F family's kind as a workshop meets them: 50,000 pieces of random lengths
// between `shortest` and `longest` in steps of `step`, bars of 6,000 or 12,000 and cut
// widths 1 to 7; all from one seed.
std::vector<TaskTables> WorkshopTasks(int count)
{
    std::mt19937 rng(20261217);
    const auto between = [&](int low, int high) { return low + int(rng() % unsigned(high - low + 1)); };
    std::vector<TaskTables> tasks;
    for (int k = 0; k < count; ++k) {
        Family family{50000, 0, between(20, 100), between(2000, 5000), 3, between(1, 7)};
        family.barLength = between(0, 1) == 0 ? 6000 : 12000;
        family.buttEnd = between(0, 10);
        family.step = std::array{1, 2, 5, 10}[between(0, 3)];
        family.longest = std::min(family.longest, family.barLength - 2 * family.buttEnd);
        family.kinds = std::min(between(300, 700), (family.longest - family.shortest) / family.step + 1);
        tasks.push_back(MakeTask(family, unsigned(rng())));
    }
    return tasks;
}

// A month of orders: `lines` order lines of random lengths between 150 and 3,000 and
// quantities between 1 and 200, in task order, for bars of 6,000 with butt-ends 5 and a
// cut width of 3.
TaskTables MonthOfOrders(int lines)
{
    std::mt19937 rng(20261218);
    const auto between = [&](int low, int high) { return low + int(rng() % unsigned(high - low + 1)); };
    TaskTables t;
    t.optClass = 3;
    t.cutWidth = 3;
    for (int line = 1; line <= lines; ++line) {
        const int length = between(150, 3000);
        const int quantity = between(1, 200);
        for (int q = 0; q < quantity && t.pieceCount < MaxItems; ++q) {
            const int p = ++t.pieceCount;
            t.pieceLength[p] = length;
            t.pieceInfo[p] = "order " + std::to_string(line);
            t.totalOrder += length;
        }
    }
    t.stockCount = int(t.totalOrder * 13 / 10 / 5990) + 10;
    for (int b = 1; b <= t.stockCount; ++b) {
        t.stockLength[b] = 6000;
        t.stockLeftEnd[b] = t.stockRightEnd[b] = 5;
        t.stockUsable[b] = 5990;
        t.totalStock += 5990;
    }
    return t;
}

// A first bar that holds `barPieces` distinct lengths base, base + unit, ... with
// `cutWidth` between them and `gap` left, while every other length is a multiple of
// `unit` too, so that no exchange on it pays: the gap lies strictly between two sums of
// multiples of unit. The pool pieces, `count` of them between `low` and `high` for each
// range, are taken exactly by one bar each afterwards.
struct NoPayingTrial {
    int barPieces;
    int base;
    int unit;
    int cutWidth;
    int gap;
    std::vector<std::array<int, 3>> poolRanges;
};

void AddBar(TaskTables& t, std::int64_t length)
{
    const int b = ++t.stockCount;
    t.stockLength[b] = t.stockUsable[b] = int(length);
    t.totalStock += length;
}

TaskTables NoPayingTrialTask(const NoPayingTrial& shape)
{
    std::mt19937 rng(20261219);
    TaskTables t;
    t.optClass = 3;
    t.cutWidth = shape.cutWidth;
    const auto addPiece = [&](int length) {
        const int p = ++t.pieceCount;
        t.pieceLength[p] = length;
        t.totalOrder += length;
    };
    std::int64_t firstBar = shape.gap - shape.cutWidth;
    for (int k = 0; k < shape.barPieces; ++k) {
        addPiece(shape.base + k * shape.unit);
        firstBar += shape.base + k * shape.unit + shape.cutWidth;
    }
    AddBar(t, firstBar);
    for (const auto& [count, low, high] : shape.poolRanges) {
        for (int k = 0; k < count; ++k) {
            const int length = (low + int(rng() % unsigned(high - low)) + shape.unit - 1) / shape.unit * shape.unit;
            addPiece(std::min(length, high - shape.unit));
            AddBar(t, t.pieceLength[t.pieceCount]);
        }
    }
    return t;
}

template <typename SortFunction, typename OptimizeFunction> class TaskRunner
{
public:
    TaskRunner(SortFunction sort, OptimizeFunction optimize) : sort(sort), optimize(optimize)
    {
        std::filesystem::create_directories(folder);
    }

    void Load(const TaskTables& task)
    {
        tables = task;
        host.runFlag = true;
    }

    // False when not every piece was placed.
    bool Run()
    {
        sort(tables);
        optimize(job);
        return host.runFlag;
    }

private:
    SortFunction sort;
    OptimizeFunction optimize;
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dravik_bench";
    TaskTables tables;
    NullHost host;
    const MessageTexts texts;
    Job job{tables, host, texts, folder.string() + "/"};
};

template <typename SortFunction, typename OptimizeFunction>
void RunTasks(benchmark::State& state, const std::vector<TaskTables>& tasks, SortFunction sort,
              OptimizeFunction optimize)
{
    TaskRunner runner(sort, optimize);
    bool placed = true;
    double slowest = 0;
    int overHalfSecond = 0;
    for (auto _ : state) {
        for (const TaskTables& task : tasks) {
            state.PauseTiming();
            runner.Load(task);
            state.ResumeTiming();
            const auto start = std::chrono::steady_clock::now();
            placed = runner.Run() && placed;
            const std::chrono::duration<double> seconds = std::chrono::steady_clock::now() - start;
            slowest = std::max(slowest, seconds.count());
            overHalfSecond += seconds.count() > 0.5 ? 1 : 0;
        }
    }
    if (tasks.size() > 1) {
        state.counters["slowest_ms"] = slowest * 1000;
        state.counters["over_500ms"] = benchmark::Counter(overHalfSecond, benchmark::Counter::kAvgIterations);
    }
    if (!placed)
        state.SkipWithError("not every piece was placed");
}

template <typename SortFunction, typename OptimizeFunction>
void RunFamily(benchmark::State& state, const Family& family, SortFunction sort, OptimizeFunction optimize)
{
    RunTasks(state, {MakeTask(family)}, sort, optimize);
}

void Fast(benchmark::State& state, const Family& family)
{
    RunFamily(state, family, SortPieces, Optimize);
}

void Literal(benchmark::State& state, const Family& family)
{
    RunFamily(state, family, reference::SortPieces, reference::Optimize);
}

// F1 to F4 as planned for the workshop; F0 is the F1 recipe grown until the literal core
// needs about 10 s. The literal core is cubic per search and runs F2 to F4 for hours, so
// it is measured on F0 and F1 only.
const Family F0{517, 20, 300, 2400, 3};
const Family F1{500, 20, 300, 2400, 3};
const Family F2{5000, 200, 200, 3000, 3};
const Family F3Class1{50000, 1000, 200, 3000, 1};
const Family F3Class3{50000, 1000, 200, 3000, 3};
const Family F4{2000, 2000, 200, 3000, 3};
// Bars that hold many pieces: short parts of few lengths (M1 to M3, the shapes reported
// by the workshop), 1,000 pieces of 1,000 lengths on one bar (M4), about 1,000 pieces a
// bar with leftovers in the pool (M5 to M7), 1,000 lengths on one bar while a long piece
// waits in the pool for a later bar (M8). The literal core would run them for hours.
const Family M1{20000, 50, 10, 60, 3};
const Family M2{3000, 10, 1, 10, 3};
const Family M3{1000, 1, 1, 1, 3, 0, 9999999, 0};
const Family M4{1000, 1000, 1, 1000, 3, 0, 9999999, 0};
const Family M5{3000, 300, 100, 400, 3, 4, 250000, 10};
const Family M6{2000, 2000, 1, 2000, 3, 0, 1600000, 0};
const Family M7{2000, 2000, 1, 2000, 3, 4, 1600000, 10};
const Family M8{1000, 1000, 1, 1000, 3, 0, 2000000, 0, 3000000};
// 3,250 pieces of 1,000 lengths, about 1,000 on a bar, and one long piece that waits for
// the last bar and sets the lengths too far apart for the pool's sum tables.
const Family M9{3250, 1000, 1, 1000, 3, 0, 500000, 0, 3000000};

// Workshop shapes: 50,000 pieces of about 570 lengths that are multiples
// of 5 (W1), 30 more tasks of that kind with other lengths, steps, bars and cut widths
// (W2), a month of orders (W3); the first bars where no exchange pays (N1 to N3: G
// lengths B, B + 2, ... with a gap of 1; G = 300 lengths of 30,000 and up in steps of 10
// with a cut width of 5 and a gap of 3; the first with many short pieces in the pool).
const Family W1{50000, 570, 50, 4000, 3, 3, 12000, 3, 0, 5};
NoPayingTrial N1(int g)
{
    return {g, 3000, 2, 0, 1, {{500, 2000, 3000}}};
}
const NoPayingTrial N2{300, 30000, 10, 5, 3, {{500, 20000, 30000}}};
// N1 with every length a hundred times longer: the lengths lie too far apart for the
// pool's sums to be counted, so the exchanges search the pool per length and per sum.
const NoPayingTrial N4{1500, 300000, 200, 0, 1, {{500, 200000, 300000}}};
// N4 with 48,000 pool pieces.
const NoPayingTrial N5{1500, 300000, 200, 0, 1, {{48000, 200000, 300000}}};
// A first bar of 1,000 even lengths from 300,000 and 2,250 pool pieces of any even length
// up to 300,000: too far apart for the pool's sum tables, and the pool's pairs and
// triples spread over every even sum.
const NoPayingTrial N6{1000, 300000, 2, 0, 1, {{2250, 2, 300000}}};
NoPayingTrial N3(int g)
{
    return {g, 6000, 2, 0, 1, {{1000, 4000, 6000}, {4000, 2, 4000}}};
}

// Workshop orders of 50,000 pieces whose lengths are the multiples of 10 from 50 to
// `longest`, drawn with weights 1 / (k + 1) over a shuffled order of those lengths (a few
// common, many rare), one order line per length; bars of `barLength` with butt-ends
// `leftEnd` and 0.
TaskTables WeightedMultiplesOfTen(int longest, int barLength, int leftEnd, int cutWidth, unsigned seed = 20261220)
{
    std::mt19937 rng(seed);
    std::vector<int> values;
    for (int length = 50; length <= longest; length += 10)
        values.push_back(length);
    std::shuffle(values.begin(), values.end(), rng);
    std::vector<double> weights;
    for (std::size_t k = 0; k < values.size(); ++k)
        weights.push_back(1.0 / double(k + 1));
    std::discrete_distribution<int> draw(weights.begin(), weights.end());
    std::vector<int> quantities(values.size());
    for (int p = 0; p < MaxItems; ++p)
        ++quantities[draw(rng)];

    TaskTables t;
    t.optClass = 3;
    t.cutWidth = cutWidth;
    for (std::size_t k = 0; k < values.size(); ++k) {
        for (int q = 0; q < quantities[k]; ++q) {
            const int p = ++t.pieceCount;
            t.pieceLength[p] = values[k];
            t.pieceInfo[p] = "order " + std::to_string(k + 1);
            t.totalOrder += values[k];
        }
    }
    const int usable = barLength - leftEnd;
    t.stockCount = std::min<int>(MaxItems, int(t.totalOrder * 13 / 10 / usable) + 10);
    for (int b = 1; b <= t.stockCount; ++b) {
        t.stockLength[b] = barLength;
        t.stockLeftEnd[b] = leftEnd;
        t.stockUsable[b] = usable;
        t.totalStock += usable;
    }
    return t;
}

// The pieces of the longest length become `length` long.
void LengthenLongest(TaskTables& t, int length)
{
    const int longest = *std::max_element(t.pieceLength.begin() + 1, t.pieceLength.begin() + 1 + t.pieceCount);
    for (int p = 1; p <= t.pieceCount; ++p) {
        if (t.pieceLength[p] == longest) {
            t.pieceLength[p] = length;
            t.totalOrder += length - longest;
        }
    }
}

// Random tasks of 50,000 pieces of 400 to 600 distinct lengths, bars of 6,000 to 12,000
// with butt-ends 0 to 10 and cut widths 3 to 5; in every second task the longest piece
// is as long as the bar's usable length.
std::vector<TaskTables> RandomWorkshopTasks(int count)
{
    std::mt19937 rng(20261221);
    const auto between = [&](int low, int high) { return low + int(rng() % unsigned(high - low + 1)); };
    std::vector<TaskTables> tasks;
    for (int k = 0; k < count; ++k) {
        Family family{50000, between(400, 600), between(20, 200), 0, 3, between(3, 5), between(6000, 12000)};
        family.buttEnd = between(0, 5);
        const int usable = family.barLength - 2 * family.buttEnd;
        family.longest = between(usable / 3, usable);
        TaskTables t = MakeTask(family, unsigned(rng()));
        if (k % 2 == 0)
            LengthenLongest(t, usable);
        tasks.push_back(t);
    }
    return tasks;
}

// Random tasks of 20,000 pieces of about 3,000 to 4,000 lengths between 100 and 50,100,
// cut width 0 to 5, from three stock lines of about 1,750,000, 9,999,999 and 50,000: the
// lengths lie too far apart for the pool's sum tables.
std::vector<TaskTables> WideLengthTasks(int count)
{
    std::mt19937 rng(20261222);
    const auto between = [&](int low, int high) { return low + int(rng() % unsigned(high - low + 1)); };
    std::vector<TaskTables> tasks;
    for (int k = 0; k < count; ++k) {
        TaskTables t;
        t.optClass = 3;
        t.cutWidth = between(0, 5);
        const int kinds = between(3000, 4000);
        std::vector<int> values(kinds);
        for (int& v : values)
            v = between(100, 50100);
        for (int p = 1; p <= 20000; ++p) {
            const int length = values[between(0, kinds - 1)];
            t.pieceLength[p] = length;
            t.pieceInfo[p] = "order";
            t.totalOrder += length;
        }
        t.pieceCount = 20000;
        for (const auto& [length, quantity] :
             {std::pair{between(1700000, 1800000), 20}, std::pair{9999999, 45}, std::pair{between(50100, 50300), 2000}})
            for (int q = 0; q < quantity; ++q)
                AddBar(t, length);
        tasks.push_back(t);
    }
    return tasks;
}

// N6 with one more pool piece of 3, which breaks the pool's common step without letting
// any trial pay; a bar of 3 after the others takes it.
TaskTables N7Task()
{
    TaskTables t = NoPayingTrialTask(N6);
    const int p = ++t.pieceCount;
    t.pieceLength[p] = 3;
    t.totalOrder += 3;
    AddBar(t, 3);
    return t;
}

void Shape(benchmark::State& state, const std::vector<TaskTables>& tasks)
{
    RunTasks(state, tasks, SortPieces, Optimize);
}

void FastRuns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);
}

void LiteralRuns(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3)->ReportAggregatesOnly(true);
}

} // namespace

BENCHMARK_CAPTURE(Literal, F0, F0)->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Literal, F1, F1)->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Fast, F0, F0)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, F1, F1)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, F2, F2)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, F3_class1, F3Class1)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, F3_class3, F3Class3)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, F4, F4)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M1, M1)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M2, M2)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M3, M3)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M4, M4)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M5, M5)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M6, M6)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M7, M7)->Apply(FastRuns);
BENCHMARK_CAPTURE(Fast, M8, M8)->Apply(FastRuns);

BENCHMARK_CAPTURE(Fast, W1, W1)->Apply(FastRuns);
BENCHMARK_CAPTURE(Shape, W2_30_tasks, WorkshopTasks(30))->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, W3, {MonthOfOrders(300)})->Apply(FastRuns);
BENCHMARK_CAPTURE(Shape, N1_G400, {NoPayingTrialTask(N1(400))})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N1_G800, {NoPayingTrialTask(N1(800))})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N1_G1000, {NoPayingTrialTask(N1(1000))})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N1_G1500, {NoPayingTrialTask(N1(1500))})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N2, {NoPayingTrialTask(N2)})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N3_G30, {NoPayingTrialTask(N3(30))})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N3_G60, {NoPayingTrialTask(N3(60))})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N3_G200, {NoPayingTrialTask(N3(200))})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N4, {NoPayingTrialTask(N4)})->Apply(LiteralRuns);

BENCHMARK_CAPTURE(Shape, W5, {WeightedMultiplesOfTen(6000, 6000, 0, 3)})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, W5_12000, {WeightedMultiplesOfTen(11990, 12000, 3, 3)})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, W5_butt_end_7, {WeightedMultiplesOfTen(5990, 6000, 7, 4)})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, R_20_tasks, RandomWorkshopTasks(20))->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N5, {NoPayingTrialTask(N5)})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N6, {NoPayingTrialTask(N6)})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, N7, {N7Task()})->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Fast, M9, M9)->Apply(LiteralRuns);
BENCHMARK_CAPTURE(Shape, V_5_tasks, WideLengthTasks(5))->Apply(LiteralRuns);

BENCHMARK_MAIN();
