/*
 * Checks the result file that WriteResultFile builds from the stock and piece tables. SetPlan
 * fills the tables from a list of bars, each with the pieces cut from it, and the expected bytes
 * are built with the same fixed-width line helpers. Each bar with pieces gets a block of a 01
 * line, its 11 lines and a 50 line. The file ends with one 60 line per bar length, giving its
 * count of bars, and a 70 line, with separator lines between the parts. Other tests cover an
 * overfull bar, a failure line replacing an older result, the temporary name used while writing,
 * and a write that fails halfway.
 */
#include "corefixture.h"
#include "fsizelimit.h"
#include "resultfile.h"

#include <QtTest>

#include <csignal>
#include <stdexcept>
#include <sys/resource.h>

class TestResultFile : public QObject
{
    Q_OBJECT
private slots:
    void layout_data();
    void layout();
    void overfullBarStopsTheBlocks();
    void failureResultReplacesAnOldFile();
    void resultIsNotThereWhileItIsWritten();
    void failedWriteLeavesNoResult();
};

namespace
{

// One bar of the plan: its stock fields and the pieces cut from it.
struct PlanBar {
    int length;
    // Left and right end lengths; SetPlan subtracts both from length to get the usable length.
    int leftEnd;
    int rightEnd;
    QByteArray info;
    QList<int> pieces;
};
using Plan = QList<PlanBar>;

// Every line gets a CRLF after it, the last one included, as in the result file.
QByteArray Lines(const QList<QByteArray>& lines)
{
    QByteArray content;
    for (const QByteArray& line : lines)
        content += line + "\r\n";
    return content;
}

// leftJustified does not truncate here, so text longer than width is kept whole; the nine-digit
// waste case relies on this.
QByteArray Padded(const QByteArray& text, int width)
{
    return text.leftJustified(width, ' ');
}

QByteArray Number(qint64 value, int width)
{
    return Padded(QByteArray::number(value), width);
}

QByteArray BarLine(int length, int left, int right, const QByteArray& info)
{
    return "01 " + Number(length, 8) + Number(left, 6) + Number(right, 6) + Padded(info, 50);
}

QByteArray PieceLine(int length, const QByteArray& rack = "", const QByteArray& cell = "", const QByteArray& info = "")
{
    return "11 " + Number(length, 8) + Padded(rack, 6) + Padded(cell, 6) + Padded(info, 50);
}

const QByteArray Separator = "--------------";

// Bars and pieces are numbered from 1, and pieces are numbered across all bars in plan order;
// pieceBar links each piece to its bar. runFlag is set so a test can see whether writing clears
// it.
void SetPlan(CoreFixture& f, int cutWidth, const Plan& plan)
{
    TaskTables& t = f.tables;
    t.cutWidth = cutWidth;
    t.stockCount = 0;
    t.pieceCount = 0;
    for (const PlanBar& bar : plan) {
        const int b = ++t.stockCount;
        t.stockLength[b] = bar.length;
        t.stockLeftEnd[b] = bar.leftEnd;
        t.stockRightEnd[b] = bar.rightEnd;
        t.stockUsable[b] = bar.length - bar.leftEnd - bar.rightEnd;
        t.stockInfo[b] = bar.info.toStdString();
        for (int length : bar.pieces) {
            const int p = ++t.pieceCount;
            t.pieceLength[p] = length;
            t.pieceBar[p] = b;
        }
    }
    f.host.runFlag = true;
}

} // namespace

void TestResultFile::layout_data()
{
    QTest::addColumn<int>("cutWidth");
    QTest::addColumn<Plan>("plan");
    QTest::addColumn<QByteArray>("expected");

    // Remnants are the usable length less each piece and one cut: 1000 - 610 - 310 = 80 and 1000 -
    // 210 = 790. The 70 line, 900, equals those remnants plus three cuts of 10.
    QTest::addRow("two bars with remnants")
        << 10 << Plan{{1000, 0, 0, "A", {600, 300}}, {1000, 0, 0, "B", {200}}}
        << Lines({Separator, BarLine(1000, 0, 0, "A"), PieceLine(600), PieceLine(300), "50 80      ", Separator,
                  BarLine(1000, 0, 0, "B"), PieceLine(200), "50 790     ", Separator, "60 1000    2       ", Separator,
                  "70 900     ", Separator});
    // The middle bar has no pieces, so it gets no block, its ends of 400 add no waste (300 + 300 =
    // 600), and the 60 line counts only the two used bars.
    QTest::addRow("empty bar has no block and adds no waste")
        << 0 << Plan{{1000, 0, 0, "", {700}}, {1000, 400, 400, "", {}}, {1000, 0, 0, "", {700}}}
        << Lines({Separator, BarLine(1000, 0, 0, ""), PieceLine(700), "50 300     ", Separator, BarLine(1000, 0, 0, ""),
                  PieceLine(700), "50 300     ", Separator, "60 1000    2       ", Separator, "70 600     ",
                  Separator});
    QTest::addRow("summary in order of first occurrence")
        << 0 << Plan{{2000, 0, 0, "", {2000}}, {1000, 0, 0, "", {1000}}, {2000, 0, 0, "", {2000}}}
        << Lines({Separator, BarLine(2000, 0, 0, ""), PieceLine(2000), "50 0       ", Separator,
                  BarLine(1000, 0, 0, ""), PieceLine(1000), "50 0       ", Separator, BarLine(2000, 0, 0, ""),
                  PieceLine(2000), "50 0       ", Separator, "60 2000    2       ", "60 1000    1       ", Separator,
                  "70 0       ", Separator});
    // With a cut of 5, the lone 1000 piece leaves remnant 0, but the 70 line shows 5, one cut.
    QTest::addRow("piece as long as the bar wastes one cut")
        << 5 << Plan{{1000, 0, 0, "", {1000}}}
        << Lines({Separator, BarLine(1000, 0, 0, ""), PieceLine(1000), "50 0       ", Separator, "60 1000    1       ",
                  Separator, "70 5       ", Separator});
    // Usable length 1050 - 20 - 30 = 1000 holds 995 plus a cut of 5 exactly; the 70 line is 50,
    // the two ends.
    QTest::addRow("last cut not needed") << 5 << Plan{{1050, 20, 30, "", {995}}}
                                         << Lines({Separator, BarLine(1050, 20, 30, ""), PieceLine(995), "50 0       ",
                                                   Separator, "60 1050    1       ", Separator, "70 50      ",
                                                   Separator});
    // Each of the 11 bars leaves 9999998. Their sum, 109999978, has nine digits and runs past the
    // eight-character field with no padding after it.
    QTest::addRow("waste past seven digits is written whole") << 0 << Plan(11, {9999999, 0, 0, "", {1}}) << [] {
        QList<QByteArray> lines;
        for (int b = 0; b < 11; ++b)
            lines << Separator << BarLine(9999999, 0, 0, "") << PieceLine(1) << "50 9999998 ";
        return Lines(lines + QList<QByteArray>{Separator, "60 9999999 11      ", Separator, "70 109999978", Separator});
    }();
}

