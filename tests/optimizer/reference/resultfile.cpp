/*
 * Writes the result file as the literal core does. For each bar that holds a piece, up to the
 * highest bar any piece sits on, it writes a separator, the bar's "01" record, its pieces' "11"
 * records in index order and a "50" record of unused length. Then come "60" lines, one per stock
 * length with its bar count, and a "70" line with the total waste. The length summary is taken
 * before the bar loop, so it counts every bar that holds a piece.
 */
#include "reference.h"

#include "fixedcolumn.h"
#include "textfile.h"

#include <cstdint>
#include <vector>

namespace reference
{

namespace
{

const std::string SeparatorLine = "--------------";

std::string Field(std::int64_t value, int width)
{
    return PadRight(std::to_string(value), width);
}

std::string BarRecord(const TaskTables& t, int b)
{
    return PadRight("01", 3) + Field(t.stockLength[b], 8) + Field(t.stockLeftEnd[b], 6) + Field(t.stockRightEnd[b], 6) +
           PadRight(t.stockInfo[b], 50);
}

std::string PieceRecord(const TaskTables& t, int p)
{
    return PadRight("11", 3) + Field(t.pieceLength[p], 8) + PadRight(t.pieceRack[p], 6) + PadRight(t.pieceCell[p], 6) +
           PadRight(t.pieceInfo[p], 50);
}

bool HoldsPiece(const TaskTables& t, int b)
{
    for (int p = 1; p <= t.pieceCount; ++p)
        if (t.pieceBar[p] == b)
            return true;
    return false;
}

// 0 when no piece is placed; then the file holds only separators and a "70" line of 0.
int LastBar(const TaskTables& t)
{
    int lastBar = 0;
    for (int p = 1; p <= t.pieceCount; ++p)
        if (t.pieceBar[p] > lastBar)
            lastBar = t.pieceBar[p];
    return lastBar;
}

// Stock lengths of the cut bars in the order they first occur, with their bar counts.
struct LengthSummary {
    std::vector<int> summaryLengths;
    std::vector<int> summaryCounts;
};

// A linear search keeps first-occurrence order: bars of 1200, 800 and 1200 give lengths 1200 and
// 800 with counts 2 and 1.
LengthSummary SummarizeLengths(const TaskTables& t, int lastBar)
{
    LengthSummary s;
    for (int b = 1; b <= lastBar; ++b) {
        if (!HoldsPiece(t, b))
            continue;
        std::size_t k = 0;
        while (k < s.summaryLengths.size() && s.summaryLengths[k] != t.stockLength[b])
            ++k;
        if (k == s.summaryLengths.size()) {
            s.summaryLengths.push_back(t.stockLength[b]);
            s.summaryCounts.push_back(0);
        }
        ++s.summaryCounts[k];
    }
    return s;
}

} // namespace

void WriteResultFile(Job& job)
{
    const TaskTables& t = job.tables;
    std::ofstream out = OpenForWriting(job.folder + ResultFileName);
    const int lastBar = LastBar(t);
    const LengthSummary summary = SummarizeLengths(t, lastBar);

    std::int64_t totalWaste = 0;
    for (int b = 1; b <= lastBar; ++b) {
        if (!HoldsPiece(t, b))
            continue;
        std::int64_t used = 0;
        WriteLine(out, SeparatorLine);
        WriteLine(out, BarRecord(t, b));
        for (int p = 1; p <= t.pieceCount; ++p) {
            if (t.pieceBar[p] != b)
                continue;
            WriteLine(out, PieceRecord(t, p));
            // Every piece is charged one cut, the last one too; the full-bar case below takes that
            // last cut back.
            used += t.pieceLength[p] + t.cutWidth;
            totalWaste += t.cutWidth;
        }
        totalWaste += t.stockLength[b] - t.stockUsable[b];
        // Room is left: usable 1000 with pieces 400 and 300 at cut 5 gives used 710, a "50" record
        // of 290, and waste of 10 + 290 plus the butt-ends.
        if (t.stockUsable[b] > used) {
            totalWaste += t.stockUsable[b] - used;
            WriteLine(out, PadRight("50", 3) + Field(t.stockUsable[b] - used, 8));
            continue;
        }
        // Used is at or above usable: the last cut needs no room, so waste changes by used -
        // usable - cut. Pieces of 495 and 495 at cut 5 on usable 1000 give used 1000, and 5 is
        // taken back.
        totalWaste += used - t.stockUsable[b] - t.cutWidth;
        // Past the last cut's allowance the run is marked failed and message 4 is logged; the bar
        // loop stops, but the summary lines below are still written.
        if (used > t.stockUsable[b] + t.cutWidth) {
            job.host.runFlag = false;
            job.Log(4);
            break;
        }
        WriteLine(out, PadRight("50", 3) + Field(0, 8));
    }

    WriteLine(out, SeparatorLine);
    for (std::size_t k = 0; k < summary.summaryLengths.size(); ++k)
        WriteLine(out, PadRight("60", 3) + Field(summary.summaryLengths[k], 8) + Field(summary.summaryCounts[k], 8));
    WriteLine(out, SeparatorLine);
    WriteLine(out, PadRight("70", 3) + Field(totalWaste, 8));
    WriteLine(out, SeparatorLine);
    CloseFile(out);
}

void WriteFailureResult(const std::string& folder, const std::string& text)
{
    std::ofstream out = OpenForWriting(folder + ResultFileName);
    WriteLine(out, text);
    CloseFile(out);
}

} // namespace reference
