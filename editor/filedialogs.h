#pragma once

#include <QString>
#include <QWidget>
#include <optional>

// The editor's file and folder dialogs. Each answers the chosen name, or nothing when
// the operator cancels. `preset` is the name the dialog starts with.
std::optional<QString> ChooseFolder(QWidget* parent, const QString& title, const QString& preset);
std::optional<QString> ChooseOpenFile(QWidget* parent, const QString& title, const QString& preset);
std::optional<QString> ChooseSaveFile(QWidget* parent, const QString& title, const QString& preset);

// Test seam: the next dialog opens nothing and answers `answer` (nothing = Cancel).
// The request it received is kept for the test to inspect.
struct FileDialogRequest {
    QString title;
    QString preset;
};
void AnswerNextFileDialog(std::optional<QString> answer);
FileDialogRequest LastFileDialogRequest();
