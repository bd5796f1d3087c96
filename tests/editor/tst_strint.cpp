/*
 * Drives the modal dialog that EditStringAndNumber opens to ask for an identifier and a whole
 * number. Each test gives OnNextModal a lambda that receives the open dialog, reads or sets its
 * eVal and eNum fields, and closes it through bOK, bCancel or a key. All of this happens before
 * EditStringAndNumber returns, so values captured in the lambda are checked only afterwards. The
 * answer comes back as the returned identifier plus the globals PromptNumber and PromptId.
 */
#include "language.h"
#include "modaldriver.h"
#include "testlanguage.h"
#include "uStrInt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QtTest>

class TestStrInt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanup();
    void opensTrimmed();
    void okAnswer_data();
    void okAnswer();
    void cancelKeepsEarlierNumber_data();
    void cancelKeepsEarlierNumber();
    void typingStopsAtFortyCharacters();
    void enterInIdentifierMovesToNumber();
    void tabGoesFromIdentifierToOk();
    void escapeDoesNothing();
};

// Yields nullptr when no child has that object name, and the callers use the result without
// checking it.
static QLineEdit* edit(QWidget* dialog, const char* name)
{
    return dialog->findChild<QLineEdit*>(name);
}

void TestStrInt::initTestCase()
{
    // Runs once before the first test; the caption "entry 140" that opensTrimmed expects relies on
    // the list set up here.
    SetNumberedLanguageList();
}

void TestStrInt::cleanup()
{
    // QtTest calls cleanup after every test function and data row; a dialog that a lambda failed
    // to close is still visible here, and the failure message names it.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
}

void TestStrInt::opensTrimmed()
{
    // Blanks, the tab and the CR at both ends of the identifier and the prompt are cut, while the
    // inner blank of "steel 40" stays; focus must start in eVal.
    QString caption, id, prompt, number, focused;
    OnNextModal([&](QWidget* dialog) {
        caption = dialog->windowTitle();
        id = edit(dialog, "eVal")->text();
        number = edit(dialog, "eNum")->text();
        prompt = dialog->findChild<QLabel*>("lcapt")->text();
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        dialog->findChild<QPushButton*>("bCancel")->click();
    });
    EditStringAndNumber(" \tsteel 40 \r", "  New mode: ", -7);
    QCOMPARE(caption, QString("entry 140"));
    QCOMPARE(id, QString("steel 40"));
    QCOMPARE(prompt, QString("New mode:"));
    QCOMPARE(number, QString("-7"));
    QCOMPARE(focused, QString("eVal"));
}

void TestStrInt::okAnswer_data()
{
    QTest::addColumn<QString>("id");
    QTest::addColumn<QString>("number");
    QTest::addColumn<QString>("answer");
    QTest::addColumn<int>("promptNumber");
    QTest::addRow("plain") << "steel"
                           << "12"
                           << "steel" << 12;
    QTest::addRow("outer blanks cut, inner kept") << "  two words  "
                                                  << "1"
                                                  << "two words" << 1;
    QTest::addRow("leading blanks before number") << "a"
                                                  << "  12"
                                                  << "a" << 12;
    QTest::addRow("minus") << "a"
                           << "-5"
                           << "a" << -5;
    QTest::addRow("plus") << "a"
                          << "+5"
                          << "a" << 5;
    // The $ prefix marks hexadecimal, so "$10" is read as 16.
    QTest::addRow("hexadecimal prefix") << "a"
                                        << "$10"
                                        << "a" << 16;
    // Leading blanks before the number are accepted but a trailing one is not: "12 " gives an
    // empty answer and PromptNumber 0, like every refused number below.
    QTest::addRow("blank after number") << "a"
                                        << "12 "
                                        << "" << 0;
    QTest::addRow("empty number") << "a"
                                  << ""
                                  << "" << 0;
    QTest::addRow("lone minus") << "a"
                                << "-"
                                << "" << 0;
    QTest::addRow("fraction") << "a"
                              << "1.5"
                              << "" << 0;
    QTest::addRow("too large") << "a"
                               << "2147483648"
                               << "" << 0;
    // An empty or blank identifier gives an empty answer, yet the number is still stored.
    QTest::addRow("empty identifier") << ""
                                      << "3"
                                      << "" << 3;
    QTest::addRow("blank identifier") << "   "
                                      << "3"
                                      << "" << 3;
}

void TestStrInt::okAnswer()
{
    QFETCH(QString, id);
    QFETCH(QString, number);
    QFETCH(QString, answer);
    QFETCH(int, promptNumber);
    // Preset to 99 so that every row proves PromptNumber is written.
    PromptNumber = 99;
    OnNextModal([&](QWidget* dialog) {
        edit(dialog, "eVal")->setText(id);
        edit(dialog, "eNum")->setText(number);
        dialog->findChild<QPushButton*>("bOK")->click();
    });
    QCOMPARE(EditStringAndNumber("", "prompt", 0), answer);
    QCOMPARE(PromptNumber, promptNumber);
}

