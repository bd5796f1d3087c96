#include "resultreport.h"
#include "editorfiles.h"
#include "editortexts.h"
#include "fixedcolumn.h"
#include "language.h"
#include "listcolumns.h"
#include "resultformat.h"
#include "taskfile.h"

#include <QFile>
#include <QLocale>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>

std::vector<UsedBarKind> UsedBarKinds;
std::vector<std::int32_t> UsableRemnants;

using namespace ResultFormat;

namespace
{
FileError FailedFile(const char* action, const QFile& file)
{
    return FileError(FileActionError(action, file.fileName(), file.errorString()));
}

// The report file; every line ends with CR LF. Lines gather in a buffer that goes to the
// file in large blocks, as a plan of many bars writes over a million lines.
class ReportWriter
{
public:
    explicit ReportWriter(const QString& path) : file(path)
    {
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
            throw FailedFile("write", file);
    }

    void Line(const std::string& text)
    {
        buffer += text;
        buffer += "\r\n";
        if (buffer.size() >= BlockSize)
            WriteBuffer();
    }

    void CopyTemplate(const QString& name)
    {
        for (const std::string& line : ReadByteLines(EditorFolder() + name))
            Line(line);
    }

    void Close()
    {
        WriteBuffer();
        if (!file.flush())
            throw FailedFile("write", file);
        file.close();
    }

private:
    static constexpr std::size_t BlockSize = 1 << 20;
    QFile file;
    std::string buffer;

