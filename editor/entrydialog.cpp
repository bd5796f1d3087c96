/*
 * Builds the five-edit entry dialog that both list editors share, plus the digit parser and the
 * length-limited edit it uses. The constructor sets a fixed layout and passes every edit's key
 * presses through eventFilter, which turns Enter into a walk down `edits` that ends in an OK
 * click; the derived bOKClick checks the values and calls AcceptEntry. ShowEmptyRow or ShowRow
 * fills the edits before Run. Run resets the shared accepted flag, runs the dialog modally and
 * turns that flag and the Fast input box into 0, 1 or 2.
 */
#include "entrydialog.h"
#include "application.h"
#include "fixedcolumn.h"
#include "language.h"
#include "uMessage.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <algorithm>

// Trims first, then requires digits only, so a sign, an inner blank or empty text gives -1 before
// TryTextToInt runs. Any text TryTextToInt rejects also gives -1. Example: " 42 " gives 42, while
// "-3" and "4 2" give -1.
int ParseUnsignedInt(const QString& text)
{
    const std::string digits = Trim(text.toStdString());
    if (digits.empty() || !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }))
        return -1;
    return TryTextToInt(digits).value_or(-1);
}

LimitedEdit::LimitedEdit(int limit, QWidget* parent) : QLineEdit(parent), limit(limit)
{
    setMaxLength(limit);
    // Each edit sets the maximum to the larger of the limit and the current length, so a longer
    // text set by the program can be shortened but never grows back. With limit 4 and "123456"
    // shown, deleting one character leaves a maximum of 5; once the text is under 4 characters the
    // maximum is 4 again.
    connect(this, &QLineEdit::textEdited, this,
            [this](const QString& text) { setMaxLength(std::max(this->limit, int(text.size()))); });
}

void LimitedEdit::ShowText(const QString& text)
{
    // The maximum is raised before setText, because QLineEdit truncates any text longer than its
    // maxLength.
    setMaxLength(std::max(limit, int(text.size())));
    setText(text);
}

namespace
{
// 32767 is QLineEdit's own default maximum length, so these edits behave as unlimited.
const int noLimit = 32767;
const int rowHeight = 26;

QLabel* CreateLabel(QWidget* parent, const QString& name, int row, int width, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Row r sits at y = 20 + 26r inside the group box, so the fifth row (r = 4) starts at 124,
    // within the box's 160-pixel height.
    label->setGeometry(8, 20 + row * rowHeight, width - 12, 22);
    return label;
}

LimitedEdit* CreateEdit(QWidget* parent, const QString& name, int row, int left, int limit)
{
    auto* edit = new LimitedEdit(limit, parent);
    edit->setObjectName(name);
    edit->setGeometry(left, 20 + row * rowHeight, 168, 22);
    return edit;
}

QPushButton* CreateButton(QWidget* parent, const QString& name, const QString& caption, int left)
{
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(name);
    button->setGeometry(left, 188, 75, 25);
    // Not auto-default and focusable only by click, so Enter in an edit never reaches a button
    // through default-button handling, and Tab stays among the edits.
    button->setAutoDefault(false);
    button->setFocusPolicy(Qt::ClickFocus);
    return button;
}
} // namespace

