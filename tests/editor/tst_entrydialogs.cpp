/*
 * Tests the stock-bar and order entry dialogs through the global exchange variables they read and
 * write. Each test presets the StockEntry* or OrderEntry* globals and registers a callback with
 * OnNextModal that works the dialog once it is shown. It then calls EditStockBarDialog or
 * EditOrderDialog and compares the result with the globals: 0 after Cancel, 1 after OK, 2 after OK
 * with fast input ticked. ClickOK arms a nested ModalScript so the message box raised by a refused
 * value is read and answered during the click. init returns both dialogs to add mode before each
 * test, and cleanup checks that no window is left showing.
 */
#include "UeditMat.h"
#include "UeditOrd.h"
#include "language.h"
#include "modaldriver.h"
#include "modalscript.h"
#include "testlanguage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

// Each private slot is a Qt Test function; a slot ending in _data supplies the rows for the slot
// of the same name, which then runs once per row.
class TestEntryDialogs : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void parseUnsignedInt_data();
    void parseUnsignedInt();
    void stockNumberRule_data();
    void stockNumberRule();
    void stockButtEndsMustBeNumbers();
    void orderChecksLengthAndQuantityOnly();
    void addModeDefaults_data();
    void addModeDefaults();
    void stockCaptionsFromLanguage();
    void fastInputAnswersTwo();
    void editModeShowsRowTrimmed_data();
    void editModeShowsRowTrimmed();
    void cancelAndCloseBoxKeepValues_data();
    void cancelAndCloseBoxKeepValues();
    void enterChain_data();
    void enterChain();
    void enterInLastEditChecksLikeOK();
    void escapeDoesNothing();
    void typingLimits_data();
    void typingLimits();
    void longerValueShownWholeInEditMode();
};

// Clicks OK on `dialog`, answering the message that may follow; returns the message
// text, empty when none came.
static QString ClickOK(QWidget* dialog)
{
    QString message;
    // The script is armed before the click, so it is in place if the click opens a message box; it
    // copies the memo text and presses the box's OK, which leaves the entry dialog showing for
    // further steps.
    ModalScript script({[&](QDialog* box) {
        message = box->findChild<QPlainTextEdit*>("memo")->toPlainText();
        box->findChild<QPushButton*>("bOK")->click();
    }});
    dialog->findChild<QPushButton*>("bOK")->click();
    return message;
}

static void Type(QWidget* dialog, const QString& edit, const QString& text)
{
    // The edit is cleared first so the new text replaces the old rather than adding to it, and the
    // text is typed key by key so the edit's typing limits apply as they would for a user.
    auto* field = dialog->findChild<QLineEdit*>(edit);
    field->clear();
    QTest::keyClicks(field, text);
}

static void Click(QWidget* dialog, const char* button)
{
    dialog->findChild<QPushButton*>(button)->click();
}

static void SetStockAdd(bool fastInput)
{
    // Mode 0 is add mode; fastInput presets the fast-input checkbox, which addModeDefaults expects
    // to appear ticked exactly when this is true.
    StockEntryMode = 0;
    StockEntryFastInput = fastInput;
    StockEntryLength = StockEntryQuantity = StockEntryLeft = StockEntryRight = 0;
    StockEntryInfo.clear();
}

static void SetOrderAdd(bool fastInput)
{
    // Also empties rack and cell, which only the order dialog has.
    OrderEntryMode = 0;
    OrderEntryFastInput = fastInput;
    OrderEntryLength = OrderEntryQuantity = 0;
    OrderEntryInfo.clear();
    OrderEntryRack.clear();
    OrderEntryCell.clear();
}

// Texts are returned in the order of names, so the lists below fix the positions that tests
// compare against.
static QStringList EditTexts(QWidget* dialog, const QStringList& names)
{
    QStringList texts;
    for (const QString& name : names)
        texts << dialog->findChild<QLineEdit*>(name)->text();
    return texts;
}

// The first three names are shared by both dialogs and only indexes 3 and 4 differ; enterChain
// relies on this order being the top-to-bottom Enter order.
const QStringList stockEdits{"eLength", "eCount", "eAddInfo", "eLB", "eRB"};
const QStringList orderEdits{"eLength", "eCount", "eAddInfo", "eRack", "eCell"};

void TestEntryDialogs::initTestCase()
{
    SetNumberedLanguageList();
}

