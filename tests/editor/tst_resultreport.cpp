/*
 * Tests the result-report builder and the check of whether a result file answers its task. Each
 * test writes a result file of fixed-width records built by the small helpers, builds the HTML
 * page in a fresh temporary editor folder, reads it back split on CR LF and compares it line by
 * line with the expected page. The language is numbered, so its texts appear as "entry N". Besides
 * the page, tests compare the global lists UsedBarKinds and UsableRemnants. init seeds these
 * lists, so a test can tell whether a build replaced them or left them alone.
 */
#include "editorfiles.h"
#include "language.h"
#include "resultreport.h"
#include "testlanguage.h"

#include <QTemporaryDir>
#include <QtTest>
#include <memory>

using Kinds = QList<std::array<int, 4>>;
using Remnants = QList<int>;

// leftJustified pads with spaces up to width but does not cut longer text, so an over-long value
// spills past its column.
static QString Pad(const QString& text, int width)
{
    return text.leftJustified(width);
}

// A bar record: code "01", then length in 8 columns, left and right butt-ends in 6 each and the
// info text in 50; Bar(6000, 10, 20, "stock B") gives "01 6000    10    20    stock B" padded out.
static QString Bar(int length, int left, int right, const QString& info)
{
    return "01 " + Pad(QString::number(length), 8) + Pad(QString::number(left), 6) + Pad(QString::number(right), 6) +
           Pad(info, 50);
}

// A piece record "11": length in 8 columns, rack and cell in 6 each, info in 50, the same widths
// as the bar record.
static QString Piece(int length, const QString& rack, const QString& cell, const QString& info)
{
    return "11 " + Pad(QString::number(length), 8) + Pad(rack, 6) + Pad(cell, 6) + Pad(info, 50);
}

// A remnant record "50" holding the rest of the bar just described, in 8 columns.
static QString Rest(int rest)
{
    return "50 " + Pad(QString::number(rest), 8);
}

// A summary record "60": stock length and bar count, 8 columns each; the page shows it as an
// "entry 132" line.
static QString Summary(int length, int count)
{
    return "60 " + Pad(QString::number(length), 8) + Pad(QString::number(count), 8);
}

// qint64 so waste values beyond 32 bits, such as 2499999000, can be written; they take more than
// the 8 columns.
static QString Waste(qint64 waste)
{
    return "70 " + Pad(QString::number(waste), 8);
}

// Separator lines add nothing to the expected pages.
static const QString Separator = "--------------";

// What init's rep_begin.tpl becomes after its LF line ends are turned into CR LF lines.
static const QStringList Head = {"<html>", "<body>"};
// The header for build's defaults: material "steel", minimum remnant 1000, mode "saw" and the 5
// that build always passes.
static const QStringList Header = {
    "<hr>", "entry 127 <b>steel</b><br>", "entry 128 <b>1000</b><br>", "entry 129 <b>saw</b><br>", "entry 130 <b>5</b>",
    "<hr>"};
// The last "<hr>" comes from the report itself; the other two lines are rep_end.tpl, whose lone CR
// also counts as a line end.
static const QStringList Tail = {"<hr>", "</body>", "</html>"};

// Heading of each bar's piece table, in the column order of a piece record: length, rack, cell,
// info.
static const QStringList PieceTableHead = {"<table frame=box border=1>",
                                           "<THEAD>",
                                           "<tr>",
                                           "<td><b>entry 136</b></td>",
                                           "<td><b>entry 159</b></td>",
                                           "<td><b>entry 160</b></td>",
                                           "<td><b>entry 137</b></td>",
                                           "</tr>",
                                           "</THEAD>",
                                           "<TBODY>"};
// Empty cell written after each bar's cell in a row.
static const QString Spacer = "<td>&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;&nbsp;</td>";

// Copies UsedBarKinds as {count, length, left butt-end, right butt-end} so whole lists compare
// with QCOMPARE.
static Kinds BarKinds()
{
    Kinds kinds;
    for (const UsedBarKind& kind : UsedBarKinds)
        kinds << std::array{kind.bars, kind.length, kind.leftButtEnd, kind.rightButtEnd};
    return kinds;
}

