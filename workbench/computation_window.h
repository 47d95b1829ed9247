#pragma once
// ComputationWindow: the frame that every computation window stands on (the
// surveying windows here, the network and fit windows in networks/ and fits/).
//
// What the frame gives a window
//   - The window itself: a workspace sub-window, fixed in size without minimise and
//     maximise buttons (WindowSpec::sizable for the windows that the user sizes),
//     titled by its caption, with the Greek window name as objectName. Positions
//     and sizes are given in twips and placed as controls/common/twips.h converts them.
//   - Toolbar1 and the one command entry Toolbar1_ButtonClick(key): every grid's
//     open edit is ended first (toolbar buttons take no focus), then "calc" runs
//     Calculate(), "erase" Erase(), "save" Save_Sheet(), "load" Load_Sheet(), "help"
//     the window's help page, "ok" closes the window; any other key goes to
//     Toolbar_Key(), and a key that no one knows does nothing. A failure never
//     escapes a command: it is reported through the program's error report.
//   - The control arrays txtInput(i) (MorvexBox), txtOutput(i) (read-only result
//     boxes), lblInput(i) and lblOutPut(i) (CaptionLabel), named "txtInput(0)" …
//   - Reading: Parse_Points (Parse_More_Points) / Resolve_CAD_Points / Read_Points for point boxes,
//     Read_Numbers for number boxes (the window's own message when one is not a
//     number), Output_Decimals from the numbers read, never from box texts.
//     Show_Message for the program's message box, Show_Critical for the platform's
//     critical box (both through the message sink; tests script both).
//   - The result state Λύθηκε / Δεκαδικά, committed by Accept_Result only once the
//     computation has succeeded, so that a calculation that stops leaves the
//     previous result, its decimals, its texts and its hand-over as they were.
//   - Hand-over: Add_Hand_Over(caption, event, result) makes the caption a link
//     while a result is held and offers the result in the main window's result
//     menu when the caption is released (or clicked).
//   - Grids: Setup_Grid (columns, look, focus border, grid menu, shaded result
//     cells of added rows); every grid set up here gets its edit ended before any
//     command reads it.
//   - Report sheets (Save_Report, Load_Report) and drawing (Draw_In_CAD) run the
//     window's blocks inside the exchange layer's sequences.
//   - The services the window was made with (WindowServices, implemented by the
//     shell's Workbench): settings, messages, the result offer, the report sheet and
//     the drawing output, help and opening another window by name.
//     Open_Window, Window_Rect and Move_Window place follow-up windows beside this one.
//   - Fixed steps the frame owns, each with a hook for the window's own part:
//       Erase()        empties the boxes and the result, then Erase_Window(hadResult)
//                      with whether a result was held before;
//       resizing       the toolbar follows the width, the sub-window the size, then
//                      Lay_Out() places the window's controls;
//       opening flag   the shell's Set_Opening_Flag is kept here when the window
//                      takes the flag (Takes_Opening_Flag) and handed to
//                      Apply_Opening_Flag at the window's next show or activation;
//       drawing pick   Resolve_CAD_Points (and Read_Points) is false when the window
//                      was closed while the user picked, so nothing after it runs on
//                      a closed window.
//     A window that overrides event() calls the frame's first.
//
// Building a window on the frame
//
//   class FirstProblemWindow : public ComputationWindow {
//       Q_OBJECT
//   public:
//       explicit FirstProblemWindow(WindowServices& services, QWidget* parent = nullptr);
//   protected:
//       void Calculate() override;
//       void Erase_Window(bool hadResult) override;    // after the frame's erase
//       bool Toolbar_Key(const QString& key) override;  // the window's own keys
//   };
//
//   FirstProblemWindow::FirstProblemWindow(WindowServices& services, QWidget* parent)
//       : ComputationWindow(services, {"frmΑΘεμ", "Α' Θεμελιώδες", "Manual\\Manual_AThem.htm", 4344, 2544}, parent)
//   {
//       Add_Toolbar({Key::calc(), Key::erase(), {"refresh", "Διαδοχικοί Υπολογισμοί", true},
//                    Key::help(), Key::ok()}, 504);
//       Add_Input_Label("Σημείο 1      :", {120, 600, 1095, 225});          // lblInput(0)
//       Add_Input(Entry::Coordinates, {1215, 540, 2985, 330}, kPointTooltip);  // txtInput(0)
//       …
//       Add_Hand_Over(Add_Output_Label("Σημείο 2 :", {…}), HandOverEvent::MouseUp,
//                     [this] { return PopUpValue{PopUpPointData{p.X, p.Y, Δεκαδικά()}}; });
//   }
//
//   void FirstProblemWindow::Calculate()
//   {
//       auto points = Parse_Points({txtInput(0)});       // the parser's message on failure
//       if (!points) return;
//       auto numbers = Read_Numbers({txtInput(1), txtInput(2)}, kMissingData);
//       if (!numbers || !Resolve_CAD_Points(*points)) return;
//       const auto decimals = Output_Decimals({(*points)[0].X, (*points)[0].Y, (*numbers)[1]});
//       … compute; return on a failure (nothing changed yet) …
//       Accept_Result(decimals);                          // Λύθηκε, Δεκαδικά, link look
//       txtOutput(0)->setPlainText(…);
//   }
//
// A grid window (polygon areas, the network and fit windows) sets its grids up
// through the frame:
//
//       grid = new tabulon(this);                          // placed, or handed to a Splitter
//       Setup_Grid(grid, {{"Κωδ.", 40}, {"X", 105, 2}, {"Y", 105, 2}, {"Υπόλ.", 80, 2, true}},
//                  {.autoNewRow = true, .gridMenu = true, .shadedColumn = 4});
//
// and fills in the frame's hooks for the sheet keys and for its size:
//
//   void PolygonAreasWindow::Save_Sheet()
//   {
//       Save_Report(ReportKind::Εμβαδό, "Εμβαδό Πολυγώνου", [&] { Excel().EXCEL_Write_…; });
//   }
//   void PolygonAreasWindow::Load_Sheet()
//   {
//       Load_Report(ReportKind::Εμβαδό, [&] { Excel().EXCEL_Select(4, 1); Excel().EXCEL_Read_Grid(*grid, 3); });
//   }
//   void PolygonAreasWindow::Lay_Out() { … the grid follows the window's size … }
//
// A key of its own ("autocad") it answers in Toolbar_Key: Draw_In_CAD([&] { Acad().ACAD_Add_Line(…); }).
//
// A window that takes an opening flag overrides Takes_Opening_Flag and
// Apply_Opening_Flag; one that asks for vertices overrides Asks_For_Vertices and
// AskForVertices of window_contract::ShellWindow.
//
// The shell registers each window class in the workbench's window registry
// (Workbench::windows()) under its window name (shell/program_windows.cpp), from a
// start-up function: a self-registering static in this static library would be
// dropped by the linker.

