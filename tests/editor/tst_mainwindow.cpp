/*
 * Starts and closes the main window against a fresh temporary editor folder. It checks what the
 * window reads from and writes to tarvel.lng, tarvel.dat, last.dat and the dbf tables, and which
 * errors and questions it shows. init writes a 167-line language file whose entries read "entry
 * N", resets the settings globals and builds the window. start and closeWindow run inside
 * collectErrors, which records every error report, while tests that must answer questions use
 * ModalScript steps. main builds the Application with an order file on its command line, which
 * each start-up imports.
 */
#include "application.h"
#include "language.h"
#include "modaldriver.h"
#include "modalscript.h"
#include "umain.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void firstStartWritesBothFilesThenReadsThem();
    void startupReadsSettings_data();
    void startupReadsSettings();
    void startupReadsLastSelection();
    void startupRunsItsStepsInOrder();
    void unwritableFolderIsReportedAndStartGoesOn();
    void unreadableStockTableIsReportedAndStartGoesOn_data();
    void unreadableStockTableIsReportedAndStartGoesOn();
    void closeRunsItsStepsInOrder();
    void closeWritesNormalisedFiles();
    void failedCloseAsksToCloseAnyway_data();
    void failedCloseAsksToCloseAnyway();
    void closeAfterFaultPutRightSavesAll();
    void languageListGivesTexts();
    void controlTextsAndActions_data();
    void controlTextsAndActions();
    void shortLanguageFileGivesEmptyTexts();
    void unreadableLanguageFileIsNamed_data();
    void unreadableLanguageFileIsNamed();
    void menuItemsAndButtonsRunTheirActions();
    void disabledActionGreysItsControls();
    void resizeRuleAtMinimumSize();

private:
    void writeFile(const QString& name, const QByteArray& data);
    QByteArray readFile(const QString& name);
    void writeLanguageFile(int lines);
    // Shows the window (start-up runs); errors reported meanwhile are collected.
    void start();
    void closeWindow();

    std::unique_ptr<QTemporaryDir> dir;
    std::unique_ptr<Tfmain> window;
    QStringList errors;
};

void TestMainWindow::init()
{
    dir = std::make_unique<QTemporaryDir>();
    SetEditorFolder(dir->path());
    writeLanguageFile(167);
    // The window reads and writes these globals, and tests such as startupReadsSettings change
    // them, so each test starts from the same values.
    OptimizerFolder.clear();
    OptimizationClass = 0;
    HtmlColumns = 0;
    AutoOpenHtml = false;
    BrowserPath.clear();
    errors.clear();
    window = std::make_unique<Tfmain>();
}

void TestMainWindow::cleanup()
{
    // A window still open is closed through closeWindow, so errors from the close steps are
    // collected instead of blocking on a dialog.
    if (window->isVisible())
        closeWindow();
    window.reset();
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestMainWindow::writeFile(const QString& name, const QByteArray& data)
{
    QFile file(dir->filePath(name));
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

QByteArray TestMainWindow::readFile(const QString& name)
{
    QFile file(dir->filePath(name));
    // A missing file reads as "<missing>", which no expected content equals, so a failed
    // comparison shows the cause.
    if (!file.open(QIODevice::ReadOnly))
        return "<missing>";
    return file.readAll();
}

void TestMainWindow::writeLanguageFile(int lines)
{
    QByteArray data;
    for (int entry = 0; entry < lines; ++entry)
        data += QString("entry %1\r\n").arg(entry).toUtf8();
    writeFile("tarvel.lng", data);
}

// Collects the text of every error report shown while `action` runs. Any other dialog
// is noted by its caption and closed, so an unexpected question fails the test instead
// of waiting for an answer. The timer lives only for the call, so no tick outlives it.
static void collectErrors(QStringList& errors, const std::function<void()>& action)
{
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&errors] {
        QWidget* modal = QApplication::activeModalWidget();
        // An error report is logged and accepted, and the action goes on as if the user had
        // confirmed it.
        if (auto* box = qobject_cast<ErrorBox*>(modal)) {
            errors << box->text();
            box->accept();
        } else if (modal) {
            errors << "dialog: " + modal->windowTitle();
            modal->close();
        }
    });
    // Ticks every 5 ms while the action runs; they arrive through the event loops that modal
    // dialogs run.
    watch.start(5);
    action();
}

