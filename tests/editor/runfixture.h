#pragma once

// Helpers of the optimization-run tests: the lists as "cell|cell|..." rows, a language
// list whose entry N reads "entry N", and a step that answers a message or question.

#include "listrows.h"
#include "modalscript.h"
#include "testlanguage.h"

#include <QPlainTextEdit>
#include <QPushButton>

// Notes the text a message or question shows and clicks OK (true) or Cancel (false).
inline ModalScript::Step Answer(QStringList& log, bool ok)
{
    return [&log, ok](QDialog* dialog) {
        log << dialog->findChild<QPlainTextEdit*>("memo")->toPlainText();
        dialog->findChild<QPushButton*>(ok ? "bOK" : "bCancel")->click();
    };
}
