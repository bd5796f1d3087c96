#include "modaldriver.h"
#include "runfixture.h"
#include "uOptWait.h"

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

// Every wait in these tests ends: a dialog still open after this long is cancelled and
// the test fails.
constexpr int WaitLimitMs = 20000;

class TestOptWait : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dialogAsShown();
    void fileAlreadyThereEndsTheWait();
    void fileWrittenLaterEndsTheWait();
    void noResultKeepsTheDialogOpen();
    void cancelBeforeTheFileAnswersFalse();
    void cancelAfterTheFileWasSeenAnswersTrue();
    void escapeDoesNotCancel();
    void optimizerEndedWithoutResultEndsTheWait();
    void optimizerThatWroteItsResultAndEndedAnswersTheResult();

private:
    QTemporaryDir dir;
    QString path;
    bool timedOut = false;
    // Runs WaitForOptimizer while `onShown` acts on the shown dialog; `optimizer` is the
    // program it watches.
    WaitEnd Wait(std::function<void(TfOptWait*)> onShown, const StartedProgram& optimizer = StartedProgram());
    void WriteResult() { QFile(path).open(QIODevice::WriteOnly); }
};

void TestOptWait::initTestCase()
{
    SetNumberedLanguageList();
}

void TestOptWait::init()
{
    path = dir.filePath("dravik.res");
    QFile::remove(path);
    timedOut = false;
}

void TestOptWait::cleanup()
{
    QVERIFY(!timedOut);
    QCOMPARE(fOptWait, nullptr);
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

WaitEnd TestOptWait::Wait(std::function<void(TfOptWait*)> onShown, const StartedProgram& optimizer)
{
    OnNextModal([this, onShown](QWidget* modal) {
        auto* dialog = qobject_cast<TfOptWait*>(modal);
        QTimer::singleShot(WaitLimitMs, dialog, [this, dialog]() {
            timedOut = true;
            dialog->bCancel->click();
        });
        onShown(dialog);
    });
    return WaitForOptimizer(path, optimizer);
}

void TestOptWait::dialogAsShown()
{
    QStringList shown;
    const WaitEnd end = Wait([&shown](TfOptWait* dialog) {
        shown << dialog->objectName() << dialog->windowTitle() << dialog->Label1->text() << dialog->Label2->text()
              << dialog->bCancel->text();
        QVERIFY(!(dialog->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(dialog->windowFlags() & Qt::WindowSystemMenuHint));
        QCOMPARE(dialog->size(), QSize(296, 123));
        QVERIFY(dialog->tmain->isActive());
        QCOMPARE(dialog->tmain->interval(), 1000);
        QVERIFY(!dialog->tsecond->isActive());
        QCOMPARE(dialog->tsecond->interval(), 1000);
        QCOMPARE(fOptWait, dialog);
        dialog->bCancel->click();
    });
    QCOMPARE(end, WaitEnd::Cancelled);
    QCOMPARE(shown, QStringList({"fOptWait", "entry 92", "entry 93", "entry 94", "Cancel"}));
}

// A stale result whose deletion failed is seen by the first poll.
void TestOptWait::fileAlreadyThereEndsTheWait()
{
    WriteResult();
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(Wait([](TfOptWait*) {}), WaitEnd::ResultSeen);
    QCOMPARE(AwaitedResultPath, path);
    // The first poll after a second sees the file; the dialog closes a second later.
    // Coarse timers may fire up to 5% early.
    QVERIFY2(clock.elapsed() >= 1800, qPrintable(QString::number(clock.elapsed())));
}

void TestOptWait::fileWrittenLaterEndsTheWait()
{
    QCOMPARE(Wait([this](TfOptWait* dialog) { QTimer::singleShot(1500, dialog, [this]() { WriteResult(); }); }),
             WaitEnd::ResultSeen);
}

// Without a result the dialog has no time limit.
void TestOptWait::noResultKeepsTheDialogOpen()
{
    bool open = false;
    QCOMPARE(Wait([&open](TfOptWait* dialog) {
                 QTimer::singleShot(3500, dialog, [&open, dialog]() {
                     open = dialog->isVisible();
                     dialog->bCancel->click();
                 });
             }),
             WaitEnd::Cancelled);
    QVERIFY(open);
}

void TestOptWait::cancelBeforeTheFileAnswersFalse()
{
    QCOMPARE(Wait([this](TfOptWait* dialog) {
                 QTimer::singleShot(1500, dialog, [dialog]() { dialog->bCancel->click(); });
                 QTimer::singleShot(3000, this, [this]() { WriteResult(); });
             }),
             WaitEnd::Cancelled);
    // A result that arrives after Cancel changes nothing.
    QTest::qWait(2000);
    QVERIFY(QFileInfo::exists(path));
    QVERIFY(!ResultSeen);
}

// Cancel while settling closes at once and keeps the answer.
void TestOptWait::cancelAfterTheFileWasSeenAnswersTrue()
{
    WriteResult();
    QCOMPARE(Wait([](TfOptWait* dialog) {
                 connect(dialog->tmain, &QTimer::timeout, dialog, [dialog]() {
                     if (ResultSeen && dialog->tsecond->isActive())
                         dialog->bCancel->click();
                 });
             }),
             WaitEnd::ResultSeen);
}

void TestOptWait::escapeDoesNotCancel()
{
    WriteResult();
    QCOMPARE(Wait([](TfOptWait* dialog) { QTest::keyClick(dialog, Qt::Key_Escape); }), WaitEnd::ResultSeen);
}

// The watched optimizer ends without writing the file: the next poll ends the wait, long
// before anyone cancels.
void TestOptWait::optimizerEndedWithoutResultEndsTheWait()
{
    const StartedProgram optimizer = ShellOpen("/bin/sh", "-c \"sleep 1.5\"", QString());
    QCOMPARE(Wait([](TfOptWait*) {}, optimizer), WaitEnd::OptimizerEnded);
    QVERIFY(!ResultSeen);
}

void TestOptWait::optimizerThatWroteItsResultAndEndedAnswersTheResult()
{
    const StartedProgram optimizer = ShellOpen("/bin/sh", "-c \": > '" + path + "'\"", QString());
    QCOMPARE(Wait([](TfOptWait*) {}, optimizer), WaitEnd::ResultSeen);
    QVERIFY(!OptimizerEnded);
}

QTEST_MAIN(TestOptWait)
#include "tst_optwait.moc"
