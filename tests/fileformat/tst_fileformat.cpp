/*
 * Tests the text helpers used to read and write fixed-column files: padding and copying fields by
 * character column, taking the trimmed tail of a line, and parsing 32- and 64-bit integers with
 * sign, blank and base-prefix rules. It also covers splitting text at any line end, both whole and
 * from a stream, and decoding bytes as UTF-8 or, failing that, Windows-1252. Each test pairs a
 * _data function of input and expected rows with one check. Every conversion failure must give a
 * false result from the Try form and a ConvertError from the plain form.
 */
#include "fixedcolumn.h"
#include "resultformat.h"
#include "taskformat.h"
#include "textbytes.h"
#include "textlines.h"

#include <QtTest>

#include <sstream>

// Declared so that FixedField, and vectors of it, can be QTest data columns.
Q_DECLARE_METATYPE(FixedField)

class TestFileFormat : public QObject
{
    Q_OBJECT
private slots:
    void padRight_data();
    void padRight();
    void copyField_data();
    void copyField();
    void tailAfter_data();
    void tailAfter();
    void textToInt_data();
    void textToInt();
    void textToIntFailures_data();
    void textToIntFailures();
    void numberFieldFromColumns();
    void textToInt64_data();
    void textToInt64();
    void textToInt64Failures_data();
    void textToInt64Failures();
    void fixedLine_data();
    void fixedLine();
    void lineKindsKeepTheirFieldsApart_data();
    void lineKindsKeepTheirFieldsApart();
    void splitAtLineEnds_data();
    void splitAtLineEnds();
    void nextLineReportsReadFailure();
    void textFromBytes_data();
    void textFromBytes();
};

void TestFileFormat::padRight_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("expected");
    // Width counts characters: "äöü" has three, though more bytes in the std::string, and gets two
    // blanks.
    QTest::addRow("pads") << "abc" << 5 << "abc  ";
    QTest::addRow("exact width") << "abc" << 3 << "abc";
    // A text already at or past the width, or a width of 0 or less, comes back unchanged.
    QTest::addRow("never cuts") << "abc" << 2 << "abc";
    QTest::addRow("empty") << "" << 3 << "   ";
    QTest::addRow("zero width") << "abc" << 0 << "abc";
    QTest::addRow("negative width") << "abc" << -2 << "abc";
    QTest::addRow("characters not bytes") << "äöü" << 5 << "äöü  ";
}

void TestFileFormat::padRight()
{
    QFETCH(QString, text);
    QFETCH(int, width);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(PadRight(text.toStdString(), width)), expected);
}

void TestFileFormat::copyField_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("start");
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("expected");
    // Start is a 1-based column: 5 in "abcdef" is "e", and the count stops at the line end.
    QTest::addRow("line ends early") << "abcdef" << 5 << 10 << "ef";
    QTest::addRow("count zero") << "abcdef" << 2 << 0 << "";
    QTest::addRow("count negative") << "abcdef" << 2 << -1 << "";
    QTest::addRow("start zero") << "abcdef" << 0 << 2 << "ab";
    // Starts below 1 act like 1.
    QTest::addRow("start negative") << "abcdef" << -3 << 2 << "ab";
    // Column 4 of "abc" is already past the end, so the result is empty.
    QTest::addRow("start just past end") << "abc" << 4 << 2 << "";
    QTest::addRow("start far past end") << "abc" << 9 << 2 << "";
    QTest::addRow("nothing trimmed") << "  12  " << 1 << 6 << "  12  ";
    // Columns count characters: column 4 of "01 Größe" is G, and three characters take the
    // two-byte ö whole.
    QTest::addRow("multi-byte columns") << "01 Größe" << 4 << 3 << "Grö";
    QTest::addRow("never splits a character") << "ab€cd" << 3 << 1 << "€";
}

void TestFileFormat::copyField()
{
    QFETCH(QString, line);
    QFETCH(int, start);
    QFETCH(int, count);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(CopyField(line.toStdString(), start, count)), expected);
}

