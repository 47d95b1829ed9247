/*
 * Runs the main window: it builds toolbars and menus from the command tables, opens the program's
 * windows and carries out shutdown. The constructor makes the bare frame; MDIForm_Load then reads
 * the settings, builds the menus and hands the workbench its pop-up callbacks. Menu clicks and
 * toolbar clicks take separate entry points that meet in runCommand, except that band toggles are
 * handled by item number. Closing asks first, then closes the child windows, and MDIForm_Unload
 * saves the settings while the toolbars still exist.
 */
#include "shell/main_window.h"

#include "controls/common/twips.h"
#include "platform/settings/settings_store.h"
#include "shell/glyph_icons.h"
#include "workbench/grid_helpers.h"
#include "exchange/results/result_menus.h"
#include "workbench/window_contract.h"
#include "shell/logo_window.h"
#include "shell/numbered_menu.h"
#include "shell/desktop.h"
#include "shell/program_info.h"
#include "shell/shutdown_hooks.h"
#include "workbench/window_registry.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QStatusBar>
#include <QToolBar>
#include <QToolButton>

using main_commands::Command;
using main_commands::CommandKind;

namespace {

constexpr int kCommandSound = 9;

// The returned function keeps its own copy of the glyph list. An index outside the list gives a
// null icon, which is how the tables' -1 comes to mean "no picture".
std::function<QIcon(int)> imagesOf(const std::vector<QString>& glyphs)
{
    return [glyphs](int index) {
        if (index < 0 || index >= static_cast<int>(glyphs.size()))
            return QIcon();
        return glyph_icons::glyphIcon(glyphs[static_cast<std::size_t>(index)]);
    };
}

}  // namespace

frmMain::frmMain(Workbench& workbench, Desktop& desktop, SettingsStore& store, QWidget* parent)
    : QMainWindow(parent)
    , workbench_(workbench)
    , desktop_(desktop)
    , store_(store)
    , mdiArea_(new QMdiArea(this))
{
    setObjectName(QStringLiteral("frmMain"));
    setWindowTitle(program_info::mainWindowTitle());
    setWindowIcon(glyph_icons::glyphIcon(QStringLiteral("Ζ"), 32));
    mdiArea_->setObjectName(QStringLiteral("MDIClient"));
    setCentralWidget(mdiArea_);
    // Without tracking, Qt reports mouse moves only while a button is held, and eventFilter could
    // not clear the status text on a plain move.
    mdiArea_->viewport()->setMouseTracking(true);
    mdiArea_->viewport()->installEventFilter(this);
    buildToolbars();
    buildStatusBar();
    resize(900, 650);
}

// Each pointer is cleared only if it still leads to this window's pickScreen_; a screen set from
// elsewhere stays in place.
frmMain::~frmMain()
{
    // The point reader and the CAD command set outlive this window: they pick without it.
    if (workbench_.points().screen == &pickScreen_)
        workbench_.points().screen = nullptr;
    if (workbench_.acad().pickScreen() == &pickScreen_)
        workbench_.acad().setPickScreen(nullptr);
}

// The index is the band number less 2, so band 2 is toolbar 0 and band 5 is toolbar 3; outside 0
// to 3 the result is null.
QToolBar* frmMain::Toolbar(int index) const
{
    return index >= 0 && index < 4 ? toolbars_[static_cast<std::size_t>(index)] : nullptr;
}

void frmMain::buildToolbars()
{
    for (int t = 0; t < 4; ++t) {
        // Entry 0 is the menu bar's band, so toolbar t takes entry t + 1.
        const auto& band = main_commands::bands()[static_cast<std::size_t>(t + 1)];
        auto* toolbar = new QToolBar(band.caption, this);
        toolbar->setObjectName(QStringLiteral("Toolbar(%1)").arg(t));
        toolbar->setFloatable(false);
        toolbar->setAllowedAreas(Qt::TopToolBarArea);  // the band bar lies above the workspace
        toolbar->setIconSize(QSize(24, 24));
        // Keeps Qt's context menu handling away from the toolbar; eventFilter opens the band menu
        // on the release of the right button instead.
        toolbar->setContextMenuPolicy(Qt::PreventContextMenu);
        toolbar->setMouseTracking(true);
        toolbar->installEventFilter(this);
        toolbar->hide();  // the band bar appears when the settings have been read
        addBandCaption(toolbar, band);
        const auto images = imagesOf(main_commands::toolbarImageGlyphs(t));
        int position = 1;
        for (const auto& button : main_commands::toolbarButtons(t)) {
            // Fills the places the table leaves out. On toolbar 0 the counter stands at 4 after
            // button 3 while the next button is at 5, so one separator is added with place 4 as
            // its data.
            for (; position < button.position; ++position)
                toolbar->addSeparator()->setData(position);
            QAction* action = toolbar->addAction(images(button.icon), QString());
            action->setToolTip(button.toolTip);
            action->setData(button.position);
            action->setObjectName(QStringLiteral("Toolbar(%1).Button%2").arg(t).arg(button.position));
            connect(action, &QAction::triggered, this,
                    [this, t, p = button.position] { Toolbar_ButtonClick(t, p); });
            ++position;
        }
        toolbars_[static_cast<std::size_t>(t)] = toolbar;
    }
}

