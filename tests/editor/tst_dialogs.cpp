/*
 * Drives the message, question and about dialogs through OnNextModal, whose action runs on the
 * dialog once it shows while the test's call waits on it. The language list's entry N reads "entry
 * N", with entry 84 blanked, so each test sees which entries a dialog shows. Captions are entries
 * 95, 96 and 90, and the about box shows entries 82 to 89. Every action closes its dialog, and
 * cleanup fails on any top-level window still visible.
 */
#include "application.h"
#include "language.h"
#include "modaldriver.h"
#include "testlanguage.h"
#include "uAbout.h"
#include "uAskMessage.h"
#include "uMessage.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <algorithm>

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
    void longTextWrapsInsideTheBox_data();
    void longTextWrapsInsideTheBox();
};

static void pressEnter(QWidget* dialog)
{
    QTest::keyClick(dialog, Qt::Key_Return);
}

// The numbered entries, with one line of the about box empty.
static QStringList TestLanguage()
{
    QStringList lines = NumberedLanguageLines();
    // Entry 84 is the third about line, so the about test sees an empty entry still take its line.
    lines[84] = "";
    return lines;
}

void TestDialogs::initTestCase()
{
    SetLanguageList(TestLanguage());
}

// Runs after every test: a window left visible fails here, named by its object name.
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
    // The CR between the two parts shows as a line break in the memo.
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

// Escape is expected to leave the question open, so that row's action then clicks OK and the
// answer is true.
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

// After an accepted question, QuestionAccepted must already read false while the second one is
// shown, so the first answer does not carry over; closing the second gives false.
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

// The last detail is "/srv/" plus 21 times "Werkstatt" plus "Halle", 5 + 189 + 5 = 199 characters,
// with no blank and no slash after the first five, so it must break inside.
void TestDialogs::longTextWrapsInsideTheBox_data()
{
    QTest::addColumn<QString>("dialog");
    QTest::addColumn<QString>("sentence");
    QTest::addColumn<QString>("detail"); // a second line, empty for none
    QTest::addColumn<QSize>("size");
    QTest::addRow("message with a long file name")
        << "message"
        << "The order file could not be read. Check that it exists and that it is not open elsewhere."
        << "Auftragsliste2026Dezember17Werkstatthalle3Zuschnittplanung.txt" << QSize(234, 204);
    QTest::addRow("question") << "question"
                              << "Number the orders? The row number is put in front of each user info."
                              << "" << QSize(264, 206);
    QTest::addRow("about") << "about"
                           << "Keeps the stock bars and the orders, and plans the cutting of every bar."
                           << "" << QSize(256, 208);
    QTest::addRow("error report with a 199-character folder name")
        << "error report"
        << "The tasks folder could not be created. Check that the editor folder may be written to and try again."
        << "/srv/" + QString("Werkstatt").repeated(21) + "Halle" << QSize(400, 204);
}

// The sentence breaks only after blanks, every line fits the memo's width (a word wider
// than the memo, without a slash or another place to break, breaks inside), and the
// window keeps the size of its layout.
void TestDialogs::longTextWrapsInsideTheBox()
{
    QFETCH(QString, dialog);
    QFETCH(QString, sentence);
    QFETCH(QString, detail);
    QFETCH(QSize, size);
    QStringList lines;
    qreal widestLine = -1;
    qreal room = 0;
    QSize shownSize;
    OnNextModal([&](QWidget* window) {
        auto* memo = window->findChild<QPlainTextEdit*>("memo");
        // Lets the dialog finish its layout, so widths and line breaks are final before they are
        // measured.
        QCoreApplication::processEvents();
        // The width a line may take: the viewport less the document margin on both sides.
        room = memo->viewport()->width() - 2 * memo->document()->documentMargin();
        for (QTextBlock block = memo->document()->begin(); block.isValid(); block = block.next()) {
            for (int n = 0; n < block.layout()->lineCount(); ++n) {
                const QTextLine line = block.layout()->lineAt(n);
                // The detail's lines count toward the widest too, but only the sentence's lines
                // are collected for the break checks.
                widestLine = std::max(widestLine, line.naturalTextWidth());
                if (block.text() == sentence)
                    lines << block.text().mid(line.textStart(), line.textLength());
            }
        }
        shownSize = window->size();
        window->close();
    });
    // Only a memo block equal to the sentence is collected, so the detail after the CR must land
    // in a block of its own.
    const QString text = detail.isEmpty() ? sentence : sentence + '\r' + detail;
    if (dialog == "message")
        ShowMessageDialog(text);
    else if (dialog == "error report")
        Application::ReportError(text);
    else if (dialog == "question")
        AskQuestion(text, true);
    else {
        // The text goes into entry 85 for this one call, and the list is put back so later rows
        // see it unchanged.
        QStringList language = TestLanguage();
        language[85] = text;
        SetLanguageList(language);
        ShowAboutDialog();
        SetLanguageList(TestLanguage());
    }
    // More than one line shows the sentence wrapped. Rejoined lines equal to the sentence show
    // nothing was lost, and a blank ending each line but the last shows that breaks fell after
    // blanks.
    QVERIFY2(lines.size() > 1, qPrintable(lines.join('|')));
    QCOMPARE(lines.join(""), sentence);
    for (int n = 0; n + 1 < lines.size(); ++n)
        QVERIFY2(lines[n].endsWith(' '), qPrintable(lines.join('|')));
    QVERIFY2(widestLine <= room, qPrintable(QString("%1 > %2").arg(widestLine).arg(room)));
    QCOMPARE(shownSize, size);
}

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
