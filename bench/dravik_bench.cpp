// Optimizer runs (sort, optimisation and result file) on task families generated from a
// fixed seed, by the fast core of the program and by the literal reference core.

#include "optimize.h"
#include "reference.h"
#include "searches.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>

namespace
{

// Orders with `kinds` different lengths between `shortest` and `longest`, `pieces` pieces
// in all, cut from bars of `barLength` with butt-ends of `buttEnd` at both ends. A
// `longPiece` adds one piece of that length and, after the others, one bar to take it.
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
TaskTables MakeTask(const Family& family)
{
    std::mt19937 rng(20240607);
    std::vector<int> values(family.longest - family.shortest + 1);
    std::iota(values.begin(), values.end(), family.shortest);
    std::shuffle(values.begin(), values.end(), rng);
    std::vector<int> quantities(family.kinds, family.pieces / family.kinds);
    for (int k = 0; k < family.pieces % family.kinds; ++k)
        ++quantities[k];

    TaskTables t;
    t.optClass = family.optClass;
    t.cutWidth = family.cutWidth;
    for (int k = 0; k < family.kinds; ++k) {
        for (int q = 0; q < quantities[k]; ++q) {
            const int p = ++t.pieceCount;
            t.pieceLength[p] = values[k];
            t.pieceRack[p] = "R" + std::to_string(k % 100);
            t.pieceCell[p] = "C" + std::to_string(k % 37);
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

template <typename SortFunction, typename OptimizeFunction>
void RunFamily(benchmark::State& state, const Family& family, SortFunction sort, OptimizeFunction optimize)
{
    const TaskTables task = MakeTask(family);
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "dravik_bench";
    std::filesystem::create_directories(folder);
    TaskTables tables;
    NullHost host;
    const MessageTexts texts;
    Job job{tables, host, texts, folder.string() + "/"};
    for (auto _ : state) {
        state.PauseTiming();
        tables = task;
        host.runFlag = true;
        state.ResumeTiming();
        sort(tables);
        optimize(job);
    }
    if (!host.runFlag)
        state.SkipWithError("not every piece was placed");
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

BENCHMARK_MAIN();