// The band's caption at its start, as the band bar shows it; it is hidden and shown
// with its band. The toolbar's title carries it too, for styles that draw titles.
void frmMain::addBandCaption(QToolBar* toolbar, const main_commands::Band& band)
{
    auto* caption = new QLabel(band.caption, toolbar);
    caption->setObjectName(QStringLiteral("BandCaption(%1)").arg(band.number));
    caption->setContentsMargins(4, 0, 6, 0);
    toolbar->addWidget(caption);
}

void frmMain::buildStatusBar()
{
    auto* bar = new QStatusBar(this);
    bar->setObjectName(QStringLiteral("StatusBar"));
    statusPanel_ = new QLabel(bar);
    statusPanel_->setObjectName(QStringLiteral("StatusBarPanel1"));
    bar->addWidget(statusPanel_, 1);
    setStatusBar(bar);
}

// Does its work once; later calls return at once. The order of the steps counts: LoadSettings
// shows or hides the toolbars, Build_Menus then takes its check marks from them, and the window
// helpers are installed when the menus they pop up exist.
void frmMain::MDIForm_Load()
{
    if (loaded_)
        return;
    loaded_ = true;
    // The logo is a child of the viewport, the same widget whose size placeLogo uses to centre it.
    logo_ = new frmLogo(mdiArea_->viewport(), mdiArea_->background().color());
    logo_->show();
    placeLogo();
    LoadSettings();
    Build_Menus();
    Install_Window_Helpers();
    QCoreApplication::processEvents();
    menuBar()->setObjectName(QStringLiteral("c_Menu_Toolbar"));
    menuBar()->installEventFilter(this);
    menuBar()->show();
}

void frmMain::LoadSettings()
{
    settings_io::BandBarLayout layout = currentBandLayout();
    settings_io::LoadSettings(store_, workbench_.programSettings(), layout);
    applyBandLayout(layout);
}

void frmMain::applyBandLayout(const settings_io::BandBarLayout& layout)
{
    // No break is inserted before band 2, so its stored flag cannot be read back from the window.
    // It is kept here for currentBandLayout to return, and saving does not lose it.
    band2NewRow_ = layout.band(2).newRow;
    bool first = true;
    for (int band = 2; band <= 5; ++band) {
        QToolBar* toolbar = Toolbar(band - 2);
        // The menu bar has a row of its own: the first toolbar always starts a row.
        if (!first && layout.band(band).newRow)
            addToolBarBreak(Qt::TopToolBarArea);
        addToolBar(Qt::TopToolBarArea, toolbar);
        toolbar->setVisible(layout.band(band).visible);
        first = false;
    }
}

settings_io::BandBarLayout frmMain::currentBandLayout() const
{
    settings_io::BandBarLayout layout;
    // Widths are kept in twips in the layout, while Qt measures in pixels.
    layout.band(1).width = twips::fromPixels(menuBar()->width());
    layout.band(1).visible = true;
    for (int band = 2; band <= 5; ++band) {
        const QToolBar* toolbar = Toolbar(band - 2);
        auto& state = layout.band(band);
        state.width = twips::fromPixels(toolbar->sizeHint().width());
        state.visible = loaded_ ? !toolbar->isHidden() : true;
        // toolBarBreak takes a non-const pointer but only looks the toolbar up, hence the cast.
        state.newRow = band == 2 ? band2NewRow_ : toolBarBreak(const_cast<QToolBar*>(toolbar));
    }
    return layout;
}

void frmMain::SaveSettings()
{
    settings_io::SaveSettings(store_, workbench_.programSettings(), currentBandLayout(), desktop_.Program_Folder());
}