void TestMainWindow::start()
{
    collectErrors(errors, [this] {
        window->show();
        // Pending events are processed while the timer still runs, so dialogs raised by events
        // queued during show are caught too.
        QCoreApplication::processEvents();
    });
}

void TestMainWindow::closeWindow()
{
    collectErrors(errors, [this] { window->close(); });
}

void TestMainWindow::firstStartWritesBothFilesThenReadsThem()
{
    start();
    QVERIFY(errors.isEmpty());
    const QString folder = dir->path() + '/';
    // Missing files are written with defaults. Settings hold the editor folder with '/', class 3,
    // 0 columns, no auto-open and no browser; last.dat gets four empty lines.
    QCOMPARE(readFile("tarvel.dat"), (folder + "\r\n3\r\n0\r\n0\r\n\r\n").toUtf8());
    QCOMPARE(readFile("last.dat"), QByteArray("\r\n\r\n\r\n\r\n"));
    QCOMPARE(OptimizerFolder, folder);
    QCOMPARE(OptimizationClass, 3);
    QCOMPARE(HtmlColumns, 0);
    QVERIFY(!AutoOpenHtml);
    QCOMPARE(BrowserPath, QString());
    QCOMPARE(window->eMaterial->text(), QString());
    QCOMPARE(window->eTypeCW->text(), QString());
    // RowCount 1 means only the header row.
    QCOMPARE(window->sginit->RowCount(), 1);
    QCOMPARE(window->sgquery->RowCount(), 1);
    // Loading the (empty) stock list and importing the (empty) order file on the command
    // line both refresh the status text.
    QCOMPARE(window->sb1->currentMessage(), QString("entry 79"));
}

void TestMainWindow::startupReadsSettings_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("optClass");
    QTest::addColumn<int>("columns");
    QTest::addColumn<bool>("autoOpen");
    QTest::addColumn<QString>("browser");
    QTest::addColumn<QString>("error");
    // LF endings are accepted. A file of three lines leaves auto-open off and the browser empty.
    QTest::addRow("five lines, LF") << QByteArray("/opt/d\n2\n4\n1\n/usr/bin/b\n") << 2 << 4 << true << "/usr/bin/b"
                                    << "";
    QTest::addRow("three lines") << QByteArray("/opt/d\r\n1\r\n5\r\n") << 1 << 5 << false << ""
                                 << "";
    // A number that does not parse falls back to its default (class 3, columns 0). One error names
    // the file and the line, or both lines when two fail.
    QTest::addRow("bad class") << QByteArray("/opt/d\r\nthree\r\n5\r\n1\r\n/b\r\n") << 3 << 5 << true << "/b"
                               << "line 2";
    QTest::addRow("both numbers bad") << QByteArray("/opt/d\r\n\r\n-\r\n0\r\n/b\r\n") << 3 << 0 << false << "/b"
                                      << "lines 2 and 3";
}

void TestMainWindow::startupReadsSettings()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, error);
    writeFile("tarvel.dat", file);
    start();
    QCOMPARE(OptimizerFolder, QString("/opt/d"));
    QTEST(OptimizationClass, "optClass");
    QTEST(HtmlColumns, "columns");
    QTEST(AutoOpenHtml, "autoOpen");
    QTEST(BrowserPath, "browser");
    if (error.isEmpty()) {
        QCOMPARE(errors, QStringList());
    } else {
        QCOMPARE(errors.size(), 1);
        QVERIFY2(errors[0].contains("tarvel.dat") && errors[0].contains(error), qPrintable(errors[0]));
    }
}

