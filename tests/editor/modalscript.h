#pragma once

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <functional>

// Answers the dialogs shown while it lives, one step each, in order of showing. It
// watches show events rather than comparing windows, so two dialogs shown one after
// the other at the same address are still told apart. A dialog shown after the last
// step is closed and its caption recorded in `unexpected`, so a test never hangs.
class ModalScript : public QObject
{
public:
    using Step = std::function<void(QDialog*)>;

    explicit ModalScript(QList<Step> steps) : steps(std::move(steps)) { qApp->installEventFilter(this); }
    ~ModalScript() override { qApp->removeEventFilter(this); }

    // True once every step has run.
    bool Done() const { return steps.isEmpty(); }

    QStringList unexpected;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        auto* dialog = qobject_cast<QDialog*>(watched);
        if (event->type() == QEvent::Show && dialog && dialog->isWindow()) {
            QPointer<QDialog> shown = dialog;
            QTimer::singleShot(0, this, [this, shown]() { Answer(shown); });
        }
        return false;
    }

private:
    QList<Step> steps;

    void Answer(QDialog* dialog)
    {
        if (!dialog || !dialog->isVisible())
            return;
        if (steps.isEmpty()) {
            unexpected << dialog->windowTitle();
            dialog->reject();
            return;
        }
        steps.takeFirst()(dialog);
    }
};

// Notes the text of a message or question and presses Return, which clicks the
// dialog's default button.
inline ModalScript::Step AnswerByReturn(QStringList& log)
{
    return [&log](QDialog* dialog) {
        log << dialog->findChild<QPlainTextEdit*>("memo")->toPlainText();
        QTest::keyClick(dialog, Qt::Key_Return);
    };
}
