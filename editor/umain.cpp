/*
 * The main window. One tab holds the stock list of the selected material and the other the order
 * list for the selected cutting mode. Each operation is a QAction, and menus, popup menus and
 * speed buttons forward to it. On the first show the window loads the language, the settings, the
 * last selection, the stock and an optional order file from the command line. Changes to a list
 * end in UpdateInfo, which recomputes the totals and the Optimize state. Closing runs fixed save
 * steps in order. Optimize writes a task, runs the external optimizer, checks and reports its
 * result, and offers stock changes.
 */
#include "umain.h"
#include "application.h"
#include "editortexts.h"
#include "fixedcolumn.h"
#include "language.h"
#include "listcolumns.h"
#include "listedit.h"
#include "optrun.h"
#include "orderexchange.h"
#include "pictures.h"
#include "reftables.h"
#include "resultreport.h"
#include "stocktable.h"
#include "taskfile.h"
#include "uAbout.h"
#include "uAskMessage.h"
#include "uMessage.h"
#include "uOptWait.h"
#include "uSettings.h"
#include "uType.h"
#include "umat.h"
#include "writeoff.h"

#include <QCloseEvent>
#include <QFileInfo>
#include <QMenuBar>
#include <QMouseEvent>
#include <QScreen>
#include <QVBoxLayout>
#include <functional>
#include <optional>
#include <utility>

namespace
{
// The height of the selection strip above each list. The list panels start at this y, and
// FormResize gives the strips this height.
constexpr int PanelHeight = 50;

// A speed button runs its action and greys with it.
QToolButton* speedButton(QWidget* parent, const char* name, QAction* action, int x)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setIcon(action->icon());
    button->setIconSize(QSize(22, 22));
    button->setAutoRaise(true);
    button->setGeometry(x, 2, 30, 30);
    QObject::connect(button, &QToolButton::clicked, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, button, &QWidget::setEnabled);
    return button;
}

// A menu item runs its action and greys with it.
QAction* menuItem(QMenu* menu, const char* name, QAction* action)
{
    // The item copies the action's icon but starts with empty text, which applyLanguage sets
    // later.
    QAction* item = menu->addAction(action->icon(), QString());
    item->setObjectName(name);
    // Each click triggers the action once, so the action's handler runs exactly as it does from a
    // speed button.
    QObject::connect(item, &QAction::triggered, action, &QAction::trigger);
    QObject::connect(action, &QAction::enabledChanged, item, &QAction::setEnabled);
    return item;
}

QMenu* menu(QWidget* parent, const char* name)
{
    auto* menu = new QMenu(parent);
    menu->setObjectName(name);
    return menu;
}

QWidget* panel(QWidget* parent, const char* name)
{
    auto* panel = new QWidget(parent);
    panel->setObjectName(name);
    return panel;
}

QLabel* label(QWidget* parent, const char* name, int x)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setGeometry(x, 4, 220, 16);
    return label;
}

QLineEdit* readOnlyEdit(QWidget* parent, const char* name, int x, int width)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    edit->setReadOnly(true);
    edit->setGeometry(x, 21, width, 22);
    return edit;
}

QToolButton* selectButton(QWidget* parent, const char* name, int x)
{
    auto* button = new QToolButton(parent);
    button->setObjectName(name);
    button->setText("...");
    button->setGeometry(x, 21, 22, 22);
    return button;
}

StringGrid* listGrid(QWidget* parent, const char* name, QMenu* popup)
{
    // Five columns, the same count setListHeaders fills.
    auto* grid = new StringGrid(5, parent);
    grid->setObjectName(name);
    grid->setContextMenuPolicy(Qt::CustomContextMenu);
    QObject::connect(grid, &QWidget::customContextMenuRequested, popup,
                     [grid, popup](const QPoint& pos) { popup->popup(grid->viewport()->mapToGlobal(pos)); });
    return grid;
}

QLabel* infoLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(name);
    label->setWordWrap(true);
    return label;
}

// The list panel: the speed buttons in a row at the top, the list, the totals below.
void layOutListPanel(QWidget* panel, StringGrid* grid, QLabel* info)
{
    auto* layout = new QVBoxLayout(panel);
    // The 34-pixel top margin leaves the strip where the 30-high speed buttons sit at y 2. The
    // grid takes all spare height, and the totals label keeps its natural height.
    layout->setContentsMargins(0, 34, 0, 2);
    layout->addWidget(grid, 1);
    layout->addWidget(info);
}
} // namespace

