/*
 * Builds the floating tools window and runs its life beside the main window and the drawing. The
 * constructor only builds widgets; activation or showing leads to Form_Activate, which connects to
 * the drawing, hides the main window and adds the tray icon. Form_Unload undoes this, called from
 * closeEvent or the destructor. The flags activating_, activated_ and unloaded_ let the attach run
 * once although several events ask for it. Toolbar buttons are dispatched by key and tray items by
 * index.
 */
#include "exchange/cad/tools/cad_tools_window.h"

#include "controls/common/control_units.h"
#include "controls/trayicon/ktrayicon.h"
#include "core/core_context.h"
#include "core/messages.h"
#include "core/program_settings.h"
#include "exchange/cad/acad_commands.h"
#include "exchange/cad/tools/cad_tools_notice.h"
#include "exchange/spreadsheet/excel_commands.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QStyle>
#include <QTimer>
#include <QToolBar>
#include <QWindow>

#include <variant>

using cad_tools::kMessageTitle;
using control_units::placeInTwips;

namespace {

const QString kCaption = QStringLiteral("Εργαλεία του AutoCAD");
const QString kHelpPage = QStringLiteral("Manual\\Manual_AutoCADTools.htm");
const QString kTrayToolTip = QStringLiteral(" Ζαρμέτη ");

// The window's width and its place on the screen, in twips.
constexpr int kWidthTwips = 5496;
constexpr int kLeftTwips = 6312;
constexpr int kTopTwips = 4356;

// The key serves twice, as the action's object name and as the word Toolbar1_ButtonClick compares,
// so both places must change together. The table's order is the toolbar's order.
struct ToolbarKey {
    const char* key;
    const char* toolTip;
    QStyle::StandardPixmap icon;
};
const ToolbarKey kToolbarKeys[] = {
    {"line", "Σχεδίαση Ευθείας", QStyle::SP_ArrowRight},
    {"point", "Ραπορτάρισμα Σημείου", QStyle::SP_DialogApplyButton},
    {"circle", "Σχεδίαση Κύκλου", QStyle::SP_BrowserReload},
    {"id", "Λήψη Ιδιοτήτων Γραμμών ή Σημείων", QStyle::SP_MessageBoxInformation},
    {"fromExcel", "Ραπορτάρισμα Σημείων από το Excel", QStyle::SP_ArrowDown},
    {"toExcel", "Εξαγωγή Σημείων στο Excel", QStyle::SP_ArrowUp},
    {"grid", "Δημιουργία Καννάβου", QStyle::SP_FileDialogDetailedView},
    {"building", "Διαγράμμιση Κτιρίων", QStyle::SP_DirHomeIcon},
    {"help", "Βοήθεια", QStyle::SP_DialogHelpButton},
    {"ok", "Κλείσιμο", QStyle::SP_DialogCloseButton},
};

}  // namespace

// Connects to nothing yet, so a window built but never shown leaves the main window in view. Of
// the point sources only the workbook is given.
CadToolsWindow::CadToolsWindow(const result_menus::Documents& documents, QWidget* mainWindow,
                               const TrayBackendFactory& trayBackend)
    : QWidget(nullptr, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint
                           | Qt::WindowStaysOnTopHint),
      mainWindow_(mainWindow),
      documents_(documents),
      points_{&documents.excel, nullptr, nullptr}
{
    // The name the shell registers the window under (window_names::frmAutoCAD).
    setObjectName(QStringLiteral("frmAutoCAD"));
    setWindowTitle(kCaption);
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    // The value in the trailing comment is in blue, green, red order, so its C0 is the blue part
    // and comes last here.
    palette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));  // &H00C0FFFF&
    setPalette(palette);
    if (mainWindow)
        setWindowIcon(mainWindow->windowIcon());

    move(twips::toPixels(kLeftTwips), twips::toPixels(kTopTwips));
    buildToolbar();
    buildInputRow();
    buildTrayMenu();
    KTrayIcon1_ = new KTrayIcon(trayBackend, this);
    KTrayIcon1_->setObjectName(QStringLiteral("KTrayIcon1"));
    // Comes after the builders because it works on the row's widgets; it also gives the window its
    // first size.
    Εμφάνιση_Πεδίων(true);
}