// Copies UsableRemnants into a QList<int> for comparison.
static Remnants Remnant()
{
    return Remnants(UsableRemnants.begin(), UsableRemnants.end());
}

// The rows of bars of a page: "[" opens a row, "]" closes it, "(" and ")" a bar's
// cell, "b" a bar heading.
static QString Layout(const QStringList& page)
{
    // All other lines are ignored, so a row of two bars reads "[(b)(b)]" whatever the piece tables
    // hold.
    QString layout;
    for (const QString& line : page) {
        if (line == "<table ALIGN=><tr>")
            layout += '[';
        else if (line == "</tr></table>")
            layout += ']';
        else if (line == "<td>")
            layout += '(';
        else if (line == "</td>")
            layout += ')';
        else if (line.startsWith("entry 141 "))
            layout += 'b';
    }
    return layout;
}

class TestResultReport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void failureResult();
    void linesAfterFailureAreCopied();
    void planPage();
    void fieldsFillTheirWidth();
    void rowsOfBars_data();
    void rowsOfBars();
    void wastePercentage_data();
    void wastePercentage();
    void wastePercentageUsesLocaleSeparator();
    void withoutBarsNoPercentage();
    void barKindsAndRemnants_data();
    void barKindsAndRemnants();
    void remnantOfEightDigitsIsReadWhole();
    void badRecordsAreSkipped();
    void partialResultLeavesLastBarOpen();
    void dataTextsAreEscaped();
    void textsThatAreNotUtf8KeepTheirBytes();
    void emptyTemplatesAddNothing();
    void missingTemplateFails();
    void missingResultFileKeepsLists();
    void listsKeepEveryEntry();
    void resultAnswersOnlyItsTask_data();
    void resultAnswersOnlyItsTask();

private:
    // Replaced in init, which deletes the previous test's folder along with its files.
    std::unique_ptr<QTemporaryDir> dir;
    QString path(const QString& name) const { return dir->filePath(name); }
    void writeFile(const QString& name, const QByteArray& data);
    // Builds the report of `result` and answers its lines; every line must end with CR LF.
    QStringList build(const QStringList& result, int minRemnant = 1000, int barsPerRow = 3,
                      const QString& material = "steel", const QString& mode = "saw");
};

void TestResultReport::initTestCase()
{
    // Set once for all tests; the expected pages depend on its "entry N" texts.
    SetNumberedLanguageList();
}

void TestResultReport::init()
{
    // A new folder for every test, so no result, page or template leaks into the next test.
    dir = std::make_unique<QTemporaryDir>();
    SetEditorFolder(dir->path());
    // LF line ends and a last line without one become CR LF lines.
    writeFile("rep_begin.tpl", "<html>\n<body>\n");
    writeFile("rep_end.tpl", "</body>\r</html>");
    // Values no real result produces: missingResultFileKeepsLists expects them to survive, and
    // other tests expect them to be replaced.
    UsedBarKinds = {{9, 9, 9, 9}};
    UsableRemnants = {9};
}

void TestResultReport::cleanup()
{
    // Undoes the German locale that wastePercentageUsesLocaleSeparator sets, so later percentages
    // use a dot again.
    QLocale::setDefault(QLocale::c());
}

void TestResultReport::writeFile(const QString& name, const QByteArray& data)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file closes when it goes out of scope, so the data is on disk before the report reads
    // it.
    file.write(data);
}

QStringList TestResultReport::build(const QStringList& result, int minRemnant, int barsPerRow, const QString& material,
                                    const QString& mode)
{
    WriteLines(path("dravik.res"), result);
    // The fixed 5 shows up in the header as entry 130; minRemnant shows as entry 128.
    BuildResultReport(path("dravik.res"), path("dravik_res.html"), material, 5, minRemnant, barsPerRow, mode);
    QFile file(path("dravik_res.html"));
    if (!file.open(QIODevice::ReadOnly))
        return {"(no report)"};
    const QByteArray data = file.readAll();
    // A page ending in CR LF splits into the lines plus one empty string: "a\r\nb\r\n" gives ["a",
    // "b", ""].
    QStringList lines = QString::fromUtf8(data).split("\r\n");
    // Removes that empty string; a non-empty last item means the last line had no CR LF, and an
    // empty page gives an empty list.
    if (lines.takeLast() != "")
        return {"(last line without CR LF)"};
    for (const QString& line : lines) {
        // A CR or LF left after splitting belongs to a line end other than CR LF.
        if (line.contains('\r') || line.contains('\n'))
            return {"(line end other than CR LF)"};
    }
    return lines;
}