Tfmain::Tfmain(QWidget* parent) : QMainWindow(parent)
{
    setObjectName("fmain");
    setWindowTitle("zelmo TARVEL");
    resize(638, 374);
    setMinimumSize(638, 336);
    // Actions must exist before the menus and speed buttons, which copy their icons and connect to
    // them. The popup menus must exist before the tabs, since listGrid connects each grid to its
    // popup.
    createActions();
    createPopupMenus();
    createMenus();

    pcmain = new QTabWidget(this);
    pcmain->setObjectName("pcmain");
    setCentralWidget(pcmain);
    createStockTab();
    createOrderTab();
    pcmain->setCurrentWidget(tsInitial);

    sb1 = statusBar();
    sb1->setObjectName("sb1");
    sb1->setFixedHeight(20);
    sb1->setSizeGripEnabled(false);

    // Centres the window on the available area of its screen.
    move(screen()->availableGeometry().center() - rect().center());
}

QAction* Tfmain::createAction(const char* name, void (Tfmain::*handler)())
{
    // Actions are children of ActionList, a plain object owned by the window, so they go when the
    // window goes.
    auto* action = new QAction(ActionList);
    action->setObjectName(name);
    ConnectHandler(action, &QAction::triggered, this, handler);
    return action;
}

void Tfmain::createActions()
{
    ActionList = new QObject(this);
    ActionList->setObjectName("ActionList");
    AddInit = createAction("AddInit", &Tfmain::AddInitExecute);
    EditInit = createAction("EditInit", &Tfmain::EditInitExecute);
    DelInit = createAction("DelInit", &Tfmain::DelInitExecute);
    aInitUp = createAction("aInitUp", &Tfmain::aInitUpExecute);
    aInitDown = createAction("aInitDown", &Tfmain::aInitDownExecute);
    AddQuery = createAction("AddQuery", &Tfmain::AddQueryExecute);
    EditQuery = createAction("EditQuery", &Tfmain::EditQueryExecute);
    DelQuery = createAction("DelQuery", &Tfmain::DelQueryExecute);
    aAutoNumberOrders = createAction("aAutoNumberOrders", &Tfmain::aAutoNumberOrdersExecute);
    aLoadJob1 = createAction("aLoadJob1", &Tfmain::aLoadJob1Execute);
    aLoadJob2 = createAction("aLoadJob2", &Tfmain::aLoadJob2Execute);
    aExportOrders1 = createAction("aExportOrders1", &Tfmain::aExportOrders1Execute);
    aExportOrders2 = createAction("aExportOrders2", &Tfmain::aExportOrders2Execute);
    aOptimize = createAction("aOptimize", &Tfmain::aOptimizeExecute);
    aSelectType = createAction("aSelectType", &Tfmain::aSelectTypeExecute);
    aEditMat = createAction("aEditMat", &Tfmain::aEditMatExecute);
    aEditType = createAction("aEditType", &Tfmain::aEditTypeExecute);
    aRefreshMat = createAction("aRefreshMat", &Tfmain::aRefreshMatExecute);
    aSaveMat = createAction("aSaveMat", &Tfmain::aSaveMatExecute);
    aClearMat = createAction("aClearMat", &Tfmain::aClearMatExecute);
    aLoadSettings = createAction("aLoadSettings", &Tfmain::aLoadSettingsExecute);
    aSaveSettings = createAction("aSaveSettings", &Tfmain::aSaveSettingsExecute);
    aLoadPos = createAction("aLoadPos", &Tfmain::aLoadPosExecute);
    aSavePos = createAction("aSavePos", &Tfmain::aSavePosExecute);
    aExit = createAction("aExit", &Tfmain::aExitExecute);
    aAbout = createAction("aAbout", &Tfmain::aAboutExecute);

    AddInit->setIcon(DrawnIcon(Picture::Add));
    EditInit->setIcon(DrawnIcon(Picture::Edit));
    DelInit->setIcon(DrawnIcon(Picture::Delete));
    aInitUp->setIcon(DrawnIcon(Picture::Up));
    aInitDown->setIcon(DrawnIcon(Picture::Down));
    AddQuery->setIcon(DrawnIcon(Picture::Add));
    EditQuery->setIcon(DrawnIcon(Picture::Edit));
    DelQuery->setIcon(DrawnIcon(Picture::Delete));
    aLoadJob1->setIcon(DrawnIcon(Picture::Import));
    aLoadJob2->setIcon(DrawnIcon(Picture::Import));
    aExportOrders1->setIcon(DrawnIcon(Picture::Export));
    aExportOrders2->setIcon(DrawnIcon(Picture::Export));
    aOptimize->setIcon(DrawnIcon(Picture::Optimize));
    aEditMat->setIcon(DrawnIcon(Picture::Reference));
    aEditType->setIcon(DrawnIcon(Picture::Reference));
    aExit->setIcon(DrawnIcon(Picture::Exit));
    aAbout->setIcon(DrawnIcon(Picture::About));
}

