/*
 * Table-driven checks of three command-line helpers. SplitCommandLine breaks a parameter string
 * into arguments at runs of blanks and tabs; quotes group text, and backslashes escape only before
 * a quote. Text from QuotedArgument must split back into exactly the argument it was made from.
 * FolderPart keeps a path up to its last separator. Strings cross between QString and std::string
 * as UTF-8.
 */
#include "commandline.h"

#include <QtTest>

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void split_data();
    void split();
    void quotedArgumentComesBackWhole_data();
    void quotedArgumentComesBackWhole();
    void folderPart_data();
    void folderPart();
};

// Blank-only input gives no argument at all, while a pair of quotes, as in the empty-quotes row,
// gives one empty argument.
void TestCommandLine::split_data()
{
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QStringList>("arguments");
    QTest::addRow("empty") << "" << QStringList();
    QTest::addRow("only blanks and tabs") << " \t  " << QStringList();
    QTest::addRow("one path") << "/opt/tarvel/tasks/task.txt" << QStringList{"/opt/tarvel/tasks/task.txt"};
    QTest::addRow("single blanks split an unquoted path")
        << "/home/an na/my tasks/task.txt" << QStringList{"/home/an", "na/my", "tasks/task.txt"};
    QTest::addRow("runs of blanks and tabs separate once") << "  a \t b   c  " << QStringList{"a", "b", "c"};
    QTest::addRow("quotes group") << "\"/home/an na/task.txt\" x" << QStringList{"/home/an na/task.txt", "x"};
    // Quotes only switch grouping and are dropped, so a"b c"d is the one argument ab cd.
    QTest::addRow("quoted part inside an argument") << "a\"b c\"d e" << QStringList{"ab cd", "e"};
    QTest::addRow("empty quotes give an empty argument") << "a \"\" b" << QStringList{"a", "", "b"};
    QTest::addRow("unclosed quote runs to the end") << "\"a b  " << QStringList{"a b  "};
    // Inside quotes, a doubled quote gives one literal quote and the group stays open.
    QTest::addRow("doubled quote inside quotes") << "\"say \"\"hi\"\"\"" << QStringList{"say \"hi\""};
    QTest::addRow("backslashes not before a quote are literal")
        << "C:\\Opt\\\\dravik.exe" << QStringList{"C:\\Opt\\\\dravik.exe"};
    QTest::addRow("escaped quote") << "a\\\"b" << QStringList{"a\"b"};
    QTest::addRow("even backslashes before a quote") << "\"a\\\\\" b" << QStringList{"a\\", "b"};
    // Three backslashes before a quote give one backslash and a literal quote.
    QTest::addRow("odd backslashes before a quote") << "a\\\\\\\"b" << QStringList{"a\\\"b"};
    QTest::addRow("trailing backslashes") << "a\\\\ b\\" << QStringList{"a\\\\", "b\\"};
    QTest::addRow("UTF-8 kept") << "/tmp/žluť/task.txt" << QStringList{"/tmp/žluť/task.txt"};
}

void TestCommandLine::split()
{
    QFETCH(QString, parameters);
    QFETCH(QStringList, arguments);
    QStringList actual;
    for (const std::string& argument : SplitCommandLine(parameters.toStdString()))
        actual << QString::fromStdString(argument);
    QCOMPARE(actual, arguments);
}

void TestCommandLine::quotedArgumentComesBackWhole_data()
{
    QTest::addColumn<QString>("text");
    QTest::addRow("plain path") << "/opt/tarvel/tasks/task.txt";
    QTest::addRow("single blanks") << "/srv/work shop/app/tasks/rk 1/task.txt";
    // A double blank and a Qt option name must both stay inside the one argument.
    QTest::addRow("two blanks in a row, a Qt option") << "/srv/shop -platform x  two/task.txt";
    QTest::addRow("blanks and a tab at both ends") << "  \t/a b/ ";
    QTest::addRow("letters beyond ASCII") << "/home/jürgen/Aufträge/täsk.txt";
    QTest::addRow("quotes") << "/a \"b\" \"\"c";
    QTest::addRow("backslashes before a quote") << "a\\\"b\\\\\"c";
    QTest::addRow("backslashes at the end") << "C:\\Opt Jobs\\\\";
    QTest::addRow("backslashes elsewhere") << "C:\\a\\\\b c";
    // Empty text must still quote to something that splits into one empty argument, not into none.
    QTest::addRow("empty") << "";
}

void TestCommandLine::quotedArgumentComesBackWhole()
{
    QFETCH(QString, text);
    const std::vector<std::string> arguments = SplitCommandLine(QuotedArgument(text.toStdString()));
    QCOMPARE(arguments.size(), std::size_t(1));
    QCOMPARE(QString::fromStdString(arguments[0]), text);
}

// Rows expect the path up to and including its last slash, backslash or colon, and empty text
// where it has none of them.
void TestCommandLine::folderPart_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("folder");
    QTest::addRow("slash") << "/opt/zelmo/dravik"
                           << "/opt/zelmo/";
    QTest::addRow("doubled separator") << "/opt/zelmo//dravik"
                                       << "/opt/zelmo//";
    QTest::addRow("backslash") << "C:\\Opt\\dravik.exe"
                               << "C:\\Opt\\";
    QTest::addRow("drive colon") << "C:dravik.exe"
                                 << "C:";
    QTest::addRow("last of mixed separators") << "C:\\a/b\\c"
                                              << "C:\\a/b\\";
    QTest::addRow("no separator") << "dravik"
                                  << "";
    QTest::addRow("empty") << ""
                           << "";
}

void TestCommandLine::folderPart()
{
    QFETCH(QString, path);
    QFETCH(QString, folder);
    QCOMPARE(QString::fromStdString(FolderPart(path.toStdString())), folder);
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
