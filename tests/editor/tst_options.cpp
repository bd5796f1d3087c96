/*
 * Tests the options dialog opened by ShowOptionsDialog. Each test registers an OnNextModal
 * callback that reads and edits widgets by object name, then closes the dialog with OK, Return or
 * Cancel before ShowOptionsDialog returns. File pickers are answered in advance with
 * AnswerNextFileDialog, and the request they received is read back with LastFileDialogRequest. The
 * global settings are reset before each test and checked after the dialog closes.
 */
#include "editorfiles.h"
#include "filedialogs.h"
#include "language.h"
#include "modaldriver.h"
#include "testlanguage.h"
#include "uSettings.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <QToolButton>
#include <QtTest>

class TestOptions : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void showsSettingsAndCaptions();
    void okStoresTrimmedValues();
    void outOfRangeValuesAreClamped_data();
    void outOfRangeValuesAreClamped();
    void folderWithOptimizerIsTakenButCancelKeepsSettings();
    void folderWithoutOptimizerIsRejected();
    void pickerCancelKeepsField();
    void browserPickerStartsInOptimizerFolder();

private:
    QTemporaryDir dir;
};

// Looks the button up by object name anywhere under the dialog; click() emits its signals
// synchronously, so the dialog reacts before this returns.
static void click(QWidget* dialog, const char* name)
{
    dialog->findChild<QAbstractButton*>(name)->click();
}

static QString field(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(name)->text();
}

void TestOptions::initTestCase()
{
    // The caption expectations below, such as "entry 98", rely on this numbered language list.
    SetNumberedLanguageList();
    // Opening for writing creates an empty optimizer executable inside dir, which is what makes
    // dir an acceptable optimizer folder in later tests.
    QFile optimizer(OptimizerExecutable(dir.path()));
    QVERIFY(optimizer.open(QIODevice::WriteOnly));
}

void TestOptions::init()
{
    // Known values before every test; OK writes these globals back, so a test that changes them
    // must not leak into the next.
    OptimizerFolder = "/app/";
    OptimizationClass = 2;
    HtmlColumns = 4;
    AutoOpenHtml = true;
    BrowserPath = "/usr/bin/browser";
}