void Tfmain::createMenus()
{
    mm = menuBar();
    mm->setObjectName("mm");

    // Menu titles stay empty until applyLanguage sets them on the first show.
    miFile = mm->addMenu(QString());
    miFile->setObjectName("miFile");
    miExit = menuItem(miFile, "miExit", aExit);

    miSettings = mm->addMenu(QString());
    miSettings->setObjectName("miSettings");
    miEditMat = menuItem(miSettings, "miEditMat", aEditMat);
    miEditType = menuItem(miSettings, "miEditType", aEditType);
    miSettings->addSeparator();
    // Options has no action behind it. It runs miOptionsClick directly and never greys.
    miOptions = miSettings->addAction(DrawnIcon(Picture::Options), QString());
    miOptions->setObjectName("miOptions");
    ConnectHandler(miOptions, &QAction::triggered, this, &Tfmain::miOptionsClick);

    miInit = mm->addMenu(QString());
    miInit->setObjectName("miInit");
    miAddInit = menuItem(miInit, "miAddInit", AddInit);
    miEditInit = menuItem(miInit, "miEditInit", EditInit);
    miDelInit = menuItem(miInit, "miDelInit", DelInit);
    miInit->addSeparator();
    miMoveUp = menuItem(miInit, "miMoveUp", aInitUp);
    miMoveDown = menuItem(miInit, "miMoveDown", aInitDown);

    miOrders = mm->addMenu(QString());
    miOrders->setObjectName("miOrders");
    miImport = menuItem(miOrders, "miImport", aLoadJob1);
    // The second-format items run the handlers directly, not through the actions.
    miImport2 = miOrders->addAction(aLoadJob2->icon(), QString());
    miImport2->setObjectName("miImport2");
    ConnectHandler(miImport2, &QAction::triggered, this, &Tfmain::aLoadJob2Execute);
    miOrders->addSeparator();
    miExport = menuItem(miOrders, "miExport", aExportOrders1);
    miExport2 = miOrders->addAction(aExportOrders2->icon(), QString());
    miExport2->setObjectName("miExport2");
    ConnectHandler(miExport2, &QAction::triggered, this, &Tfmain::aExportOrders2Execute);
    miOrders->addSeparator();
    miAutonum = menuItem(miOrders, "miAutonum", aAutoNumberOrders);
    miOrders->addSeparator();
    miAddOrder = menuItem(miOrders, "miAddOrder", AddQuery);
    miEditOrder = menuItem(miOrders, "miEditOrder", EditQuery);
    miDelOrder = menuItem(miOrders, "miDelOrder", DelQuery);

    miOpt = mm->addMenu(QString());
    miOpt->setObjectName("miOpt");
    miOptimize = menuItem(miOpt, "miOptimize", aOptimize);

    miHelpG = mm->addMenu(QString());
    miHelpG->setObjectName("miHelpG");
    miAbout = menuItem(miHelpG, "miAbout", aAbout);
}

void Tfmain::createPopupMenus()
{
    pmInit = menu(this, "pmInit");
    mipmAddMat = menuItem(pmInit, "mipmAddMat", AddInit);
    mipmEditMat = menuItem(pmInit, "mipmEditMat", EditInit);
    mipmDelMat = menuItem(pmInit, "mipmDelMat", DelInit);
    pmOrd = menu(this, "pmOrd");
    mipmAddord = menuItem(pmOrd, "mipmAddord", AddQuery);
    mipmEditOrd = menuItem(pmOrd, "mipmEditOrd", EditQuery);
    mipmDelOrd = menuItem(pmOrd, "mipmDelOrd", DelQuery);
}

void Tfmain::createStockTab()
{
    // Tab pages are plain widgets with absolutely placed children. FormResize sizes the strips and
    // list panels.
    tsInitial = panel(pcmain, "tsInitial");
    pcmain->addTab(tsInitial, QString());

    p1_1 = panel(tsInitial, "p1_1");
    Label4 = label(p1_1, "Label4", 4);
    eMaterial = readOnlyEdit(p1_1, "eMaterial", 4, 229);
    Label6 = label(p1_1, "Label6", 240);
    eMatMinLength = readOnlyEdit(p1_1, "eMatMinLength", 240, 56);
    sbSelectMaterial = selectButton(p1_1, "sbSelectMaterial", 300);
    sbSelectMaterial->setToolTip("Select material type");
    ConnectHandler(sbSelectMaterial, &QToolButton::clicked, this, &Tfmain::sbSelectMaterialClick);
    // The read-only edit gets a click handler through the window's event filter, so a click on it
    // opens the material selection.
    eMaterial->installEventFilter(this);

    p1 = panel(tsInitial, "p1");
    p1->move(0, PanelHeight);
    sbAddInit = speedButton(p1, "sbAddInit", AddInit, 2);
    sbEditInit = speedButton(p1, "sbEditInit", EditInit, 32);
    sbDelInit = speedButton(p1, "sbDelInit", DelInit, 62);
    sbInitUp = speedButton(p1, "sbInitUp", aInitUp, 104);
    sbInitDown = speedButton(p1, "sbInitDown", aInitDown, 134);
    sginit = listGrid(p1, "sginit", pmInit);
    // Mouse events on a scroll-area grid arrive at its viewport, so the filter watches the
    // viewport rather than the grid.
    sginit->viewport()->installEventFilter(this);
    lInitInfo = infoLabel(p1, "lInitInfo");
    layOutListPanel(p1, sginit, lInitInfo);

    // A hidden holder of the language file's text.
    ml = new QPlainTextEdit(tsInitial);
    ml->setObjectName("ml");
    ml->setLineWrapMode(QPlainTextEdit::NoWrap);
    ml->hide();
}

