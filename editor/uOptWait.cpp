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
    setAttribute(Qt::WA_DeleteOnClose);
    Label1 = label(this, "Label1", "Optimization pending. ", 16);
    Label2 = label(this, "Label2", "Please, wait...", 36);
    bCancel = new QPushButton("Cancel", this);
    bCancel->setObjectName("bCancel");
    bCancel->setGeometry(208, 88, 75, 25);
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

void TfOptWait::tmainTimer()
{
    if (QFileInfo::exists(AwaitedResultPath)) {
        ResultSeen = true;
        // The settle timer's first tick closes the dialog; starting a running QTimer
        // would restart its period.
        if (fOptWait && !fOptWait->tsecond->isActive())
            fOptWait->tsecond->start();
    }
}

void TfOptWait::tsecondTimer()
{
    tsecond->stop();
    close();
}

bool WaitForOptimizer(const QString& path)
{
    ResultSeen = false;
    AwaitedResultPath = path;
    fOptWait = new TfOptWait;
    fOptWait->setWindowTitle(Lang(92));
    fOptWait->Label1->setText(Lang(93));
    fOptWait->Label2->setText(Lang(94));
    fOptWait->Label1->adjustSize();
    fOptWait->Label2->adjustSize();
    fOptWait->tmain->start();
    fOptWait->exec();
    fOptWait = nullptr;
    return ResultSeen;
}