void TestEntryDialogs::init()
{
    // Runs before every test function and every data row, so a mode or value left by one test
    // cannot change the next one.
    SetStockAdd(false);
    SetOrderAdd(false);
}

void TestEntryDialogs::cleanup()
{
    // The widget's name is passed as the failure text, so a dialog or box left open is named in
    // the report; the two pointers must be null once the dialog functions have returned.
    for (QWidget* widget : QApplication::topLevelWidgets())
        QVERIFY2(!widget->isVisible(), qPrintable(widget->objectName()));
    QVERIFY(!fEditMat);
    QVERIFY(!fEditOrd);
}

// Only ASCII digits with blanks or tabs around them are accepted, up to 2147483647 (2^31 - 1);
// anything else gives -1. For example, "2147483648" is one over that limit and gives -1, and
// non-ASCII digits are refused.
void TestEntryDialogs::parseUnsignedInt_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value");
    QTest::addRow("digits") << "1234" << 1234;
    QTest::addRow("leading zeros") << "007" << 7;
    QTest::addRow("zero") << "0" << 0;
    QTest::addRow("blanks and tabs around") << " \t 42  " << 42;
    QTest::addRow("largest") << "2147483647" << 2147483647;
    QTest::addRow("one too large") << "2147483648" << -1;
    QTest::addRow("far too large") << "99999999999999999999" << -1;
    QTest::addRow("empty") << "" << -1;
    QTest::addRow("blanks only") << "   " << -1;
    QTest::addRow("minus") << "-5" << -1;
    QTest::addRow("plus") << "+5" << -1;
    QTest::addRow("decimal point") << "5.0" << -1;
    QTest::addRow("inner blank") << "1 0" << -1;
    QTest::addRow("trailing letter") << "10a" << -1;
    QTest::addRow("hexadecimal") << "$10" << -1;
    QTest::addRow("non-ASCII digit") << QString::fromUtf8("١٢") << -1;
}

void TestEntryDialogs::parseUnsignedInt()
{
    QFETCH(QString, text);
    QFETCH(int, value);
    QCOMPARE(ParseUnsignedInt(text), value);
}

// The same rule is applied by OK to the length edit; a stored value of -1 marks a row that must be
// refused.
void TestEntryDialogs::stockNumberRule_data()
{
    QTest::addColumn<QString>("length");
    QTest::addColumn<int>("stored");
    QTest::addRow("blanks around digits") << "  1500 " << 1500;
    QTest::addRow("leading zeros") << "007" << 7;
    QTest::addRow("zero is handed back") << "0" << 0;
    QTest::addRow("sign") << "-1500" << -1;
    QTest::addRow("plus sign") << "+1500" << -1;
    QTest::addRow("point") << "15.5" << -1;
    QTest::addRow("inner blank") << "15 00" << -1;
    QTest::addRow("letter") << "1500a" << -1;
    QTest::addRow("empty") << "" << -1;
    QTest::addRow("too large") << "2147483648" << -1;
}

// A refused number shows entry 107 and keeps the dialog open with the typed texts.
void TestEntryDialogs::stockNumberRule()
{
    QFETCH(QString, length);
    QFETCH(int, stored);
    // 99 is a marker: a refused length must leave it unchanged, which shows that nothing is
    // written back before every value passes.
    StockEntryLength = 99;
    QString message;
    bool stayedOpen = false;
    QString textAfter;
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eLength", length);
        Type(dialog, "eCount", "3");
        message = ClickOK(dialog);
        // This is read after the message is answered; a refused value must leave the dialog
        // showing with the typed text untouched, so Cancel is needed to end it.
        stayedOpen = dialog->isVisible();
        textAfter = dialog->findChild<QLineEdit*>("eLength")->text();
        if (stayedOpen)
            Click(dialog, "bCancel");
    });
    const int result = EditStockBarDialog();
    // Zero is accepted and handed back as 0, so only negative rows expect the message.
    if (stored < 0) {
        QCOMPARE(message, QString("entry 107"));
        QVERIFY(stayedOpen);
        QCOMPARE(textAfter, length);
        QCOMPARE(result, 0);
        QCOMPARE(StockEntryLength, 99);
    } else {
        QCOMPARE(message, QString());
        QCOMPARE(result, 1);
        QCOMPARE(StockEntryLength, stored);
        QCOMPARE(StockEntryQuantity, 3);
    }
}

