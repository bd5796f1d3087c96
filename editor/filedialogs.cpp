#include "filedialogs.h"

#include <QFileDialog>

namespace
{
bool answerPending = false;
std::optional<QString> nextAnswer;
FileDialogRequest lastRequest;

// The pending test answer, if a test gave one; it is used once.
bool takeAnswer(const QString& title, const QString& preset, std::optional<QString>& answer)
{
    lastRequest = {title, preset};
    if (!answerPending)
        return false;
    answerPending = false;
    answer = nextAnswer;
    return true;
}

std::optional<QString> nonEmpty(const QString& name)
{
    if (name.isEmpty())
        return std::nullopt;
    return name;
}
} // namespace

void AnswerNextFileDialog(std::optional<QString> answer)
{
    answerPending = true;
    nextAnswer = answer;
}

FileDialogRequest LastFileDialogRequest()
{
    return lastRequest;
}

std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& preset)
{
    std::optional<QString> answer;
    if (takeAnswer(title, preset, answer))
        return answer;
    return nonEmpty(QFileDialog::getExistingDirectory(parent, title, preset));
}

std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& title, const QString& preset)
{
    std::optional<QString> answer;
    if (takeAnswer(title, preset, answer))
        return answer;
    // Any name may be chosen: the caller checks that the file exists and says so itself.
    QFileDialog dialog(parent, title, preset);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return nonEmpty(dialog.selectedFiles().value(0));
}

std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& title, const QString& preset)
{
    std::optional<QString> answer;
    if (takeAnswer(title, preset, answer))
        return answer;
    // An existing file is replaced without a question.
    return nonEmpty(
        QFileDialog::getSaveFileName(parent, title, preset, QString(), nullptr, QFileDialog::DontConfirmOverwrite));
}
