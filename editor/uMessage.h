#pragma once

#include "form.h"

class QPlainTextEdit;
class QPushButton;

// The editor's message box: a text and an OK button.
class TfMessage : public Form
{
    Q_OBJECT
public:
    explicit TfMessage(QWidget* parent = nullptr);

    QPushButton* bOK;
    QPlainTextEdit* memo;
};

// Shows `text` modally; returns when the window is closed.
void ShowMessageDialog(const QString& text);