// Butt ends follow the number rule as well: an empty left end and an "x" right end each give entry
// 107, while " 6 " is stored as 6.
void TestEntryDialogs::stockButtEndsMustBeNumbers()
{
    QStringList messages;
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eLength", "100");
        Type(dialog, "eCount", "1");
        Type(dialog, "eLB", "");
        // Length and count are valid here, so only the emptied left end can cause the message.
        messages << ClickOK(dialog);
        Type(dialog, "eLB", "5");
        Type(dialog, "eRB", "x");
        messages << ClickOK(dialog);
        Type(dialog, "eRB", " 6 ");
        Type(dialog, "eAddInfo", "  steel  bar ");
        messages << ClickOK(dialog);
    });
    QCOMPARE(EditStockBarDialog(), 1);
    QCOMPARE(messages, QStringList({"entry 107", "entry 107", ""}));
    QCOMPARE(StockEntryLeft, 5);
    QCOMPARE(StockEntryRight, 6);
    // The info is trimmed only at its ends; the double blank inside is kept.
    QCOMPARE(StockEntryInfo, QString("steel  bar"));
}

// Only length and count are checked: a misspelled count is refused, but rack is stored trimmed and
// an empty cell is accepted.
void TestEntryDialogs::orderChecksLengthAndQuantityOnly()
{
    QStringList messages;
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eLength", "250");
        Type(dialog, "eCount", "two");
        messages << ClickOK(dialog);
        Type(dialog, "eCount", "2");
        Type(dialog, "eRack", " R1 ");
        Type(dialog, "eAddInfo", " door ");
        messages << ClickOK(dialog);
    });
    QCOMPARE(EditOrderDialog(), 1);
    QCOMPARE(messages, QStringList({"entry 107", ""}));
    QCOMPARE(OrderEntryLength, 250);
    QCOMPARE(OrderEntryQuantity, 2);
    QCOMPARE(OrderEntryRack, QString("R1"));
    QCOMPARE(OrderEntryCell, QString());
    QCOMPARE(OrderEntryInfo, QString("door"));
}

void TestEntryDialogs::addModeDefaults_data()
{
    QTest::addColumn<bool>("stock");
    QTest::addColumn<bool>("fastInput");
    QTest::addRow("stock") << true << false;
    QTest::addRow("stock, fast input preset") << true << true;
    QTest::addRow("order") << false << false;
    QTest::addRow("order, fast input preset") << false << true;
}

void TestEntryDialogs::addModeDefaults()
{
    QFETCH(bool, stock);
    QFETCH(bool, fastInput);
    SetStockAdd(fastInput);
    SetOrderAdd(fastInput);
    // Values left in the exchange variables are not shown in add mode.
    StockEntryLength = OrderEntryLength = 77;
    StockEntryInfo = OrderEntryInfo = OrderEntryRack = "old";
    QStringList texts;
    bool cbVisible = false, cbTicked = false;
    QString focused;
    QString selected;
    QSize size;
    // Reads everything before cancelling, since the dialog's state is not available after it
    // returns.
    OnNextModal([&](QWidget* dialog) {
        texts = EditTexts(dialog, stock ? stockEdits : orderEdits);
        auto* cbFI = dialog->findChild<QCheckBox*>("cbFI");
        cbVisible = cbFI->isVisible();
        cbTicked = cbFI->isChecked();
        focused = dialog->focusWidget() ? dialog->focusWidget()->objectName() : QString();
        selected = dialog->findChild<QLineEdit*>("eLength")->selectedText();
        size = dialog->size();
        Click(dialog, "bCancel");
    });
    const int result = stock ? EditStockBarDialog() : EditOrderDialog();
    QCOMPARE(result, 0);
    if (stock)
        QCOMPARE(texts, QStringList({"0", "0", "", "0", "0"}));
    else
        QCOMPARE(texts, QStringList({"0", "0", "", "", ""}));
    QVERIFY(cbVisible);
    QCOMPARE(cbTicked, fastInput);
    QCOMPARE(focused, QString("eLength"));
    // The length edit has focus with its "0" selected, so the first keystroke replaces it.
    QCOMPARE(selected, QString("0"));
    // The stock dialog is 40 pixels wider than the order dialog at the same height.
    QCOMPARE(size, stock ? QSize(306, 221) : QSize(266, 221));
}