TfEntryDialog::TfEntryDialog(int width, int labelWidth, const QString& fourthName, const QString& fifthName,
                             int& accepted)
    : accepted(accepted)
{
    setWindowTitle("Edit");
    setFixedSize(width, 221);

    gb1 = new QGroupBox("Editor", this);
    gb1->setObjectName("gb1");
    gb1->setGeometry(4, 4, width - 8, 160);
    Label1 = CreateLabel(gb1, "Label1", 0, labelWidth, "Length:");
    Label2 = CreateLabel(gb1, "Label2", 1, labelWidth, "Quantity:");
    Label3 = CreateLabel(gb1, "Label3", 2, labelWidth, "User info:");
    Label4 = CreateLabel(gb1, "Label4", 3, labelWidth, QString());
    Label5 = CreateLabel(gb1, "Label5", 4, labelWidth, QString());
    eLength = CreateEdit(gb1, "eLength", 0, labelWidth, noLimit);
    eCount = CreateEdit(gb1, "eCount", 1, labelWidth, noLimit);
    eAddInfo = CreateEdit(gb1, "eAddInfo", 2, labelWidth, 50);
    fourthEdit = CreateEdit(gb1, fourthName, 3, labelWidth, 4);
    fifthEdit = CreateEdit(gb1, fifthName, 4, labelWidth, 4);
    // This order is both the Enter chain and the order in which ShowRow fills the texts.
    edits = {eLength, eCount, eAddInfo, fourthEdit, fifthEdit};
    for (LimitedEdit* edit : edits)
        edit->installEventFilter(this);

    cbFI = new QCheckBox("Fast input", this);
    cbFI->setObjectName("cbFI");
    cbFI->setGeometry(8, 190, 120, 22);
    cbFI->setFocusPolicy(Qt::ClickFocus);
    // Buttons are placed from the right edge, each 75 pixels wide: OK at width-163 and Cancel at
    // width-83.
    bOK = CreateButton(this, "bOK", "OK", width - 163);
    bCancel = CreateButton(this, "bCancel", "Cancel", width - 83);
    ConnectHandler(bOK, &QPushButton::clicked, this, &TfEntryDialog::bOKClick);
    ConnectHandler(bCancel, &QPushButton::clicked, this, &TfEntryDialog::bCancelClick);
}

void TfEntryDialog::SetCaptions(const std::array<int, 8>& entries)
{
    setWindowTitle(Lang(entries[0]));
    gb1->setTitle(Lang(entries[1]));
    const QList<QLabel*> labels = {Label1, Label2, Label3, Label4, Label5};
    for (int i = 0; i < labels.size(); ++i)
        labels[i]->setText(Lang(entries[2 + i]));
    cbFI->setText(Lang(entries[7]));
}

void TfEntryDialog::ShowEmptyRow(const QString& sideDefault, bool fastInput)
{
    // ShowRow hides and clears cbFI, so the box is shown and set only after that call.
    ShowRow({"0", "0", "", sideDefault, sideDefault});
    cbFI->show();
    cbFI->setChecked(fastInput);
}

void TfEntryDialog::ShowRow(const QStringList& texts)
{
    cbFI->hide();
    cbFI->setChecked(false);
    // `texts` must hold at least five entries, one per edit in chain order.
    for (int i = 0; i < edits.size(); ++i)
        edits[i]->ShowText(texts[i]);
}

int TfEntryDialog::Run()
{
    accepted = 0;
    exec();
    // Cancel, closing the window, or an OK that stored nothing leaves the flag at 0, giving 0.
    // Only a shown, ticked cbFI turns 1 into 2, so edit mode, where cbFI is cleared, answers at
    // most 1.
    if (accepted != 1)
        return 0;
    return cbFI->isChecked() ? 2 : 1;
}

bool TfEntryDialog::NumbersValid(std::initializer_list<int> values)
{
    // An empty list passes.
    if (std::all_of(values.begin(), values.end(), [](int value) { return value >= 0; }))
        return true;
    ShowMessageDialog(Lang(107));
    return false;
}

void TfEntryDialog::AcceptEntry()
{
    accepted = 1;
    accept();
}

void TfEntryDialog::bCancelClick()
{
    accepted = 0;
    reject();
}

// FormShow: typing replaces the length's "0".
void TfEntryDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    eLength->setFocus();
    eLength->selectAll();
}

bool TfEntryDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // indexOf gives -1 for a watched object that is not one of the five edits, and such
        // objects keep their default handling.
        const int index = edits.indexOf(qobject_cast<LimitedEdit*>(watched));
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && index >= 0) {
            EnterPressed(index);
            // Returning true consumes the key, so neither QLineEdit nor the dialog's
            // default-button logic sees this Enter.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The Enter chain: each edit hands the focus to the next; the last presses OK.
void TfEntryDialog::EnterPressed(int index)
{
    // At the fifth edit (index 4) the chain ends by clicking OK, which runs bOKClick just as a
    // mouse click would.
    if (index + 1 == edits.size()) {
        bOK->click();
        return;
    }
    LimitedEdit* next = edits[index + 1];
    next->setFocus();
    next->selectAll();
}