// Covers deletion without a close, which would leave the main window hidden. After a close
// activated_ is already false, so the unload is not repeated.
CadToolsWindow::~CadToolsWindow()
{
    if (activated_)
        Form_Unload();
}

void CadToolsWindow::buildToolbar()
{
    Toolbar1_ = new QToolBar(this);
    Toolbar1_->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1_->setIconSize(QSize(16, 16));
    placeInTwips(Toolbar1_, 0, 0, kWidthTwips, 348);
    for (const ToolbarKey& k : kToolbarKeys) {
        const QString key = QString::fromUtf8(k.key);
        QAction* action = Toolbar1_->addAction(style()->standardIcon(k.icon), QString());
        action->setObjectName(key);
        action->setToolTip(QString::fromUtf8(k.toolTip));
        connect(action, &QAction::triggered, this, [this, key] { Toolbar1_ButtonClick(key); });
    }
}

void CadToolsWindow::buildTrayMenu()
{
    mnuTrayMenu_ = new QMenu(QStringLiteral("TrayMenu"), this);
    mnuTrayMenu_->setObjectName(QStringLiteral("mnuTrayMenu"));
    const QString captions[] = {QStringLiteral("Πάντα σε πρώτο πλάνο"), QStringLiteral("Επιστροφή στην Kel"),
                                QStringLiteral("-"), QStringLiteral("Κλείσιμο")};
    // The loop index is also the number mnuTrayMenuItem_Click receives. The separator uses up 2,
    // so an item inserted earlier would shift the closing item from 3.
    for (int i = 0; i < 4; ++i) {
        QAction* item = i == 2 ? mnuTrayMenu_->addSeparator() : mnuTrayMenu_->addAction(captions[i]);
        item->setObjectName(QStringLiteral("mnuTrayMenuItem(%1)").arg(i));
        if (i == 0) {
            item->setCheckable(true);
            // Agrees with the topmost hint that the constructor gives the window.
            item->setChecked(true);
        }
        // A queued call: item 3 ends the program, which must not happen inside the
        // menu's own signal.
        connect(item, &QAction::triggered, this, [this, i] { mnuTrayMenuItem_Click(i); }, Qt::QueuedConnection);
    }
}

// Visibility is read first, because changing the flag hides the window. The show() brings another
// showEvent and so another queued Form_Activate, which the flags there turn away.
void CadToolsWindow::setOnTop(bool onTop)
{
    const bool shown = isVisible();
    setWindowFlag(Qt::WindowStaysOnTopHint, onTop);  // hides the window
    if (shown)
        show();
}

void CadToolsWindow::restoreDrawing()
{
    if (!documents_.acad.olderVersion())
        documents_.acad.Restore_Drawing_Window();
    // In front of the drawing also where the desktop ignores the topmost hint.
    raise();
}

void CadToolsWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // The event comes for losing the activation as well as gaining it, so the state is tested too.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        Form_Activate();
}

void CadToolsWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The platform may never activate a window (an off-screen session): attach once
    // shown all the same, after the show has finished.
    QTimer::singleShot(0, this, [this] { Form_Activate(); });
}

// The main window is hidden only once the connection is held, so a user who gives up still has it
// on screen.
void CadToolsWindow::Form_Activate()
{
    // The retry question itself changes the activation: no second attach meanwhile.
    if (activated_ || unloaded_ || activating_)
        return;
    activating_ = true;
    while (!documents_.acad.ACAD_Connect(true)) {
        const auto answer = documents_.acad.messages().Show_Assistant("Ξανά|Άκυρο", kMessageTitle + "|Παρακαλώ ανοίξτε το AutoCAD", 0);
        // The answer is a button's index, 0 for "Ξανά". Another index, or an answer that is not an
        // int, counts as giving up.
        const int* index = std::get_if<int>(&answer);
        if (!index || *index != 0) {
            activating_ = false;
            close();
            return;
        }
    }
    connectionHold_ = std::make_unique<ΕντολέςACAD::ConnectionHold>(documents_.acad);
    if (mainWindow_)
        mainWindow_->hide();
    setOnTop(keptOnTop());
    restoreDrawing();
    KTrayIcon1_->setTraymenu(mnuTrayMenu_);
    KTrayIcon1_->Add(mainWindow_ ? mainWindow_->windowIcon() : windowIcon(), kTrayToolTip);
    // Set before activating_ is cleared, so there is no moment with both flags down in which a
    // second attach could start.
    activated_ = true;
    activating_ = false;
    raise();
}

