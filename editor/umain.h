#pragma once

#include "editorfiles.h"
#include "stringgrid.h"

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QPlainTextEdit>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>

// The editor's main window: the stock and order lists, the current material type and
// cutting mode, the commands as actions, the menus and the status bar. Its components
// are public so that the editor's other units and the tests reach them.
class Tfmain : public QMainWindow
{
    Q_OBJECT
public:
    explicit Tfmain(QWidget* parent = nullptr);

    // The status bar holds one simple text: sb1->showMessage() / sb1->currentMessage().
    QStatusBar* sb1;
    QTabWidget* pcmain;
    QWidget* tsInitial;
    QWidget* p1_1;
    QLabel* Label4;
    QLineEdit* eMaterial;
    QLabel* Label6;
    QLineEdit* eMatMinLength;
    QToolButton* sbSelectMaterial;
    QWidget* p1;
    QToolButton* sbAddInit;
    QToolButton* sbEditInit;
    QToolButton* sbDelInit;
    QToolButton* sbInitUp;
    QToolButton* sbInitDown;
    StringGrid* sginit;
    QLabel* lInitInfo;
    QPlainTextEdit* ml;
    QWidget* tsOrders;
    QWidget* p3;
    QLabel* Label3;
    QLineEdit* eType;
    QLabel* Label5;
    QLineEdit* eTypeCW;
    QToolButton* sbSelectType;
    QWidget* p2;
    QToolButton* sbAddQuery;
    QToolButton* sbEditQuery;
    QToolButton* sbDelQuery;
    QToolButton* sbLoadJob2;
    QToolButton* sbExportJob2;
    QToolButton* sbOptimize;
    StringGrid* sgquery;
    QLabel* lQueryInfo;

    // The action list: executing an action runs its handler.
    QObject* ActionList;
    QAction* AddInit;
    QAction* EditInit;
    QAction* DelInit;
    QAction* aInitUp;
    QAction* aInitDown;
    QAction* AddQuery;
    QAction* EditQuery;
    QAction* DelQuery;
    QAction* aAutoNumberOrders;
    QAction* aLoadJob1;
    QAction* aLoadJob2;
    QAction* aExportOrders1;
    QAction* aExportOrders2;
    QAction* aOptimize;
    QAction* aSelectType;
    QAction* aEditMat;
    QAction* aEditType;
    QAction* aRefreshMat;
    QAction* aSaveMat;
    QAction* aClearMat;
    QAction* aLoadSettings;
    QAction* aSaveSettings;
    QAction* aLoadPos;
    QAction* aSavePos;
    QAction* aExit;
    QAction* aAbout;

    // The main menu and the two popup menus.
    QMenuBar* mm;
    QMenu* miFile;
    QAction* miExit;
    QMenu* miSettings;
    QAction* miEditMat;
    QAction* miEditType;
    QAction* miOptions;
    QMenu* miInit;
    QAction* miAddInit;
    QAction* miEditInit;
    QAction* miDelInit;
    QAction* miMoveUp;
    QAction* miMoveDown;
    QMenu* miOrders;
    QAction* miImport;
    QAction* miImport2;
    QAction* miExport;
    QAction* miExport2;
    QAction* miAutonum;
    QAction* miAddOrder;
    QAction* miEditOrder;
    QAction* miDelOrder;
    QMenu* miOpt;
    QAction* miOptimize;
    QMenu* miHelpG;
    QAction* miAbout;
    QMenu* pmInit;
    QAction* mipmAddMat;
    QAction* mipmEditMat;
    QAction* mipmDelMat;
    QMenu* pmOrd;
    QAction* mipmAddord;
    QAction* mipmEditOrd;
    QAction* mipmDelOrd;

    // Window events.
    void FormShow();
    // The close steps in order. A step that fails ends the sequence and is reported; the
    // answer names what it and the later steps would have saved, empty when all ran.
    QStringList FormClose();
    void FormResize();

    // Stock and order list editing.
    void AddInitExecute();
    void EditInitExecute();
    void DelInitExecute();
    void aInitUpExecute();
    void aInitDownExecute();
    void AddQueryExecute();
    void EditQueryExecute();
    void DelQueryExecute();
    void aAutoNumberOrdersExecute();
    void sginitDblClick();
    void sgqueryDblClick();
    // Recomputes the totals, the status text and whether Optimize is enabled.
    void UpdateInfo();

    // Order files.
    void aLoadJob1Execute();
    void aLoadJob2Execute();
    void aExportOrders1Execute();
    void aExportOrders2Execute();

    // The optimization run.
    void aOptimizeExecute();
    // Its last step: offers the write-off and the remnants of the report just built.
    void offerStockChanges();

    // Material type and cutting mode, the stock table and the reference tables.
    void sbSelectMaterialClick();
    void eMaterialClick();
    void aSelectTypeExecute();
    void eTypeClick();
    void aEditMatExecute();
    void aEditTypeExecute();
    void aRefreshMatExecute();
    void aSaveMatExecute();
    void aClearMatExecute();

    // Settings and last selection.
    void aLoadSettingsExecute();
    void aSaveSettingsExecute();
    void aLoadPosExecute();
    void aSavePosExecute();

    void aExitExecute();
    void aAboutExecute();
    void miOptionsClick();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    QAction* createAction(const char* name, void (Tfmain::*handler)());
    void createActions();
    void createStockTab();
    void createOrderTab();
    void createMenus();
    void createPopupMenus();
    void loadLanguageList();
    void applyLanguage();
    void setListHeaders();
    void loadStock();
    void loadStartupOrderFile();

    bool shown = false;
    // The selected material's records could not be read into the stock list, so the
    // list holds none of them: saving stores its rows and deletes no record.
    bool stockUnread = false;
};

// The message for a stock record whose numbers cannot be read: two language entries
// joined by a carriage return.
QString UnreadableStockRecordMessage();