void TestEntryDialogs::stockCaptionsFromLanguage()
{
    QStringList captions;
    OnNextModal([&](QWidget* dialog) {
        // Both tests depend on the numbered language list from initTestCase, under which every
        // caption reads "entry" followed by its number.
        captions << dialog->windowTitle() << dialog->findChild<QGroupBox*>("gb1")->title();
        for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5"})
            captions << dialog->findChild<QLabel*>(label)->text();
        captions << dialog->findChild<QCheckBox*>("cbFI")->text();
        captions << dialog->findChild<QPushButton*>("bOK")->text()
                 << dialog->findChild<QPushButton*>("bCancel")->text();
        Click(dialog, "bCancel");
    });
    EditStockBarDialog();
    QCOMPARE(captions, QStringList({"entry 108", "entry 109", "entry 110", "entry 112", "entry 113", "entry 153",
                                    "entry 154", "entry 114", "OK", "Cancel"}));
    captions.clear();
    OnNextModal([&](QWidget* dialog) {
        captions << dialog->windowTitle() << dialog->findChild<QGroupBox*>("gb1")->title();
        for (const char* label : {"Label1", "Label2", "Label3", "Label4", "Label5"})
            captions << dialog->findChild<QLabel*>(label)->text();
        captions << dialog->findChild<QCheckBox*>("cbFI")->text();
        Click(dialog, "bCancel");
    });
    // Only the OK and Cancel captions are left out of the order check.
    EditOrderDialog();
    QCOMPARE(captions, QStringList({"entry 146", "entry 147", "entry 148", "entry 149", "entry 151", "entry 155",
                                    "entry 156", "entry 152"}));
}

void TestEntryDialogs::fastInputAnswersTwo()
{
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eLength", "10");
        Type(dialog, "eCount", "1");
        // Ticking fast input before OK turns the answer from 1 into 2.
        dialog->findChild<QCheckBox*>("cbFI")->setChecked(true);
        Click(dialog, "bOK");
    });
    QCOMPARE(EditOrderDialog(), 2);
    QCOMPARE(OrderEntryLength, 10);
    // Unticking the preset answers 1.
    SetStockAdd(true);
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eLength", "10");
        Type(dialog, "eCount", "1");
        // A box preset ticked by SetStockAdd(true) and unticked before OK answers 1.
        dialog->findChild<QCheckBox*>("cbFI")->setChecked(false);
        Click(dialog, "bOK");
    });
    QCOMPARE(EditStockBarDialog(), 1);
}

void TestEntryDialogs::editModeShowsRowTrimmed_data()
{
    QTest::addColumn<bool>("stock");
    QTest::addRow("stock") << true;
    QTest::addRow("order") << false;
}

void TestEntryDialogs::editModeShowsRowTrimmed()
{
    QFETCH(bool, stock);
    // Mode 1 is edit mode; the fast-input preset is true, yet the box is hidden and OK answers 1,
    // not 2.
    StockEntryMode = OrderEntryMode = 1;
    StockEntryFastInput = OrderEntryFastInput = true;
    StockEntryLength = OrderEntryLength = 1500;
    StockEntryQuantity = OrderEntryQuantity = 4;
    StockEntryLeft = 10;
    StockEntryRight = 20;
    // Padded values are shown trimmed, and OK writes back the trimmed texts, so "  info " returns
    // as "info" and "C " as "C".
    StockEntryInfo = OrderEntryInfo = "  info ";
    OrderEntryRack = " R2";
    OrderEntryCell = "C ";
    QStringList texts;
    bool cbVisible = true;
    OnNextModal([&](QWidget* dialog) {
        texts = EditTexts(dialog, stock ? stockEdits : orderEdits);
        cbVisible = dialog->findChild<QCheckBox*>("cbFI")->isVisible();
        Type(dialog, "eCount", "5");
        Click(dialog, "bOK");
    });
    const int result = stock ? EditStockBarDialog() : EditOrderDialog();
    QCOMPARE(result, 1);
    QVERIFY(!cbVisible);
    if (stock) {
        QCOMPARE(texts, QStringList({"1500", "4", "info", "10", "20"}));
        QCOMPARE(StockEntryQuantity, 5);
        QCOMPARE(StockEntryInfo, QString("info"));
    } else {
        QCOMPARE(texts, QStringList({"1500", "4", "info", "R2", "C"}));
        QCOMPARE(OrderEntryQuantity, 5);
        QCOMPARE(OrderEntryCell, QString("C"));
    }
}