void TestFileFormat::tailAfter_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("n");
    QTest::addColumn<QString>("expected");
    // The line is trimmed first to "abc def" and then its first 2 characters are dropped, giving
    // "c def"; blanks exposed after that are not trimmed, as the next row shows.
    QTest::addRow("inner blank kept") << "  abc def  " << 2 << "c def";
    QTest::addRow("blanks after n kept") << "ab  cd" << 2 << "  cd";
    QTest::addRow("n equals length") << "abc" << 3 << "";
    QTest::addRow("n past length") << "abc" << 5 << "";
    QTest::addRow("n negative") << "abc" << -1 << "abc";
    // Tab and CR are trimmed like blanks.
    QTest::addRow("control characters trimmed") << "\tab\r" << 0 << "ab";
    QTest::addRow("multi-byte") << "01 Ärger" << 3 << "Ärger";
}

void TestFileFormat::tailAfter()
{
    QFETCH(QString, line);
    QFETCH(int, n);
    QFETCH(QString, expected);
    QCOMPARE(QString::fromStdString(TailAfter(line.toStdString(), n)), expected);
}

void TestFileFormat::textToInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("expected");
    QTest::addRow("plain") << "12" << 12;
    QTest::addRow("plus sign") << "+7" << 7;
    QTest::addRow("minus sign") << "-7" << -7;
    // An optional sign may be followed by $, 0x or 0X for hex, % for binary or & for octal.
    QTest::addRow("dollar hex") << "$1F" << 31;
    QTest::addRow("0x hex") << "0x1f" << 31;
    QTest::addRow("0X hex") << "0X10" << 16;
    QTest::addRow("binary") << "%101" << 5;
    QTest::addRow("octal") << "&17" << 15;
    QTest::addRow("leading blanks and tabs") << " \t 42" << 42;
    QTest::addRow("largest") << "2147483647" << 2147483647;
    QTest::addRow("smallest") << "-2147483648" << int(-2147483647 - 1);
    // Hex fills the 32-bit pattern, so eight Fs read as -1.
    QTest::addRow("hex uses all bits") << "$FFFFFFFF" << -1;
    QTest::addRow("leading zeros") << "007" << 7;
}

void TestFileFormat::textToInt()
{
    QFETCH(QString, text);
    QFETCH(int, expected);
    QCOMPARE(TextToInt(text.toStdString()), expected);
}

void TestFileFormat::textToIntFailures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << "";
    QTest::addRow("only blanks") << "   ";
    QTest::addRow("trailing letter") << "7a";
    // Only leading whitespace is allowed; anything after the digits fails.
    QTest::addRow("trailing blank") << "7 ";
    QTest::addRow("inner blank") << "1 2";
    QTest::addRow("point") << "1.5";
    QTest::addRow("sign only") << "-";
    QTest::addRow("prefix only") << "$";
    // One past the int range on either side fails instead of wrapping.
    QTest::addRow("too large") << "2147483648";
    QTest::addRow("too small") << "-2147483649";
    QTest::addRow("hex too large") << "$100000000";
    QTest::addRow("binary digit 2") << "%102";
    QTest::addRow("octal digit 8") << "&8";
    QTest::addRow("double sign") << "+-1";
}

void TestFileFormat::textToIntFailures()
{
    QFETCH(QString, text);
    // The same text must fail both ways.
    QVERIFY(!TryTextToInt(text.toStdString()));
    QVERIFY_THROWS_EXCEPTION(ConvertError, TextToInt(text.toStdString()));
}

void TestFileFormat::numberFieldFromColumns()
{
    // A fixed field is copied and trimmed before it is converted.
    const std::string line = "02   12  ";
    // Columns 4 to 9 of "02   12  " are "  12  ", which trims to "12".
    QCOMPARE(TextToInt(Trim(CopyField(line, 4, 6))), 12);
}

void TestFileFormat::textToInt64_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<qint64>("expected");
    QTest::addRow("beyond 32 bits") << "4294967296" << Q_INT64_C(4294967296);
    QTest::addRow("largest") << "9223372036854775807" << std::numeric_limits<qint64>::max();
    QTest::addRow("smallest") << "-9223372036854775808" << std::numeric_limits<qint64>::min();
    QTest::addRow("signs and blanks as in 32 bits") << " \t+12" << Q_INT64_C(12);
    QTest::addRow("hex uses all bits") << "$FFFFFFFFFFFFFFFF" << Q_INT64_C(-1);
    // In 64 bits only 16 hex digits reach the sign bit, so eight Fs stay positive.
    QTest::addRow("32-bit hex stays positive") << "$FFFFFFFF" << Q_INT64_C(4294967295);
}