// Needs the toolbars to have their final visibility, because the check marks are copied from it
// here. Afterwards toggleBandItem keeps both menus and the toolbar in step.
void frmMain::Build_Menus()
{
    menus_ = new NumberedMenu(this);
    menus_->setObjectName(QStringLiteral("m_Menus"));
    menus_->setImageList(imagesOf(main_commands::menuImageGlyphs()));
    for (const auto& item : main_commands::menuBarItems()) {
        menus_->AddItem(item.caption, item.helpText, item.parent, item.icon);
        menus_->setEnabled(item.number, item.enabled);
    }
    // isHidden looks at the toolbar's own state; isVisible would also be false while the main
    // window is not yet on screen.
    for (int item = 8; item <= 11; ++item)
        menus_->setChecked(item, !Toolbar(item - 8)->isHidden());
    menus_->setChecked(13, false);  // the buttons carry no captions
    menus_->attachToMenuBar(menuBar());
    connect(menus_, &NumberedMenu::Click, this, &frmMain::m_Menus_Click);
    connect(menus_, &NumberedMenu::ItemHighlight, this, &frmMain::m_Menus_ItemHighlight);

    // Neither this pop-up nor the grid's has its Click signal connected here: the chosen entry
    // comes back as the return value of popUp.
    toolbarPopUp_ = new NumberedMenu(this);
    toolbarPopUp_->setObjectName(QStringLiteral("m_ToolbarPopUp"));
    for (int k = 1; k <= 4; ++k) {
        toolbarPopUp_->AddItem(main_commands::bandPopUpCaptions()[static_cast<std::size_t>(k - 1)]);
        toolbarPopUp_->setChecked(k, !Toolbar(k - 1)->isHidden());
    }

    gridPopUp_ = new NumberedMenu(this);
    gridPopUp_->setObjectName(QStringLiteral("m_GridPopUp"));
    gridPopUp_->setImageList(imagesOf(main_commands::gridPopUpImageGlyphs()));
    for (const auto& item : main_commands::gridPopUpItems())
        gridPopUp_->AddItem(item.caption, {}, 0, item.icon);

    Build_Result_Menus();
}

void frmMain::Build_Result_Menus()
{
    // Items named as a control array, "mnuPoint_Place(0)" …, with their index as data.
    // Their handlers are connected for each pop-up, with the result it offers.
    const auto makeMenu = [this](const QString& name, const QString& title, const QString& itemName,
                                 const QStringList& captions) {
        auto* menu = new QMenu(title, this);
        menu->setObjectName(name);
        for (int index = 0; index < captions.size(); ++index) {
            QAction* action = menu->addAction(captions[index]);
            // A menu with several captions names its items with an index, as "mnuLine(1)"; the
            // circle menu has one item, which keeps the bare name.
            action->setObjectName(captions.size() > 1 ? QStringLiteral("%1(%2)").arg(itemName).arg(index) : itemName);
            action->setData(index);
        }
        return menu;
    };
    using namespace result_menus;
    mnuPointPlace1_ = makeMenu(QStringLiteral("mnuPoint_Place1"), kPointMenuTitle, QStringLiteral("mnuPoint_Place"),
                               {kPointMenuItems[0], kPointMenuItems[1]});
    mnuLine1_ = makeMenu(QStringLiteral("mnuLine1"), kLineMenuTitle, QStringLiteral("mnuLine"),
                         {kLineMenuItems[0], kLineMenuItems[1]});
    mnuDrawCircle1_ = makeMenu(QStringLiteral("mnuDraw_Circle1"), kCircleMenuTitle, QStringLiteral("mnuDraw_Circle"),
                               {kCircleMenuItem});
}

void frmMain::Install_Window_Helpers()
{
    // The callbacks are stored in the workbench and may be called when this window is gone. The
    // guarded pointer is then null: the grid menu answers 0 and the result menu does nothing.
    const QPointer<frmMain> self(this);
    workbench_.gridMenu() = [self](const QPoint& globalPos) { return self ? self->showGridPopUp(globalPos) : 0; };
    workbench_.resultMenus() = [self](mnΠεριβάλλον::ResultMenu menu, const PopUpValue& PopUp_Point,
                                    const QPoint& globalPos) {
        if (self)
            self->popUpResultMenu(menu, PopUp_Point, globalPos);
    };
}