void TestEntryDialogs::cancelAndCloseBoxKeepValues_data()
{
    QTest::addColumn<bool>("closeBox");
    QTest::addRow("Cancel") << false;
    QTest::addRow("close box") << true;
}

void TestEntryDialogs::cancelAndCloseBoxKeepValues()
{
    QFETCH(bool, closeBox);
    // An earlier successful OK must not make this showing answer 1.
    SetStockAdd(false);
    // Assertions inside the callback run while the dialog is open; a failure there still reaches
    // the Qt Test log.
    OnNextModal([](QWidget* dialog) {
        Type(dialog, "eLength", "500");
        QCOMPARE(ClickOK(dialog), QString());
    });
    QCOMPARE(EditStockBarDialog(), 1);
    // Edit mode with a quantity of 0 checks that Cancel writes nothing back, even a value OK would
    // have refused.
    StockEntryMode = 1;
    StockEntryLength = 800;
    StockEntryQuantity = 0;
    StockEntryInfo = " kept ";
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eLength", "900");
        Type(dialog, "eCount", "3");
        // close() stands for the window's close box and must act like Cancel.
        if (closeBox)
            dialog->close();
        else
            Click(dialog, "bCancel");
    });
    QCOMPARE(EditStockBarDialog(), 0);
    QCOMPARE(StockEntryLength, 800);
    QCOMPARE(StockEntryQuantity, 0);
    QCOMPARE(StockEntryInfo, QString(" kept "));
    // The accepted flag from the earlier OK must be reset by this showing.
    QCOMPARE(StockEntryAccepted, 0);
}

void TestEntryDialogs::enterChain_data()
{
    QTest::addColumn<bool>("stock");
    QTest::addColumn<int>("key");
    // Both Enter keys are covered, Return on the stock dialog and keypad Enter on the order
    // dialog.
    QTest::addRow("stock, Return") << true << int(Qt::Key_Return);
    QTest::addRow("order, keypad Enter") << false << int(Qt::Key_Enter);
}

// Enter moves through the edits top to bottom, selecting each one's text.
void TestEntryDialogs::enterChain()
{
    QFETCH(bool, stock);
    QFETCH(int, key);
    const QStringList names = stock ? stockEdits : orderEdits;
    QStringList focusTrail, selections;
    bool stillOpen = false;
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eAddInfo", "info");
        // names[3] is eLB or eRack; filling it with "12" makes its selection visible when focus
        // arrives.
        Type(dialog, names[3], "12");
        // The loop stops before the last edit, because Enter there acts like OK (see
        // enterInLastEditChecksLikeOK).
        for (int i = 0; i < 4; ++i) {
            // Shift is held to show that a modifier does not change the move.
            QTest::keyClick(dialog->findChild<QLineEdit*>(names[i]), Qt::Key(key), Qt::ShiftModifier);
            auto* focused = qobject_cast<QLineEdit*>(dialog->focusWidget());
            focusTrail << (focused ? focused->objectName() : QString());
            selections << (focused ? focused->selectedText() : QString());
        }
        stillOpen = dialog->isVisible();
        Click(dialog, "bCancel");
    });
    stock ? EditStockBarDialog() : EditOrderDialog();
    QCOMPARE(focusTrail, names.mid(1));
    // Each entry is the text of the edit reached: "0" in eCount, "info" in eAddInfo, "12" in
    // names[3], then "0" in eRB or "" in eCell.
    QCOMPARE(selections, QStringList({"0", "info", "12", stock ? "0" : ""}));
    QVERIFY(stillOpen);
}

void TestEntryDialogs::enterInLastEditChecksLikeOK()
{
    QString message;
    OnNextModal([&](QWidget* dialog) {
        Type(dialog, "eLength", "x");
        // The script is armed for both Return presses; the first meets "x" in length and raises
        // entry 107, and the second finds valid values and closes the dialog with 1.
        ModalScript script({[&](QDialog* box) {
            message = box->findChild<QPlainTextEdit*>("memo")->toPlainText();
            box->findChild<QPushButton*>("bOK")->click();
        }});
        // Return is sent to eRB, the last stock edit, so it runs the same checks as OK.
        QTest::keyClick(dialog->findChild<QLineEdit*>("eRB"), Qt::Key_Return);
        Type(dialog, "eLength", "40");
        Type(dialog, "eCount", "2");
        QTest::keyClick(dialog->findChild<QLineEdit*>("eRB"), Qt::Key_Return);
    });
    QCOMPARE(EditStockBarDialog(), 1);
    QCOMPARE(message, QString("entry 107"));
    QCOMPARE(StockEntryLength, 40);
}