void TestResultReport::failureResult()
{
    // A failure line is copied with "<br>" and no plan follows; both lists come out empty instead
    // of keeping init's seeds.
    const QStringList page = build({"!!Not every piece could be placed"});
    const QStringList body = {"!!Not every piece could be placed<br>", "<hr>"};
    QCOMPARE(page, Head + Header + body + Tail);
    QCOMPARE(BarKinds(), Kinds());
    QCOMPARE(Remnant(), Remnants());
}

// Records before the failure line count as usual; every later line is copied, untrimmed.
void TestResultReport::linesAfterFailureAreCopied()
{
    // The summary and the 1200 remnant before the stop are reported; after it, even a bar record
    // and an empty line are copied as text with "<br>", and the later 1500 remnant is not listed.
    const QStringList page =
        build({Bar(6000, 0, 0, "A"), Rest(1200), Summary(6000, 1), "!!stopped ", Bar(6000, 0, 0, "B"), Rest(1500), ""});
    const QStringList body = {"entry 132 <b>6000: 1 entry 133</b><br>",
                              "!!stopped <br>",
                              Bar(6000, 0, 0, "B") + "<br>",
                              Rest(1500) + "<br>",
                              "<br>",
                              "<hr>",
                              "entry 134<br>",
                              "<b>1200;</b><br>",
                              "<hr>"};
    QCOMPARE(page, Head + Header + body + Tail);
    QCOMPARE(BarKinds(), Kinds());
    QCOMPARE(Remnant(), Remnants({1200}));
}

void TestResultReport::planPage()
{
    const QStringList result = {Separator,
                                Bar(6000, 0, 0, "stock A"),
                                Piece(2500, "R1", "C1", "door"),
                                Piece(2000, "", "", ""),
                                Rest(1490),
                                Separator,
                                Bar(6000, 10, 20, "stock B"),
                                Piece(5000, "R2", "C3", "frame"),
                                Rest(960),
                                Separator,
                                Summary(6000, 2),
                                Separator,
                                Waste(2000),
                                Separator};
    // Waste 2000 less the one usable remnant 1490 (960 is below the 1000 minimum) is 510 of 12000
    // stock, giving 4.25%.
    const QStringList page = build(result);
    const QStringList body =
        QStringList{"entry 132 <b>6000: 2 entry 133</b><br>",
                    "<hr>",
                    "entry 134<br>",
                    "<b>1490;</b><br>",
                    "<hr>",
                    "entry 135 <b>4.25%</b><br>",
                    "<hr>",
                    "<br>",
                    "<br>",
                    "<table ALIGN=><tr>",
                    "<td>",
                    "entry 141 <b>#1</b><br>",
                    "<b>6000: stock A</b><br>"} +
        PieceTableHead +
        QStringList{"<tr>",
                    "<td>2500</td>",
                    "<td>R1</td>",
                    "<td>C1</td>",
                    "<td>door</td>",
                    "</tr>",
                    "<tr>",
                    "<td>2000</td>",
                    "<td></td>",
                    "<td></td>",
                    "<td></td>",
                    "</tr>",
                    "</TBODY>",
                    "</table>",
                    "entry 138 1490<br>",
                    "<br>",
                    "</td>",
                    Spacer,
                    "<td>",
                    "entry 141 <b>#2</b><br>",
                    "<b>6000: stock B</b><br>",
                    "<b>entry 143: 10</b><br>",
                    "<b>entry 144: 20</b><br>"} +
        PieceTableHead + QStringList{"<tr>",  "<td>5000</td>", "<td>R2</td>",  "<td>C3</td>",       "<td>frame</td>",
                                     "</tr>", "</TBODY>",      "</table>",     "entry 138 960<br>", "<br>",
                                     "</td>", Spacer,          "</tr></table>"};
    QCOMPARE(page, Head + Header + body + Tail);
    // Bar B shows its butt-ends as entries 143 and 144 and is a kind of its own, because the
    // butt-ends differ from bar A's.
    QCOMPARE(BarKinds(), Kinds({{1, 6000, 0, 0}, {1, 6000, 10, 20}}));
    QCOMPARE(Remnant(), Remnants({1490}));
}