#include "core/core_context.h"
#include "core/popup_point.h"
#include "core/records.h"
#include "workbench/window_contract.h"

#include <QEvent>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

class CaptionLabel;
class MorvexBox;
class QAction;
class QLabel;
class QMdiSubWindow;
class QPlainTextEdit;
class QToolBar;
class tabulon;
class WindowServices;
namespace messages {
class MessageSink;
}
namespace ΕντολέςEXCEL {
class ReportSheet;
}
namespace ΕντολέςACAD {
class DrawingOutput;
}

// A rectangle in twips within the window's client area: left, top, width, height.
struct TwipsRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// What makes one window: its name (objectName), caption, help page and client size
// in twips. A sizable window starts at that size and may be sized by the user.
struct WindowSpec {
    QString name;
    QString caption;
    QString helpPage;  // "Manual\\Manual_AThem.htm"
    double clientWidth = 0;
    double clientHeight = 0;
    bool sizable = false;
};

// One toolbar button: its key (also the action's objectName), its tooltip,
// whether it is a two-state button whose value the window reads, and, for a key
// that has no picture of its own, a short glyph drawn as its picture.
struct ToolbarButton {
    QString key;
    QString tooltip;
    bool twoState = false;
    QString glyph = {};
};

// The buttons every window has, with their tooltips.
namespace Key {
ToolbarButton calc();
ToolbarButton erase();
ToolbarButton help();
ToolbarButton ok();
}  // namespace Key

// The tooltip of every point box.
inline const QString kPointTooltip = QStringLiteral("π.χ. 32.4345,65.234 ή  #43 ή &76");

// One message of a window through the program's message box, centred, one button.
struct WindowMessage {
    std::string labels;  // "title|text"
    int type = 5;        // the message kind and its sound
    std::string buttons = "&Ok";
};

// Entry types of the input boxes (MorvexBox Enter_Type).
enum class Entry { AnyType = 0, Numeric = 1, Coordinates = 2, LineEquation = 3 };

// The caption event that hands a result over: the release of any mouse button, or a
// left click (the second fundamental problem).
enum class HandOverEvent { MouseUp, Click };