void TestMainWindow::startupReadsLastSelection()
{
    // Texts are trimmed and a bare LF ends a line. A missing fourth line leaves eTypeCW empty.
    writeFile("last.dat", " Steel 40 \r\n300\r\nsaw\n");
    start();
    QCOMPARE(window->eMaterial->text(), QString("Steel 40"));
    QCOMPARE(window->eMatMinLength->text(), QString("300"));
    QCOMPARE(window->eType->text(), QString("saw"));
    QCOMPARE(window->eTypeCW->text(), QString());
}

// The test program is started with the file name of `startupOrderFile` split at its
// blank, as an unquoted command line delivers it.
static QString startupOrderFile;

// The steps are seen by what each leaves: the missing files written and read back, the
// stock list loaded for the material last.dat names (none, so empty), then the order
// file of the command line imported, which takes the start-up file name.
void TestMainWindow::startupRunsItsStepsInOrder()
{
    QFile file(startupOrderFile);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write("11 1200    3     R1    C2    door\r\n");
    file.close();
    // The guard empties the file again afterwards, because every later start imports the same
    // command-line file.
    auto emptyOrderFile = qScopeGuard([] { QFile(startupOrderFile).open(QIODevice::WriteOnly); });
    start();
    QCOMPARE(errors, QStringList());
    QCOMPARE(readFile("last.dat"), QByteArray("\r\n\r\n\r\n\r\n"));
    QVERIFY(QFileInfo::exists(dir->filePath("tarvel.dat")));
    QCOMPARE(OptimizationClass, 3);
    QVERIFY(QFileInfo::exists(dir->filePath("stock.dbf")));
    QCOMPARE(window->sginit->RowCount(), 1);
    // The header plus the one imported order row.
    QCOMPARE(window->sgquery->RowCount(), 2);
    // The import empties StartupImportFile once it has run.
    QCOMPARE(StartupImportFile, QString());
}

void TestMainWindow::unwritableFolderIsReportedAndStartGoesOn()
{
    // The folder does not exist, so no file in it can be written or read.
    const QString folder = dir->filePath("missing/");
    SetEditorFolder(folder);
    start();
    // One report per file, in start-up order: language, settings, selection, then the stock table.
    QCOMPARE(errors.size(), 4);
    QVERIFY2(errors[0].contains(folder + "tarvel.lng"), qPrintable(errors[0]));
    QVERIFY2(errors[1].contains(folder + "tarvel.dat"), qPrintable(errors[1]));
    QVERIFY2(errors[2].contains(folder + "last.dat"), qPrintable(errors[2]));
    QVERIFY2(errors[3].contains("stock.dbf"), qPrintable(errors[3]));
    // Settings fall back to their defaults, with the editor folder as optimizer folder.
    QCOMPARE(OptimizerFolder, folder);
    QCOMPARE(OptimizationClass, 3);
    QVERIFY(window->isVisible());
    // Hiding keeps cleanup from closing the window, whose saving would fail again in this folder.
    window->hide();
}

void TestMainWindow::unreadableStockTableIsReportedAndStartGoesOn_data()
{
    QTest::addColumn<QString>("stock");
    QTest::addColumn<bool>("orderFile");
    QTest::addColumn<int>("orderRows");
    QTest::addColumn<QString>("status");
    // With the order file imported, the orders have no stock and the status reads short (80).
    // Without it both lists are empty (79).
    QTest::addRow("damaged, order file given") << "damaged" << true << 2 << "entry 80";
    QTest::addRow("a folder of that name, order file given") << "folder" << true << 2 << "entry 80";
    QTest::addRow("damaged, no order file") << "damaged" << false << 1 << "entry 79";
}