// Fields that use every column of their width are read whole.
void TestResultReport::fieldsFillTheirWidth()
{
    // The info fills all 50 columns, ending with 'Z' in the last one, so cutting even one column
    // off would lose the Z.
    const QString info = QString(49, 'i') + 'Z';
    const QStringList page = build(
        {Bar(6000, 0, 0, info), Piece(2500, "RACK5", "CELL5", info), Rest(3500), Summary(6000, 12345678), Waste(0)});
    for (const QString& line : {"<b>6000: " + info + "</b><br>", QString("<td>RACK5</td>"), QString("<td>CELL5</td>"),
                                "<td>" + info + "</td>", QString("entry 132 <b>6000: 12345678 entry 133</b><br>")})
        QVERIFY2(page.contains(line), qPrintable(line));
}

void TestResultReport::rowsOfBars_data()
{
    QTest::addColumn<int>("bars");
    QTest::addColumn<int>("barsPerRow");
    QTest::addColumn<bool>("summary");
    QTest::addColumn<QString>("layout");

    // Bars fill rows of barsPerRow, and a value of zero or less acts like one bar a row.
    QTest::addRow("seven bars, three a row") << 7 << 3 << true << "[(b)(b)(b)][(b)(b)(b)][(b)]";
    QTest::addRow("six bars, three a row") << 6 << 3 << true << "[(b)(b)(b)][(b)(b)(b)]";
    QTest::addRow("no summary leaves the last row open") << 4 << 3 << false << "[(b)(b)(b)][(b)";
    QTest::addRow("one a row") << 2 << 1 << true << "[(b)][(b)]";
    QTest::addRow("zero a row") << 2 << 0 << true << "[(b)][(b)]";
    QTest::addRow("negative") << 2 << -4 << true << "[(b)][(b)]";
}

void TestResultReport::rowsOfBars()
{
    QFETCH(int, bars);
    QFETCH(int, barsPerRow);
    QFETCH(bool, summary);
    QFETCH(QString, layout);
    QStringList result;
    for (int bar = 0; bar < bars; ++bar)
        result << Separator << Bar(1000, 0, 0, "") << Piece(900, "", "", "") << Rest(95);
    result << Separator;
    if (summary)
        result << Summary(1000, bars) << Summary(1000, bars);
    result << Separator << Waste(100 * bars) << Separator;
    QCOMPARE(Layout(build(result, 1000, barsPerRow)), layout);
}

