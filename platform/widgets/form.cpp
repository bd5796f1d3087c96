#include "form.h"

#include <QKeyEvent>
#include <QPlainTextEdit>

Form::Form(QWidget* parent) : QDialog(parent)
{
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowCloseButtonHint);
}

void Form::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape)
        return;
    QDialog::keyPressEvent(event);
}

QPlainTextEdit* CreateDialogMemo(QDialog* dialog, int width, int height)
{
    auto* memo = new QPlainTextEdit(dialog);
    memo->setObjectName("memo");
    memo->setGeometry(0, 0, width, height);
    memo->setReadOnly(true);
    memo->setFocusPolicy(Qt::NoFocus);
    // Long texts wrap at word boundaries inside the box; a word wider than the box, such
    // as a long path, breaks where it must. A vertical scroll bar shows when needed.
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    memo->setBackgroundRole(QPalette::Button);
    memo->setStyleSheet("QPlainTextEdit { background: palette(button); }");
    return memo;
}

QString MemoText(const QString& text)
{
    QString shown = text;
    shown.replace("\r\n", "\n");
    shown.replace('\r', '\n');
    return shown;
}
