/*
 * Runs the modal wait for the optimizer. WaitForOptimizer resets the shared flags, creates the
 * dialog and starts the main timer, then reads the flags once exec returns. Each main tick either
 * marks the result seen and starts the settle timer, whose first tick a second later closes the
 * dialog, or marks the optimizer ended and closes at once. Cancel closes the dialog with neither
 * flag set.
 */
#include "uOptWait.h"
#include "application.h"
#include "language.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

QString AwaitedResultPath;
bool ResultSeen = false;
bool OptimizerEnded = false;
TfOptWait* fOptWait = nullptr;

namespace
{
QLabel* label(QWidget* parent, const char* name, const QString& text, int top)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    label->move(16, top);
    return label;
}

QTimer* timer(QObject* parent, const char* name)
{
    auto* timer = new QTimer(parent);
    timer->setObjectName(name);
    timer->setInterval(1000);
    return timer;
}
} // namespace

TfOptWait::TfOptWait(QWidget* parent) : Form(parent)
{
    setObjectName("fOptWait");
    setWindowTitle("Processing...");
    // A title bar without system menu or close box.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(296, 123);
    // The dialog deletes itself once closed, which is why WaitForOptimizer nulls fOptWait and
    // reads only the globals afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = label(this, "Label1", "Optimization pending. ", 16);
    Label2 = label(this, "Label2", "Please, wait...", 36);
    bCancel = new QPushButton("Cancel", this);
    bCancel->setObjectName("bCancel");
    bCancel->setGeometry(208, 88, 75, 25);
    // Cancel gets no focus from Tab and never becomes the Enter default.
    bCancel->setFocusPolicy(Qt::ClickFocus);
    bCancel->setAutoDefault(false);
    tmain = timer(this, "tmain");
    tsecond = timer(this, "tsecond");
    ConnectHandler(bCancel, &QPushButton::clicked, this, &TfOptWait::bCancelClick);
    ConnectHandler(tmain, &QTimer::timeout, this, &TfOptWait::tmainTimer);
    ConnectHandler(tsecond, &QTimer::timeout, this, &TfOptWait::tsecondTimer);
    move(QGuiApplication::primaryScreen()->availableGeometry().center() - rect().center());
}

void TfOptWait::bCancelClick()
{
    close();
}

// The optimizer is asked before the file is, so one that wrote its result and then ended
// counts as having written it.
void TfOptWait::tmainTimer()
{
    const bool ended = watched && watched->Ended();
    if (QFileInfo::exists(AwaitedResultPath)) {
        ResultSeen = true;
        // The settle timer's first tick closes the dialog; starting a running QTimer
        // would restart its period.
        if (!tsecond->isActive())
            tsecond->start();
    } else if (ended) {
        OptimizerEnded = true;
        close();
    }
}

void TfOptWait::tsecondTimer()
{
    tsecond->stop();
    close();
}

WaitEnd WaitForOptimizer(const QString& path, const StartedProgram& optimizer)
{
    ResultSeen = false;
    OptimizerEnded = false;
    // The reset comes first, so flags from an earlier wait cannot decide this one.
    AwaitedResultPath = path;
    fOptWait = new TfOptWait;
    fOptWait->watched = &optimizer;
    fOptWait->setWindowTitle(Lang(92));
    fOptWait->Label1->setText(Lang(93));
    fOptWait->Label2->setText(Lang(94));
    fOptWait->Label1->adjustSize();
    fOptWait->Label2->adjustSize();
    fOptWait->tmain->start();
    fOptWait->exec();
    fOptWait = nullptr;
    // The result is checked first: once seen, it wins even when the optimizer ends or Cancel is
    // clicked during the settle second.
    if (ResultSeen)
        return WaitEnd::ResultSeen;
    return OptimizerEnded ? WaitEnd::OptimizerEnded : WaitEnd::Cancelled;
}