    void WriteBuffer()
    {
        if (file.write(buffer.data(), qint64(buffer.size())) != qint64(buffer.size()))
            throw FailedFile("write", file);
        buffer.clear();
    }
};

std::string Text(const QString& text)
{
    return text.toStdString();
}

std::string Entry(int entry)
{
    return Text(Lang(entry));
}

std::string Number(std::int64_t value)
{
    return std::to_string(value);
}

// A number field; ConvertError when it is empty or no integer.
std::int32_t NumberField(const std::string& line, FixedField field)
{
    return TextToInt(FieldText(line, field));
}

// The number that closes a record, read to the line end: the optimizer writes it whole,
// so a value wider than its field still reads right.
std::int32_t NumberToLineEnd(const std::string& line, FixedField field)
{
    return TextToInt(TextToLineEnd(line, field));
}

// A data text as page text: markup characters in it are shown, never obeyed. The bytes
// pass through as Latin-1, so a text that is not UTF-8 keeps every byte.
std::string Escaped(const std::string& text)
{
    if (text.find_first_of("<>&\"") == std::string::npos)
        return text;
    return QString::fromLatin1(text.data(), qsizetype(text.size())).toHtmlEscaped().toLatin1().toStdString();
}

// A text field of the result file, escaped for the page.
std::string TextField(const std::string& line, FixedField field)
{
    return Escaped(FieldText(line, field));
}

// Handles one record; a record that fails ends there, and reading goes on.
template <typename Handle> void Guarded(Handle handle)
{
    try {
        handle();
    } catch (const ConvertError&) {
    }
}

// Where each kind of UsedBarKinds stands in it, so that a plan of many kinds finds each at once.
std::map<std::tuple<std::int32_t, std::int32_t, std::int32_t>, std::size_t> UsedBarKindIndex;

void AddBarKind(std::int32_t length, std::int32_t left, std::int32_t right)
{
    const auto [kind, added] = UsedBarKindIndex.try_emplace({length, left, right}, UsedBarKinds.size());
    if (added)
        UsedBarKinds.push_back({1, length, left, right});
    else
        ++UsedBarKinds[kind->second].bars;
}

// What pass 1 gathers for the remnant list and the waste percentage.
struct Totals {
    bool errorMode = false;
    std::int64_t stockLength = 0;
    std::int64_t waste = 0;
    std::vector<std::int32_t> remnants;
};

Totals FirstPass(const std::vector<std::string>& result, ReportWriter& report, std::int32_t minRemnantLength)
{
    Totals totals;
    for (const std::string& line : result) {
        if (totals.errorMode || line.starts_with(FailureCode)) {
            totals.errorMode = true;
            report.Line(line + "<br>");
        } else if (line.starts_with(BarCode)) {
            Guarded([&] { totals.stockLength += NumberField(line, BarLength); });
        } else if (line.starts_with(RestCode)) {
            Guarded([&] {
                const std::int32_t rest = NumberToLineEnd(line, Rest);
                if (rest >= minRemnantLength)
                    totals.remnants.push_back(rest);
            });
        } else if (line.starts_with(SummaryCode)) {
            Guarded([&] {
                const std::int32_t stockLength = NumberField(line, SummaryLength);
                const std::int32_t barCount = NumberField(line, SummaryBars);
                report.Line(Entry(132) + " <b>" + Number(stockLength) + ": " + Number(barCount) + " " + Entry(133) +
                            "</b><br>");
            });
        } else if (line.starts_with(WasteCode)) {
            // The optimizer sums the waste over up to 50,000 bars: it may pass 32 bits.
            Guarded([&] { totals.waste = TextToInt64(TextToLineEnd(line, Waste)); });
        }
    }
    return totals;
}

void WriteRemnants(ReportWriter& report, Totals& totals)
{
    report.Line("<hr>");
    if (totals.remnants.empty())
        return;
    report.Line(Entry(134) + "<br>");
    for (const std::int32_t remnant : totals.remnants) {
        UsableRemnants.push_back(remnant);
        totals.waste -= remnant;
        report.Line("<b>" + Number(remnant) + ";</b><br>");
    }
    report.Line("<hr>");
}

void WriteBarHeading(ReportWriter& report, const std::string& line, int& barNumber)
{
    const std::int32_t length = NumberField(line, BarLength);
    const std::int32_t left = NumberField(line, BarLeftEnd);
    const std::int32_t right = NumberField(line, BarRightEnd);
    const std::string userInfo = TextField(line, BarInfo);
    AddBarKind(length, left, right);
    ++barNumber;
    report.Line(Entry(141) + " <b>#" + Number(barNumber) + "</b><br>");
    report.Line("<b>" + Number(length) + ": " + userInfo + "</b><br>");
    if (left != 0)
        report.Line("<b>" + Entry(143) + ": " + Number(left) + "</b><br>");
    if (right != 0)
        report.Line("<b>" + Entry(144) + ": " + Number(right) + "</b><br>");
    report.Line("<table frame=box border=1>");
    report.Line("<THEAD>");
    report.Line("<tr>");
    for (const int entry : {136, 159, 160, 137})
        report.Line("<td><b>" + Entry(entry) + "</b></td>");
    report.Line("</tr>");
    report.Line("</THEAD>");
    report.Line("<TBODY>");
}

void WritePiece(ReportWriter& report, const std::string& line)
{
    const std::int32_t length = NumberField(line, PieceLength);
    report.Line("<tr>");
    report.Line("<td>" + Number(length) + "</td>");
    report.Line("<td>" + TextField(line, PieceRack) + "</td>");
    report.Line("<td>" + TextField(line, PieceCell) + "</td>");
    report.Line("<td>" + TextField(line, PieceInfo) + "</td>");
    report.Line("</tr>");
}

// The bar tables, `barsPerRow` bars to a row table.
void SecondPass(const std::vector<std::string>& result, ReportWriter& report, std::int32_t barsPerRow)
{
    int barNumber = 0;
    int column = 1;
    bool summarySeen = false;
    for (const std::string& line : result) {
        if (line.starts_with(BarCode)) {
            if (column == 1)
                report.Line("<table ALIGN=><tr>");
            report.Line("<td>");
            Guarded([&] { WriteBarHeading(report, line, barNumber); });
        } else if (line.starts_with(PieceCode)) {
            Guarded([&] { WritePiece(report, line); });
        } else if (line.starts_with(RestCode)) {
            Guarded([&] {
                const std::int32_t rest = NumberToLineEnd(line, Rest);
                report.Line("</TBODY>");
                report.Line("</table>");
                report.Line(Entry(138) + " " + Number(rest) + "<br>");
                report.Line("<br>");
                report.Line("</td>");
                report.Line("<td>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>");
                if (++column > barsPerRow) {
                    report.Line("</tr></table>");
                    column = 1;
                }
            });
        } else if (line.starts_with(SummaryCode) && !summarySeen) {
            summarySeen = true;
            if (column != 1)
                report.Line("</tr></table>");
        }
    }
}

// The percentage in general form: at most 15 decimals (17 significant digits from three
// integer digits on), no trailing zeros, the locale's decimal separator; a tiny positive
// value in exponent notation.
std::string WastePercentText(long double percent)
{
    char buffer[128];
    if (percent > 0 && percent < 0.00001L) {
        std::snprintf(buffer, sizeof buffer, "%.16LE", percent);
    } else {
        const int integerDigits = std::fabs(percent) < 1 ? 1 : int(std::floor(std::log10(std::fabs(percent)))) + 1;
        const int decimals = integerDigits > 2 ? std::max(0, 17 - integerDigits) : 15;
        std::snprintf(buffer, sizeof buffer, "%.*Lf", decimals, percent);
    }
    std::string text = buffer;
    const auto exponent = text.find('E');
    std::string mantissa = text.substr(0, exponent);
    if (mantissa.find('.') != std::string::npos) {
        mantissa.erase(mantissa.find_last_not_of('0') + 1);
        if (mantissa.back() == '.')
            mantissa.pop_back();
    }
    if (mantissa == "-0")
        mantissa = "0";
    const std::string separator = Text(QLocale().decimalPoint());
    if (const auto dot = mantissa.find('.'); dot != std::string::npos)
        mantissa.replace(dot, 1, separator);
    return exponent == std::string::npos ? mantissa : mantissa + text.substr(exponent);
}
} // namespace

