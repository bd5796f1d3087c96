/*
 * A modal prompt for one identifier and one integer, which returns its answer through the globals
 * PromptId and PromptNumber. EditStringAndNumber fills the edits, clears PromptId, runs the dialog
 * and answers the trimmed PromptId. fStrIntEdit points at the dialog only while it runs. OK parses
 * the number. When parsing fails, OK also clears the identifier, so the caller sees an empty
 * answer. The edits' key presses go through the dialog's event filter, which moves the focus from
 * the identifier to the number on Enter.
 */
#include "uStrInt.h"
#include "application.h"
#include "editorfiles.h"
#include "fixedcolumn.h"
#include "language.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

QString PromptId;
int PromptNumber = 0;
TfStrIntEdit* fStrIntEdit = nullptr;

namespace
{
bool IsEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}
} // namespace

TfStrIntEdit::TfStrIntEdit(QWidget* parent) : Form(parent)
{
    setObjectName("fStrIntEdit");
    setWindowTitle("Editor");
    setFixedSize(320, 140);
    lcapt = new QLabel(this);
    lcapt->setObjectName("lcapt");
    lcapt->setGeometry(8, 8, 304, 14);
    eVal = new QLineEdit(this);
    eVal->setObjectName("eVal");
    eVal->setGeometry(8, 32, 304, 23);
    // Both edits take at most 40 characters.
    eVal->setMaxLength(40);
    eNum = new QLineEdit(this);
    eNum->setObjectName("eNum");
    eNum->setGeometry(8, 59, 136, 23);
    eNum->setMaxLength(40);
    bOK = new QPushButton("OK", this);
    bOK->setObjectName("bOK");
    bOK->setGeometry(64, 104, 75, 25);
    bOK->setDefault(true);
    bCancel = new QPushButton("Cancel", this);
    bCancel->setObjectName("bCancel");
    bCancel->setGeometry(152, 104, 75, 25);
    // Tab runs identifier, OK, Cancel, number, so the number field comes after the buttons in Tab
    // order.
    setTabOrder(eVal, bOK);
    setTabOrder(bOK, bCancel);
    setTabOrder(bCancel, eNum);
    eVal->installEventFilter(this);
    eNum->installEventFilter(this);
    eVal->setFocus();
    ConnectHandler(bOK, &QPushButton::clicked, this, &TfStrIntEdit::bOKClick);
    ConnectHandler(bCancel, &QPushButton::clicked, this, &TfStrIntEdit::bCancelClick);
}

// Enter in either edit moves the focus to the number. Only an Enter that started in the
// number field goes on to the default button; in the identifier it is used up here.
bool TfStrIntEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        int key = static_cast<QKeyEvent*>(event)->key();
        eValKeyDown(key);
        return watched == eVal && IsEnter(key);
    }
    return QDialog::eventFilter(watched, event);
}

void TfStrIntEdit::eValKeyDown(int key)
{
    if (IsEnter(key))
        eNum->setFocus();
}

void TfStrIntEdit::bOKClick()
{
    PromptId = eVal->text();
    // Parses the number edit through std::string. For example, "12" gives 12, while "12a" or an
    // empty field gives no value.
    std::optional<std::int32_t> number = TryTextToInt(eNum->text().toStdString());
    if (number) {
        PromptNumber = *number;
    } else {
        PromptId.clear();
        PromptNumber = 0;
    }
    accept();
}

void TfStrIntEdit::bCancelClick()
{
    PromptId.clear();
    reject();
}

QString EditStringAndNumber(const QString& initialId, const QString& prompt, int initialNumber)
{
    TfStrIntEdit dialog;
    // The pointer refers to a stack object, so it is reset as soon as exec returns and must not be
    // kept past this call.
    fStrIntEdit = &dialog;
    dialog.setWindowTitle(Lang(140));
    dialog.eVal->setText(TrimText(initialId));
    dialog.lcapt->setText(TrimText(prompt));
    dialog.eNum->setText(QString::number(initialNumber));
    // Cleared before exec so that closing the window by its close box, which runs neither button,
    // answers empty.
    PromptId.clear();
    dialog.exec();
    fStrIntEdit = nullptr;
    // Trimming means an identifier of blanks only also answers empty, and the caller treats it
    // like Cancel.
    return TrimText(PromptId);
}
