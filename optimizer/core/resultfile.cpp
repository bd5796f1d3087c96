/*
 * Writes the result file, either as the cutting plan from the task tables or as a single failure
 * line, both through one routine that fills a temporary file beside the target and then renames
 * it. For the plan, it finds the highest bar used and sorts the placed pieces into per-bar lists
 * in one counting pass. It then summarizes the stock lengths, writes a block for each bar that
 * holds a piece while adding up the waste, and ends with the length summary and the total.
 */
#include "resultfile.h"

#include "resultformat.h"
#include "textfile.h"

#include <array>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include <unistd.h>

using namespace ResultFormat;

namespace
{

std::string BarRecord(const TaskTables& t, int b)
{
    return FixedLine(BarCode,
                     {std::to_string(t.stockLength[b]), std::to_string(t.stockLeftEnd[b]),
                      std::to_string(t.stockRightEnd[b]), t.stockInfo[b]},
                     BarFields);
}

std::string PieceRecord(const TaskTables& t, int p)
{
    return FixedLine(PieceCode, {std::to_string(t.pieceLength[p]), t.pieceRack[p], t.pieceCell[p], t.pieceInfo[p]},
                     PieceFields);
}

// A record of one number.
std::string NumberRecord(const char* code, FixedField field, std::int64_t value)
{
    return FixedLine(code, {std::to_string(value)}, std::array{field});
}

// The pieces of every bar 1..lastBar in piece order, from one pass over the piece table.
struct BarPieces {
    std::vector<int> begin; // pieces of bar b: pieces[begin[b]] .. pieces[begin[b + 1] - 1]
    std::vector<int> pieces;
};

// A counting sort: begin[b + 1] first counts bar b's pieces, prefix sums turn the counts into
// starts, and a second pass drops each piece at next[its bar]. Pieces 1, 2, 3 on bars 2, 1, 2 give
// begin 0, 0, 1, 3, with piece 2 for bar 1 and pieces 1, 3 for bar 2. Within a bar, pieces keep
// ascending positions.
BarPieces PiecesByBar(const TaskTables& t, int lastBar)
{
    BarPieces s;
    s.begin.assign(lastBar + 2, 0);
    for (int p = 1; p <= t.pieceCount; ++p)
        if (t.pieceBar[p] > 0)
            ++s.begin[t.pieceBar[p] + 1];
    for (int b = 1; b <= lastBar + 1; ++b)
        s.begin[b] += s.begin[b - 1];
    s.pieces.resize(s.begin[lastBar + 1]);
    std::vector<int> next(s.begin.begin(), s.begin.end() - 1);
    for (int p = 1; p <= t.pieceCount; ++p)
        if (t.pieceBar[p] > 0)
            s.pieces[next[t.pieceBar[p]]++] = p;
    return s;
}

bool HoldsPiece(const BarPieces& s, int b)
{
    return s.begin[b + 1] > s.begin[b];
}

int LastBar(const TaskTables& t)
{
    // 0 when no piece is placed, which leaves the per-bar lists and all bar loops empty.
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

LengthSummary SummarizeLengths(const TaskTables& t, const BarPieces& s, int lastBar)
{
    LengthSummary summary;
    // Maps each stock length to its row, so rows keep the order in which lengths first occur.
    std::unordered_map<int, std::size_t> index;
    for (int b = 1; b <= lastBar; ++b) {
        if (!HoldsPiece(s, b))
            continue;
        const auto [entry, added] = index.try_emplace(t.stockLength[b], summary.summaryLengths.size());
        if (added) {
            summary.summaryLengths.push_back(t.stockLength[b]);
            summary.summaryCounts.push_back(0);
        }
        ++summary.summaryCounts[entry->second];
    }
    return summary;
}

void WritePlan(Job& job, std::ofstream& out)
{
    const TaskTables& t = job.tables;
    const int lastBar = LastBar(t);
    const BarPieces barPieces = PiecesByBar(t, lastBar);
    const LengthSummary summary = SummarizeLengths(t, barPieces, lastBar);

    std::int64_t totalWaste = 0;
    for (int b = 1; b <= lastBar; ++b) {
        if (!HoldsPiece(barPieces, b))
            continue;
        std::int64_t used = 0;
        WriteLine(out, SeparatorLine);
        WriteLine(out, BarRecord(t, b));
        for (int k = barPieces.begin[b]; k < barPieces.begin[b + 1]; ++k) {
            const int p = barPieces.pieces[k];
            WriteLine(out, PieceRecord(t, p));
            // Each piece is followed by one cut width, and every cut counts as waste; the unusable
            // part of the bar is added after the pieces.
            used += t.pieceLength[p] + t.cutWidth;
            totalWaste += t.cutWidth;
        }
        totalWaste += t.stockLength[b] - t.stockUsable[b];
        if (t.stockUsable[b] > used) {
            totalWaste += t.stockUsable[b] - used;
            WriteLine(out, NumberRecord(RestCode, Rest, t.stockUsable[b] - used));
            continue;
        }
        // used has reached the usable length, so this term is zero or negative while the overhang
        // is at most one cut width. Usable 1000, cut width 5 and pieces 497 and 497 give used
        // 1004, which adds -1.
        totalWaste += used - t.stockUsable[b] - t.cutWidth;
        // The loop ends with no rest record for this bar, but the summary and the total are still
        // written.
        if (used > t.stockUsable[b] + t.cutWidth) {
            job.Stop(4);
            break;
        }
        WriteLine(out, NumberRecord(RestCode, Rest, 0));
    }

    WriteLine(out, SeparatorLine);
    for (std::size_t k = 0; k < summary.summaryLengths.size(); ++k)
        WriteLine(out, FixedLine(SummaryCode,
                                 {std::to_string(summary.summaryLengths[k]), std::to_string(summary.summaryCounts[k])},
                                 SummaryFields));
    WriteLine(out, SeparatorLine);
    WriteLine(out, NumberRecord(WasteCode, Waste, totalWaste));
    WriteLine(out, SeparatorLine);
}

// The result file appears only whole: an earlier one is removed first, `write` fills a
// file of this process's own name beside it, and that file is renamed to the result file
// once closed. A failed write removes it, so it leaves no result file.
void WriteWhole(const std::string& folder, const std::function<void(std::ofstream&)>& write)
{
    const std::string path = folder + ResultFileName;
    // The process id keeps apart the temporary files of processes that write to the same folder.
    const std::string partial = path + "." + std::to_string(getpid()) + ".tmp";
    try {
        ::unlink(path.c_str()); // never a folder; a file it cannot remove is replaced below
        std::ofstream out = OpenForWriting(partial);
        try {
            write(out);
            CloseFile(out);
        } catch (const std::runtime_error& failed) {
            // Write and close errors are reworded to name the result path; any other exception
            // reaches the outer handler unchanged.
            throw std::runtime_error("Cannot write to file " + path + ": " + failed.what());
        }
        std::error_code failed;
        // The error_code form reports a failed rename through `failed` instead of throwing, so it
        // can be reworded like the errors above.
        std::filesystem::rename(partial, path, failed);
        if (failed)
            throw std::runtime_error("Cannot write to file " + path + ": " + failed.message());
    } catch (...) {
        // Any failure, including one while opening, removes the temporary file whether or not it
        // exists, then rethrows the error.
        std::error_code ignored;
        std::filesystem::remove(partial, ignored);
        throw;
    }
}

} // namespace

void WriteResultFile(Job& job)
{
    // A plan cut short by an overfull bar still gets its summary, and the file is still renamed
    // into place.
    WriteWhole(job.folder, [&job](std::ofstream& out) { WritePlan(job, out); });
}

void WriteFailureResult(const std::string& folder, const std::string& text)
{
    WriteWhole(folder, [&text](std::ofstream& out) { WriteLine(out, text); });
}
