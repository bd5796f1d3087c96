// The optimizer window driven in the test process, with a language file whose texts name
// their entries.

#include "application.h"
#include "runfolder.h"
#include "uDravMain.h"

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// TfDrav windows are created in this process over temporary folders holding a language file whose
// lines read "E<n>", so an expected log line names the entry it came from.
class TestDravMain : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void layoutAndCaptions();
    void logLineHasLocalDateAndTime();
    void shortLanguageFileGivesEmptyTexts();
    void languageFileShowsItsLetters_data();
    void languageFileShowsItsLetters();
    void cancelBeforeTheRunIsOnlyLogged();
    void cancelDuringTheRunStopsAfterTheBar_data();
    void cancelDuringTheRunStopsAfterTheBar();
    void missingLanguageFileEndsBeforeAnyRun();
    void unwritableFileStopsTheRunWithAnErrorReport_data();
    void unwritableFileStopsTheRunWithAnErrorReport();

private:
    // The window is expected to hide itself when its work ends; the test fails if that takes more
    // than 10 seconds.
    void RunUntilClosed(TfDrav& window);
    // Closes the error report once it shows; `text` receives its text.
    void CloseErrorReportWhenShown(QString& text);
};

namespace
{

QByteArray LanguageFile(int lines)
{
    QByteArray content;
    for (int n = 0; n < lines; ++n)
        content += (n == 26   ? QByteArray("Label")
                    : n == 27 ? QByteArray("Caption")
                              : "E" + QByteArray::number(n)) +
                   "\r\n";
    return content;
}

// The pieces 600, 300 and 200 sum to 1100, the progress maximum checked when Cancel comes during
// the run.
const QByteArray TwoBarTask = "90 1\r\n91 10\r\n01 1000    0     0     2\r\n"
                              "11 600     1\r\n11 300     1\r\n11 200     1\r\n";

// A folder with the language file and a task file.
struct Folder {
    // languageLines 0 writes no language file; the task file is written in every case.
    explicit Folder(int languageLines = 28, const QByteArray& task = TwoBarTask)
    {
        if (languageLines > 0)
            WriteWholeFile(dir.filePath("dravik.lng"), LanguageFile(languageLines));
        WriteWholeFile(TaskPath(), task);
    }
    // Ends with '/', the form the tests pass to TfDrav and LogMessages.
    QString Path() const { return dir.path() + "/"; }
    QString TaskPath() const { return dir.filePath("task.txt"); }
    bool HasResult() const { return QFile::exists(dir.filePath("dravik.res")); }

    QTemporaryDir dir;
};

} // namespace

void TestDravMain::initTestCase()
{
    // Windows close themselves in every test; this keeps the first close from quitting the
    // application while later tests still need it.
    qApp->setQuitOnLastWindowClosed(false);
}

// A window or error box still shown after a test fails that test, with the widget's object name as
// the message.
void TestDravMain::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestDravMain::RunUntilClosed(TfDrav& window)
{
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
}

// Before show the constructor's English texts stand; showing replaces label and title with entries
// 26 and 27. With no parameter the window logs only E1 and closes itself.
void TestDravMain::layoutAndCaptions()
{
    Folder folder;
    TfDrav window(folder.Path(), {});
    QCOMPARE(window.objectName(), QString("fDrav"));
    QCOMPARE(window.windowTitle(), QString("zelmo dravik 1.01.00.0"));
    QCOMPARE(window.size(), QSize(403, 90));
    QVERIFY(!(window.windowFlags() & Qt::WindowMaximizeButtonHint));
    auto* lOpt = window.findChild<QLabel*>("lOpt");
    auto* PBmain = window.findChild<QProgressBar*>("PBmain");
    auto* bCancel = window.findChild<QPushButton*>("bCancel");
    auto* tmain = window.findChild<QTimer*>("tmain");
    QVERIFY(lOpt && PBmain && bCancel && tmain);
    QCOMPARE(lOpt->text(), QString("Optimization..."));
    QCOMPARE(lOpt->pos(), QPoint(8, 8));
    QCOMPARE(PBmain->geometry(), QRect(8, 24, 384, 20));
    QCOMPARE(PBmain->maximum(), 100);
    QCOMPARE(bCancel->geometry(), QRect(317, 56, 75, 25));
    QCOMPARE(bCancel->text(), QString("Cancel"));
    QVERIFY(!(bCancel->focusPolicy() & Qt::TabFocus));
    QCOMPARE(tmain->interval(), 500);
    QVERIFY(tmain->isActive());

    window.show();
    QCOMPARE(lOpt->text(), QString("Label"));
    QCOMPARE(window.windowTitle(), QString("Caption"));
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    QCOMPARE(LogMessages(folder.Path()), QStringList{"E1"});
}

