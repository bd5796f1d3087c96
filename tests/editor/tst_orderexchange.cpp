/*
 * Drives the order export and import commands of the main window end to end, with every file and
 * modal dialog scripted. Each test fills the order grid and queues the path that the next file
 * dialog returns. It then triggers an action through Run, whose ModalScript answers message boxes
 * in order and logs their texts into log. Afterwards it compares file bytes, grid rows and logged
 * texts. init gives every test a fresh temporary editor folder and window, and cleanup destroys
 * the window and requires that no top-level widget stays visible. main prepares a command-line
 * order file before the application exists.
 */
#include "application.h"
#include "editorfiles.h"
#include "filedialogs.h"
#include "language.h"
#include "listrows.h"
#include "modalscript.h"
#include "testlanguage.h"
#include "umain.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

// What the dialogs of one operation showed, in order.
using Log = QStringList;

// Notes the text of a message or question and clicks OK (true) or Cancel (false).
static ModalScript::Step Answer(Log& log, bool ok)
{
    // The lambda keeps a reference to log, so the Log must outlive the step. Every call here
    // passes the member log, which init clears.
    return [&log, ok](QDialog* dialog) {
        log << dialog->findChild<QPlainTextEdit*>("memo")->toPlainText();
        dialog->findChild<QPushButton*>(ok ? "bOK" : "bCancel")->click();
    };
}

class TestOrderExchange : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void exportWritesEveryRow_data();
    void exportWritesEveryRow();
    void exportCancelledWritesNothing();
    void exportFailureIsReported();
    void import_data();
    void import();
    void importCancelledChangesNothing();
    void returnReplacesTheList();
    void importOfMissingFileIsReported();
    void startupFileIsTakenOnce();
    void startupImportsCommandLineFile();
    void exportThenImportGivesTheRowsBack();
    void windows1252FileKeepsItsLetters();

private:
    // Recreated in init, so each test writes into an empty folder; path() resolves names inside
    // it.
    std::unique_ptr<QTemporaryDir> dir;
    // Reset first in cleanup, so the window and its dialogs are gone before the visibility check.
    std::unique_ptr<Tfmain> window;
    Log log;
    // Tests fill and read this grid as "length|quantity|rack|cell|info" strings through FillGrid
    // and GridRows.
    StringGrid& orders() { return *window->sgquery; }
    QString path(const QString& name) const { return dir->filePath(name); }
    void writeFile(const QString& name, const QByteArray& data);
    QByteArray readFile(const QString& name);
    // Runs `command` while `steps` answer its dialogs; no dialog may be left over.
    void Run(QAction* command, QList<ModalScript::Step> steps);
};

void TestOrderExchange::initTestCase()
{
    // Messages below are compared as "entry N" texts, which rely on the numbered language list set
    // here once for all tests.
    SetNumberedLanguageList();
}

void TestOrderExchange::init()
{
    dir = std::make_unique<QTemporaryDir>();
    SetEditorFolder(dir->path());
    // A leftover startup file would stand in for the open dialog of the next import, so every test
    // starts without one.
    StartupImportFile.clear();
    window = std::make_unique<Tfmain>();
    log.clear();
}