namespace
{
using Counts = std::map<std::vector<std::int32_t>, std::int64_t>;

// How many of each item the list rows hold once their quantities are expanded: the items
// keyed by the numbers in `keyColumns`, counted by the quantity in `quantityColumn`. Rows
// the optimizer would not read as numbers add nothing.
Counts ExpandedCounts(const ListCells& rows, const std::vector<int>& keyColumns, int quantityColumn)
{
    Counts counts;
    for (const auto& row : rows) {
        std::vector<std::int32_t> key;
        for (const int column : keyColumns) {
            const std::optional<std::int32_t> value = TaskNumber(row, column);
            if (!value)
                break;
            key.push_back(*value);
        }
        if (key.size() == keyColumns.size())
            counts[key] += ExpandedQuantity(row, quantityColumn);
    }
    return counts;
}

// Takes one `key` off `counts`; false where none is left.
bool TakeOne(Counts& counts, const std::vector<std::int32_t>& key)
{
    const auto found = counts.find(key);
    if (found == counts.end() || found->second == 0)
        return false;
    --found->second;
    return true;
}
} // namespace

bool ResultAnswersTask(const QString& resultPath, const ListCells& stock, const ListCells& orders)
{
    Counts bars = ExpandedCounts(stock, {StockColumn::Length, StockColumn::LeftButtEnd, StockColumn::RightButtEnd},
                                 StockColumn::Quantity);
    Counts pieces = ExpandedCounts(orders, {OrderColumn::Length}, OrderColumn::Quantity);
    for (const std::string& line : ReadByteLines(resultPath)) {
        if (line.starts_with(FailureCode))
            return true;
        try {
            if (line.starts_with(BarCode) &&
                !TakeOne(bars,
                         {NumberField(line, BarLength), NumberField(line, BarLeftEnd), NumberField(line, BarRightEnd)}))
                return false;
            if (line.starts_with(PieceCode) && !TakeOne(pieces, {NumberField(line, PieceLength)}))
                return false;
        } catch (const ConvertError&) {
            return false;
        }
    }
    return std::all_of(pieces.begin(), pieces.end(), [](const auto& left) { return left.second == 0; });
}

void BuildResultReport(const QString& resultPath, const QString& reportPath, const QString& materialId,
                       std::int32_t cutWidth, std::int32_t minRemnantLength, std::int32_t barsPerRow,
                       const QString& modeId)
{
    const std::vector<std::string> result = ReadByteLines(resultPath);
    ReportWriter report(reportPath);
    UsedBarKinds.clear();
    UsedBarKindIndex.clear();
    UsableRemnants.clear();

    report.CopyTemplate("rep_begin.tpl");
    report.Line("<hr>");
    report.Line(Entry(127) + " <b>" + Escaped(Text(materialId)) + "</b><br>");
    report.Line(Entry(128) + " <b>" + Number(minRemnantLength) + "</b><br>");
    report.Line(Entry(129) + " <b>" + Escaped(Text(modeId)) + "</b><br>");
    report.Line(Entry(130) + " <b>" + Number(cutWidth) + "</b>");
    report.Line("<hr>");

    Totals totals = FirstPass(result, report, minRemnantLength);
    WriteRemnants(report, totals);

    if (!totals.errorMode) {
        // Without any bar there is no percentage to show.
        if (totals.stockLength != 0) {
            const long double percent = (long double)totals.waste / totals.stockLength * 100;
            report.Line(Entry(135) + " <b>" + WastePercentText(percent) + "%</b><br>");
        }
        report.Line("<hr>");
        report.Line("<br>");
        report.Line("<br>");
        SecondPass(result, report, barsPerRow);
    }

    report.Line("<hr>");
    report.CopyTemplate("rep_end.tpl");
    report.Close();
}
