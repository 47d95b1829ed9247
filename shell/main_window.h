#pragma once
// The main window frmMain: a multiple-document window with the menu bar, the four
// toolbars in the band bar above the workspace, the status bar, the band bar's
// context menu and the grid context menu. Every command of the program's main
// window enters through m_Menus_Click or Toolbar_ButtonClick.

#include "workbench/workbench.h"
#include "workbench/result_offer.h"
#include "shell/main_commands.h"
#include "shell/pick_screen.h"
#include "shell/settings_io.h"

#include <QHash>
#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>

class QLabel;
class QMenu;
class QMdiArea;
class QToolBar;
class NumberedMenu;
class Desktop;
class SettingsStore;
class frmLogo;

class frmMain : public QMainWindow {
    Q_OBJECT
public:
    frmMain(Workbench& workbench, Desktop& desktop, SettingsStore& store, QWidget* parent = nullptr);
    ~frmMain() override;

    // The load: shows the logo, reads the settings, builds the menus and puts the
    // menu bar into the first band. Runs once; later calls do nothing.
    void MDIForm_Load();
    bool isLoaded() const { return loaded_; }

    // The unload: releases the connections, writes the settings and unloads the
    // message box. Runs once, whether the window closes or the session ends.
    void MDIForm_Unload();
    bool isUnloaded() const { return unloaded_; }

    // Run by the unload after the settings are written (the message box's unload).
    void setMessageBoxUnload(std::function<void()> unload) { unloadMessageBox_ = std::move(unload); }
    // Asked before the main window closes (unsaved work in the workbook or the
    // drawing); false keeps the program running.
    void setExitQuestion(std::function<bool()> question) { exitQuestion_ = std::move(question); }
    // Whether closing the main window ends the program (tests keep it running).
    void setQuitOnUnload(bool quit) { quitOnUnload_ = quit; }

    // Commands.
    void m_Menus_Click(int item);
    void Toolbar_ButtonClick(int toolbar, int position);
    void m_Menus_ItemHighlight(int item, bool enabled, bool separator);
    // Shows the band bar's context menu at the point (global) and runs the choice.
    void CoolBar_MouseUp(const QPoint& globalPos);
    // Opens a new instance of the registered window in the workspace, as its menu
    // command does; nullptr (and logged) when none is registered under the name.
    QWidget* Open_Window(const QString& name);
    // Shows the grid context menu at the point (global): the chosen item, 0 for none.
    int showGridPopUp(const QPoint& globalPos);

    // The result menus, hidden and used only as pop-ups. Their handlers get the
    // PopUp_Point the menu was popped up with.
    QMenu* mnuPoint_Place1() const { return mnuPointPlace1_; }
    QMenu* mnuLine1() const { return mnuLine1_; }
    QMenu* mnuDraw_Circle1() const { return mnuDrawCircle1_; }
    void mnuPoint_Place_Click(const PopUpValue& PopUp_Point, int Index);
    void mnuLine_Click(const PopUpValue& PopUp_Point, int Index);
    // Pops up the result menu of that form at the point (global) and returns when it
    // has closed; the chosen item's handler has run by then with PopUp_Point.
    void popUpResultMenu(mnΠεριβάλλον::ResultMenu menu, const PopUpValue& PopUp_Point, const QPoint& globalPos);

    Workbench& workbench() const { return workbench_; }
    // The shell's desktop: sounds, help, addresses, programs and the message box.
    Desktop& desktop() const { return desktop_; }
    // The program's windows around a pick in the drawing: this window hides, the
    // prompt shows.
    MainWindowPickScreen& pickScreen() { return pickScreen_; }

    NumberedMenu* m_Menus() const { return menus_; }
    NumberedMenu* m_ToolbarPopUp() const { return toolbarPopUp_; }
    NumberedMenu* m_GridPopUp() const { return gridPopUp_; }
    QToolBar* Toolbar(int index) const;
    QMdiArea* workspace() const { return mdiArea_; }
    frmLogo* logo() const { return logo_; }
    // The height of the band bar (menu bar and toolbar rows), in pixels.
    int CoolBarHeight() const;
    QString statusText() const;

    // The band bar's layout as it stands (for writing at exit).
    settings_io::BandBarLayout currentBandLayout() const;

protected:
    void closeEvent(QCloseEvent* event) override;
    // A pick or a sheet dialog hides the window under the mouse: no toolbar button
    // keeps its highlight for a mouse that has left meanwhile.
    void hideEvent(QHideEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    QMenu* createPopupMenu() override;

private:
    void buildToolbars();
    void addBandCaption(QToolBar* toolbar, const main_commands::Band& band);
    void buildStatusBar();
    void LoadSettings();
    void SaveSettings();
    void applyBandLayout(const settings_io::BandBarLayout& layout);
    void Build_Menus();
    void Build_Result_Menus();
    // What the window helpers need of this window: the grid menu and the result menus.
    void Install_Window_Helpers();
    void mnuDraw_Circle_Click(const PopUpValue& PopUp_Point);
    // Runs the handler of the menu's item with the result the menu was offered.
    void runResultItem(mnΠεριβάλλον::ResultMenu menu, const PopUpValue& PopUp_Point, int index);
    void runCommand(const main_commands::Command& command);
    QWidget* openWindow(const main_commands::Command& command);
    // A new instance of the registered window; nullptr (and logged) when none is.
    QWidget* createRegisteredWindow(const QString& name);
    void showChild(QWidget* window);
    void showSingleWindow(const QString& name);
    void showModalWindow(const QString& name);
    // The toggle path of items 8 to 11: inverts the item and follows it everywhere.
    void toggleBandItem(int item);
    void setStatusText(const QString& text);
    void placeLogo();

    Workbench& workbench_;
    Desktop& desktop_;
    MainWindowPickScreen pickScreen_{this};
    SettingsStore& store_;
    QMdiArea* mdiArea_;
    std::array<QToolBar*, 4> toolbars_{};
    QLabel* statusPanel_ = nullptr;
    frmLogo* logo_ = nullptr;
    NumberedMenu* menus_ = nullptr;
    NumberedMenu* toolbarPopUp_ = nullptr;
    NumberedMenu* gridPopUp_ = nullptr;
    QMenu* mnuPointPlace1_ = nullptr;
    QMenu* mnuLine1_ = nullptr;
    QMenu* mnuDrawCircle1_ = nullptr;
    void closeSingleTopLevelWindows();
    QHash<QString, QPointer<QWidget>> singleWindows_;
    std::function<void()> unloadMessageBox_;
    std::function<bool()> exitQuestion_;
    bool loaded_ = false;
    bool unloaded_ = false;
    bool quitOnUnload_ = true;
    bool band2NewRow_ = true;
};
