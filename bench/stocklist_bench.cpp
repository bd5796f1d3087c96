// The editor's daily steps on a long stock list, on its core and its main window
// offscreen: loading and saving the stock table, the write-off of a plan, the remnants,
// and the whole write-off of a plan from its report to the list shown.

#include "editorfiles.h"
#include "language.h"
#include "listcolumns.h"
#include "listedit.h"
#include "resultreport.h"
#include "uAskMessage.h"
#include "umain.h"
#include "writeoff.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <memory>

namespace
{
constexpr int StockRows = 50000;

// Row n (from 0) of the stock list: a kind of its own, 1 to 3 bars.
QStringList StockRow(int n)
{
    return {QString::number(1000 + n), QString::number(n % 2 * 10), "5", QString::number(1 + n % 3),
            QString("rack %1").arg(n % 40)};
}

// An editor folder whose stock table holds StockRows records of "steel", and the main
// window with that material selected and its list loaded.
class Editor
{
public:
    Editor()
    {
        QStringList lines;
        for (int entry = 0; entry < 167; ++entry)
            lines << QString("entry %1").arg(entry);
        SetLanguageList(lines);
        SetEditorFolder(dir.path());
        WriteLines(dir.filePath("rep_begin.tpl"), {});
        WriteLines(dir.filePath("rep_end.tpl"), {});
        window = std::make_unique<Tfmain>();
        window->eMaterial->setText("steel");
        window->eMatMinLength->setText("100");
        window->eTypeCW->setText("4");
        window->sginit->SetRowCount(StockRows + 1);
        for (int n = 0; n < StockRows; ++n)
            SetRowCells(stock(), n + 1, StockRow(n));
        window->aSaveMatExecute();
        window->aRefreshMatExecute();
    }

    StringGrid& stock() { return *window->sginit; }

    // Bars of the rows the plan uses up: every `step`th row, `count` of them.
    std::vector<UsedBarKind> KindsEmptying(int count, int step)
    {
        std::vector<UsedBarKind> kinds;
        for (int n = 0; n < count; ++n) {
            const int row = n * step + 1;
            kinds.push_back({CellValue(stock(), StockColumn::Quantity, row),
                             CellValue(stock(), StockColumn::Length, row),
                             CellValue(stock(), StockColumn::LeftButtEnd, row),
                             CellValue(stock(), StockColumn::RightButtEnd, row)});
        }
        return kinds;
    }

    void WriteOff(std::vector<UsedBarKind> kinds)
    {
        WriteOffBars(stock(), kinds);
        RemoveEmptyRows(stock(), [this] { window->DelInitExecute(); });
        window->UpdateInfo();
    }

    QTemporaryDir dir;
    std::unique_ptr<Tfmain> window;
};

// Answers every question with OK as soon as it shows.
class AcceptQuestions : public QObject
{
public:
    AcceptQuestions() { qApp->installEventFilter(this); }
    ~AcceptQuestions() override { qApp->removeEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (auto* question = qobject_cast<TfAskMessage*>(watched); question && event->type() == QEvent::Show)
            QTimer::singleShot(0, question, [question] { question->bOK->click(); });
        return false;
    }
};

void Load(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state)
        editor.window->aRefreshMatExecute();
}

void SaveUnchanged(benchmark::State& state)
{
    Editor editor;
    for (auto _ : state)
        editor.window->aSaveMatExecute();
}

void SaveAfterEdits(benchmark::State& state)
{
    Editor editor;
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        ++round;
        for (int row = 1; row <= 1000; ++row)
            editor.stock().SetCells(StockColumn::Quantity, row * 50, QString::number(round));
        state.ResumeTiming();
        editor.window->aSaveMatExecute();
    }
}

// A plan that uses `kinds` kinds, each the whole of every `step`th row.
void WriteOff(benchmark::State& state, int kinds, int step)
{
    Editor editor;
    for (auto _ : state) {
        state.PauseTiming();
        editor.window->aRefreshMatExecute();
        std::vector<UsedBarKind> used = editor.KindsEmptying(kinds, step);
        state.ResumeTiming();
        editor.WriteOff(used);
    }
}

void Remnants(benchmark::State& state)
{
    Editor editor;
    const std::vector<std::int32_t> remnants(6000, 1500);
    for (auto _ : state) {
        state.PauseTiming();
        editor.window->aRefreshMatExecute();
        state.ResumeTiming();
        InsertRemnantRows(editor.stock(), remnants);
        editor.window->UpdateInfo();
    }
}

// A plan of 50,000 pieces, one from each bar of the list, each bar leaving a usable
// remnant: the report, both questions answered OK, and the list painted.
void WholeWriteOff(benchmark::State& state)
{
    Editor editor;
    QStringList result;
    for (int n = 0; n < StockRows; ++n) {
        const QStringList row = StockRow(n);
        result << QString("01 %1 %2 %3").arg(row[0], -7).arg(row[1], -5).arg(row[2], -5)
               << QString("11 %1 r    c    piece").arg(500, -7) << QString("50 %1").arg(row[0].toInt() - 520);
    }
    WriteLines(editor.dir.filePath("dravik.res"), result);
    AcceptQuestions accept;
    for (auto _ : state) {
        state.PauseTiming();
        editor.window->aRefreshMatExecute();
        state.ResumeTiming();
        BuildResultReport(editor.dir.filePath("dravik.res"), editor.dir.filePath("dravik_res.html"), "steel", 4, 100, 3,
                          "saw");
        editor.window->offerStockChanges();
        editor.stock().grab();
    }
    state.counters["rows after"] = editor.stock().RowCount() - 1;
}

void Steps(benchmark::internal::Benchmark* b)
{
    b->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();
}
} // namespace

BENCHMARK(Load)->Apply(Steps);
BENCHMARK(SaveUnchanged)->Apply(Steps);
BENCHMARK(SaveAfterEdits)->Apply(Steps);
BENCHMARK_CAPTURE(WriteOff, every_row_50000_kinds, StockRows, 1)->Apply(Steps);
BENCHMARK_CAPTURE(WriteOff, rows_6000_of_50000, 6000, 8)->Apply(Steps);
BENCHMARK(Remnants)->Apply(Steps);
BENCHMARK(WholeWriteOff)->Apply(Steps);

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
