#pragma once

#include "form.h"

class QPlainTextEdit;
class QPushButton;

// The editor's OK/Cancel question.
class TfAskMessage : public Form
{
    Q_OBJECT
public:
    explicit TfAskMessage(QWidget* parent = nullptr);

    QPushButton* bOK;
    QPushButton* bCancel;
    QPlainTextEdit* memo;

private:
    void bOKClick();
    void bCancelClick();
};

// The answer of the last question: true for OK.
extern bool QuestionAccepted;

// Shows `text` with OK and Cancel; `okDefault` makes OK the button Enter presses.
// True when the operator clicked OK; Cancel and the close box answer false.
bool AskQuestion(const QString& text, bool okDefault);