void TestResultReport::wastePercentage_data()
{
    QTest::addColumn<QList<int>>("lengths");
    QTest::addColumn<QList<int>>("rests");
    QTest::addColumn<QList<qint64>>("wastes");
    QTest::addColumn<QString>("percentage");

    // 20000 stock, remnants 1000 (usable) and 999 (not), waste 2000: (2000 − 1000) / 20000 = 5%.
    QTest::addRow("less the usable remnants")
        << QList<int>{20000} << QList<int>{1000, 999} << QList<qint64>{2000} << "5";
    // Only the 250 counts: 250 / 2000 = 12.5%.
    QTest::addRow("the last waste record counts")
        << QList<int>{1000, 1000} << QList<int>{} << QList<qint64>{9999, 250} << "12.5";
    // 100 of the 300 stock, with the 50 and 40 butt-ends not taken off the length: 33.33…%.
    QTest::addRow("butt-ends are part of the stock length")
        << QList<int>{300} << QList<int>{} << QList<qint64>{100} << "33.333333333333333";
    QTest::addRow("no waste") << QList<int>{300} << QList<int>{} << QList<qint64>{0} << "0";
    QTest::addRow("three integer digits")
        << QList<int>{3} << QList<int>{} << QList<qint64>{1000} << "33333.333333333333";
    // Waste 100 less the usable 1300 remnant is −1200 of 1000, giving −120%.
    QTest::addRow("negative") << QList<int>{1000} << QList<int>{1300} << QList<qint64>{100} << "-120";
    // 1 of 19999998 is below 0.00001%, so it is shown with an exponent.
    QTest::addRow("tiny") << QList<int>{9999999, 9999999} << QList<int>{} << QList<qint64>{1} << "5.00000050000005E-06";
    QTest::addRow("waste of eight digits")
        << QList<int>{9999999, 9999999, 9999999} << QList<int>{} << QList<qint64>{14999997} << "49.9999949999995";
    // Waste 20019990 less the usable remnant 10019990 is 10000000 of 29999997 stock:
    // 33.333336666667%.
    QTest::addRow("remnant of eight digits") << QList<int>{9999999, 9999999, 9999999} << QList<int>{10019990}
                                             << QList<qint64>{20019990} << "33.333336666667";
    // 1 of 10000000 is exactly 0.00001% and still shown without an exponent.
    QTest::addRow("exactly the exponent threshold")
        << QList<int>{5000000, 5000000} << QList<int>{} << QList<qint64>{1} << "0.00001";
    // Multiplying first rounds the last digit up (87.769784172661871).
    QTest::addRow("division before multiplication")
        << QList<int>{139} << QList<int>{} << QList<qint64>{122} << "87.76978417266187";
    // 500 bars of 9999999 make 4999999500 stock, beyond 32 bits, as is the waste.
    QTest::addRow("waste beyond 32 bits")
        << QList<int>(500, 9999999) << QList<int>{} << QList<qint64>{2499999000} << "49.9999849999985";
    // 216 × 9999999 = 2159999784 passes 2147483647; the waste is one bar's length, so 1/216 of the
    // stock.
    QTest::addRow("stock length beyond 32 bits")
        << QList<int>(216, 9999999) << QList<int>{} << QList<qint64>{9999999} << "0.462962962962963";
}

void TestResultReport::wastePercentage()
{
    QFETCH(QList<int>, lengths);
    QFETCH(QList<int>, rests);
    QFETCH(QList<qint64>, wastes);
    QFETCH(QString, percentage);
    QStringList result;
    // Butt-ends on every bar: the stock length counts them, so they change nothing.
    for (const int length : lengths)
        result << Bar(length, 50, 40, "");
    for (const int rest : rests)
        result << Rest(rest);
    for (const qint64 waste : wastes)
        result << Waste(waste);
    const QStringList page = build(result);
    QVERIFY(page.contains("entry 135 <b>" + percentage + "%</b><br>"));
}

void TestResultReport::wastePercentageUsesLocaleSeparator()
{
    // A German default locale writes 250 / 2000 as "12,5".
    QLocale::setDefault(QLocale(QLocale::German));
    const QStringList page = build({Bar(2000, 0, 0, ""), Waste(250)});
    QVERIFY(page.contains("entry 135 <b>12,5%</b><br>"));
}

void TestResultReport::withoutBarsNoPercentage()
{
    // An empty result gives no percentage line; the page holds only the rules and breaks around an
    // empty plan.
    const QStringList page = build({});
    const QStringList body = {"<hr>", "<hr>", "<br>", "<br>"};
    QCOMPARE(page, Head + Header + body + Tail);
}

void TestResultReport::barKindsAndRemnants_data()
{
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<int>("minRemnant");
    QTest::addColumn<Kinds>("kinds");
    QTest::addColumn<Remnants>("remnants");

    // Kinds are keyed by length and both butt-ends and counted in first-seen order; remnants 999
    // and 0 are under the 1000 minimum, while 1000 and 1001 count.
    QTest::addRow("kinds in order of first occurrence")
        << QStringList{Bar(6000, 0, 0, "a"), Rest(999),  Bar(6000, 10, 0, "b"), Rest(1000),
                       Bar(6000, 0, 0, "c"), Rest(1001), Bar(6000, 0, 10, "d"), Rest(0)}
        << 1000 << Kinds{{2, 6000, 0, 0}, {1, 6000, 10, 0}, {1, 6000, 0, 10}} << Remnants{1000, 1001};
    // A minimum of 0 keeps a 0 remnant too, and a negative butt-end is taken as written.
    QTest::addRow("minimum 0 takes every remnant")
        << QStringList{Bar(6000, -5, 0, ""), Rest(0), Bar(4000, 0, 0, ""), Rest(7)} << 0
        << Kinds{{1, 6000, -5, 0}, {1, 4000, 0, 0}} << Remnants{0, 7};
}

