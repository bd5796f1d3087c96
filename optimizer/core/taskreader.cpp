#include "taskreader.h"

#include "fixedcolumn.h"
#include "resultfile.h"
#include "textfile.h"

namespace
{

// The number in columns first..last of `line`.
int Number(const std::string& line, int first, int last)
{
    return TextToInt(Trim(CopyField(line, first, last - first + 1)));
}

std::string Text(const std::string& line, int first, int last, int keep)
{
    return FirstChars(Trim(CopyField(line, first, last - first + 1)), keep);
}

std::string UserInfo(const std::string& line)
{
    return FirstChars(Trim(TailAfter(line, 29)), InfoChars);
}

void ReadStockLine(Job& job, const std::string& line, int lineNumber)
{
    TaskTables& t = job.tables;
    try {
        const int quantity = Number(line, 24, 28);
        if (quantity > MaxItems - t.stockCount) {
            job.Stop(11, lineNumber);
            return;
        }
        for (int copy = 0; copy < quantity; ++copy) {
            const int i = ++t.stockCount;
            t.stockLength[i] = Number(line, 4, 10);
            t.stockUsable[i] = t.stockLength[i];
            t.stockLeftEnd[i] = Number(line, 12, 16);
            t.stockUsable[i] -= t.stockLeftEnd[i];
            t.stockRightEnd[i] = Number(line, 18, 22);
            t.stockUsable[i] -= t.stockRightEnd[i];
            if (t.stockLength[i] <= 0 || t.stockUsable[i] <= 0)
                job.Stop(10, lineNumber);
            t.stockInfo[i] = UserInfo(line);
        }
    } catch (const ConvertError&) {
        job.Stop(11, lineNumber);
    }
}

void ReadOrderLine(Job& job, const std::string& line, int lineNumber)
{
    TaskTables& t = job.tables;
    try {
        const int quantity = Number(line, 12, 16);
        if (quantity > MaxItems - t.pieceCount) {
            job.Stop(13, lineNumber);
            return;
        }
        for (int copy = 0; copy < quantity; ++copy) {
            const int i = ++t.pieceCount;
            t.pieceLength[i] = Number(line, 4, 10);
            if (t.pieceLength[i] <= 0)
                job.Stop(12, lineNumber);
            t.pieceInfo[i] = UserInfo(line);
            t.pieceRack[i] = Text(line, 18, 22, RackChars);
            t.pieceCell[i] = Text(line, 24, 28, RackChars);
        }
    } catch (const ConvertError&) {
        job.Stop(13, lineNumber);
    }
}

void ReadLines(Job& job, const std::string& taskPath)
{
    TaskTables& t = job.tables;
    std::ifstream in = OpenForReading(taskPath);
    std::string line;
    int lineNumber = 0;
    while (job.host.runFlag && ReadLine(in, line, taskPath)) {
        ++lineNumber;
        const std::string code = line.substr(0, 2);
        if (code == "01") {
            ReadStockLine(job, line, lineNumber);
        } else if (code == "11") {
            ReadOrderLine(job, line, lineNumber);
        } else if (code == "90") {
            try {
                t.optClass = Number(line, 4, 4);
            } catch (const ConvertError&) {
                job.Stop(14, lineNumber);
            }
        } else if (code == "91") {
            try {
                t.cutWidth = Number(line, 4, 6);
            } catch (const ConvertError&) {
                job.Stop(15, lineNumber);
            }
        }
    }
}

} // namespace

void ReadTask(Job& job, const std::string& taskPath)
{
    TaskTables& t = job.tables;
    job.host.runFlag = true;
    t.stockCount = 0;
    t.pieceCount = 0;
    t.optClass = NotGiven;
    t.cutWidth = NotGiven;
    ReadLines(job, taskPath);

    if (t.stockCount < 1)
        job.Stop(16);
    if (t.pieceCount < 1)
        job.Stop(17);
    if (t.cutWidth == NotGiven)
        job.Stop(18);
    if (t.optClass < 1)
        job.Stop(19);
    if (t.optClass > 3)
        job.Stop(20);

    t.totalStock = 0;
    for (int i = 1; i <= t.stockCount; ++i)
        t.totalStock += t.stockUsable[i];
    t.totalOrder = 0;
    for (int i = 1; i <= t.pieceCount; ++i)
        t.totalOrder += t.pieceLength[i];
    if (t.totalStock < t.totalOrder) {
        job.Stop(21);
        WriteFailureResult(job.folder, job.texts[22]);
    }
}
