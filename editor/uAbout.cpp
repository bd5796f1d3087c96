/*
 * Builds the fixed-size about box, a memo above an OK button, and fills it from the language
 * table: entries 82 to 89 become the memo's lines and entry 90 the title, and the box is shown
 * modally.
 */
#include "uAbout.h"
#include "language.h"
#include "uMessage.h"

#include <QPlainTextEdit>
#include <QPushButton>

TfAbout::TfAbout(QWidget* parent) : Form(parent)
{
    setObjectName("fAbout");
    setWindowTitle("About");
    setFixedSize(256, 208);
    memo = CreateDialogMemo(this, 256, 168);
    bOK = new QPushButton("OK", this);
    bOK->setObjectName("bOK");
    bOK->setGeometry(174, 176, 75, 25);
    bOK->setFocus();
    connect(bOK, &QPushButton::clicked, this, &QDialog::accept);
}

void ShowAboutDialog()
{
    TfAbout dialog;
    QStringList lines;
    for (int entry = 82; entry <= 89; ++entry)
        lines << Lang(entry);
    dialog.memo->setPlainText(lines.join('\n'));
    dialog.setWindowTitle(Lang(90));
    dialog.exec();
}