void TestResultFile::layout()
{
    QFETCH(int, cutWidth);
    QFETCH(Plan, plan);
    QFETCH(QByteArray, expected);
    CoreFixture f;
    SetPlan(f, cutWidth, plan);
    WriteResultFile(f.job);
    QCOMPARE(f.ResultFile(), expected);
    QCOMPARE(f.host.log, QStringList{});
    QVERIFY(f.host.runFlag);
}

void TestResultFile::overfullBarStopsTheBlocks()
{
    CoreFixture f;
    // Bar 1 needs 700 + 400 plus cuts, more than its 1000. Its block is written without a 50 line
    // and no block follows for bar 2, yet the 60 line still counts both bars.
    SetPlan(f, 5, Plan{{1000, 0, 0, "", {700, 400}}, {1000, 0, 0, "", {300}}});
    const std::string info50(50, 'x');
    f.tables.pieceRack[1] = "RACK5";
    f.tables.pieceCell[1] = "CELL5";
    f.tables.pieceInfo[1] = info50;
    WriteResultFile(f.job);
    QCOMPARE(f.ResultFile(),
             Lines({Separator, BarLine(1000, 0, 0, ""), "11 700     RACK5 CELL5 " + QByteArray::fromStdString(info50),
                    PieceLine(400), Separator, "60 1000    2       ", Separator, "70 115     ", Separator}));
    // The overfull bar logs E4 and clears runFlag.
    QCOMPARE(f.host.log, QStringList{"E4"});
    QVERIFY(!f.host.runFlag);
}

void TestResultFile::failureResultReplacesAnOldFile()
{
    CoreFixture f;
    SetPlan(f, 0, Plan{{1000, 0, 0, "", {500}}});
    WriteResultFile(f.job);
    WriteFailureResult(f.job.folder, "!!E6  ");
    // The failure line alone, ended with CRLF, replaces the full result written just before.
    QCOMPARE(f.ResultFile(), QByteArray("!!E6  \r\n"));
}

// The overfull bar's log line comes while the file is written: neither the old result nor
// the new one is there at that moment.
void TestResultFile::resultIsNotThereWhileItIsWritten()
{
    CoreFixture f;
    WriteFailureResult(f.job.folder, "!!E22");
    SetPlan(f, 5, Plan{{1000, 0, 0, "", {700, 400}}, {1000, 0, 0, "", {300}}});
    QStringList seen;
    // The hook runs as a log line is added, here E4 for the overfull bar, and records the folder's
    // files at that moment.
    f.host.onLog = [&f, &seen] { seen = QDir(f.dir.path()).entryList(QDir::Files); };
    WriteResultFile(f.job);
    QCOMPARE(f.host.log, QStringList{"E4"});
    QCOMPARE(seen.size(), 1);
    QVERIFY2(seen[0].startsWith("dravik.res.") && seen[0].endsWith(".tmp"), qPrintable(seen[0]));
    QVERIFY(f.ResultFile().startsWith(Separator + "\r\n01 1000"));
    // After the write, the temporary file is gone and only the new result remains.
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{"dravik.res"});
}

// A file size limit makes a write fail halfway: no result file is left, neither the
// partial new one nor an older one, and nothing else either.
void TestResultFile::failedWriteLeavesNoResult()
{
    CoreFixture f;
    WriteFailureResult(f.job.folder, "!!E22");
    // Ten bars of one piece each make a file far longer than 200 bytes, so the limit is reached
    // partway through.
    SetPlan(f, 0, Plan(10, {1000, 0, 0, "", {500}}));
    bool raised = false;
    // The failed write surfaces as std::runtime_error from WriteResultFile.
    WithFileSizeLimit(200, [&] {
        try {
            WriteResultFile(f.job);
        } catch (const std::runtime_error&) {
            raised = true;
        }
    });
    QVERIFY(raised);
    QCOMPARE(QDir(f.dir.path()).entryList(QDir::Files), QStringList{});
}

QTEST_GUILESS_MAIN(TestResultFile)
#include "tst_resultfile.moc"