void TestEntryDialogs::escapeDoesNothing()
{
    bool stillOpen = false;
    OnNextModal([&](QWidget* dialog) {
        // Escape is tried both in an edit and on the dialog itself; neither may close it.
        QTest::keyClick(dialog->findChild<QLineEdit*>("eLength"), Qt::Key_Escape);
        QTest::keyClick(dialog, Qt::Key_Escape);
        stillOpen = dialog->isVisible();
        Click(dialog, "bCancel");
    });
    EditOrderDialog();
    QVERIFY(stillOpen);
}

void TestEntryDialogs::typingLimits_data()
{
    QTest::addColumn<bool>("stock");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<int>("limit");
    // Butt ends, rack and cell take 4 characters and user info takes 50, while length takes all 60
    // typed characters.
    QTest::addRow("left butt-end") << true << "eLB" << 4;
    QTest::addRow("right butt-end") << true << "eRB" << 4;
    QTest::addRow("stock user info") << true << "eAddInfo" << 50;
    QTest::addRow("rack") << false << "eRack" << 4;
    QTest::addRow("cell") << false << "eCell" << 4;
    QTest::addRow("order user info") << false << "eAddInfo" << 50;
    QTest::addRow("length has no limit") << true << "eLength" << 60;
}

void TestEntryDialogs::typingLimits()
{
    QFETCH(bool, stock);
    QFETCH(QString, edit);
    QFETCH(int, limit);
    QString typed;
    OnNextModal([&](QWidget* dialog) {
        // 60 characters is more than every limit in the table, so each row shows its own cut-off.
        Type(dialog, edit, QString(60, '7'));
        typed = dialog->findChild<QLineEdit*>(edit)->text();
        Click(dialog, "bCancel");
    });
    stock ? EditStockBarDialog() : EditOrderDialog();
    QCOMPARE(typed, QString(limit, '7'));
}

// A value longer than the limit is shown whole; it takes no more typing and can
// be shortened.
void TestEntryDialogs::longerValueShownWholeInEditMode()
{
    OrderEntryMode = 1;
    OrderEntryLength = OrderEntryQuantity = 1;
    // "RACK12" has 6 characters against a limit of 4, and the info has 6 + 50 = 56 against 50, yet
    // both must be shown whole.
    OrderEntryRack = "RACK12";
    OrderEntryInfo = "1: 2: " + QString(50, 'x');
    QString rack, info, rackAfterTyping, rackAfterBackspace;
    OnNextModal([&](QWidget* dialog) {
        auto* eRack = dialog->findChild<QLineEdit*>("eRack");
        rack = eRack->text();
        info = dialog->findChild<QLineEdit*>("eAddInfo")->text();
        // Moves the cursor to the end without selecting, so the "Z" would be appended if the limit
        // allowed it.
        eRack->end(false);
        QTest::keyClicks(eRack, "Z");
        rackAfterTyping = eRack->text();
        // Backspace removes the "2", leaving 5 characters, still over the limit of 4, so the next
        // "Z" is also refused.
        QTest::keyClick(eRack, Qt::Key_Backspace);
        QTest::keyClicks(eRack, "Z");
        rackAfterBackspace = eRack->text();
        Click(dialog, "bOK");
    });
    QCOMPARE(EditOrderDialog(), 1);
    QCOMPARE(rack, QString("RACK12"));
    QCOMPARE(info.size(), 56);
    QCOMPARE(rackAfterTyping, QString("RACK12"));
    QCOMPARE(rackAfterBackspace, QString("RACK1"));
    QCOMPARE(OrderEntryRack, QString("RACK1"));
    // The untouched info keeps all 56 characters when OK writes it back.
    QCOMPARE(OrderEntryInfo.size(), 56);
}

// QTEST_MAIN creates a full QApplication because the dialogs are widgets; the .moc include is
// needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestEntryDialogs)
#include "tst_entrydialogs.moc"