void frmMain::popUpResultMenu(mnΠεριβάλλον::ResultMenu menu, const PopUpValue& PopUp_Point, const QPoint& globalPos)
{
    QMenu* shown = menu == mnΠεριβάλλον::ResultMenu::Point  ? mnuPointPlace1_
                   : menu == mnΠεριβάλλον::ResultMenu::Line ? mnuLine1_
                                                            : mnuDrawCircle1_;
    if (!shown)
        return;
    // The items carry this pop-up's result to their handler; the connections end with
    // the pop-up, so a later one never sees this result.
    QObject popUp;
    // The index comes from the action's data, set when the menu was built, and the result is
    // copied into each connection.
    for (QAction* action : shown->actions()) {
        const int index = action->data().toInt();
        connect(action, &QAction::triggered, &popUp,
                [this, menu, PopUp_Point, index] { runResultItem(menu, PopUp_Point, index); });
    }
    // exec blocks until the menu is closed. popUp stands until then, so its connections are still
    // alive when an item is triggered.
    shown->exec(globalPos);
}

void frmMain::runResultItem(mnΠεριβάλλον::ResultMenu menu, const PopUpValue& PopUp_Point, int index)
{
    switch (menu) {
    case mnΠεριβάλλον::ResultMenu::Point:
        mnuPoint_Place_Click(PopUp_Point, index);
        break;
    case mnΠεριβάλλον::ResultMenu::Line:
        mnuLine_Click(PopUp_Point, index);
        break;
    case mnΠεριβάλλον::ResultMenu::Circle:
        mnuDraw_Circle_Click(PopUp_Point);
        break;
    }
}

void frmMain::mnuPoint_Place_Click(const PopUpValue& PopUp_Point, int Index)
{
    // Index is 0 or 1, the place of the item in its menu, so narrowing it to 16 bits loses
    // nothing.
    result_menus::mnuPoint_Place_Click(workbench_.documents(), PopUp_Point, static_cast<std::int16_t>(Index));
}

void frmMain::mnuLine_Click(const PopUpValue& PopUp_Point, int Index)
{
    result_menus::mnuLine_Click(workbench_.documents(), PopUp_Point, static_cast<std::int16_t>(Index));
}

void frmMain::mnuDraw_Circle_Click(const PopUpValue& PopUp_Point)
{
    result_menus::mnuDraw_Circle_Click(workbench_.documents(), PopUp_Point);
}

// Ignores a click while the main window or the item is disabled, or before the menus are built.
// Band toggles branch off here because they need the item number, which runCommand does not
// receive.
void frmMain::m_Menus_Click(int item)
{
    if (!isEnabled() || !menus_ || !menus_->enabled(item))
        return;
    const auto* entry = main_commands::menuBarItem(item);
    if (!entry)
        return;
    desktop_.Play_Sound({}, kCommandSound);
    // Lets waiting events, such as repaints after the menu closes, be handled before the command
    // starts. entry points into a static table and stays valid meanwhile.
    QCoreApplication::processEvents();
    if (entry->command.kind == CommandKind::ToggleBand)
        toggleBandItem(item);
    else
        runCommand(entry->command);
}

void frmMain::Toolbar_ButtonClick(int toolbar, int position)
{
    if (!isEnabled())
        return;
    // A separator's place or an unknown one gives kind None, and the method then returns before
    // the sound is played.
    const Command command = main_commands::toolbarCommand(toolbar, position);
    if (command.kind == CommandKind::None)
        return;
    desktop_.Play_Sound({}, kCommandSound);
    runCommand(command);
}

void frmMain::runCommand(const Command& command)
{
    switch (command.kind) {
    case CommandKind::None:
    // Band toggles are dealt with in m_Menus_Click, so nothing is left to do for them here.
    case CommandKind::ToggleBand:
        break;
    case CommandKind::NewWindow:
        openWindow(command);
        break;
    case CommandKind::NewWindowAskVertices:
        // The question is put only when the window could be created; it is already shown by then.
        if (QWidget* window = openWindow(command))
            window_contract::Ask_For_Vertices(window);
        break;
    case CommandKind::SingleWindow:
        showSingleWindow(command.window);
        break;
    case CommandKind::ModalWindow:
        showModalWindow(command.window);
        break;
    case CommandKind::Exit:
        close();
        break;
    case CommandKind::HelpContents:
        desktop_.Show_Help_Topic(QStringLiteral("Manual\\Home.htm"));
        break;
    case CommandKind::WebPage:
        desktop_.Shell_Open(program_info::webPage());
        break;
    case CommandKind::Mail:
        desktop_.Shell_Open(QStringLiteral("mailto:") + program_info::contactMail());
        break;
    case CommandKind::Register:
        desktop_.Start_Program(program_info::registrationProgram(desktop_.Program_Folder()));  // a failure is ignored
        break;
    case CommandKind::UpdateSearch:
        workbench_.windows().runAction(window_registry::kUpdateSearch);
        break;
    }
}

