#pragma once

#include <QDialog>

class QPlainTextEdit;

// A dialog window of the editor: fixed size, a close box and no other title bar
// button. No key is bound to Escape: a dialog closes only through its buttons or its
// close box.
class Form : public QDialog
{
    Q_OBJECT
public:
    explicit Form(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// Builds the read-only, button-coloured memo the small dialogs share, at the top left of
// `dialog`.
QPlainTextEdit* CreateDialogMemo(QDialog* dialog, int width, int height);

// A memo text with its CR line breaks as the memo shows them.
QString MemoText(const QString& text);