void TestDravMain::logLineHasLocalDateAndTime()
{
    Folder folder;
    // A parameter of blanks only is logged as E1, the same as no parameter.
    TfDrav window(folder.Path(), {"  "});
    const QDateTime before = QDateTime::currentDateTime().addMSecs(-1000);
    RunUntilClosed(window);
    const QDateTime after = QDateTime::currentDateTime();

    const QString line = QString::fromUtf8(ReadWholeFile(folder.dir.filePath("dravik.log")));
    QVERIFY2(line.endsWith(": E1\r\n"), qPrintable(line));
    const QString stamp = line.chopped(QString(": E1\r\n").size());
    // The stamp names one second of the run: short date, a blank, long time.
    const QLocale locale = QLocale::system();
    QStringList candidates;
    // Stepping by whole seconds can jump past the last second: from 10:00:00.400 to 10:00:02.100
    // the loop gives 00 and 01, so the second of `after` is added on its own below.
    for (QDateTime t = before; t <= after; t = t.addSecs(1))
        candidates << locale.toString(t.date(), QLocale::ShortFormat) + " " +
                          locale.toString(t.time(), QLocale::LongFormat);
    candidates << locale.toString(after.date(), QLocale::ShortFormat) + " " +
                      locale.toString(after.time(), QLocale::LongFormat);
    QVERIFY2(candidates.contains(stamp), qPrintable(stamp + " not in " + candidates.join(" | ")));
}

void TestDravMain::shortLanguageFileGivesEmptyTexts()
{
    // With 20 lines every entry this run uses lies beyond the file: label and title stay empty and
    // each of the two logged messages is an empty line.
    Folder folder(20, "90 4\r\n91 4\r\n01 1000    0     0     1\r\n11 100     1\r\n");
    TfDrav window(folder.Path(), {folder.TaskPath()});
    RunUntilClosed(window);
    QCOMPARE(window.findChild<QLabel*>("lOpt")->text(), QString());
    QCOMPARE(window.windowTitle(), QString());
    QCOMPARE(LogMessages(folder.Path()), (QStringList{"", ""}));
}

void TestDravMain::languageFileShowsItsLetters_data()
{
    QTest::addColumn<QByteArray>("letters");
    QTest::addRow("UTF-8") << QString("Größe € Füße").toUtf8();
    // Both rows must show the same text, so a language file that is not UTF-8 is expected to be
    // read in this single-byte encoding.
    QTest::addRow("Windows-1252") << QByteArray("Gr\366\337e \200 F\374\337e");
}

// Message, label and caption each show the same letters, in the log and in the window.
void TestDravMain::languageFileShowsItsLetters()
{
    QFETCH(QByteArray, letters);
    Folder folder;
    QByteArray language;
    // Replaces the folder's language file: line n becomes the letters followed by n, so entry 1 is
    // logged and entries 26 and 27 fill the label and the title.
    for (int n = 0; n < 28; ++n)
        language += letters + " " + QByteArray::number(n) + "\r\n";
    QVERIFY(WriteWholeFile(folder.dir.filePath("dravik.lng"), language));
    TfDrav window(folder.Path(), {});
    RunUntilClosed(window);
    QCOMPARE(window.findChild<QLabel*>("lOpt")->text(), QString("Größe € Füße 26"));
    QCOMPARE(window.windowTitle(), QString("Größe € Füße 27"));
    QCOMPARE(LogMessages(folder.Path()), QStringList{"Größe € Füße 1"});
}

void TestDravMain::cancelBeforeTheRunIsOnlyLogged()
{
    Folder folder;
    TfDrav window(folder.Path(), {folder.TaskPath()});
    window.show();
    // Cancel pressed before the run starts is logged as E0, yet the run still completes, ending
    // with E7 and a dravik.res.
    window.findChild<QPushButton*>("bCancel")->click();
    QTRY_VERIFY_WITH_TIMEOUT(!window.isVisible(), 10000);
    QCOMPARE(LogMessages(folder.Path()), (QStringList{"E0", "E2", "E7"}));
    QVERIFY(folder.HasResult());
}