void TestFileFormat::textToInt64()
{
    QFETCH(QString, text);
    QFETCH(qint64, expected);
    QCOMPARE(TextToInt64(text.toStdString()), expected);
}

void TestFileFormat::textToInt64Failures_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("empty") << "";
    QTest::addRow("trailing blank") << "7 ";
    QTest::addRow("too large") << "9223372036854775808";
    QTest::addRow("too small") << "-9223372036854775809";
    // Values far past the range fail as well as values just past it.
    QTest::addRow("far too large") << "99999999999999999999";
    QTest::addRow("hex too large") << "$10000000000000000";
}

void TestFileFormat::textToInt64Failures()
{
    QFETCH(QString, text);
    QVERIFY(!TryTextToInt64(text.toStdString()));
    QVERIFY_THROWS_EXCEPTION(ConvertError, TextToInt64(text.toStdString()));
}

void TestFileFormat::fixedLine_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::addColumn<QString>("line");
    // "01" and a blank fill columns 1 to 3, "12" is padded up to column 8, then a blank, "3" at
    // column 9, a blank, and "ä" padded to width 4.
    QTest::addRow("each text fills up to the next field") << QStringList{"12", "3", "ä"} << "01 12   3 ä   ";
    // "1234567" fills columns 4 to 10, so "3" follows directly at column 11, and "x" comes after
    // one blank.
    QTest::addRow("a wide text moves the fields after it") << QStringList{"1234567", "3", "x"} << "01 12345673 x   ";
    // Missing fields are filled with blanks to their full width, giving 14 characters.
    QTest::addRow("missing texts are blank") << QStringList{"1"} << "01 1          ";
}

// Fields at columns 4 (width 4), 9 (width 1) and 11 (width 4).
void TestFileFormat::fixedLine()
{
    QFETCH(QStringList, texts);
    QFETCH(QString, line);
    const FixedField fields[] = {{4, 4}, {9, 1}, {11, 4}};
    std::vector<std::string> cells;
    for (const QString& text : texts)
        cells.push_back(text.toStdString());
    QCOMPARE(QString::fromStdString(FixedLine("01", cells, fields)), line);
}

void TestFileFormat::lineKindsKeepTheirFieldsApart_data()
{
    QTest::addColumn<std::vector<FixedField>>("fields");
    // Copies any field table with begin and end into a vector, so all five share one column type.
    const auto row = [](auto fields) { return std::vector<FixedField>(fields.begin(), fields.end()); };
    QTest::addRow("task stock line") << row(TaskFormat::StockFields);
    QTest::addRow("task order line") << row(TaskFormat::OrderFields);
    QTest::addRow("result bar") << row(ResultFormat::BarFields);
    QTest::addRow("result piece") << row(ResultFormat::PieceFields);
    QTest::addRow("result summary") << row(ResultFormat::SummaryFields);
}

// Every field starts after the line code and its blank, and a blank separates it from the
// next one, so a writer that fills each field leaves every value where the reader looks.
void TestFileFormat::lineKindsKeepTheirFieldsApart()
{
    QFETCH(std::vector<FixedField>, fields);
    QCOMPARE(fields.front().start, 4);
    // For example, a field at column 4 of width 4 means the next one starts at 9.
    for (std::size_t i = 1; i < fields.size(); ++i)
        QCOMPARE(fields[i].start, fields[i - 1].start + fields[i - 1].width + 1);
}

void TestFileFormat::splitAtLineEnds_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<QByteArray>>("lines");
    QTest::addRow("empty") << QByteArray() << QList<QByteArray>{};
    QTest::addRow("no line end") << QByteArray("a") << QList<QByteArray>{"a"};
    // Each of CR LF, LF and CR alone ends a line.
    QTest::addRow("CR LF, LF and CR") << QByteArray("a\r\nb\nc\rd") << QList<QByteArray>{"a", "b", "c", "d"};
    QTest::addRow("a last line end starts no line") << QByteArray("a\r\n") << QList<QByteArray>{"a"};
    QTest::addRow("empty lines kept") << QByteArray("\n\r\n\r") << QList<QByteArray>{"", "", ""};
    // LF followed by CR is not merged, so an empty line lies between them.
    QTest::addRow("LF CR is two line ends") << QByteArray("a\n\rb") << QList<QByteArray>{"a", "", "b"};
    QTest::addRow("CR CR LF is two line ends") << QByteArray("a\r\r\nb") << QList<QByteArray>{"a", "", "b"};
    QTest::addRow("bytes kept as they are")
        << QByteArray("\xFC\0\xC3\xA4\n", 5) << QList<QByteArray>{QByteArray("\xFC\0\xC3\xA4", 4)};
}