void TestOrderExchange::cleanup()
{
    // The window goes first, so the check below sees only widgets that outlived it; a failure
    // names the visible widget by its object name.
    window.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestOrderExchange::writeFile(const QString& name, const QByteArray& data)
{
    QFile file(path(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray TestOrderExchange::readFile(const QString& name)
{
    QFile file(path(name));
    // Returning "(missing)" rather than an empty array lets the empty-list export case prove that
    // a zero-byte file was written.
    if (!file.open(QIODevice::ReadOnly))
        return "(missing)";
    return file.readAll();
}

void TestOrderExchange::Run(QAction* command, QList<ModalScript::Step> steps)
{
    // The script is armed before the trigger so it can answer the modal dialogs the command opens;
    // an empty step list means no dialog may appear.
    ModalScript script(steps);
    command->trigger();
    QVERIFY2(script.Done(), "a dialog the test expected was not shown");
    // Dialogs beyond the given steps land in unexpected, and comparing against an empty list shows
    // their texts when one appears.
    QCOMPARE(script.unexpected, QStringList());
}

void TestOrderExchange::exportWritesEveryRow_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("file");

    // Cells are written as they stand and only padded, so " 07" keeps its blank. Each line is 79
    // characters before CRLF: 3 for "11 ", 8 for length, 6 for quantity, 6 each for rack and cell,
    // and info padded to 50, so "Tür" gets 47 blanks.
    const QStringList rows = {"1200|3|R1|C2|Tür", " 07|x||Ω|"};
    QTest::addRow("format 1.02.01.5") << true << rows
                                      << QByteArray("11 1200    3     R1    C2    Tür" + QByteArray(47, ' ') + "\r\n" +
                                                    "11  07     x           Ω     " + QByteArray(50, ' ') + "\r\n");
    // The older format drops rack and cell: 3 + 8 + 6 characters, then info padded to 50, giving
    // 67 before CRLF.
    QTest::addRow("format 1.01.00.0") << false << rows
                                      << QByteArray("11 1200    3     Tür" + QByteArray(47, ' ') + "\r\n" +
                                                    "11  07     x     " + QByteArray(50, ' ') + "\r\n");
    // No rows still overwrite the older file, leaving zero bytes.
    QTest::addRow("empty list") << true << QStringList() << QByteArray();
}

void TestOrderExchange::exportWritesEveryRow()
{
    QFETCH(bool, extended);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, file);
    FillGrid(orders(), rows);
    // The older file exists before the export, and the empty step list makes any question about
    // overwriting it fail the test.
    writeFile("orders.txt", "an older file, replaced without asking");
    AnswerNextFileDialog(path("orders.txt"));
    Run(extended ? window->aExportOrders2 : window->aExportOrders1, {});
    QCOMPARE(readFile("orders.txt"), file);
    QCOMPARE(LastFileDialogRequest().title, QString("Сохранить файл как"));
    QCOMPARE(GridRows(orders()), rows);
}

void TestOrderExchange::exportCancelledWritesNothing()
{
    FillGrid(orders(), {"100|1|||"});
    // A file dialog answered with no path ends the export before anything is written, so the
    // folder stays without files.
    AnswerNextFileDialog(std::nullopt);
    Run(window->aExportOrders2, {});
    QCOMPARE(QDir(dir->path()).entryList(QDir::Files), QStringList());
}

void TestOrderExchange::exportFailureIsReported()
{
    FillGrid(orders(), {"100|1|||"});
    // The folder is never created, so opening the file fails and the error names the path and the
    // system's reason.
    const QString target = path("missing folder/orders.txt");
    AnswerNextFileDialog(target);
    Run(window->aExportOrders1, {Answer(log, true)});
    // The error is one message: the "entry 37" text, a line break, then the path and reason.
    QCOMPARE(log, Log({"entry 37\nCannot write " + target + ": No such file or directory"}));
    QCOMPARE(GridRows(orders()), QStringList({"100|1|||"}));
}

void TestOrderExchange::import_data()
{
    QTest::addColumn<bool>("extended");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QList<bool>>("answers");
    QTest::addColumn<Log>("shown");
    QTest::addColumn<QStringList>("result");

    // Three line endings are mixed: CRLF, a lone LF giving an empty line, and a final lone CR. The
    // blanks after "Tür" are dropped on reading.
    const QByteArray file = "11 1200    3     R1    C2    Tür  \r\n"
                            "\n"
                            "11 800     1           C9    \r";
    const QStringList three = {"1|1|||a", "2|2|||b", "3|3|||c"};
    QTest::addRow("into an empty list, asking nothing")
        << true << QStringList() << file << QList<bool>() << Log() << QStringList({"1200|3|R1|C2|Tür", "800|1||C9|"});
    // Read in the older format, everything from column 18 to the line end is info, so rack and
    // cell stay inside it with their inner blanks, and trailing blanks are trimmed.
    QTest::addRow("format 1.01.00.0 reads rack and cell as user info")
        << false << QStringList() << file << QList<bool>() << Log()
        << QStringList({"1200|3|||R1    C2    Tür", "800|1|||C9"});
    // Quantity from columns 12 to 16, user info from column 18: column 17 is read by neither.
    QTest::addRow("format 1.01.00.0: a six-character quantity")
        << false << QStringList() << QByteArray("11 1200    123456door\r\n") << QList<bool>() << Log()
        << QStringList({"1200|12345|||door"});
    // With rows already in the list, the "entry 39" question comes first; Cancel appends the
    // imported rows after the three.
    QTest::addRow("Cancel appends to the list") << true << three << file << QList<bool>{false} << Log({"entry 39"})
                                                << three + QStringList({"1200|3|R1|C2|Tür", "800|1||C9|"});
    QTest::addRow("OK replaces the list") << true << three << file << QList<bool>{true} << Log({"entry 39"})
                                          << QStringList({"1200|3|R1|C2|Tür", "800|1||C9|"});
    QTest::addRow("a fault stops after its row")
        << true << QStringList() << QByteArray("\r\n11 100     1\r\n11 0       0\r\n11 300     3\r\n")
        << QList<bool>{true, true} << Log({"entry 40 3", "entry 41 3"}) << QStringList({"100|1|||", "0|0|||"});
    QTest::addRow("a number that does not convert adds no row")
        << true << three << QByteArray("11 100     1\n11 200     two\n") << QList<bool>{false, true}
        << Log({"entry 39", "entry 42 2"}) << three + QStringList({"100|1|||"});
}

void TestOrderExchange::import()
{
    QFETCH(bool, extended);
    QFETCH(QStringList, rows);
    QFETCH(QByteArray, file);
    QFETCH(QList<bool>, answers);
    QFETCH(Log, shown);
    QFETCH(QStringList, result);
    FillGrid(orders(), rows);
    writeFile("orders.txt", file);
    AnswerNextFileDialog(path("orders.txt"));
    QList<ModalScript::Step> steps;
    // One step per expected dialog, in order; fewer or more dialogs than answers fail in Run.
    for (const bool ok : answers)
        steps << Answer(log, ok);
    Run(extended ? window->aLoadJob2 : window->aLoadJob1, steps);
    QCOMPARE(log, shown);
    QCOMPARE(GridRows(orders()), result);
    QCOMPARE(LastFileDialogRequest().title, QString("Открыть существующий файл"));
    // The status text starts with the number of rows the list holds afterwards, kept rows
    // included: 5 in the append case.
    QVERIFY(window->lQueryInfo->text().startsWith(QString("entry 72 %1;").arg(result.size())));
}

// OK is the default button of the question whether to replace the list.
void TestOrderExchange::returnReplacesTheList()
{
    FillGrid(orders(), {"1|1|||a"});
    writeFile("orders.txt", "11 100     1\r\n");
    AnswerNextFileDialog(path("orders.txt"));
    Run(window->aLoadJob1, {AnswerByReturn(log)});
    QCOMPARE(log, Log({"entry 39"}));
    QCOMPARE(GridRows(orders()), QStringList({"100|1|||"}));
}

void TestOrderExchange::importCancelledChangesNothing()
{
    FillGrid(orders(), {"100|1|||"});
    AnswerNextFileDialog(std::nullopt);
    Run(window->aLoadJob2, {});
    QCOMPARE(GridRows(orders()), QStringList({"100|1|||"}));
}

void TestOrderExchange::importOfMissingFileIsReported()
{
    FillGrid(orders(), {"100|1|||"});
    AnswerNextFileDialog(path("none.txt"));
    Run(window->aLoadJob1, {Answer(log, true)});
    QCOMPARE(log, Log({"entry 38\n" + path("none.txt")}));
    QCOMPARE(GridRows(orders()), QStringList({"100|1|||"}));
}

// The file named on the command line replaces the open dialog for the next import only.
void TestOrderExchange::startupFileIsTakenOnce()
{
    writeFile("my orders of today.txt", "11 100     1     R     C     startup\r\n");
    writeFile("chosen.txt", "11 200     2     chosen\r\n");
    StartupImportFile = path("my orders of today.txt");
    // The first import takes the startup file and leaves this queued answer unused; the second
    // import consumes it.
    AnswerNextFileDialog(path("chosen.txt"));
    Run(window->aLoadJob2, {});
    QCOMPARE(GridRows(orders()), QStringList({"100|1|R|C|startup"}));
    QCOMPARE(StartupImportFile, QString());
    // The older format reads "chosen" as info, and Cancel on the replace question appends the row.
    Run(window->aLoadJob1, {Answer(log, false)});
    QCOMPARE(GridRows(orders()), QStringList({"100|1|R|C|startup", "200|2|||chosen"}));
}

void TestOrderExchange::exportThenImportGivesTheRowsBack()
{
    // The rows carry blanks around cells, leading zeros and a 60-character info. Export writes
    // them as they stand, and import trims them and reads numbers as decimal. The long info is cut
    // neither on export nor on import.
    FillGrid(orders(), {"0012| 3 | R1|Ç |  Grüße aus Köln ", "9999999|99999|RÄCK5|ZELLE|" + QString(60, 'w')});
    AnswerNextFileDialog(path("orders.txt"));
    Run(window->aExportOrders2, {});
    AnswerNextFileDialog(path("orders.txt"));
    // The list still holds the exported rows, so the replace question appears, and OK drops them
    // before the file is read back.
    Run(window->aLoadJob2, {Answer(log, true)});
    QCOMPARE(GridRows(orders()),
             QStringList({"12|3|R1|Ç|Grüße aus Köln", "9999999|99999|RÄCK5|ZELLE|" + QString(60, 'w')}));
}

// An order file another program saved in Windows-1252 keeps its letters in the list and
// in an export, which writes them as UTF-8.
void TestOrderExchange::windows1252FileKeepsItsLetters()
{
    writeFile("orders.txt", "11 1200    3     R\xC4    C2    Gr\xFC\xDF" "e \x80 5\r\n");
    AnswerNextFileDialog(path("orders.txt"));
    // The list is empty, so no replace question appears.
    Run(window->aLoadJob2, {});
    QCOMPARE(GridRows(orders()), QStringList({"1200|3|RÄ|C2|Grüße € 5"}));
    AnswerNextFileDialog(path("export.txt"));
    Run(window->aExportOrders2, {});
    // Columns count characters, not bytes: "Grüße € 5" has 9 characters and gets 41 blanks, though
    // its UTF-8 form is longer.
    QCOMPARE(readFile("export.txt"),
             QByteArray("11 1200    3     RÄ    C2    Grüße € 5" + QByteArray(41, ' ') + "\r\n"));
}

// The test program is started with the path of `commandLineFile` split at its blanks, as
// an unquoted command line delivers it; one part reads like an option of Qt's own.
static QString commandLineFile;

void TestOrderExchange::startupImportsCommandLineFile()
{
    WriteLines(path("tarvel.lng"), NumberedLanguageLines());
    window->show();
    QCoreApplication::processEvents();
    QCOMPARE(GridRows(orders()), QStringList({"1500|2|R7|C8|from the command line"}));
    QCOMPARE(StartupImportFile, QString());
    // The figures follow from the one imported line: 1 row, quantity 2, and 3000, which is length
    // 1500 times quantity 2.
    QCOMPARE(window->lQueryInfo->text(), QString("entry 72 1; entry 73 2; entry 74 3000;"));
    window->close();
}

int main(int argc, char** argv)
{
    // The folder and its file exist until main returns, so through every test. The file name holds
    // blanks and a part starting with a dash.
    QTemporaryDir folder;
    commandLineFile = folder.filePath("orders of the -platform day.txt");
    QFile file(commandLineFile);
    if (!file.open(QIODevice::WriteOnly))
        return 1;
    file.write("11 1500    2     R7    C8    from the command line\r\n");
    file.close();
    // arguments owns the bytes that appArgv points into and lives until main returns, as the
    // Application needs its argv to stay valid.
    QList<QByteArray> arguments = {argv[0]};
    // Splitting at blanks yields several arguments after the program name, one of them
    // "-platform", as an unquoted command line would.
    arguments += commandLineFile.toUtf8().split(' ');
    QList<char*> appArgv;
    for (QByteArray& argument : arguments)
        appArgv << argument.data();
    int appArgc = int(appArgv.size());
    // Only the application sees the split arguments; QTest::qExec below gets the real ones, so
    // test options still work.
    Application app(appArgc, appArgv.data());
    TestOrderExchange test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_orderexchange.moc"