void Tfmain::createOrderTab()
{
    tsOrders = panel(pcmain, "tsOrders");
    pcmain->addTab(tsOrders, QString());

    p3 = panel(tsOrders, "p3");
    Label3 = label(p3, "Label3", 4);
    eType = readOnlyEdit(p3, "eType", 4, 229);
    Label5 = label(p3, "Label5", 240);
    eTypeCW = readOnlyEdit(p3, "eTypeCW", 240, 56);
    sbSelectType = selectButton(p3, "sbSelectType", 300);
    // The type button triggers the aSelectType action, while the material button calls its handler
    // directly.
    connect(sbSelectType, &QToolButton::clicked, aSelectType, &QAction::trigger);
    eType->installEventFilter(this);

    p2 = panel(tsOrders, "p2");
    p2->move(0, PanelHeight);
    sbAddQuery = speedButton(p2, "sbAddQuery", AddQuery, 2);
    sbEditQuery = speedButton(p2, "sbEditQuery", EditQuery, 32);
    sbDelQuery = speedButton(p2, "sbDelQuery", DelQuery, 62);
    sbLoadJob2 = speedButton(p2, "sbLoadJob2", aLoadJob2, 104);
    sbExportJob2 = speedButton(p2, "sbExportJob2", aExportOrders2, 134);
    sbOptimize = speedButton(p2, "sbOptimize", aOptimize, 176);
    sgquery = listGrid(p2, "sgquery", pmOrd);
    sgquery->viewport()->installEventFilter(this);
    lQueryInfo = infoLabel(p2, "lQueryInfo");
    layOutListPanel(p2, sgquery, lQueryInfo);
}

bool Tfmain::event(QEvent* event)
{
    // Menu hovers would replace the status text with their (empty) status tips.
    if (event->type() == QEvent::StatusTip)
        return true;
    return QMainWindow::event(event);
}

// A click: the left button released inside the field it was pressed in.
static bool IsClick(QObject* watched, QWidget* field, QEvent* event)
{
    if (watched != field || event->type() != QEvent::MouseButtonRelease)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    return mouse->button() == Qt::LeftButton && field->rect().contains(mouse->position().toPoint());
}

bool Tfmain::eventFilter(QObject* watched, QEvent* event)
{
    // Clicks on the two selection edits open their selections, and a double click on a grid edits
    // its current row. The event always goes on to the base filter, so the widgets still handle it
    // themselves.
    if (IsClick(watched, eMaterial, event))
        eMaterialClick();
    else if (IsClick(watched, eType, event))
        eTypeClick();
    else if (event->type() == QEvent::MouseButtonDblClick && watched == sginit->viewport())
        sginitDblClick();
    else if (event->type() == QEvent::MouseButtonDblClick && watched == sgquery->viewport())
        sgqueryDblClick();
    return QMainWindow::eventFilter(watched, event);
}

void Tfmain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // showEvent can come more than once, so the `shown` flag makes start-up run only on the first
    // show.
    if (shown)
        return;
    shown = true;
    FormShow();
}

// A failed close step is reported and leaves the window open, unless the operator then
// chooses to close anyway, without the steps that did not run. As that gives up unsaved
// data, Cancel is the default answer.
void Tfmain::closeEvent(QCloseEvent* event)
{
    // Ignored first, so the window stays open unless every step ran or the operator chose to close
    // anyway.
    event->ignore();
    const QStringList unsaved = FormClose();
    if (unsaved.isEmpty() || AskQuestion(CloseAnywayQuestion(unsaved), false))
        event->accept();
}

void Tfmain::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    FormResize();
}