void TestResultReport::barKindsAndRemnants()
{
    QFETCH(QStringList, result);
    QFETCH(int, minRemnant);
    QFETCH(Kinds, kinds);
    QFETCH(Remnants, remnants);
    build(result, minRemnant);
    QCOMPARE(BarKinds(), kinds);
    QCOMPARE(Remnant(), remnants);
}

// Negative butt-ends give a usable length, and so a remnant, of eight digits.
void TestResultReport::remnantOfEightDigitsIsReadWhole()
{
    // With a minimum of 10000000 the remnant is usable only if all eight digits are read; seven
    // digits would give 1001999.
    const QStringList page = build(
        {Bar(9999999, -9999, -9999, ""), Piece(2, "", "", ""), Rest(10019990), Summary(9999999, 1), Waste(9999997)},
        10000000);
    QVERIFY(page.contains("<b>10019990;</b><br>"));
    QVERIFY(page.contains("entry 138 10019990<br>"));
    QCOMPARE(Remnant(), Remnants({10019990}));
}

// A record whose number does not convert ends its own handling only.
void TestResultReport::badRecordsAreSkipped()
{
    // The bad piece, bad bar, "50 ?", bad summary and bad waste records each fail to convert their
    // number.
    const QStringList result = {Bar(1000, 0, 0, ""),
                                Piece(500, "", "", "ok"),
                                "11 5x0     R     C     bad piece",
                                Rest(500),
                                "01 10OO    0     0     bad bar",
                                Piece(400, "", "", ""),
                                "50 ?",
                                Bar(3000, 0, 0, ""),
                                Rest(2000),
                                "60 abc     1",
                                "70 lots"};
    const QStringList page = build(result, 1000, 3);
    // The bad bar closes bar 1's cell and opens one without a heading; the next good bar is still
    // numbered #2.
    QCOMPARE(Layout(page), "[(b)((b)]");
    QVERIFY(page.contains("entry 141 <b>#2</b><br>"));
    QVERIFY(!page.contains("<td>bad piece</td>"));
    QCOMPARE(page.filter("entry 132").size(), 0);
    // The unread waste leaves waste at 0; less the usable 2000 remnant, that is −2000 of 4000
    // stock, giving −50%.
    QVERIFY(page.contains("entry 135 <b>-50%</b><br>"));
    QCOMPARE(BarKinds(), Kinds({{1, 1000, 0, 0}, {1, 3000, 0, 0}}));
    QCOMPARE(Remnant(), Remnants({2000}));
}

// The overfull-bar stop: the last bar has pieces but no remnant record.
void TestResultReport::partialResultLeavesLastBarOpen()
{
    const QStringList result = {Separator,
                                Bar(1000, 0, 0, ""),
                                Piece(900, "", "", ""),
                                Rest(95),
                                Separator,
                                Bar(2000, 0, 0, ""),
                                Piece(2100, "", "", ""),
                                Separator,
                                Summary(1000, 1),
                                Summary(2000, 1),
                                Separator,
                                Waste(300)};
    const QStringList page = build(result, 1000, 3);
    // The second bar's cell has no remnant record to close it, yet the summaries still close the
    // row; 300 of 3000 stock gives 10%.
    QCOMPARE(Layout(page), "[(b)(b]");
    QVERIFY(page.contains("entry 135 <b>10%</b><br>"));
    QCOMPARE(BarKinds(), Kinds({{1, 1000, 0, 0}, {1, 2000, 0, 0}}));
}

