#pragma once

#include "form.h"
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;

// The identifier-and-number prompt: one identifier of at most 40 characters and one integer.
class TfStrIntEdit : public Form
{
    Q_OBJECT
public:
    explicit TfStrIntEdit(QWidget* parent = nullptr);

    QLabel* lcapt;
    QLineEdit* eVal;
    QLineEdit* eNum;
    QPushButton* bOK;
    QPushButton* bCancel;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void bOKClick();
    void bCancelClick();
    void eValKeyDown(int key);
};

// The identifier taken by OK, as typed; empty after Cancel or an invalid number.
extern QString PromptId;
// The number taken by OK; 0 after OK with an invalid number, unchanged by Cancel.
extern int PromptNumber;
// The prompt while it is shown.
extern TfStrIntEdit* fStrIntEdit;

// Asks for an identifier and a number. Answers the identifier without blanks and control
// characters at either end, empty when nothing is to be stored (Cancel, close box, blank
// identifier, invalid number); otherwise PromptNumber holds the number.
QString EditStringAndNumber(const QString& initialId, const QString& prompt, int initialNumber);