void TestDravMain::cancelDuringTheRunStopsAfterTheBar_data()
{
    QTest::addColumn<QStringList>("actions"); // "click" presses Cancel, "close" the close box
    QTest::addColumn<QStringList>("log");
    // Each Cancel or close adds one E0; the stop itself is logged once, as E23.
    QTest::addRow("Cancel twice") << QStringList{"click", "click"} << QStringList{"E2", "E0", "E0", "E23"};
    QTest::addRow("close box acts as Cancel") << QStringList{"close"} << QStringList{"E2", "E0", "E23"};
    QTest::addRow("close box twice") << QStringList{"close", "close"} << QStringList{"E2", "E0", "E0", "E23"};
}

void TestDravMain::cancelDuringTheRunStopsAfterTheBar()
{
    QFETCH(QStringList, actions);
    QFETCH(QStringList, log);
    Folder folder;
    TfDrav window(folder.Path(), {folder.TaskPath()});
    // The lambda below captures locals by reference; they outlive it because the connection ends
    // with bCancel, a child of the window.
    auto* bCancel = window.findChild<QPushButton*>("bCancel");
    auto* PBmain = window.findChild<QProgressBar*>("PBmain");
    // The actions wait in the queue when the first bar is done.
    connect(PBmain, &QProgressBar::valueChanged, bCancel, [&] {
        for (const QString& action : actions) {
            if (action == "click")
                QTimer::singleShot(0, bCancel, &QPushButton::click);
            else
                QTimer::singleShot(0, &window, &QWidget::close);
        }
    });
    RunUntilClosed(window);
    QCOMPARE(LogMessages(folder.Path()), log);
    // 1100 is 600 + 300 + 200; the bar stands at 900 = 600 + 300, the first bar's pieces, and no
    // result is written.
    QCOMPARE(PBmain->maximum(), 1100);
    QCOMPARE(PBmain->value(), 900);
    QVERIFY(!folder.HasResult());
}

// Polls every 10 ms through single-shot timers, which keep firing while a modal box is open, until
// the active modal widget is the ErrorBox named ErrorReport; then copies its text and accepts it.
// `text` must stay alive until then.
void TestDravMain::CloseErrorReportWhenShown(QString& text)
{
    auto* box = qobject_cast<ErrorBox*>(QApplication::activeModalWidget());
    if (!box || box->objectName() != "ErrorReport") {
        QTimer::singleShot(10, this, [this, &text] { CloseErrorReportWhenShown(text); });
        return;
    }
    text = box->text();
    box->accept();
}

void TestDravMain::missingLanguageFileEndsBeforeAnyRun()
{
    // Without dravik.lng nothing is written: the report names the file, and the window closes
    // itself once the report is accepted.
    Folder folder(0);
    TfDrav window(folder.Path(), {folder.TaskPath()});
    QString report;
    // Started before show so the polling is already queued when the report appears.
    QTimer::singleShot(0, this, [this, &report] { CloseErrorReportWhenShown(report); });
    RunUntilClosed(window);
    QVERIFY2(report.contains("dravik.lng"), qPrintable(report));
    QVERIFY(!QFile::exists(folder.dir.filePath("dravik.log")));
    QVERIFY(!folder.HasResult());
}

void TestDravMain::unwritableFileStopsTheRunWithAnErrorReport_data()
{
    QTest::addColumn<QString>("blocked");
    QTest::addColumn<QStringList>("log");
    QTest::addColumn<bool>("reasonLogged");
    // With the log blocked nothing reaches it, so the reason is not expected there; with the
    // result blocked, E2 is logged first and then the report's text.
    QTest::addRow("log") << "dravik.log" << QStringList{} << false;
    QTest::addRow("result file") << "dravik.res" << QStringList{"E2"} << true;
}

// A folder in the place of the file makes every write fail; the window stays open. The
// report's text is logged too where the log takes it.
void TestDravMain::unwritableFileStopsTheRunWithAnErrorReport()
{
    QFETCH(QString, blocked);
    QFETCH(QStringList, log);
    QFETCH(bool, reasonLogged);
    Folder folder;
    QVERIFY(QDir(folder.Path()).mkdir(blocked));
    TfDrav window(folder.Path(), {folder.TaskPath()});
    QString report;
    QTimer::singleShot(0, this, [this, &report] { CloseErrorReportWhenShown(report); });
    window.show();
    QTRY_VERIFY_WITH_TIMEOUT(!report.isEmpty(), 10000);
    QVERIFY2(report.contains(blocked), qPrintable(report));
    // The window must still be open a moment after the report closes; the test then closes it
    // itself so cleanup passes.
    QTest::qWait(100);
    QVERIFY(window.isVisible());
    if (reasonLogged)
        log << report;
    QCOMPARE(LogMessages(folder.Path()), log);
    window.close();
}

QTEST_MAIN(TestDravMain)
#include "tst_dravmain.moc"
