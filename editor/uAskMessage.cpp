/*
 * Asks an OK/Cancel question whose answer passes through the global QuestionAccepted. Each button
 * sets it and closes the dialog, and AskQuestion resets it before showing the dialog and reads it
 * after.
 */
#include "uAskMessage.h"
#include "application.h"
#include "language.h"
#include "uMessage.h"

#include <QPlainTextEdit>
#include <QPushButton>

bool QuestionAccepted = false;

TfAskMessage::TfAskMessage(QWidget* parent) : Form(parent)
{
    setObjectName("fAskMessage");
    setWindowTitle("Question");
    setFixedSize(264, 206);
    memo = CreateDialogMemo(this, 264, 168);
    bOK = new QPushButton("OK", this);
    bOK->setObjectName("bOK");
    bOK->setGeometry(104, 175, 75, 25);
    // Neither button is auto-default, so only the one AskQuestion makes default answers Enter.
    bOK->setAutoDefault(false);
    bCancel = new QPushButton("Cancel", this);
    bCancel->setObjectName("bCancel");
    bCancel->setGeometry(184, 175, 75, 25);
    bCancel->setAutoDefault(false);
    bOK->setFocus();
    ConnectHandler(bOK, &QPushButton::clicked, this, &TfAskMessage::bOKClick);
    ConnectHandler(bCancel, &QPushButton::clicked, this, &TfAskMessage::bCancelClick);
}

void TfAskMessage::bOKClick()
{
    QuestionAccepted = true;
    accept();
}

void TfAskMessage::bCancelClick()
{
    QuestionAccepted = false;
    reject();
}

bool AskQuestion(const QString& text, bool okDefault)
{
    TfAskMessage dialog;
    dialog.memo->setPlainText(MemoText(text));
    // The reset makes a dialog closed by its close box answer false rather than the previous
    // question's answer.
    QuestionAccepted = false;
    (okDefault ? dialog.bOK : dialog.bCancel)->setDefault(true);
    dialog.setWindowTitle(Lang(96));
    dialog.exec();
    return QuestionAccepted;
}