// Also runs after a refused connection, when connectionHold_ is empty and its reset does nothing.
// unloaded_ makes activation calls still in the queue return at once.
void CadToolsWindow::Form_Unload()
{
    activated_ = false;
    unloaded_ = true;
    KTrayIcon1_->Remove();
    connectionHold_.reset();
    if (mainWindow_) {
        mainWindow_->show();
        mainWindow_->raise();
        mainWindow_->activateWindow();
    }
}

void CadToolsWindow::closeEvent(QCloseEvent* event)
{
    Form_Unload();
    event->accept();
}

void CadToolsWindow::mnuTrayMenuItem_Click(int Index)
{
    switch (Index) {
    case 0:
        // Qt toggles the check mark before it emits triggered, so keptOnTop already gives the new
        // state.
        setOnTop(keptOnTop());
        break;
    case 1:
        close();
        break;
    case 3: {
        // The program's normal exit, with its questions about unsaved work; when the
        // user keeps the program, the main window is back on screen.
        QPointer<QWidget> main = mainWindow_;
        close();
        if (main)
            main->close();
        break;
    }
    default:
        break;
    }
}

void CadToolsWindow::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        dragWindow();
    QWidget::mousePressEvent(event);
}

// Swallows the left press on a label. Passed on, it could travel from the label to mousePressEvent
// and start a second move.
bool CadToolsWindow::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonPress
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        dragWindow();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The window system carries out the move, so no mouse positions are tracked here. Before the
// native window exists there is no handle and nothing happens.
void CadToolsWindow::dragWindow()
{
    if (QWindow* handle = windowHandle())
        handle->startSystemMove();
}

// An unknown key only raises the window. After "ok" the window is no longer visible, so
// raiseAfterCommand leaves it alone.
void CadToolsWindow::Toolbar1_ButtonClick(const QString& key)
{
    if (key == QLatin1String("line")) {
        startLineMode();
    } else if (key == QLatin1String("point")) {
        startPointMode();
    } else if (key == QLatin1String("circle")) {
        startCircleMode();
    } else if (key == QLatin1String("id")) {
        Στοιχεία_Οντότητας();
    } else if (key == QLatin1String("grid")) {
        runGridCommand();
    } else if (key == QLatin1String("fromExcel")) {
        Εμφάνιση_Πεδίων(true);
        Σημεία_Excel_To_AutoCAD();
    } else if (key == QLatin1String("toExcel")) {
        Εμφάνιση_Πεδίων(true);
        Σημεία_AutoCAD_To_Excel();
    } else if (key == QLatin1String("building")) {
        Εμφάνιση_Πεδίων(true);
        Κτίριο_Διαγράμμιση();
    } else if (key == QLatin1String("help")) {
        showHelp();
    } else if (key == QLatin1String("ok")) {
        close();
    }
    raiseAfterCommand();
}

void CadToolsWindow::raiseAfterCommand()
{
    // A pick brings the drawing in front; where the desktop does not keep this window
    // on top by itself, it comes back in front when the command is done.
    if (isVisible())
        raise();
}

// The check mark is the only record of this setting, and it is read from the first action, so item
// 0 must stay first in the menu.
bool CadToolsWindow::keptOnTop() const
{
    return mnuTrayMenu_->actions().front()->isChecked();
}

// Asks for the settings at each call. The result carries the address of points_, so it must not be
// kept longer than this window.
CoreContext CadToolsWindow::readingContext()
{
    return coreContextOf(documents_.acad.settings(), documents_.acad.messages(), &points_);
}

void CadToolsWindow::showHelp()
{
    if (showHelp_)
        showHelp_(kHelpPage);
}
