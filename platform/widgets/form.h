#pragma once

#include <QDialog>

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