QWidget* frmMain::openWindow(const Command& command)
{
    QWidget* window = createRegisteredWindow(command.window);
    if (!window)
        return nullptr;
    // The flag has to reach the new window before showChild, so that the window knows its mode
    // when it appears.
    window_contract::Open_With_Flag(window, command.flag);
    showChild(window);
    return window;
}

QWidget* frmMain::Open_Window(const QString& name)
{
    Command command;
    command.kind = CommandKind::NewWindow;
    command.window = name;
    return openWindow(command);
}

// Returns null for a name the registry cannot create, after logging it, so every caller must check
// the result.
QWidget* frmMain::createRegisteredWindow(const QString& name)
{
    QWidget* window = workbench_.windows().createWindow(name, this);
    if (!window)
        window_contract::Log_Unregistered_Window(name);
    return window;
}

// A widget that is a window in its own right is shown beside the main window; any other is placed
// in a sub-window of the workspace. Either way closing it destroys it, so callers that keep a
// pointer need a guarded one.
void frmMain::showChild(QWidget* window)
{
    window->setAttribute(Qt::WA_DeleteOnClose);
    if (window->isWindow()) {
        window->show();
        window->raise();
        window->activateWindow();
        return;
    }
    QMdiSubWindow* sub = mdiArea_->addSubWindow(window);
    // The frame is destroyed on closing and takes its child along, which also empties the guarded
    // pointer in singleWindows_.
    sub->setAttribute(Qt::WA_DeleteOnClose);
    sub->show();
}

// The map keeps a guarded pointer for each name. It becomes null when the window is destroyed, so
// the next command creates a new one; otherwise the existing window is brought to the front.
void frmMain::showSingleWindow(const QString& name)
{
    QPointer<QWidget>& window = singleWindows_[name];
    if (!window) {
        window = createRegisteredWindow(name);
        if (!window)
            return;
        showChild(window);
        return;
    }
    QWidget* shown = window->isWindow() ? window.data() : window->window();
    // In the workspace it is the frame around the widget that must be shown and raised, not the
    // widget alone.
    if (auto* sub = qobject_cast<QMdiSubWindow*>(window->parentWidget())) {
        shown = sub;
        mdiArea_->setActiveSubWindow(sub);
    }
    shown->show();
    shown->raise();
    shown->activateWindow();
}

void frmMain::showModalWindow(const QString& name)
{
    QWidget* window = createRegisteredWindow(name);
    if (!window)
        return;
    // A dialog runs its own loop in exec and is deleted when that returns. Any other widget is
    // shown modal without waiting, so this method returns while it is open and the window deletes
    // itself on closing.
    if (auto* dialog = qobject_cast<QDialog*>(window)) {
        dialog->exec();
        delete dialog;
        return;
    }
    // Modality works on windows only, so the widget is made one first. Changing the flag also
    // hides it, which is why show comes last.
    window->setWindowFlag(Qt::Window);
    window->setWindowModality(Qt::ApplicationModal);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->show();
}

// One item number leads to three places: item 9 sets its own check mark, entry 2 of the band
// pop-up and toolbar 1. The new state is the opposite of the menu's check mark, so both menus must
// change together.
void frmMain::toggleBandItem(int item)
{
    if (item < 8 || item > 11)
        return;
    const bool shown = !menus_->checked(item);
    menus_->setChecked(item, shown);
    toolbarPopUp_->setChecked(item - 7, shown);
    Toolbar(item - 8)->setVisible(shown);
}

void frmMain::CoolBar_MouseUp(const QPoint& globalPos)
{
    if (!toolbarPopUp_ || !isEnabled())
        return;
    const int k = toolbarPopUp_->popUp(globalPos, this);
    // Entries 1 to 4 stand for menu items 8 to 11, so choosing entry 3 toggles item 10. Any other
    // result changes nothing.
    if (k >= 1 && k <= 4)
        toggleBandItem(k + 7);
}