// One grid column: header, width in pixels, key mask (0 any, 1 upper case,
// 2 numeric, 3 date, 4 check box) and whether the user may edit it.
struct GridColumn {
    QString header;
    int width = 64;
    std::int16_t mask = 0;
    bool readOnly = false;
};

// How a grid serves its window.
struct GridOptions {
    bool autoNewRow = true;       // the last row is the empty input row
    bool gridMenu = false;        // the right button offers the main window's grid menu
    int shadedColumn = 0;         // a column shaded in every row the grid adds (0: none)
    std::int32_t shadeColour = 0x00FFFF00;
    bool followFocus = true;      // border 5 while the grid has the focus, else 6 (false: 6 always)
    int borderStyle = 0;          // a fixed border style in place of the above (0: none)
};

// The typed contract through which the shell opens windows (window_contract.h): a
// window that takes an opening flag or asks for vertices overrides its members.
class ComputationWindow : public QWidget, public window_contract::ShellWindow {
    Q_OBJECT
public:
    explicit ComputationWindow(WindowServices& services, const WindowSpec& windowSpec, QWidget* parent = nullptr);
    ~ComputationWindow() override;

    // The one command entry of the window (see the top of this file).
    void Toolbar1_ButtonClick(const QString& key);

    // The result state: a result is held / the decimals it is shown and handed with.
    bool Λύθηκε() const { return solved_; }
    std::int16_t Δεκαδικά() const { return decimals_; }

    // The value of a two-state toolbar button: true while pressed.
    bool Button_Value(const QString& key) const;
    void Set_Button_Value(const QString& key, bool pressed);

    // The control arrays; nullptr past the end.
    MorvexBox* txtInput(int index) const;
    QPlainTextEdit* txtOutput(int index) const;
    QLabel* lblInput(int index) const;
    CaptionLabel* lblOutPut(int index) const;
    int txtInputCount() const { return static_cast<int>(inputs_.size()); }
    int txtOutputCount() const { return static_cast<int>(outputs_.size()); }

    QToolBar* Toolbar1() const { return toolbar_; }
    const WindowSpec& windowSpec() const { return spec_; }
    // What the window sees of the program, handed to it at its making.
    WindowServices& services() const { return services_; }
    // The report sheet and the drawing output of the services.
    ΕντολέςEXCEL::ReportSheet& Excel() const;
    ΕντολέςACAD::DrawingOutput& Acad() const;

    // The sub-window of the workspace that shows this window, or nullptr.
    QMdiSubWindow* subWindow() const;

    // The shell's opening flag: None is always taken; a flag the window takes
    // (Takes_Opening_Flag) is kept and applied at the window's next show or
    // activation, at once when it is visible already. False for any other flag.
    bool Set_Opening_Flag(window_contract::OpeningFlag flag) final;
    // The flag kept and not yet applied (None when there is none).
    window_contract::OpeningFlag Pending_Opening_Flag() const { return pendingFlag_; }

protected:
    // "calc" and "erase". Erase empties every txtInput and txtOutput, gives
    // txtInput(0) the focus and clears the result (Clear_Result), then calls
    // Erase_Window with whether a result was held before, for the window to restore
    // its own captions, counters and tables.
    virtual void Calculate() = 0;
    void Erase();
    virtual void Erase_Window(bool hadResult);
    // "save" and "load": the window's report sheet (nothing for a window without it).
    virtual void Save_Sheet();
    virtual void Load_Sheet();
    // The window's own keys; true when the key was the window's.
    virtual bool Toolbar_Key(const QString& key);
    // Places the window's controls for its current size, after the frame has placed
    // the toolbar; called on every resize.
    virtual void Lay_Out();
    // The opening flag the window takes, and what it does with it when applied.
    virtual bool Takes_Opening_Flag(window_contract::OpeningFlag flag) const;
    virtual void Apply_Opening_Flag(window_contract::OpeningFlag flag);