void TestMainWindow::unreadableStockTableIsReportedAndStartGoesOn()
{
    QFETCH(QString, stock);
    QFETCH(bool, orderFile);
    QFETCH(int, orderRows);
    QFETCH(QString, status);
    // last.dat names material steel, so start-up opens stock.dbf.
    writeFile("last.dat", "steel\r\n300\r\nsaw\r\n3\r\n");
    if (stock == "folder")
        QVERIFY(QDir(dir->path()).mkdir("stock.dbf"));
    else
        writeFile("stock.dbf", "not a table");
    // Without an order file, the file is moved aside. The guard moves it back and empties it,
    // whatever the outcome.
    const QString parked = startupOrderFile + ".parked";
    auto restoreOrderFile = qScopeGuard([parked] {
        QFile::rename(parked, startupOrderFile);
        QFile(startupOrderFile).open(QIODevice::WriteOnly);
    });
    if (orderFile) {
        QFile file(startupOrderFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("11 1200    3     R1    C2    door\r\n");
    } else {
        QVERIFY(QFile::rename(startupOrderFile, parked));
    }
    start();
    QCOMPARE(errors.size(), 1);
    QVERIFY2(errors[0].contains("stock.dbf"), qPrintable(errors[0]));
    QVERIFY(window->isVisible());
    QCOMPARE(window->eMaterial->text(), QString("steel"));
    QCOMPARE(window->sginit->RowCount(), 1);
    // The header plus one imported row, or only the header.
    QCOMPARE(window->sgquery->RowCount(), orderRows);
    QVERIFY2(window->lInitInfo->text().startsWith("entry 68"), qPrintable(window->lInitInfo->text()));
    QVERIFY2(window->lQueryInfo->text().startsWith("entry 72"), qPrintable(window->lQueryInfo->text()));
    QCOMPARE(window->sb1->currentMessage(), status);
    QVERIFY(!window->aOptimize->isEnabled());
    if (stock == "damaged")
        QCOMPARE(readFile("stock.dbf"), QByteArray("not a table"));
    window->hide();
}

// Every step runs and leaves its file; their order shows in which steps a failure names
// as not saved (failedCloseAsksToCloseAnyway).
void TestMainWindow::closeRunsItsStepsInOrder()
{
    start();
    // The files are removed after start, so their return proves that close wrote them.
    for (const char* name : {"tarvel.dat", "stock.dbf", "last.dat"})
        QVERIFY(QFile::remove(dir->filePath(name)));
    // aExit closes the window and runs the same close steps.
    window->aExit->trigger();
    QVERIFY(!window->isVisible());
    for (const char* name : {"tarvel.dat", "stock.dbf", "last.dat"})
        QVERIFY2(QFileInfo::exists(dir->filePath(name)), name);
}

void TestMainWindow::closeWritesNormalisedFiles()
{
    writeFile("tarvel.dat", " /opt/d \r\n2\r\n 7\r\n");
    writeFile("last.dat", "steel\r\n300\r\n");
    start();
    window->eType->setText("saw");
    window->eTypeCW->setText("3");
    closeWindow();
    // Saved values are trimmed, so " 7" becomes 7. The missing auto-open and browser lines are
    // written as 0 and empty.
    QCOMPARE(readFile("tarvel.dat"), QByteArray("/opt/d\r\n2\r\n7\r\n0\r\n\r\n"));
    // The lines of last.dat follow eMaterial, eMatMinLength, eType and eTypeCW.
    QCOMPARE(readFile("last.dat"), QByteArray("steel\r\n300\r\nsaw\r\n3\r\n"));
}

// Notes what a dialog shows, an error report's text or a question's memo, and answers
// a question with OK or Cancel.
static ModalScript::Step noteAndAnswer(QStringList& shown, bool ok)
{
    return [&shown, ok](QDialog* dialog) {
        // Error reports have no memo, so they are recognised by type first and accepted whatever
        // ok says.
        if (auto* box = qobject_cast<ErrorBox*>(dialog)) {
            shown << box->text();
            box->accept();
            return;
        }
        shown << dialog->findChild<QPlainTextEdit*>("memo")->toPlainText();
        dialog->findChild<QPushButton*>(ok ? "bOK" : "bCancel")->click();
    };
}

void TestMainWindow::failedCloseAsksToCloseAnyway_data()
{
    QTest::addColumn<QString>("broken");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QStringList>("unsaved");
    // The close steps in order. A failure lists its own step and every step after it.
    const QStringList all{"settings (tarvel.dat)", "stock list (stock.dbf)", "purge of old stock (stock.dbf)",
                          "last selection (last.dat)"};
    QTest::addRow("settings, OK") << "tarvel.dat" << true << all;
    QTest::addRow("settings, Cancel") << "tarvel.dat" << false << all;
    // A broken stock table still lets the settings be saved, so the list starts at the stock list.
    // A broken material table starts it at the purge.
    QTest::addRow("stock table, OK") << "stock.dbf" << true << all.mid(1);
    QTest::addRow("material table, OK") << "material.dbf" << true << all.mid(2);
    QTest::addRow("editor folder cannot be written, OK") << "editor folder" << true << all;
}

// A failed close reports the error, then asks whether to close anyway, naming what the
// failed step and the steps after it would have saved. Nothing of those is written.
void TestMainWindow::failedCloseAsksToCloseAnyway()
{
    QFETCH(QString, broken);
    QFETCH(bool, ok);
    QFETCH(QStringList, unsaved);
    start();
    // Written after start, so a last.dat rewritten by close would differ.
    writeFile("last.dat", "kept\r\n");
    const QString brokenPath = dir->filePath(broken);
    QFile::remove(brokenPath);
    if (broken == "tarvel.dat") {
        // A folder with the settings file's name makes writing that file fail.
        QVERIFY(QDir(dir->path()).mkdir(broken));
    } else if (broken == "editor folder") {
        // A plain file as the folder keeps out every user, root too.
        writeFile(broken, "a plain file");
        SetEditorFolder(brokenPath + '/');
    } else {
        writeFile(broken, "not a table");
    }
    QStringList shown;
    // Two steps: the error report, then the question.
    ModalScript script({noteAndAnswer(shown, ok), noteAndAnswer(shown, ok)});
    window->close();
    QCOMPARE(script.unexpected, QStringList());
    QCOMPARE(shown.size(), 2);
    QVERIFY2(shown[0].contains(broken), qPrintable(shown[0]));
    QCOMPARE(shown[1], "Closing stopped at an error. Not saved:\n- " + unsaved.join("\n- ") + "\nClose anyway?");
    // OK closes the window; Cancel keeps it open.
    QCOMPARE(window->isVisible(), !ok);
    // The last selection is saved last, so any failure leaves it untouched.
    QCOMPARE(readFile("last.dat"), QByteArray("kept\r\n"));
    if (broken.endsWith(".dbf"))
        QCOMPARE(readFile(broken), QByteArray("not a table"));
    window->hide();
}

// Cancel, the default answer, keeps the window; once the fault is put right, the next
// close saves everything without asking.
void TestMainWindow::closeAfterFaultPutRightSavesAll()
{
    start();
    QFile::remove(dir->filePath("tarvel.dat"));
    QVERIFY(QDir(dir->path()).mkdir("tarvel.dat"));
    QStringList shown;
    // The second step presses Return on the question. Return takes Cancel, so the window stays
    // open.
    ModalScript script({noteAndAnswer(shown, false), AnswerByReturn(shown)});
    window->close();
    QVERIFY(window->isVisible()); // Return takes Cancel
    QCOMPARE(shown.size(), 2);
    // Removing the folder lets the settings be written again.
    QVERIFY(QDir(dir->path()).rmdir("tarvel.dat"));
    window->close();
    QVERIFY(!window->isVisible());
    // The second close shows nothing, so the log still holds only the two earlier texts.
    QCOMPARE(shown.size(), 2);
    // The window's four empty fields are saved.
    QCOMPARE(readFile("last.dat"), QByteArray("\r\n\r\n\r\n\r\n"));
}

void TestMainWindow::languageListGivesTexts()
{
    start();
    // The title stays fixed, whatever the language file holds.
    QCOMPARE(window->windowTitle(), QString("zelmo TARVEL"));
    QCOMPARE(window->Label4->text(), QString("entry 0"));
    QCOMPARE(window->Label5->text(), QString("entry 3"));
    QCOMPARE(window->pcmain->tabText(0), QString("entry 4"));
    QCOMPARE(window->pcmain->tabText(1), QString("entry 5"));
    QCOMPARE(window->pcmain->currentWidget(), window->tsInitial);
    QCOMPARE(window->miOrders->title(), QString("entry 19"));
    QCOMPARE(window->miImport2->text(), QString("entry 161"));
    QCOMPARE(window->mipmDelOrd->text(), QString("entry 25"));
    QCOMPARE(window->sbExportJob2->toolTip(), QString("entry 162"));
    QCOMPARE(window->sbOptimize->toolTip(), QString("entry 27"));
    // This hint is fixed English text, not a language entry.
    QCOMPARE(window->sbSelectMaterial->toolTip(), QString("Select material type"));
    QCOMPARE(window->sginit->Cells(1, 0), QString("entry 143"));
    QCOMPARE(window->sgquery->Cells(3, 0), QString("entry 160"));
    QCOMPARE(window->ml->toPlainText().split('\n').value(166), QString("entry 166"));
    QCOMPARE(Lang(96), QString("entry 96"));
}

void TestMainWindow::controlTextsAndActions_data()
{
    // Action "": the control runs no action of the list.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("action");
    // Language entries read "entry N", so E(n) is the text of entry n.
    const auto E = [](int entry) { return QString("entry %1").arg(entry); };
    // Popup items and tool buttons share the entries and actions of their menu items. An empty
    // action means the control runs none.
    const QList<std::tuple<const char*, QString, const char*>> rows = {
        {"Label4", E(0), ""},
        {"Label6", E(1), ""},
        {"Label3", E(2), ""},
        {"Label5", E(3), ""},
        {"tsInitial", E(4), ""},
        {"tsOrders", E(5), ""},
        {"miFile", E(7), ""},
        {"miExit", E(8), "aExit"},
        {"miSettings", E(9), ""},
        {"miEditMat", E(10), "aEditMat"},
        {"miEditType", E(11), "aEditType"},
        {"miOptions", E(12), ""},
        {"miInit", E(13), ""},
        {"miAddInit", E(14), "AddInit"},
        {"miEditInit", E(15), "EditInit"},
        {"miDelInit", E(16), "DelInit"},
        {"miMoveUp", E(17), "aInitUp"},
        {"miMoveDown", E(18), "aInitDown"},
        {"miOrders", E(19), ""},
        {"miImport", E(20), "aLoadJob1"},
        {"miImport2", E(161), ""},
        {"miExport", E(21), "aExportOrders1"},
        {"miExport2", E(162), ""},
        {"miAutonum", E(22), "aAutoNumberOrders"},
        {"miAddOrder", E(23), "AddQuery"},
        {"miEditOrder", E(24), "EditQuery"},
        {"miDelOrder", E(25), "DelQuery"},
        {"miOpt", E(26), ""},
        {"miOptimize", E(27), "aOptimize"},
        {"miHelpG", E(28), ""},
        {"miAbout", E(29), "aAbout"},
        {"mipmAddMat", E(14), "AddInit"},
        {"mipmEditMat", E(15), "EditInit"},
        {"mipmDelMat", E(16), "DelInit"},
        {"mipmAddord", E(23), "AddQuery"},
        {"mipmEditOrd", E(24), "EditQuery"},
        {"mipmDelOrd", E(25), "DelQuery"},
        {"sbAddInit", E(14), "AddInit"},
        {"sbEditInit", E(15), "EditInit"},
        {"sbDelInit", E(16), "DelInit"},
        {"sbInitUp", E(17), "aInitUp"},
        {"sbInitDown", E(18), "aInitDown"},
        {"sbSelectMaterial", "Select material type", ""},
        {"sbSelectType", "", "aSelectType"},
        {"sbAddQuery", E(23), "AddQuery"},
        {"sbEditQuery", E(24), "EditQuery"},
        {"sbDelQuery", E(25), "DelQuery"},
        {"sbLoadJob2", E(161), "aLoadJob2"},
        {"sbExportJob2", E(162), "aExportOrders2"},
        {"sbOptimize", E(27), "aOptimize"},
    };
    for (const auto& [control, text, action] : rows)
        QTest::addRow("%s", control) << QString(control) << text << QString(action);
}

// The caption, menu text or hint of each control, and the action it runs. The actions'
// handlers are cut off and every action is enabled, so running a control only records
// which action it triggered.
void TestMainWindow::controlTextsAndActions()
{
    QFETCH(QString, control);
    QFETCH(QString, text);
    QFETCH(QString, action);
    start();
    QStringList run;
    QObject listening;
    for (QAction* listed : window->ActionList->findChildren<QAction*>()) {
        // The window's own handlers are cut, so triggering runs nothing but the recorder below.
        disconnect(listed, &QAction::triggered, window.get(), nullptr);
        listed->setEnabled(true);
        // listening is the connection's context, so the connections end when the test function
        // returns.
        connect(listed, &QAction::triggered, &listening, [&run, listed] { run << listed->objectName(); });
    }
    QObject* object = window->findChild<QObject*>(control);
    QVERIFY(object);
    QString shown;
    if (auto* label = qobject_cast<QLabel*>(object))
        shown = label->text();
    else if (auto* menu = qobject_cast<QMenu*>(object))
        shown = menu->title();
    else if (auto* button = qobject_cast<QToolButton*>(object)) {
        shown = button->toolTip();
        if (!action.isEmpty())
            button->click();
    } else if (auto* item = qobject_cast<QAction*>(object)) {
        shown = item->text();
        if (!action.isEmpty())
            item->trigger();
    } else
        shown = window->pcmain->tabText(window->pcmain->indexOf(qobject_cast<QWidget*>(object)));
    QCOMPARE(shown, text);
    QCOMPARE(run, action.isEmpty() ? QStringList() : QStringList{action});
}

void TestMainWindow::shortLanguageFileGivesEmptyTexts()
{
    // 20 lines give entries 0 to 19. Later entries read as empty, with no error.
    writeLanguageFile(20);
    start();
    QVERIFY(errors.isEmpty());
    QCOMPARE(window->windowTitle(), QString("zelmo TARVEL"));
    QCOMPARE(window->miOrders->title(), QString("entry 19"));
    // miOpt uses entry 26, beyond the file, so its title is empty, while miOrders at entry 19
    // still reads.
    QCOMPARE(window->miOpt->title(), QString());
    QCOMPARE(window->sbOptimize->toolTip(), QString());
    QCOMPARE(window->sgquery->Cells(0, 0), QString());
    QCOMPARE(Lang(166), QString());
}

void TestMainWindow::unreadableLanguageFileIsNamed_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason");
    QTest::addRow("missing") << "missing"
                             << "missing";
    QTest::addRow("a folder of that name") << "folder"
                                           << "directory";
    QTest::addRow("no read permission") << "locked"
                                        << "Permission denied";
}