void TestStrInt::cancelKeepsEarlierNumber_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addRow("Cancel") << false;
    QTest::addRow("close box") << true;
    // This row has closeBox false like Cancel; the lambda tells the two apart by the data tag and
    // presses Return with focus on Cancel.
    QTest::addRow("Enter on Cancel") << false;
}

void TestStrInt::cancelKeepsEarlierNumber()
{
    QFETCH(bool, closeBox);
    // A first accepted dialog sets PromptNumber to 42, so the cancelled one below can be seen not
    // to store its 5 or the typed 7.
    OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("bOK")->click(); });
    QCOMPARE(EditStringAndNumber("first", "prompt", 42), QString("first"));
    OnNextModal([&](QWidget* dialog) {
        edit(dialog, "eNum")->setText("7");
        auto* cancel = dialog->findChild<QPushButton*>("bCancel");
        if (closeBox) {
            dialog->close();
        } else if (QString(QTest::currentDataTag()) == "Enter on Cancel") {
            cancel->setFocus();
            QTest::keyClick(cancel, Qt::Key_Return);
        } else {
            cancel->click();
        }
    });
    QCOMPARE(EditStringAndNumber("second", "prompt", 5), QString());
    QCOMPARE(PromptNumber, 42);
    // Every way of cancelling clears PromptId while PromptNumber keeps the earlier answer.
    QVERIFY(PromptId.isEmpty());
}

void TestStrInt::typingStopsAtFortyCharacters()
{
    QString id, number;
    OnNextModal([&](QWidget* dialog) {
        QTest::keyClicks(edit(dialog, "eVal"), QString(45, 'x'));
        // eNum starts out showing the passed 0, which would count toward the limit, so it is
        // emptied first; 45 keystrokes then leave 40 characters in each field.
        edit(dialog, "eNum")->clear();
        QTest::keyClicks(edit(dialog, "eNum"), QString(45, '1'));
        id = edit(dialog, "eVal")->text();
        number = edit(dialog, "eNum")->text();
        dialog->findChild<QPushButton*>("bCancel")->click();
    });
    EditStringAndNumber("", "prompt", 0);
    QCOMPARE(id.size(), 40);
    QCOMPARE(number.size(), 40);
}

void TestStrInt::enterInIdentifierMovesToNumber()
{
    bool openAfterFirstEnter = false;
    QString focusAfterFirstEnter;
    OnNextModal([&](QWidget* dialog) {
        QLineEdit* eVal = edit(dialog, "eVal");
        eVal->setText("mode");
        // Return in eVal must not accept the dialog but must move focus to eNum; only Return there
        // accepts, and the unchanged 17 is stored.
        QTest::keyClick(eVal, Qt::Key_Return);
        openAfterFirstEnter = dialog->isVisible();
        focusAfterFirstEnter = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        QTest::keyClick(edit(dialog, "eNum"), Qt::Key_Return);
    });
    QCOMPARE(EditStringAndNumber("", "prompt", 17), QString("mode"));
    QVERIFY(openAfterFirstEnter);
    QCOMPARE(focusAfterFirstEnter, QString("eNum"));
    QCOMPARE(PromptNumber, 17);
}

void TestStrInt::tabGoesFromIdentifierToOk()
{
    QStringList order;
    OnNextModal([&](QWidget* dialog) {
        QWidget* widget = edit(dialog, "eVal");
        // Walks the focus chain four steps from eVal, skipping widgets that take no focus, so the
        // list shows the Tab order.
        for (int step = 0; step < 4; ++step) {
            order << widget->objectName();
            widget = widget->nextInFocusChain();
            while (widget->focusPolicy() == Qt::NoFocus)
                widget = widget->nextInFocusChain();
        }
        dialog->findChild<QPushButton*>("bCancel")->click();
    });
    EditStringAndNumber("", "prompt", 0);
    QCOMPARE(order, QStringList({"eVal", "bOK", "bCancel", "eNum"}));
}

void TestStrInt::escapeDoesNothing()
{
    bool openAfterEscape = false;
    OnNextModal([&](QWidget* dialog) {
        // Escape must leave the dialog open; OK then accepts the unchanged identifier "kept".
        QTest::keyClick(edit(dialog, "eVal"), Qt::Key_Escape);
        openAfterEscape = dialog->isVisible();
        dialog->findChild<QPushButton*>("bOK")->click();
    });
    QCOMPARE(EditStringAndNumber("kept", "prompt", 1), QString("kept"));
    QVERIFY(openAfterEscape);
}

QTEST_MAIN(TestStrInt)
#include "tst_strint.moc"