// Markup in the IDs and in the texts of the result file shows as text; the language
// entries and the page's own markup stay as they are.
void TestResultReport::dataTextsAreEscaped()
{
    const QStringList page =
        build({Bar(1000, 0, 0, "bar <i> \"Länge\" & co"), Piece(500, "<R>", "Z&é", "<img src=x onerror=alert(1)>"),
               Rest(495), Summary(1000, 1)},
              1000, 3, "<u>Stahl</u>", "a&b \"c\"");
    // The material and mode arguments are escaped too, while the language entry stays outside the
    // escaped text.
    QVERIFY(page.contains("entry 127 <b>&lt;u&gt;Stahl&lt;/u&gt;</b><br>"));
    QVERIFY(page.contains("entry 129 <b>a&amp;b &quot;c&quot;</b><br>"));
    QVERIFY(page.contains("<b>1000: bar &lt;i&gt; &quot;Länge&quot; &amp; co</b><br>"));
    QVERIFY(page.contains("<td>&lt;R&gt;</td>"));
    QVERIFY(page.contains("<td>Z&amp;é</td>"));
    QVERIFY(page.contains("<td>&lt;img src=x onerror=alert(1)&gt;</td>"));
    QVERIFY(page.contains("<td><b>entry 136</b></td>"));
}

