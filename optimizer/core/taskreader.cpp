/*
 * Reads a task file line by line and fills the job's tables, sorting each line by its leading code
 * into stock bars, order pieces, the optimization class or the cut width. Each line's quantity
 * becomes that many entries, numbered from 1. A conversion failure or an unaccepted value is
 * logged with its line number through Job::Stop, which clears the host's run flag, and reading
 * then ends before the next line. ReadTask then checks the counts, the class and the cut width,
 * and compares the total usable stock with the total piece length.
 */
#include "taskreader.h"

#include "resultfile.h"
#include "taskformat.h"
#include "textfile.h"

using namespace TaskFormat;

namespace
{

// Converts the text of one fixed field of the line; a ConvertError from the conversion reaches the
// caller, which decides the log entry.
int Number(const std::string& line, FixedField field)
{
    return TextToInt(FieldText(line, field));
}

// The user-info text runs from its field to the end of the line and is then clipped to the field's
// width.
std::string Info(const std::string& line)
{
    return FirstChars(TextToLineEnd(line, UserInfo), UserInfo.width);
}

// Bar i's length, butt-ends and usable length from `line`. A field that does not convert
// raises ConvertError; it and the fields after it stay as they were (0), and the usable
// length follows from the fields read before it.
void ReadBarLengths(TaskTables& t, int i, const std::string& line)
{
    const auto setUsable = [&t, i] {
        t.stockUsable[i] = UsableLength(t.stockLength[i], t.stockLeftEnd[i], t.stockRightEnd[i]);
    };
    try {
        t.stockLength[i] = Number(line, StockLength);
        t.stockLeftEnd[i] = Number(line, StockLeftEnd);
        t.stockRightEnd[i] = Number(line, StockRightEnd);
    } catch (const ConvertError&) {
        setUsable();
        throw;
    }
    setUsable();
}

void ReadStockLine(Job& job, const std::string& line, int lineNumber)
{
    TaskTables& t = job.tables;
    try {
        const int quantity = Number(line, StockQuantity);
        // Written as a subtraction so the check cannot overflow: were MaxItems 100 with 98 bars
        // already read, a quantity of 3 is rejected while 2 fills the table exactly. A zero or
        // negative quantity adds no bar.
        if (quantity > TaskFormat::MaxItems - t.stockCount) {
            job.Stop(11, lineNumber);
            return;
        }
        for (int copy = 0; copy < quantity; ++copy) {
            // The counter is raised before use, so bars are numbered from 1 and index 0 of each
            // table stays unused.
            const int i = ++t.stockCount;
            ReadBarLengths(t, i, line);
            // An unaccepted length is logged but the bar is still stored and the loop goes on, so
            // each copy of such a line logs entry 10 again.
            if (!LengthAccepted(t.stockLength[i]) || !LengthAccepted(t.stockUsable[i]))
                job.Stop(10, lineNumber);
            t.stockInfo[i] = Info(line);
        }
    } catch (const ConvertError&) {
        // The bar being read when a field failed is already counted, and so are the copies before
        // it.
        job.Stop(11, lineNumber);
    }
}

void ReadOrderLine(Job& job, const std::string& line, int lineNumber)
{
    TaskTables& t = job.tables;
    try {
        const int quantity = Number(line, OrderQuantity);
        if (quantity > TaskFormat::MaxItems - t.pieceCount) {
            job.Stop(13, lineNumber);
            return;
        }
        for (int copy = 0; copy < quantity; ++copy) {
            const int i = ++t.pieceCount;
            // The length is converted again for each copy; a failure leaves the piece being read
            // counted.
            t.pieceLength[i] = Number(line, OrderLength);
            if (!LengthAccepted(t.pieceLength[i]))
                job.Stop(12, lineNumber);
            t.pieceInfo[i] = Info(line);
            // Rack and cell are kept as their raw field text, without conversion.
            t.pieceRack[i] = FieldText(line, OrderRack);
            t.pieceCell[i] = FieldText(line, OrderCell);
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
    // The run flag is checked before each line, so the first rejection ends reading after the line
    // that caused it; a failed read raises std::runtime_error from ReadLine.
    while (job.host.runFlag && ReadLine(in, line, taskPath)) {
        ++lineNumber;
        // A line starting with none of the four codes is skipped.
        if (line.starts_with(StockCode)) {
            ReadStockLine(job, line, lineNumber);
        } else if (line.starts_with(OrderCode)) {
            ReadOrderLine(job, line, lineNumber);
        } else if (line.starts_with(ClassCode)) {
            try {
                t.optClass = Number(line, Class);
            } catch (const ConvertError&) {
                job.Stop(14, lineNumber);
            }
        } else if (line.starts_with(CutWidthCode)) {
            try {
                t.cutWidth = Number(line, CutWidth);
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
    // The flag must be raised first, or ReadLines would read nothing; each Stop below clears it
    // again.
    job.host.runFlag = true;
    // Counts and both settings are reset, so tables reused for a second task start empty, and a
    // missing class or cut-width line leaves NotGiven.
    t.stockCount = 0;
    t.pieceCount = 0;
    t.optClass = NotGiven;
    t.cutWidth = NotGiven;
    ReadLines(job, taskPath);

    // The checks do not return early, so each failing check logs its own entry.
    if (t.stockCount < MinItems)
        job.Stop(16);
    if (t.pieceCount < MinItems)
        job.Stop(17);
    if (t.cutWidth == NotGiven)
        job.Stop(18);
    if (t.optClass < FirstClass)
        job.Stop(19);
    if (t.optClass > LastClass)
        job.Stop(20);

    // Lengths are summed in 64 bits, so a full table of large int lengths cannot overflow.
    t.totalStock = 0;
    for (int i = 1; i <= t.stockCount; ++i)
        t.totalStock += t.stockUsable[i];
    t.totalOrder = 0;
    for (int i = 1; i <= t.pieceCount; ++i)
        t.totalOrder += t.pieceLength[i];
    // When the usable stock is shorter in total than the pieces, they cannot all be cut; besides
    // the log entry, the result file receives text entry 22.
    if (t.totalStock < t.totalOrder) {
        job.Stop(21);
        WriteFailureResult(job.folder, job.texts[22]);
    }
}