void Tfmain::FormShow()
{
    // The language list comes first because applyLanguage and the headers read Lang. The defaults
    // are set before the settings load, so a missing settings file is written with them, and
    // values a failed line cannot set keep them. SilentDelete is set after the load. The last
    // selection loads before the stock, since loadStock reads the material. The order file comes
    // last.
    loadLanguageList();
    applyLanguage();
    setListHeaders();
    OptimizerFolder = EditorFolder();
    OptimizationClass = 3;
    aLoadSettingsExecute();
    SilentDelete = false;
    aLoadPosExecute();
    loadStock();
    loadStartupOrderFile();
    sginit->setFocus();
}

QStringList Tfmain::FormClose()
{
    // Steps run in this order: settings, stock save, purge, last selection. If the stock save
    // throws, the settings are already saved and the list holds the stock, purge and
    // last-selection texts. Only std::exception is caught here.
    const std::pair<void (Tfmain::*)(), const char*> steps[] = {{&Tfmain::aSaveSettingsExecute, SettingsStepText},
                                                                {&Tfmain::aSaveMatExecute, StockStepText},
                                                                {&Tfmain::aClearMatExecute, PurgeStepText},
                                                                {&Tfmain::aSavePosExecute, LastSelectionStepText}};
    for (auto step = std::begin(steps); step != std::end(steps); ++step) {
        try {
            (this->*step->first)();
        } catch (const std::exception& error) {
            Application::ReportError(QString::fromStdString(error.what()));
            QStringList unsaved;
            for (; step != std::end(steps); ++step)
                unsaved << step->second;
            return unsaved;
        }
    }
    return {};
}

void Tfmain::FormResize()
{
    // For the initial 638×374 window, the panels become 628 wide and the lists 255 high.
    const int panelWidth = width() - 10;
    const int listHeight = height() - 119;
    p1_1->resize(panelWidth, PanelHeight);
    p3->resize(panelWidth, PanelHeight);
    p1->resize(panelWidth, listHeight);
    p2->resize(panelWidth, listHeight);
}

void Tfmain::loadLanguageList()
{
    QStringList lines;
    try {
        // A missing or unreadable language file is reported, and the language list is then set
        // empty.
        lines = ReadLanguageFile(EditorFolder() + "tarvel.lng");
    } catch (const FileError& error) {
        Application::ReportError(QString::fromStdString(error.what()));
    }
    ml->setPlainText(lines.join('\n'));
    SetLanguageList(lines);
}

void Tfmain::applyLanguage()
{
    Label4->setText(Lang(0));
    Label6->setText(Lang(1));
    Label3->setText(Lang(2));
    Label5->setText(Lang(3));
    pcmain->setTabText(pcmain->indexOf(tsInitial), Lang(4));
    pcmain->setTabText(pcmain->indexOf(tsOrders), Lang(5));

    // Each table pairs a widget with a language entry. Popup items and speed-button hints reuse
    // the entries of the matching menu items; for example, sbAddInit, miAddInit and mipmAddMat all
    // use 14.
    const std::pair<QMenu*, int> menus[] = {{miFile, 7},    {miSettings, 9}, {miInit, 13},
                                            {miOrders, 19}, {miOpt, 26},     {miHelpG, 28}};
    for (const auto& [menu, entry] : menus)
        menu->setTitle(Lang(entry));

    const std::pair<QAction*, int> items[] = {
        {miExit, 8},       {miEditMat, 10},  {miEditType, 11}, {miOptions, 12},   {miAddInit, 14},
        {miEditInit, 15},  {miDelInit, 16},  {miMoveUp, 17},   {miMoveDown, 18},  {miImport, 20},
        {miImport2, 161},  {miExport, 21},   {miExport2, 162}, {miAutonum, 22},   {miAddOrder, 23},
        {miEditOrder, 24}, {miDelOrder, 25}, {miOptimize, 27}, {miAbout, 29},     {mipmAddMat, 14},
        {mipmEditMat, 15}, {mipmDelMat, 16}, {mipmAddord, 23}, {mipmEditOrd, 24}, {mipmDelOrd, 25}};
    for (const auto& [item, entry] : items)
        item->setText(Lang(entry));

    const std::pair<QToolButton*, int> hints[] = {
        {sbAddInit, 14},   {sbEditInit, 15}, {sbDelInit, 16},   {sbInitUp, 17},      {sbInitDown, 18}, {sbAddQuery, 23},
        {sbEditQuery, 24}, {sbDelQuery, 25}, {sbLoadJob2, 161}, {sbExportJob2, 162}, {sbOptimize, 27}};
    for (const auto& [button, entry] : hints)
        button->setToolTip(Lang(entry));
}