// A task file written elsewhere may carry Windows-1252 texts, which the optimizer copies
// into the result file: the page shows those bytes as they are, escaped.
void TestResultReport::textsThatAreNotUtf8KeepTheirBytes()
{
    // Written as raw bytes, not through WriteLines, so the bytes that are not UTF-8 reach the
    // report exactly as given.
    writeFile("dravik.res", "01 1000    0     0     Gr\xFC\xDF & <b>\r\n"
                            "11 500     R\xE4    \xF6     \xE9\r\n"
                            "50 500     \r\n");
    BuildResultReport(path("dravik.res"), path("dravik_res.html"), "steel", 5, 1000, 3, "saw");
    QFile file(path("dravik_res.html"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // Compared as bytes, because decoding would change those characters.
    const QByteArray page = file.readAll();
    QVERIFY(page.contains("<b>1000: Gr\xFC\xDF &amp; &lt;b&gt;</b><br>\r\n"));
    QVERIFY(page.contains("<td>R\xE4</td>\r\n<td>\xF6</td>\r\n<td>\xE9</td>\r\n"));
}

void TestResultReport::emptyTemplatesAddNothing()
{
    writeFile("rep_begin.tpl", "");
    writeFile("rep_end.tpl", "");
    // With both templates empty only the report's own header, body and closing "<hr>" remain.
    const QStringList body = {"!!failed<br>", "<hr>", "<hr>"};
    QCOMPARE(build({"!!failed"}), Header + body);
}

void TestResultReport::missingTemplateFails()
{
    QFile::remove(path("rep_begin.tpl"));
    // The result file exists here; only the begin template is missing.
    WriteLines(path("dravik.res"), {Bar(1000, 0, 0, ""), Rest(1000)});
    QVERIFY_THROWS_EXCEPTION(
        FileError, BuildResultReport(path("dravik.res"), path("dravik_res.html"), "steel", 5, 1000, 3, "saw"));
    // The page file is already created and both lists are already emptied before the missing
    // template raises FileError.
    QVERIFY(QFile::exists(path("dravik_res.html")));
    QCOMPARE(BarKinds(), Kinds());
    QCOMPARE(Remnant(), Remnants());
}

void TestResultReport::missingResultFileKeepsLists()
{
    // Without a result file nothing is written: no page, and the seeded lists stay.
    QVERIFY_THROWS_EXCEPTION(
        FileError, BuildResultReport(path("dravik.res"), path("dravik_res.html"), "steel", 5, 1000, 3, "saw"));
    QVERIFY(!QFile::exists(path("dravik_res.html")));
    QCOMPARE(BarKinds(), Kinds({{9, 9, 9, 9}}));
    QCOMPARE(Remnant(), Remnants({9}));
}

// A plan of 6,000 bars of 6,000 kinds, each leaving a usable remnant: both lists keep
// every entry, in result-file order.
void TestResultReport::listsKeepEveryEntry()
{
    QStringList result;
    // Lengths 1001 to 7000 with remnants 1 to 6000, all kept because the minimum is 0.
    for (int bar = 1; bar <= 6000; ++bar)
        result << Bar(1000 + bar, 0, 0, "") << Rest(bar);
    // Bars after the summary still count: 1001 repeats the first kind, making its count 2, and
    // 7001 adds kind 6001.
    result << Summary(1000, 6000) << Bar(1001, 0, 0, "") << Bar(7001, 0, 0, "");
    const QStringList page = build(result, 0, 1);
    QCOMPARE(int(UsedBarKinds.size()), 6001);
    QCOMPARE(BarKinds().first(), (std::array{2, 1001, 0, 0}));
    QCOMPARE(BarKinds()[5999], (std::array{1, 7000, 0, 0}));
    QCOMPARE(BarKinds().last(), (std::array{1, 7001, 0, 0}));
    QCOMPARE(int(UsableRemnants.size()), 6000);
    for (int n = 0; n < 6000; ++n)
        QCOMPARE(UsableRemnants[n], n + 1);
    QVERIFY(page.contains("<b>6000;</b><br>"));
    // Bars are numbered across the whole file, so the last of the 6002 bar records is #6002.
    QVERIFY(page.contains("entry 141 <b>#6002</b><br>"));
}

void TestResultReport::resultAnswersOnlyItsTask_data()
{
    QTest::addColumn<QStringList>("result");
    QTest::addColumn<bool>("answers");
    // b0 matches stock row "a" and b1020 matches row "b"; the orders hold three 2500s and one
    // 1200.
    const QString b0 = Bar(6000, 0, 0, "a");
    const QString b1020 = Bar(6000, 10, 20, "b");
    const QString p2500 = Piece(2500, "R", "C", "");
    const QString p1200 = Piece(1200, "", "", "");
    // Uses both "a" bars and one "b" bar and cuts 2500 three times and 1200 once, exactly the
    // task.
    QTest::addRow("whole plan, one bar with unequal butt-ends")
        << QStringList{Separator, b0,          p2500,    p2500,      Rest(998), Separator,
                       b1020,     p2500,       p1200,    Rest(2268), Separator, Summary(6000, 2),
                       Separator, Waste(3300), Separator}
        << true;
    QTest::addRow("failure message") << QStringList{"!!Not every piece could be placed"} << true;
    // Only three of the four ordered pieces are cut.
    QTest::addRow("a plan of only some of the orders") << QStringList{b0, p2500, p2500, b1020, p2500} << false;
    QTest::addRow("fewer pieces of one length") << QStringList{b0, p2500, p2500, b1020, p1200} << false;
    QTest::addRow("a piece nobody ordered")
        << QStringList{b0, p2500, p2500, p2500, p1200, Piece(1300, "", "", "")} << false;
    QTest::addRow("more pieces than ordered") << QStringList{b0, p2500, p2500, p2500, p1200, p1200} << false;
    // No stock row has butt-ends 5 and 5; 20 and 10 below fail too, since order matters.
    QTest::addRow("a bar of other butt-ends") << QStringList{Bar(6000, 5, 5, "a"), p2500, p2500, p2500, p1200} << false;
    QTest::addRow("the butt-ends swapped") << QStringList{Bar(6000, 20, 10, "b"), p2500, p2500, p2500, p1200} << false;
    // Stock row "b" holds one bar, but the plan uses two.
    QTest::addRow("more bars than in stock") << QStringList{b1020, p2500, p2500, b1020, p2500, p1200} << false;
    QTest::addRow("a piece that is no number")
        << QStringList{b0, p2500, p2500, p2500, p1200, "11 25x0    R     C     "} << false;
}

// A plan answers the task it was written from only when it cuts nothing the task does not
// hold and every ordered piece exactly as often as ordered, counted after expanding the
// quantities.
void TestResultReport::resultAnswersOnlyItsTask()
{
    QFETCH(QStringList, result);
    QFETCH(bool, answers);
    // The "x" row has no numeric length, so no bar can match it; its count of 5 adds nothing
    // usable.
    const ListCells stock = {{"6000", "0", "0", "2", "a"}, {"6000", "10", "20", "1", "b"}, {"x", "0", "0", "5", ""}};
    // The 1300 order has quantity 0, so a single 1300 piece already exceeds it.
    const ListCells orders = {{"2500", "3", "R", "C", ""}, {"1200", "1", "", "", ""}, {"1300", "0", "", "", ""}};
    WriteLines(path("dravik.res"), result);
    QCOMPARE(ResultAnswersTask(path("dravik.res"), stock, orders), answers);
}

QTEST_GUILESS_MAIN(TestResultReport)
#include "tst_resultreport.moc"