void TestOptions::cleanup()
{
    // A dialog still visible means a callback never closed it; the failure message names its
    // object.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestOptions::showsSettingsAndCaptions()
{
    // Padded on purpose: the field must show " /app/ " trimmed to "/app/".
    OptimizerFolder = " /app/ ";
    QStringList shown;
    OnNextModal([&](QWidget* dialog) {
        shown << dialog->windowTitle() << field(dialog, "eDRAVIKPath") << field(dialog, "eBPath")
              << dialog->findChild<QCheckBox*>("cbAutoOpenHTML")->text()
              << dialog->findChild<QPushButton*>("bOK")->text();
        QVERIFY(dialog->findChild<QLineEdit*>("eDRAVIKPath")->isReadOnly());
        QCOMPARE(dialog->size(), QSize(401, 262));
        click(dialog, "bCancel");
    });
    ShowOptionsDialog();
    // The callback runs inside ShowOptionsDialog, so shown is filled only once that call returns.
    QCOMPARE(shown, (QStringList{"entry 98", "/app/", "/usr/bin/browser", "entry 104", "OK"}));
}

void TestOptions::okStoresTrimmedValues()
{
    OptimizerFolder = "  /app/  ";
    BrowserPath = "\t/usr/bin/browser ";
    OnNextModal([](QWidget* dialog) {
        dialog->findChild<QSpinBox*>("seOptClass")->setValue(1);
        dialog->findChild<QSpinBox*>("seColumns")->setValue(10);
        dialog->findChild<QCheckBox*>("cbAutoOpenHTML")->setChecked(false);
        // Return triggers the default OK button, so edits are stored and both padded paths come
        // back trimmed.
        QTest::keyClick(dialog, Qt::Key_Return);
    });
    ShowOptionsDialog();
    QCOMPARE(OptimizerFolder, QString("/app/"));
    QCOMPARE(OptimizationClass, 1);
    QCOMPARE(HtmlColumns, 10);
    QVERIFY(!AutoOpenHtml);
    QCOMPARE(BrowserPath, QString("/usr/bin/browser"));
}

void TestOptions::outOfRangeValuesAreClamped_data()
{
    QTest::addColumn<int>("storedClass");
    QTest::addColumn<int>("storedColumns");
    QTest::addColumn<int>("optClass");
    QTest::addColumn<int>("columns");
    // Stored values, then the expected shown and saved values: class is kept within 1..3 and
    // columns within 1..10, so 7 and 11 become 3 and 10, and 0 columns becomes 1.
    QTest::addRow("fresh settings file") << 3 << 0 << 3 << 1;
    QTest::addRow("above the ranges") << 7 << 11 << 3 << 10;
    QTest::addRow("negative") << -1 << -5 << 1 << 1;
}

void TestOptions::outOfRangeValuesAreClamped()
{
    QFETCH(int, storedClass);
    QFETCH(int, storedColumns);
    OptimizationClass = storedClass;
    HtmlColumns = storedColumns;
    int shownClass = 0, shownColumns = 0;
    OnNextModal([&](QWidget* dialog) {
        shownClass = dialog->findChild<QSpinBox*>("seOptClass")->value();
        shownColumns = dialog->findChild<QSpinBox*>("seColumns")->value();
        click(dialog, "bOK");
    });
    ShowOptionsDialog();
    // The spin boxes clamp on display, and OK writes the clamped values back to the globals.
    QTEST(shownClass, "optClass");
    QTEST(shownColumns, "columns");
    QTEST(OptimizationClass, "optClass");
    QTEST(HtmlColumns, "columns");
}

void TestOptions::folderWithOptimizerIsTakenButCancelKeepsSettings()
{
    QString shown;
    FileDialogRequest request;
    OnNextModal([&](QWidget* dialog) {
        // The answer is queued before the click because the picker runs inside the click.
        AnswerNextFileDialog(dir.path());
        click(dialog, "sbSelectPath");
        request = LastFileDialogRequest();
        shown = field(dialog, "eDRAVIKPath");
        click(dialog, "bCancel");
    });
    ShowOptionsDialog();
    QCOMPARE(request.title, QString("Выберите каталог"));
    QCOMPARE(request.preset, QString("/app/"));
    QCOMPARE(shown, dir.path());
    // Cancel discards the picked folder even though the field already showed it.
    QCOMPARE(OptimizerFolder, QString("/app/"));
}

void TestOptions::folderWithoutOptimizerIsRejected()
{
    QTemporaryDir empty;
    QString message, shown;
    OnNextModal([&](QWidget* dialog) {
        // Registered first because the rejection message box is the next modal, opened while the
        // picker click is still being handled.
        OnNextModal([&](QWidget* box) {
            message = box->findChild<QPlainTextEdit*>("memo")->toPlainText();
            click(box, "bOK");
        });
        AnswerNextFileDialog(empty.path());
        click(dialog, "sbSelectPath");
        shown = field(dialog, "eDRAVIKPath");
        click(dialog, "bOK");
    });
    ShowOptionsDialog();
    QCOMPARE(message, "Invalid path for zelmo dravik:\n" + empty.path());
    // The rejected folder never reaches the field, so the later OK stores "/app/" again.
    QCOMPARE(shown, QString("/app/"));
    QCOMPARE(OptimizerFolder, QString("/app/"));
}

void TestOptions::pickerCancelKeepsField()
{
    QString shown;
    OnNextModal([&](QWidget* dialog) {
        // nullopt stands for a cancelled picker; both fields must stay unchanged.
        AnswerNextFileDialog(std::nullopt);
        click(dialog, "sbSelectPath");
        AnswerNextFileDialog(std::nullopt);
        click(dialog, "sbSelectPath2");
        shown = field(dialog, "eDRAVIKPath") + "|" + field(dialog, "eBPath");
        click(dialog, "bOK");
    });
    ShowOptionsDialog();
    QCOMPARE(shown, QString("/app/|/usr/bin/browser"));
}

void TestOptions::browserPickerStartsInOptimizerFolder()
{
    // The empty optimizer file doubles as an existing browser file.
    const QString browser = OptimizerExecutable(dir.path());
    FileDialogRequest request;
    QString afterMissing;
    OnNextModal([&](QWidget* dialog) {
        // A file that does not exist is ignored and leaves the browser field as it was.
        AnswerNextFileDialog(dir.filePath("no-such-browser"));
        click(dialog, "sbSelectPath2");
        request = LastFileDialogRequest();
        afterMissing = field(dialog, "eBPath");
        AnswerNextFileDialog(browser);
        click(dialog, "sbSelectPath2");
        click(dialog, "bOK");
    });
    ShowOptionsDialog();
    QCOMPARE(request.title, QString("Открыть существующий файл"));
    // The browser picker starts in the optimizer folder, not in the browser's own folder.
    QCOMPARE(request.preset, QString("/app/"));
    QCOMPARE(afterMissing, QString("/usr/bin/browser"));
    QCOMPARE(BrowserPath, browser);
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