void Tfmain::setListHeaders()
{
    const int stockEntries[] = {60, 143, 144, 61, 62};
    const int orderEntries[] = {63, 64, 159, 160, 65};
    for (int col = 0; col < 5; ++col) {
        // Row 0 of each grid is the header row, one entry per column.
        sginit->SetCells(col, 0, Lang(stockEntries[col]));
        sgquery->SetCells(col, 0, Lang(orderEntries[col]));
    }
    sginit->AutoSizeColumns();
    sgquery->AutoSizeColumns();
}

// Loads the selected material's stock list. A stock table that cannot be read is
// reported and the list left empty and marked unread, so that saving deletes none of the
// records it never held; start-up goes on, and the totals and the status show it.
void Tfmain::loadStock()
{
    try {
        aRefreshMatExecute();
    } catch (const std::exception& error) {
        // Resetting to one row keeps only the header.
        sginit->SetRowCount(1);
        stockUnread = true;
        Application::ReportError(QString::fromStdString(error.what()));
        UpdateInfo();
    }
}

void Tfmain::loadStartupOrderFile()
{
    // Cleared first, and set only for an existing file just before the extended-format import
    // runs.
    StartupImportFile.clear();
    const QString name = CommandLineFileName(Application::Parameters());
    if (name.isEmpty() || !QFileInfo(name).isFile())
        return;
    StartupImportFile = name;
    aLoadJob2Execute();
}

namespace
{
// The lines of `path`, which `save` writes first when it is missing. A file that
// cannot be written or read is reported, and there are no lines then.
std::optional<QStringList> ReadSavedLines(const QString& path, const std::function<void()>& save)
{
    try {
        if (!QFileInfo::exists(path))
            save();
        return ReadLines(path);
    } catch (const FileError& error) {
        Application::ReportError(QString::fromStdString(error.what()));
        return std::nullopt;
    }
}
} // namespace

void Tfmain::aLoadSettingsExecute()
{
    const QString path = EditorFolder() + "tarvel.dat";
    // When tarvel.dat is missing it is first written from the current settings, which during
    // start-up are the defaults FormShow has just set.
    const std::optional<QStringList> lines = ReadSavedLines(path, [this] { aSaveSettingsExecute(); });
    if (!lines)
        return;
    // One failed line is reported with its number, two get a joint message, and none reports
    // nothing.
    const QList<int> failed = ApplySettingsLines(*lines);
    if (failed.size() == 1)
        Application::ReportError(SettingsNumberError(path, failed[0]));
    else if (failed.size() == 2)
        Application::ReportError(SettingsNumbersError(path));
}

void Tfmain::aSaveSettingsExecute()
{
    WriteLines(EditorFolder() + "tarvel.dat", SettingsLines());
}

void Tfmain::aLoadPosExecute()
{
    const std::optional<QStringList> lines = ReadSavedLines(EditorFolder() + "last.dat", [this] { aSavePosExecute(); });
    if (!lines)
        return;
    const QStringList fields = LastSelectionFields(*lines);
    // Same field order as aSavePosExecute writes: material, minimum length, type, cut width.
    eMaterial->setText(fields[0]);
    eMatMinLength->setText(fields[1]);
    eType->setText(fields[2]);
    eTypeCW->setText(fields[3]);
}

void Tfmain::aSavePosExecute()
{
    WriteLines(EditorFolder() + "last.dat", {eMaterial->text(), eMatMinLength->text(), eType->text(), eTypeCW->text()});
}

void Tfmain::aExitExecute()
{
    close();
}

void Tfmain::aAboutExecute()
{
    ShowAboutDialog();
}

void Tfmain::miOptionsClick()
{
    ShowOptionsDialog();
}

// Stock and order list editing.

void Tfmain::AddInitExecute()
{
    // Stock rows can be added only once a material with a minimum length is selected.
    if (TrimText(eMatMinLength->text()).isEmpty()) {
        ShowMessageDialog(Lang(31));
        return;
    }
    AddRows(*sginit, StockEntry, [this] { UpdateInfo(); });
}

void Tfmain::EditInitExecute()
{
    EditRow(*sginit, StockEntry, [this] { UpdateInfo(); });
}

void Tfmain::DelInitExecute()
{
    // Stock deletes ask for confirmation unless SilentDelete is set. Order deletes always ask.
    DeleteSelectedRow(*sginit, !SilentDelete, 57, [this] { UpdateInfo(); });
}

void Tfmain::aInitUpExecute()
{
    const int row = sginit->Row();
    // Row 0 is the header, so row 1 cannot move up. For row 3, rows 2 and 3 swap and the selection
    // follows to row 2.
    if (row <= 1)
        return;
    SwapRows(*sginit, row - 1, row);
    sginit->SetRow(row - 1);
}

void Tfmain::aInitDownExecute()
{
    const int row = sginit->Row();
    // The last row is RowCount − 1. It cannot move down, and the selection follows the moved row.
    if (row >= sginit->RowCount() - 1)
        return;
    SwapRows(*sginit, row, row + 1);
    sginit->SetRow(row + 1);
}

