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

// Builds the read-only, button-coloured memo the editor's small dialogs share.
QPlainTextEdit* CreateDialogMemo(QDialog* dialog, int width, int height);

// A memo text with its CR line breaks as the memo shows them.
QString MemoText(const QString& text);