    // ---- Building ---------------------------------------------------------------
    // Toolbar1 across the top, heightTwips high, the buttons in the given order.
    void Add_Toolbar(std::initializer_list<ToolbarButton> buttons, double heightTwips);
    // Places a control at a rectangle in twips.
    static void Place(QWidget* control, const TwipsRect& rect);
    // The next txtInput: flat, of the entry type, with its tooltip.
    MorvexBox* Add_Input(Entry type, const TwipsRect& rect, const QString& tooltip = {});
    // The next txtOutput: multi-line, read-only, the result colour (&H00FFFF00).
    // A log box gets a vertical scroll bar.
    QPlainTextEdit* Add_Output(const TwipsRect& rect, bool log = false);
    // The next lblInput / lblOutPut.
    QLabel* Add_Input_Label(const QString& caption, const TwipsRect& rect);
    CaptionLabel* Add_Output_Label(const QString& caption, const TwipsRect& rect);
    // Any other label, named as given ("lblPoints(0)", "Label1(1)").
    CaptionLabel* Add_Label(const QString& name, const QString& caption, const TwipsRect& rect);
    // A subscript ("12") of a caption, placed right after the caption's text up to
    // and including `after` ("Γωνία Διεύθυνσης G"), at topTwips, in a smaller font.
    QLabel* Add_Subscript(const QString& name, const QString& text, const QLabel* caption, const QString& after,
                          double topTwips);
    // A thin frame used as a separating rule.
    QWidget* Add_Rule(const QString& name, const TwipsRect& rect);

    // Makes the window taller (or, negative, shorter) by twips, with its sub-window.
    void Grow_Window(double twips);
    // Chained mode's log box: shown empty with the window taller by growthTwips, or
    // hidden with its text kept and the window shorter by as much.
    void Show_Log(QPlainTextEdit* log, bool shown, double growthTwips);

    // ---- Reading ----------------------------------------------------------------
    // What the computations read of the settings in force, and the program's message
    // sink they report to: every core routine the window calls takes it.
    CoreContext Core_Context() const;
    // The settings values in force.
    const ProgramSettingsRecord& Settings() const;
    // Reads the point boxes in order through the point parser with its messages; the
    // first failing point stops (none). Starts a new calculation: "&code" points come
    // back as (0, 0) with their code and are noted as this window's picks to make.
    std::optional<std::vector<PointRecord>> Parse_Points(std::initializer_list<const MorvexBox*> boxes);
    // Reads further point boxes of the same calculation, after other checks: as
    // Parse_Points, but the picks noted before stay noted, so that one pick resolves
    // them all.
    std::optional<std::vector<PointRecord>> Parse_More_Points(std::initializer_list<const MorvexBox*> boxes);
    // Replaces the "&code" points by one pick in the drawing, in the order typed;
    // `points` is every point read since Parse_Points, in the order read. False when
    // the pick failed or was cancelled (the points are then unusable), or when the
    // window was closed during the pick: the caller then returns at once.
    bool Resolve_CAD_Points(std::vector<PointRecord>& points);
    // Both at once.
    std::optional<std::vector<PointRecord>> Read_Points(std::initializer_list<const MorvexBox*> boxes);
    // The numbers of the boxes ("." as the decimal point); the message and none
    // when a box does not hold a number.
    std::optional<std::vector<double>> Read_Numbers(std::initializer_list<const MorvexBox*> boxes,
                                                    const WindowMessage& whenNotNumber);
    // The largest decimals of the numbers (their shortest text: 4.2300 counts two),
    // plus the setting AddPrecision when asked.
    std::int16_t Output_Decimals(std::initializer_list<double> numbers, bool withAddPrecision = true) const;
    std::int16_t Output_Decimals(const std::vector<double>& numbers, bool withAddPrecision = true) const;
    // Shows a message of the window.
    void Show_Message(const WindowMessage& message) const;
    // The program's message sink, for a window's own questions.
    const messages::MessageSink& Messages() const;
    // Shows the platform's critical box through the message sink, for the windows that
    // use it in place of the program's message box.
    void Show_Critical(const QString& title, const QString& text);

    // ---- Result and hand-over ----------------------------------------------------
    // Commits a computed result: Λύθηκε, Δεκαδικά and the link look of the hand-over
    // captions. Call it after the computation has succeeded, before writing texts.
    void Accept_Result(std::int16_t decimals);
    // Λύθηκε false, link look off.
    void Clear_Result();
    // Makes the caption hand the result over on the event while a result is held.
    // `result` may ask the user which result is meant (a modal question): when the
    // window is closed meanwhile nothing is offered.
    void Add_Hand_Over(CaptionLabel* caption, HandOverEvent event, std::function<PopUpValue()> result);
    // Offers a result in the main window's result menu at a global position (the
    // mouse), which hands it to the chosen item's handler. The menu's handlers run
    // with the event loop going and the window may be closed meanwhile: false when
    // it is gone, and then the caller touches nothing of it.
    bool Offer(const PopUpValue& value, const QPoint& globalPos);

