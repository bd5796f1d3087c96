#include "filedialogs.h"

#include <QFileDialog>
#include <utility>

namespace
{
// The answer a test gave for the next dialog, if any.
std::optional<std::optional<QString>> pendingAnswer;
FileDialogRequest lastRequest;

// The pending test answer, if a test gave one; it is used once.
std::optional<std::optional<QString>> takeAnswer(const QString& title, const QString& preset)
{
    lastRequest = {title, preset};
    return std::exchange(pendingAnswer, std::nullopt);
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
    pendingAnswer.emplace(answer);
}

FileDialogRequest LastFileDialogRequest()
{
    return lastRequest;
}

std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& preset)
{
    if (const auto answer = takeAnswer(title, preset))
        return *answer;
    return nonEmpty(QFileDialog::getExistingDirectory(parent, title, preset));
}

std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& title, const QString& preset)
{
    if (const auto answer = takeAnswer(title, preset))
        return *answer;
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
    if (const auto answer = takeAnswer(title, preset))
        return *answer;
    // An existing file is replaced without a question.
    return nonEmpty(
        QFileDialog::getSaveFileName(parent, title, preset, QString(), nullptr, QFileDialog::DontConfirmOverwrite));
}
