#pragma once
// The CAD tools window: a small floating window that stays above the drawing while
// the main window steps aside. It holds the drawing connection (a ConnectionHold of
// the CAD command set) while it is open, shows an icon in the notification area
// whose menu brings the main window back or ends the program, draws lines, points
// and circles from values typed into its input row (handed to the main window's
// result-menu handlers) and identifies a line or point of the drawing.
//
//     auto* tools = new CadToolsWindow(workbench.documents(), mainWindow);  // the shell's factory
//     tools->show();                                  // activation attaches
//     tools->Toolbar1_ButtonClick("line");            // what the toolbar keys do
//
// The window itself (its toolbar, tray icon, activation and unload) is in
// cad_tools_window.cpp, its input row (the modes, the line forms and drawing what the
// row holds) in cad_tools_input_row.cpp, and the toolbar's commands on the drawing and
// the workbook in cad_tools_commands.cpp.

#include "controls/trayicon/tray_backend.h"
#include "core/popup_point.h"
#include "exchange/cad/tools/entity_identification.h"
#include "exchange/cad/tools/progress_window.h"
#include "exchange/results/result_menus.h"

#include <QPointer>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

class KTrayIcon;
class MorvexBox;
class QAction;
class QLabel;
class QMenu;
class QPushButton;
class QToolBar;
namespace ΕντολέςACAD {
class ConnectionHold;
}
namespace cad {
class Drawing;
}

class CadToolsWindow : public QWidget {
    Q_OBJECT
public:
    // The main window is hidden while this window is open and shown again when it
    // closes; this window is a top-level window of its own, not its child, so that
    // hiding the main window leaves it on screen. Its results go to the result-menu
    // handlers; it works on the documents through their command sets, which must
    // outlive it. Its icon in the notification area is shown through the backend
    // trayBackend makes (the desktop's own when it is empty).
    CadToolsWindow(const result_menus::Documents& documents, QWidget* mainWindow = nullptr,
                   const TrayBackendFactory& trayBackend = {});
    ~CadToolsWindow() override;

    // How the window shows its help page ("help" key); without it the key does nothing.
    void setHelp(std::function<void(const QString& page)> showHelp) { showHelp_ = std::move(showHelp); }

    // The input modes.
    enum Mode : std::int16_t { NoMode = 0, LineMode = 1, PointMode = 2, CircleMode = 3 };

    // Attaches to the drawing, hides the main window and shows the tray icon; does
    // nothing while the window is already activated.
    void Form_Activate();
    bool Activated() const { return activated_; }
    Mode InputMode() const { return mode_; }

    // The toolbar's commands by key ("line", "point", "circle", "id", "fromExcel",
    // "toExcel", "grid", "building", "help", "ok"); other keys do nothing.
    void Toolbar1_ButtonClick(const QString& key);
    // Shows (Hide false) or hides the input row and sets the window's height.
    void Εμφάνιση_Πεδίων(bool Hide);
    // The line-format switch: "Σ" → "ax" → "ay" → "Σ"; any other caption stays.
    void cmdLineFormat_Click();
    // Draws what the row holds, by the mode.
    void cmdOk_Click();
    // The tray menu's items: 0 topmost on/off, 1 back to the main window, 3 end.
    void mnuTrayMenuItem_Click(int Index);
    // The identification command: one selected line or point into the input row.
    void Στοιχεία_Οντότητας();
    // The coordinate grid of the scale (Style 1 squares, other crosses) between two
    // corners the user picks, rounded to the grid step.
    void Σχεδίαση_Κανάβου(std::int16_t Scale, std::int16_t Style);
    // Every point row of the active sheet marked in the drawing / the marked points
    // of the drawing written into the active sheet before the active row.
    void Σημεία_Excel_To_AutoCAD();
    void Σημεία_AutoCAD_To_Excel();
    // The wall band of a building whose corners the user picks, hatched.
    void Κτίριο_Διαγράμμιση();
    // The progress window of the latest transfer while it is open.
    ProgressWindow* frmGradient() const { return gradient_; }

    KTrayIcon* trayIcon() const { return KTrayIcon1_; }
    QMenu* trayMenu() const { return mnuTrayMenu_; }

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // ---- The window (cad_tools_window.cpp)
    void buildToolbar();
    void buildTrayMenu();
    void setOnTop(bool onTop);
    bool keptOnTop() const;
    void restoreDrawing();
    void raiseAfterCommand();
    void Form_Unload();
    void showHelp();
    void dragWindow();
    // The context the window reads its boxes and computes with.
    CoreContext readingContext();

    // ---- The input row (cad_tools_input_row.cpp)
    void buildInputRow();
    void setHeightInTwips(int twips);
    void startLineMode();
    void startPointMode();
    void startCircleMode();
    // The caption of the input row ("Κύκλος :"), as wide as its text up to the next label.
    void setRowCaption(const QString& text);
    // Places the input row's texts and boxes so that every text shows whole, a blank
    // before the next control.
    void layOutInputRow();
    void showPointRow(int heightTwips);
    // A line or a point the identification found, in the row as if typed.
    void showLineRow(const LineRecord& line);
    void showFoundPoint(const PointRecord& point);
    bool drawLine();
    bool markPoint();
    bool drawCircle();

    // ---- The commands (cad_tools_commands.cpp)
    // The drawing the commands work on; while none is open the user is asked to open
    // one (nullptr when the user declines).
    cad::Drawing* attachedDrawing();
    void runGridCommand();
    ProgressWindow* showProgress(const QString& tag, const QString& title, int minimum, int maximum);

    QPointer<QWidget> mainWindow_;
    result_menus::Documents documents_;
    // The drawing connection, held from the activation to the unload.
    std::unique_ptr<ΕντολέςACAD::ConnectionHold> connectionHold_;
    // The typed points' sources: "#" codes in the workbook; "&" codes are refused here.
    point_sources::PointSources points_;
    std::function<void(const QString& page)> showHelp_;
    Mode mode_ = NoMode;
    bool activated_ = false;
    bool unloaded_ = false;
    bool activating_ = false;

    QToolBar* Toolbar1_ = nullptr;
    KTrayIcon* KTrayIcon1_ = nullptr;
    QLabel* lblCommandLine_ = nullptr;
    QLabel* Label1_ = nullptr;
    QLabel* Label2_ = nullptr;
    QLabel* Label3_ = nullptr;
    MorvexBox* Morvex1_ = nullptr;
    MorvexBox* Morvex2_ = nullptr;
    QPushButton* cmdLineFormat_ = nullptr;
    QPushButton* cmdOk_ = nullptr;
    QMenu* mnuTrayMenu_ = nullptr;
    QPointer<ProgressWindow> gradient_;
};