// The check that ends the program before its window opens when the file is unusable, and
// the window's reading of it.
void TestMainWindow::unreadableLanguageFileIsNamed()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    const QString path = dir->filePath("tarvel.lng");
    QFile::remove(path);
    if (kind == "folder")
        QVERIFY(QDir(dir->path()).mkdir("tarvel.lng"));
    if (kind == "locked") {
        writeLanguageFile(167);
        // The file gets no permissions at all. If it still opens, this user ignores permissions
        // and the case cannot be tested.
        QFile::setPermissions(path, {});
        if (QFile file(path); file.open(QIODevice::ReadOnly))
            QSKIP("This user reads files without read permission (root).");
    }
    // Both the start check and the window's reading must fail for the same file.
    const std::function<void()> uses[] = {[&] { CheckLanguageFile(path); }, [&] { ReadLanguageFile(path); }};
    for (const auto& use : uses) {
        try {
            use();
            // Reached only if use() returned without throwing.
            QFAIL("no error raised");
        } catch (const FileError& error) {
            QVERIFY2(QString(error.what()).contains(path), error.what());
            // The message names the path and the reason, such as the system's "Permission denied".
            QVERIFY2(QString(error.what()).contains(reason), error.what());
        }
    }
}

void TestMainWindow::menuItemsAndButtonsRunTheirActions()
{
    start();
    QStringList run;
    QObject listening;
    for (QAction* action : window->ActionList->findChildren<QAction*>())
        connect(action, &QAction::triggered, &listening, [&run, action] { run << action->objectName(); });
    // Adding stock without a material type, choosing a mode and numbering the orders each show a dialog.
    OnNextModal([](QWidget* dialog) { dialog->close(); });
    window->miAddInit->trigger();
    // Editing orders in an empty list and moving stock down show no dialog, so no OnNextModal is
    // set before them.
    window->mipmEditOrd->trigger();
    window->sbInitDown->click();
    OnNextModal([](QWidget* dialog) { dialog->close(); });
    window->sbSelectType->click();
    OnNextModal([](QWidget* dialog) { dialog->close(); });
    window->miAutonum->trigger();
    // Each control fires its own action, in the order used.
    QCOMPARE(run, (QStringList{"AddInit", "EditQuery", "aInitDown", "aSelectType", "aAutoNumberOrders"}));
}