void Tfmain::AddQueryExecute()
{
    AddRows(*sgquery, OrderEntry, [this] { UpdateInfo(); });
}

void Tfmain::EditQueryExecute()
{
    EditRow(*sgquery, OrderEntry, [this] { UpdateInfo(); });
}

void Tfmain::DelQueryExecute()
{
    DeleteSelectedRow(*sgquery, true, 58, [this] { UpdateInfo(); });
}

void Tfmain::aAutoNumberOrdersExecute()
{
    // The question defaults to yes. The Info column of the order list is then renumbered.
    if (AskQuestion(Lang(34), true))
        NumberRows(*sgquery, OrderColumn::Info);
}

void Tfmain::sginitDblClick()
{
    EditInitExecute();
}

void Tfmain::sgqueryDblClick()
{
    EditQueryExecute();
}

// The labels first, then Optimize's state, then the status text. A cell that is no
// number stops here with the outputs written so far.
void Tfmain::UpdateInfo()
{
    const ListTotals stock = StockTotals(GridCells(*sginit));
    lInitInfo->setText(TotalsCaption(stock, 68));
    const ListTotals orders = OrderTotals(GridCells(*sgquery));
    lQueryInfo->setText(TotalsCaption(orders, 72));
    const int status =
        ReadinessEntry(stock, orders, eTypeCW->text().toStdString(), eMatMinLength->text().toStdString());
    // Optimize is enabled only when the readiness entry is ReadyEntry. The same entry is shown as
    // the status text.
    aOptimize->setEnabled(status == ReadyEntry);
    sb1->showMessage(Lang(status));
}

// Order files.

void Tfmain::aLoadJob1Execute()
{
    ImportOrders(this, *sgquery, OrderFormat::Basic, [this] { UpdateInfo(); });
}

void Tfmain::aLoadJob2Execute()
{
    ImportOrders(this, *sgquery, OrderFormat::Extended, [this] { UpdateInfo(); });
}

void Tfmain::aExportOrders1Execute()
{
    ExportOrders(this, *sgquery, OrderFormat::Basic);
}

void Tfmain::aExportOrders2Execute()
{
    ExportOrders(this, *sgquery, OrderFormat::Extended);
}

// The optimization run.

// One whole run: checks, task file, optimizer start, wait, report, stock changes.
void Tfmain::aOptimizeExecute()
{
    const QString optimizer = OptimizerExecutable(OptimizerFolder);
    // Checks run in order and only the first failure is shown. For example, a missing optimizer is
    // reported even when both lists are empty. RowCount < 2 means a list has only its header row.
    const std::pair<bool, int> checks[] = {{!QFileInfo(optimizer).isFile(), 43},
                                           {sginit->RowCount() < 2, 45},
                                           {sgquery->RowCount() < 2, 46},
                                           {TrimText(eMatMinLength->text()).isEmpty(), 47},
                                           {TrimText(eTypeCW->text()).isEmpty(), 48}};
    for (const auto& [failed, entry] : checks) {
        if (failed) {
            ShowMessageDialog(Lang(entry));
            return;
        }
    }

    const std::string cutWidth = eTypeCW->text().toStdString();
    const ListCells stock = GridCells(*sginit);
    const ListCells orders = GridCells(*sgquery);
    // The values are checked before the optimizer folder is cleared or any file is written.
    CheckTaskValues(OptimizationClass, cutWidth, stock, orders);

    const RunPaths paths = MakeRunPaths(OptimizerFolder, EditorFolder(), CurrentRunFolderName());
    // The folder is cleared before the task is written to it.
    ClearOptimizerFolder(paths);
    const std::string task = TaskFileText(OptimizationClass, cutWidth, stock, orders);
    const QString failure = WriteRunTask(paths, task);
    if (!failure.isEmpty()) {
        ShowMessageDialog(Lang(49) + '\r' + paths.taskFile + '\r' + failure);
        return;
    }

    RunningOptimizer started = StartOptimizer(paths);
    // Apart from Cancelled and OptimizerEnded, the wait ended with a result file. Errors thrown
    // from here leave the action handler.
    const WaitEnd end = WaitForOptimizer(paths.optimizerResult, started.program);
    // A cancelled wait ends the optimizer, so no later run can take its result.
    if (end == WaitEnd::Cancelled) {
        started.program.End();
        return;
    }
    if (end == WaitEnd::OptimizerEnded)
        throw FileError(NoResultError(paths, started));

    // The result file is moved to the run folder before it is checked against the task.
    MoveResultFile(paths);
    // A plan for other orders (written by an optimizer that some other program started
    // in this folder, say) is not this run's.
    if (!ResultAnswersTask(paths.runResult, stock, orders))
        throw FileError(ForeignResultError(paths.runResult));
    // The report gets the trimmed material and type names, the cut width and minimum length as
    // integers, and the column count from the settings.
    BuildResultReport(paths.runResult, paths.report, TrimText(eMaterial->text()),
                      TextToInt(eTypeCW->text().toStdString()), TextToInt(eMatMinLength->text().toStdString()),
                      HtmlColumns, TrimText(eType->text()));
    OpenOrNameReport(paths.report);
    // Stock changes are offered only after the report has been built.
    offerStockChanges();
}