int frmMain::showGridPopUp(const QPoint& globalPos)
{
    return gridPopUp_ ? gridPopUp_->popUp(globalPos, this) : 0;
}

void frmMain::m_Menus_ItemHighlight(int item, bool /*enabled*/, bool /*separator*/)
{
    const auto* entry = main_commands::menuBarItem(item);
    // An item number outside the table clears the status text.
    setStatusText(entry ? entry->statusText : QString());
}

void frmMain::setStatusText(const QString& text)
{
    statusPanel_->setText(text);
}

QString frmMain::statusText() const
{
    return statusPanel_->text();
}

int frmMain::CoolBarHeight() const
{
    // The workspace's top edge within the main window, so the height of the menu bar is included.
    return mdiArea_->geometry().top();
}

void frmMain::placeLogo()
{
    // The workspace can be resized before MDIForm_Load has made the logo.
    if (logo_)
        logo_->centreIn(mdiArea_->viewport()->size());
}

bool frmMain::eventFilter(QObject* watched, QEvent* event)
{
    const bool onWorkspace = watched == mdiArea_->viewport();
    const bool onToolbar = std::find(toolbars_.begin(), toolbars_.end(), watched) != toolbars_.end();
    // loaded_ is tested first because menuBar() creates a menu bar when the window has none.
    const bool onBandBar = onToolbar || (loaded_ && watched == menuBar());
    switch (event->type()) {
    case QEvent::Resize:
        if (onWorkspace)
            placeLogo();
        break;
    case QEvent::MouseMove:
    case QEvent::Enter:
        // Clears the text left by the last highlighted menu item once the pointer is over the
        // workspace or a toolbar.
        if (onWorkspace || onToolbar)
            setStatusText({});
        break;
    case QEvent::MouseButtonRelease:
        if (onBandBar && static_cast<QMouseEvent*>(event)->button() == Qt::RightButton) {
            CoolBar_MouseUp(static_cast<QMouseEvent*>(event)->globalPosition().toPoint());
            // The release ends here and does not reach the toolbar or menu bar.
            return true;
        }
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

QMenu* frmMain::createPopupMenu()
{
    // The band bar has its own context menu (CoolBar_MouseUp).
    return nullptr;
}

// A button hidden under the pointer may get no Leave event and would still look hovered when the
// window returns. The flag is cleared and a Leave sent by hand to reset it.
void frmMain::hideEvent(QHideEvent* event)
{
    QMainWindow::hideEvent(event);
    for (QToolButton* button : findChildren<QToolButton*>()) {
        if (!button->underMouse())
            continue;
        button->setAttribute(Qt::WA_UnderMouse, false);
        QEvent leave(QEvent::Leave);
        QCoreApplication::sendEvent(button, &leave);
        button->update();
    }
}

// Each stage can stop the close before anything is saved or released: first the question, then a
// sub-window that stays open. After the unload has run, a further close no longer asks.
void frmMain::closeEvent(QCloseEvent* event)
{
    // Unsaved work in the workbook or the drawing is never dropped unasked: a
    // cancel keeps the program running.
    if (!unloaded_ && exitQuestion_ && !exitQuestion_()) {
        event->ignore();
        return;
    }
    mdiArea_->closeAllSubWindows();
    if (!mdiArea_->subWindowList().isEmpty()) {
        event->ignore();  // a window refused to close
        return;
    }
    closeSingleTopLevelWindows();
    MDIForm_Unload();
    event->accept();
}

void frmMain::closeSingleTopLevelWindows()
{
    // Windows of their own (the CAD tools window) are no workspace sub-windows: they
    // go with the main window too.
    for (const QPointer<QWidget>& window : std::as_const(singleWindows_))
        if (window && window->isWindow())
            window->close();
}

// Runs at most once, and not at all for a window that was never loaded: such a window has read no
// settings and must not write any over the stored ones.
void frmMain::MDIForm_Unload()
{
    if (unloaded_ || !loaded_)
        return;
    unloaded_ = true;
    QApplication::setOverrideCursor(Qt::WaitCursor);
    shutdown_hooks::runConnectionReleases(workbench_.connectionReleases(), workbench_.messages());
    SaveSettings();
    if (unloadMessageBox_)
        unloadMessageBox_();
    QApplication::restoreOverrideCursor();
    // exit, not quit: quit would close the remaining windows one by one, and one that
    // refused would keep a program without its main window running.
    if (quitOnUnload_)
        QCoreApplication::exit(0);
}