void TestMainWindow::disabledActionGreysItsControls()
{
    start();
    int optimized = 0;
    QObject listening;
    connect(window->aOptimize, &QAction::triggered, &listening, [&optimized] { ++optimized; });
    // Disabling the action greys the tool button and the menu item tied to it.
    window->aOptimize->setEnabled(false);
    QVERIFY(!window->sbOptimize->isEnabled());
    QVERIFY(!window->miOptimize->isEnabled());
    window->miOptimize->trigger();
    // A disabled action emits no triggered signal, whether it is run from its menu item or
    // directly.
    window->aOptimize->trigger();
    QCOMPARE(optimized, 0);
    window->aOptimize->setEnabled(true);
    QVERIFY(window->sbOptimize->isEnabled());
    QVERIFY(window->miOptimize->isEnabled());
}

void TestMainWindow::resizeRuleAtMinimumSize()
{
    start();
    window->resize(600, 300);
    QCoreApplication::processEvents();
    // The window grows to its minimum size of 638 by 336.
    QCOMPARE(window->size(), QSize(638, 336));
    for (QWidget* panel : {window->p1, window->p1_1, window->p2, window->p3})
        QCOMPARE(panel->width(), 628);
    QCOMPARE(window->p1->height(), 217);
    QCOMPARE(window->p2->height(), 217);
    window->resize(800, 500);
    QCoreApplication::processEvents();
    QCOMPARE(window->p2->width(), 790);
    // p1 takes all the extra height: 500 - 336 = 164, so 217 + 164 = 381.
    QCOMPARE(window->p1->height(), 381);
}

int main(int argc, char** argv)
{
    // Declared before the Application, so the folder and its file outlive it.
    QTemporaryDir folder;
    startupOrderFile = folder.filePath("startup orders.txt");
    // An empty order file exists from the start, so a start-up import reads nothing unless a test
    // writes to it.
    QFile(startupOrderFile).open(QIODevice::WriteOnly);
    const QByteArray program = argv[0];
    // The path holds one blank, so it splits into exactly two arguments.
    const QList<QByteArray> parts = startupOrderFile.toUtf8().split(' ');
    QList<QByteArray> arguments = {program, parts[0], parts[1]};
    // The pointers point into arguments, which must live as long as app does.
    char* appArgv[] = {arguments[0].data(), arguments[1].data(), arguments[2].data()};
    // Qt keeps a reference to argc, so it must outlive the Application.
    int appArgc = 3;
    Application app(appArgc, appArgv);
    TestMainWindow test;
    // QTest gets the real command line so that its runner options still work, while the
    // Application sees the order file.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_mainwindow.moc"
