/*
 * The options dialog. Its widgets sit at fixed positions in two group boxes. OK copies their
 * values into the shared settings OptimizerFolder, OptimizationClass, HtmlColumns, AutoOpenHtml
 * and BrowserPath, then accepts. Cancel rejects and leaves those settings as they were.
 * ShowOptionsDialog fills the widgets from the same settings and sets the captions from language
 * entries before it runs the dialog modally, so the values change only through OK. The folder
 * picker keeps a chosen folder only when the optimizer executable exists in it. The browser picker
 * keeps only a path that is an existing file.
 */
#include "uSettings.h"
#include "application.h"
#include "editorfiles.h"
#include "filedialogs.h"
#include "language.h"
#include "uMessage.h"

#include <QCheckBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolButton>

namespace
{
// Creates a widget of the given type as a child of `parent`, names it and places it at an absolute
// position. Qt's parent ownership deletes it with the dialog. No layout manages these widgets,
// which is why the dialog has a fixed size.
template <typename Widget> Widget* child(QWidget* parent, const char* name, QRect geometry)
{
    auto* widget = new Widget(parent);
    widget->setObjectName(name);
    widget->setGeometry(geometry);
    return widget;
}

QLineEdit* pathEdit(QWidget* parent, const char* name, int y)
{
    // The edit is 355 wide, which leaves room for the 22-wide picker button at x 366 on the same
    // row.
    auto* edit = child<QLineEdit>(parent, name, QRect(8, y, 355, 22));
    // Read-only, so a path can only come from its picker button or from ShowOptionsDialog.
    edit->setReadOnly(true);
    return edit;
}

QToolButton* pickerButton(QWidget* parent, const char* name, int y)
{
    auto* button = child<QToolButton>(parent, name, QRect(366, y, 22, 22));
    button->setText("...");
    return button;
}

QSpinBox* spinEdit(QWidget* parent, const char* name, QRect geometry, int maximum)
{
    auto* spin = child<QSpinBox>(parent, name, geometry);
    // Every spin box starts its range at 1. QSpinBox clamps values set outside the range, so a
    // stored OptimizationClass of 0 shows as 1, and OK then stores 1.
    spin->setRange(1, maximum);
    return spin;
}
} // namespace

TfSettings::TfSettings(QWidget* parent) : Form(parent)
{
    setObjectName("fSettings");
    setWindowTitle("Options");
    setFixedSize(401, 262);

    GroupBox1 = child<QGroupBox>(this, "GroupBox1", QRect(2, 2, 397, 97));
    Label1 = child<QLabel>(GroupBox1, "Label1", QRect(8, 18, 355, 16));
    eDRAVIKPath = pathEdit(GroupBox1, "eDRAVIKPath", 36);
    sbSelectPath = pickerButton(GroupBox1, "sbSelectPath", 36);
    lOptClass = child<QLabel>(GroupBox1, "lOptClass", QRect(8, 66, 250, 22));
    lOptClass->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    seOptClass = spinEdit(GroupBox1, "seOptClass", QRect(264, 66, 50, 22), 3);

    GroupBox2 = child<QGroupBox>(this, "GroupBox2", QRect(2, 102, 397, 120));
    Label2 = child<QLabel>(GroupBox2, "Label2", QRect(8, 16, 320, 32));
    Label2->setWordWrap(true);
    seColumns = spinEdit(GroupBox2, "seColumns", QRect(334, 21, 50, 22), 10);
    cbAutoOpenHTML = child<QCheckBox>(GroupBox2, "cbAutoOpenHTML", QRect(8, 50, 380, 20));
    Label3 = child<QLabel>(GroupBox2, "Label3", QRect(8, 74, 355, 16));
    eBPath = pathEdit(GroupBox2, "eBPath", 92);
    sbSelectPath2 = pickerButton(GroupBox2, "sbSelectPath2", 92);

    bOK = child<QPushButton>(this, "bOK", QRect(238, 230, 75, 25));
    bOK->setText("OK");
    // The default button means Enter in any field acts as OK. Cancel is kept out of the
    // auto-default role so that Enter never cancels.
    bOK->setDefault(true);
    bCancel = child<QPushButton>(this, "bCancel", QRect(318, 230, 75, 25));
    bCancel->setText("Cancel");
    bCancel->setAutoDefault(false);

    ConnectHandler(bOK, &QPushButton::clicked, this, &TfSettings::bOKClick);
    ConnectHandler(bCancel, &QPushButton::clicked, this, &TfSettings::bCancelClick);
    ConnectHandler(sbSelectPath, &QToolButton::clicked, this, &TfSettings::sbSelectPathClick);
    ConnectHandler(sbSelectPath2, &QToolButton::clicked, this, &TfSettings::sbSelectPath2Click);
    eDRAVIKPath->setFocus();
}

void TfSettings::bOKClick()
{
    // Both paths are trimmed before they are stored. The spin and check values go in as they are,
    // already inside their ranges.
    OptimizerFolder = TrimText(eDRAVIKPath->text());
    OptimizationClass = seOptClass->value();
    HtmlColumns = seColumns->value();
    AutoOpenHtml = cbAutoOpenHTML->isChecked();
    BrowserPath = TrimText(eBPath->text());
    accept();
}

void TfSettings::bCancelClick()
{
    reject();
}

void TfSettings::sbSelectPathClick()
{
    // An empty result means the chooser was cancelled, and the edit keeps its old path.
    const auto folder = ChooseFolder(this, "Выберите каталог", TrimText(eDRAVIKPath->text()));
    if (!folder)
        return;
    // The folder is kept only when the optimizer executable is a file inside it. Otherwise the
    // edit keeps its old value and the rejected folder is shown.
    if (QFileInfo(OptimizerExecutable(*folder)).isFile())
        eDRAVIKPath->setText(*folder);
    else
        ShowMessageDialog("Invalid path for zelmo dravik:\r" + *folder);
}

void TfSettings::sbSelectPath2Click()
{
    // The browser path is kept only when the chosen path is an existing file. A cancel or any
    // other result leaves the edit unchanged, with no message.
    const auto browser = ChooseOpenFile(this, "Открыть существующий файл", TrimText(eDRAVIKPath->text()));
    if (browser && QFileInfo(*browser).isFile())
        eBPath->setText(*browser);
}

void ShowOptionsDialog()
{
    // The dialog lives on the stack for the modal run. The settings change only if bOKClick runs
    // before exec returns.
    TfSettings dialog;
    dialog.eDRAVIKPath->setText(TrimText(OptimizerFolder));
    dialog.seOptClass->setValue(OptimizationClass);
    dialog.seColumns->setValue(HtmlColumns);
    dialog.cbAutoOpenHTML->setChecked(AutoOpenHtml);
    dialog.eBPath->setText(BrowserPath);
    // The language entries replace the fixed English title and the empty captions set by the
    // constructor.
    dialog.setWindowTitle(Lang(98));
    dialog.GroupBox1->setTitle(Lang(99));
    dialog.Label1->setText(Lang(100));
    dialog.lOptClass->setText(Lang(101));
    dialog.GroupBox2->setTitle(Lang(102));
    dialog.Label2->setText(Lang(103));
    dialog.cbAutoOpenHTML->setText(Lang(104));
    dialog.Label3->setText(Lang(105));
    dialog.exec();
}
