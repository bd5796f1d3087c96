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

void ShowMessageDialog(const QString& text)
{
    TfMessage dialog;
    dialog.memo->setPlainText(MemoText(text));
    dialog.setWindowTitle(Lang(95));
    dialog.exec();
}