    // ---- Grids -------------------------------------------------------------------
    // Columns (headers, widths, masks, read-only), AutoNewRow, border style 6 that
    // follows the focus (5 while focused), no row header, no range selection, the
    // cell text selected when an edit begins, bold headers; the grid menu and the
    // shaded result cells as the options say. The grid's edit is ended before every
    // command.
    void Setup_Grid(tabulon* grid, const std::vector<GridColumn>& columns, const GridOptions& options = {});
    // Widens a column whose header text is wider than the column in the header font
    // (the designed widths assume a narrower desktop font); Setup_Grid does it for
    // every column, a window calls it for a header it writes later.
    static void Fit_Column_To_Header(tabulon& grid, qint32 column);
    // Ends the open cell edit of every grid set up here, keeping its text.
    void End_Grid_Edits();
    const std::vector<QPointer<tabulon>>& grids() const { return grids_; }

    // ---- Report sheets and drawing ---------------------------------------------------
    // Save: attach, the save dialog for the kind, the header with the title, then
    // writeBlocks, then the return window. False when the user gave up.
    bool Save_Report(const std::string& kind, const std::string& title, const std::function<void()>& writeBlocks);
    // Load: attach, the load dialog; when a sheet was chosen, acceptSheet (when
    // given) may still refuse it with its own message, before anything is erased;
    // then the window's Erase and readBlocks. The main window comes back in every case.
    bool Load_Report(const std::string& kind, const std::function<void()>& readBlocks,
                     const std::function<bool()>& acceptSheet = {});
    // Drawing: attach to the drawing (asking the user to open one), draw, release.
    bool Draw_In_CAD(const std::function<void()>& draw);

    // ---- Help and other windows ---------------------------------------------------
    void Show_Help();
    // The page "help" opens from now on, for a window whose page follows its mode.
    void Set_Help_Page(const QString& page) { spec_.helpPage = page; }
    // A new instance of another window, shown in the workspace (the frame hooks).
    QWidget* Open_Window(const QString& windowName) const;
    // Closes the window (its sub-window, when it has one).
    void Close_Window();
    // A window's outer rectangle in its container (the workspace), in twips: the
    // sub-window's when it has one. Move_Window moves it there.
    static TwipsRect Window_Rect(const QWidget* window);
    static void Move_Window(QWidget* window, double leftTwips, double topTwips);

    // A number as Number_To_Text writes it ("." as the decimal point, no trailing
    // zeros); decimals −1 leaves it unrounded.
    static QString Number(double value, int decimals);
    // Appends a line to a log box and shows its end.
    static void Append_Line(QPlainTextEdit* log, const QString& line);

    // A std::string as a QString and back (UTF-8).
    static QString Q(const std::string& text) { return QString::fromStdString(text); }
    static std::string S(const QString& text) { return text.toStdString(); }

    bool event(QEvent* event) override;
    // The toolbar follows the width, then the window's Lay_Out.
    void resizeEvent(QResizeEvent* event) final;
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The client size the window was laid out for: a workspace sub-window sizes itself by
    // it (a window without a layout has no size hint of its own).
    QSize sizeHint() const override;

private:
    struct HandOver {
        QPointer<CaptionLabel> caption;
        std::function<PopUpValue()> result;
    };

    void runCommand(const QString& key);
    void applyPendingFlag();
    void followSubWindow(QEvent::Type type);
    void fitSubWindow();
    void focusFirstControl();
    void setLinkLook(bool on);
    void handOver(int index);

    WindowServices& services_;
    WindowSpec spec_;
    QToolBar* toolbar_ = nullptr;
    std::vector<MorvexBox*> inputs_;
    std::vector<QPlainTextEdit*> outputs_;
    std::vector<QLabel*> inputLabels_;
    std::vector<CaptionLabel*> outputLabels_;
    std::vector<HandOver> handOvers_;
    std::vector<QPointer<tabulon>> grids_;
    bool solved_ = false;
    std::int16_t decimals_ = 0;
    window_contract::OpeningFlag pendingFlag_ = window_contract::OpeningFlag::None;
    // Counts the accepted closes, so that a pick can tell the window was closed meanwhile.
    int closings_ = 0;
    // The points read since the last Parse_Points, and which of them (by place in
    // that order) wait for a pick, with their codes: this window's own, so that no
    // other window's picks mix with them.
    struct PendingPick {
        std::size_t place = 0;
        std::string code;
    };
    std::size_t pointsRead_ = 0;
    std::vector<PendingPick> pendingPicks_;
};