void Tfmain::offerStockChanges()
{
    // Deletions go through DelInitExecute, so SilentDelete decides whether each one asks. The
    // totals are refreshed through UpdateInfo.
    OfferStockChanges(
        *sginit, [this] { DelInitExecute(); }, [this] { UpdateInfo(); });
}

// Material type and cutting mode, the stock table and the reference tables.

QString UnreadableStockRecordMessage()
{
    // Two language entries joined by '\r'. Shown once for each stock record that cannot be read.
    return Lang(66) + '\r' + Lang(67);
}

void Tfmain::sbSelectMaterialClick()
{
    const QString id = SelectMaterial(eMaterial->text());
    if (!id.isEmpty()) {
        // Before switching, the current material's stock is saved, unless no material was selected
        // yet. The new material's stock is then loaded.
        if (!eMaterial->text().isEmpty())
            aSaveMatExecute();
        eMaterial->setText(id);
        eMatMinLength->setText(QString::number(SelectedMinLength));
        loadStock();
    }
    // Runs even when the selection was cancelled.
    UpdateInfo();
}

void Tfmain::eMaterialClick()
{
    sbSelectMaterialClick();
}

void Tfmain::aSelectTypeExecute()
{
    const QString id = SelectCuttingMode(eType->text());
    if (!id.isEmpty()) {
        // Changing the cutting mode keeps the order list.
        eType->setText(id);
        eTypeCW->setText(QString::number(SelectedCutWidth));
    }
    UpdateInfo();
}

void Tfmain::eTypeClick()
{
    aSelectTypeExecute();
}

// A material type deleted in the reference empties the selection and drops the stock
// list unsaved; its records go at close, with PurgeStock.
void Tfmain::aEditMatExecute()
{
    EditMaterials();
    // If the selected material is still in the reference, nothing changes.
    if (ReferenceHolds(MaterialFields(), "material.dbf", eMaterial->text()))
        return;
    eMaterial->clear();
    eMatMinLength->clear();
    sginit->SetRowCount(1);
    UpdateInfo();
}

// A cutting mode deleted in the reference empties the selection and the order list.
void Tfmain::aEditTypeExecute()
{
    EditCuttingModes();
    if (ReferenceHolds(CuttingModeFields(), "types.dbf", eType->text()))
        return;
    eType->clear();
    eTypeCW->clear();
    sgquery->SetRowCount(1);
    UpdateInfo();
}

// Replaces the stock list by the records of the selected material.
void Tfmain::aRefreshMatExecute()
{
    // Unreadable records come back empty. For example, 5 records with 1 unreadable give RowCount 5
    // (header plus 4) and one message.
    const std::vector<std::optional<QStringList>> rows = LoadStockRows(eMaterial->text().toStdString());
    const int selected = sginit->Row();
    // Reset to the header first, so no old rows survive when the list grows again.
    sginit->SetRowCount(1);
    sginit->SetRowCount(1 +
                        int(std::count_if(rows.begin(), rows.end(), [](const auto& row) { return row.has_value(); })));
    int next = 1;
    for (const std::optional<QStringList>& row : rows) {
        if (row)
            SetRowCells(*sginit, next++, *row);
        else
            ShowMessageDialog(UnreadableStockRecordMessage());
    }
    // Without a loaded row the columns keep their widths.
    if (sginit->RowCount() > 1)
        sginit->AutoSizeColumns();
    // The old selected row is kept when it still exists in the new list.
    if (selected < sginit->RowCount())
        sginit->SetRow(selected);
    // Cleared only after a complete load, so a throw above leaves the list marked unread.
    stockUnread = false;
    UpdateInfo();
}

void Tfmain::aSaveMatExecute()
{
    // SaveStockRows is told whether the list was read. Any result other than Done reloads the list
    // from the table, and errors from that reload reach the caller.
    if (SaveStockRows(GridCells(*sginit), eMaterial->text().toStdString(), stockUnread) == StockSave::Done)
        return;
    sginit->SetRowCount(1);
    UpdateInfo();
    aRefreshMatExecute();
}

void Tfmain::aClearMatExecute()
{
    // The third close step, run after the stock save.
    PurgeStock();
}
