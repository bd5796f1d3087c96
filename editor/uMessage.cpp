/*
 * Shows a text in a fixed-size memo above one OK button, which is the default so that Enter closes
 * the box; the title is language entry 95.
 */
#include "uMessage.h"
#include "language.h"

#include <QPlainTextEdit>
#include <QPushButton>

TfMessage::TfMessage(QWidget* parent) : Form(parent)
{
    setObjectName("fMessage");
    setWindowTitle("Message");
    setFixedSize(234, 204);
    memo = CreateDialogMemo(this, 232, 168);
    bOK = new QPushButton("OK", this);
    bOK->setObjectName("bOK");
    bOK->setGeometry(157, 176, 75, 25);
    bOK->setDefault(true);
    bOK->setFocus();
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowMessageDialog(const QString& text)
{
    TfMessage dialog;
    dialog.memo->setPlainText(MemoText(text));
    dialog.setWindowTitle(Lang(95));
    dialog.exec();
}
