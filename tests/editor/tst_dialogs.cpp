#include "language.h"
#include "modaldriver.h"
#include "testlanguage.h"
#include "uAbout.h"
#include "uAskMessage.h"
#include "uMessage.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

class TestDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void messageShowsTextAndCaption();
    void messageEnterCloses();
    void question_data();
    void question();
    void secondQuestionStartsUnanswered();
    void aboutShowsEightLines();
};

static void pressEnter(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Return);
}

void TestDialogs::initTestCase()
{
    QStringList lines = NumberedLanguageLines();
    lines[84] = "";
    SetLanguageList(lines);
}

void TestDialogs::cleanup()
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestDialogs::messageShowsTextAndCaption()
{
    QString caption, text;
    OnNextModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        text = dialog->findChild<QPlainTextEdit*>("memo")->toPlainText();
        dialog->findChild<QPushButton*>("bOK")->click();
    });
    ShowMessageDialog("Invalid path\r/opt/x");
    QCOMPARE(caption, QString("entry 95"));
    QCOMPARE(text, QString("Invalid path\n/opt/x"));
}

void TestDialogs::messageEnterCloses()
{
    bool shown = false;
    OnNextModal([&](QWidget* dialog) {
        shown = true;
        pressEnter(dialog);
    });
    ShowMessageDialog("text");
    QVERIFY(shown);
}

void TestDialogs::question_data()
{
    QTest::addColumn<bool>("okDefault");
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("expected");
    QTest::addRow("OK clicked") << true << "ok" << true;
    QTest::addRow("Cancel clicked") << true << "cancel" << false;
    QTest::addRow("close box") << true << "close" << false;
    QTest::addRow("Enter with OK default") << true << "enter" << true;
    QTest::addRow("Enter with Cancel default") << false << "enter" << false;
    QTest::addRow("Escape does nothing") << true << "escape" << true;
}

void TestDialogs::question()
{
    QFETCH(bool, okDefault);
    QFETCH(QString, how);
    QFETCH(bool, expected);
    QString caption;
    OnNextModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        if (how == "ok")
            dialog->findChild<QPushButton*>("bOK")->click();
        else if (how == "cancel")
            dialog->findChild<QPushButton*>("bCancel")->click();
        else if (how == "close")
            dialog->close();
        else if (how == "escape") {
            QTest::keyClick(dialog, Qt::Key_Escape);
            QVERIFY(dialog->isVisible());
            dialog->findChild<QPushButton*>("bOK")->click();
        } else
            pressEnter(dialog);
    });
    QCOMPARE(AskQuestion("Delete?", okDefault), expected);
    QCOMPARE(caption, QString("entry 96"));
}

void TestDialogs::secondQuestionStartsUnanswered()
{
    OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("bOK")->click(); });
    QVERIFY(AskQuestion("first", true));
    bool acceptedWhileShown = true;
    OnNextModal([&](QWidget* dialog) {
        acceptedWhileShown = QuestionAccepted;
        dialog->close();
    });
    QVERIFY(!AskQuestion("second", true));
    QVERIFY(!acceptedWhileShown);
}

void TestDialogs::aboutShowsEightLines()
{
    QString caption;
    QStringList lines;
    OnNextModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        lines = dialog->findChild<QPlainTextEdit*>("memo")->toPlainText().split('\n');
        dialog->findChild<QPushButton*>("bOK")->click();
    });
    ShowAboutDialog();
    QCOMPARE(caption, QString("entry 90"));
    QCOMPARE(lines.size(), 8);
    QCOMPARE(lines.first(), QString("entry 82"));
    QCOMPARE(lines[2], QString());
    QCOMPARE(lines.last(), QString("entry 89"));
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