void TestFileFormat::splitAtLineEnds()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<QByteArray>, lines);
    QList<QByteArray> split;
    for (const std::string& line : SplitAtLineEnds(text.toStdString()))
        split << QByteArray::fromStdString(line);
    QCOMPARE(split, lines);
    // A file read line by line splits by the same rule.
    std::istringstream in(text.toStdString());
    QList<QByteArray> read;
    for (std::string line; NextLine(in, line);)
        read << QByteArray::fromStdString(line);
    QCOMPARE(read, lines);
}

// A stream that fails after its first bytes, as a file does when the disk fails.
class FailingBuffer : public std::streambuf
{
protected:
    // The first call hands out "a\nb"; the next call throws, which std::istream catches and turns
    // into badbit.
    int_type underflow() override
    {
        if (given)
            throw std::ios_base::failure("read error");
        given = true;
        setg(bytes, bytes, bytes + 3);
        return traits_type::to_int_type(bytes[0]);
    }

private:
    // Three bytes of text plus the literal's terminating zero.
    char bytes[4] = "a\nb";
    bool given = false;
};

void TestFileFormat::nextLineReportsReadFailure()
{
    FailingBuffer buffer;
    std::istream in(&buffer);
    std::string line;
    // The line "b", ended by the failure instead of a line end, still comes back; only the call
    // after it returns false, with badbit set.
    QVERIFY(NextLine(in, line));
    QCOMPARE(line, "a");
    QVERIFY(NextLine(in, line));
    QCOMPARE(line, "b");
    QVERIFY(!NextLine(in, line));
    QVERIFY(in.bad());
}

void TestFileFormat::textFromBytes_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("text");
    QTest::addRow("ASCII") << QByteArray("plain 1") << "plain 1";
    // Sequences of two, three and four bytes.
    QTest::addRow("UTF-8 of every length") << QByteArray("\xC3\xA4\xE2\x82\xAC\xF0\x9F\x98\x80") << "ä€😀";
    QTest::addRow("highest code point") << QByteArray("\xF4\x8F\xBF\xBF") << QString::fromUcs4(U"\U0010FFFF");
    QTest::addRow("Windows-1252 letters") << QByteArray("Gr\xFC\xDF \x80\x9F") << "Grüß €Ÿ";
    // These five bytes come out as the code points with the same values.
    QTest::addRow("bytes Windows-1252 leaves undefined")
        << QByteArray("\x81\x8D\x8F\x90\x9D") << QString("\u0081\u008D\u008F\u0090\u009D");
    // Lead bytes C0 and C1 can only start overlong forms, so the bytes are not strict UTF-8 and
    // each one is read as Windows-1252.
    QTest::addRow("C0 and C1 lead bytes") << QByteArray("\xC0\xAF\xC1\xB3") << "À¯Á³";
    QTest::addRow("beyond U+10FFFF") << QByteArray("\xF4\x90\x80\x80") << QString("ô\u0090€€");
    QTest::addRow("surrogate") << QByteArray("\xED\xA0\x80") << "í\u00A0€";
    QTest::addRow("overlong three bytes") << QByteArray("\xE0\x80\xAF") << "à€¯";
    // A sequence cut off at the end is not UTF-8 either, so the lone C3 reads as Ã.
    QTest::addRow("cut sequence") << QByteArray("ab\xC3") << "abÃ";
    QTest::addRow("stray continuation byte") << QByteArray("\xA9 2") << "© 2";
}

// Bytes that are strictly UTF-8 stay as they are; any others are read as Windows-1252.
void TestFileFormat::textFromBytes()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, text);
    QCOMPARE(QString::fromStdString(TextFromBytes(bytes.toStdString())), text);
}

// Nothing here creates widgets, so the test runs without a GUI application object.
QTEST_GUILESS_MAIN(TestFileFormat)
#include "tst_fileformat.moc"
