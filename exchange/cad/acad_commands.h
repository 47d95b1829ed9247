#pragma once
// The CAD command set: the one place through which the program talks to the drawing
// application. It attaches to the open drawing (never opening one unasked), keeps
// the connection and the version text, switches and queries layers, adds lines,
// circles, texts and construction lines, writes coordinate labels and lets the user
// pick points through a filter.
//
// A refused operation of the drawing (a bad argument, a missing layer) ends only that
// operation: it is reported through the program's error report and the function
// returns its failure value.
//
// The command that attaches holds the drawing (cad::CommandHold) until it releases the
// connection or returns to the event loop it runs from, so that the drawing is not
// closed under it while it asks the user something; the drawing it attaches to is
// shown in its window.
//
// The command set is one object, CommandSet, that the program keeps while it runs
// (the shell's Workbench owns it): the connection, the pick windows and the drawing's
// side of the point reader are its members, so a test makes a fresh one. The
// computation windows see only its DrawingOutput side (drawing_output.h).

#include "core/messages.h"
#include "core/program_settings.h"
#include "core/records.h"
#include "exchange/cad/drawing_output.h"
#include "exchange/cad/drawing_point_source.h"

#include <QPointer>

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace cad {
class Application;
class Entity;
class LineEntity;
class CircleEntity;
class TextEntity;
class Drawing;
}  // namespace cad

namespace ΕντολέςACAD {

// The windows of the program around a pick, where a caller wants its own. Where a
// hook is not set, the command set's pickScreen serves; bringing the drawing forward
// shows the drawing window maximized.
struct PickWindows {
    std::function<void(const std::string& text)> showPrompt;  // top-left, on top
    std::function<void()> closePrompt;
    std::function<void()> restoreMainWindow;   // bring the main window back, maximized
    std::function<void()> restoreDrawingWindow;  // bring the drawing forward, maximized
};

class CommandSet final : public DrawingOutput {
public:
    // Bound to the drawing application it works on and to the settings it reads (the
    // point layer, marks and colours), both for as long as it lives.
    CommandSet(cad::Application& app, const ProgramSettingsRecord& settings, const messages::MessageSink& sink)
        : app_(app), settings_(settings), sink_(sink)
    {
    }
    // Ends the hold of a command still running.
    ~CommandSet() override;
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    // The settings the command set reads.
    const ProgramSettingsRecord& settings() const { return settings_; }
    // Where the command set's messages and error reports go.
    const messages::MessageSink& messages() const { return sink_; }

    // Connection state.
    cad::Application* ACAD_App() const { return attached_; }  // the attached application, or nullptr
    bool ACAD_Connected() const { return connected_; }         // the latest attach succeeded
    bool ACAD_Held() const { return holds_ > 0; }              // a ConnectionHold holds the connection
    const std::string& ACAD_Version() const { return version_; }  // of the latest attach, e.g. "14.0"

    // The attached drawing is of the older version "14.0": no prompt line, picks end
    // with Esc, point blocks and text alignment of its own.
    bool olderVersion() const { return version_ == "14.0"; }

    void Set_Pick_Windows(PickWindows windows);

    // Attaches to the open drawing (while the connection is held: answers true and
    // attaches nothing again); without one, also while held, asks "Ξανά|Άκυρο" unless
    // Quiet, and "Ξανά" starts an empty drawing in its window.
    bool ACAD_Connect(bool Quiet = false) override;
    // Lets the connection go, unless it is held, and ends the command's hold on the
    // drawing. A command run from a question of another (in a deeper event loop)
    // leaves that one its connection and its hold.
    void ACAD_Release() override;

    // Op 0 activate, 1 delete, 2 add and activate, 3 erase the layer's entities,
    // 4 exists (exact, case-sensitive), 5 rename to NewName. Only op 4 can return true.
    bool ACAD_Layer_Command(const std::string& LayerName, std::int32_t Op, const std::string& NewName = {});
    // The name of the attached drawing's active layer ("" when none is attached).
    std::string ACAD_Active_Layer();

    cad::LineEntity* ACAD_Add_Line(const PointRecord& P1, const PointRecord& P2, std::optional<int> Color = {}) override;
    cad::CircleEntity* ACAD_Add_Circle(const PointRecord& Centre, double Radius,
                                       std::optional<std::int16_t> Color = {});
    cad::TextEntity* ACAD_Add_Text(double X, double Y, const std::string& Text, double Height,
                                   std::optional<std::int16_t> Color = {});

    // The code and the coordinates of a point as texts beside it.
    void ACAD_Label_Point(const PointRecord& Point, bool ShowCode, std::int16_t Decimals);

    // Draws Line as a construction line (DrawLine) and its equation near a point the
    // user picks (ShowEquation).
    void ACAD_Draw_Line(const LineRecord& Line, bool ShowEquation, bool DrawLine, std::optional<int> Color,
                        std::int16_t Decimals);

    // Lets the user select plain points and point-block references (or, with an entity
    // type word, entities of that type) and returns them in selection order; empty when
    // the selection was cancelled or failed. The selection set used is always deleted.
    std::vector<cad::Entity*> ACAD_Select_Points(const std::string& EntityName = {});

    // Regenerates the drawing in all viewports.
    void ACAD_Regen();

    // Shows the drawing window maximized and in front (opening an empty drawing when
    // none is open).
    void Restore_Drawing_Window();

    // The attached drawing, or nullptr.
    cad::Drawing* Active_Drawing();

    // ---- Point marking (point_marking.h tells the convention; the block and its
    // references: drawing_output.h)

    bool ACAD_Create_Point_Block() override;
    bool ACAD_Insert_Point_Block(const PointRecord& Point, bool KeepEmptyCode = false, double Z = 0) override;
    // Marks a series of points as the point menu and the grid commands do: attach, make
    // the point-marking layer active (creating it), build the block, insert each point,
    // regenerate, and make the previous layer active again when RestoreLayer is true.
    // False when nothing or not everything could be marked.
    bool ACAD_Mark_Points(const std::vector<PointRecord>& Points, bool RestoreLayer = true);

    // The drawing's side of "&code" picks, which the shell installs for the point reader.
    DrawingPointSource& Drawing_Point_Source() { return pointSource_; }

    // The program's windows around a pick where no pick windows are set: the pick
    // screen the shell gives (not owned); none shows nothing.
    point_sources::PickScreen* pickScreen() const { return pickScreen_; }
    void setPickScreen(point_sources::PickScreen* screen) { pickScreen_ = screen; }

private:
    friend class ConnectionHold;

    // The attached drawing; throws cad::DrawingError when none is open.
    cad::Drawing& drawing();
    void showPrompt(const std::string& text);
    void closePrompt();
    void restoreMainWindow();
    void restoreDrawingWindow();
    // Attaches (unless held), holds the drawing for the running command and shows it.
    void attach(cad::Application& app);
    void holdForRunningCommand(cad::Application& app);
    // The hold of a command that runs in a loop outside the current one.
    bool outerCommandRuns() const;

    cad::Application& app_;
    const ProgramSettingsRecord& settings_;
    const messages::MessageSink& sink_;
    PickWindows pickWindows_;
    DrawingPointSource pointSource_{*this};
    point_sources::PickScreen* pickScreen_ = nullptr;
    cad::Application* attached_ = nullptr;
    bool connected_ = false;
    int holds_ = 0;
    std::string version_;
    // Holds the drawing for the command that attached it; deleted when that command
    // releases or is back in its event loop.
    QPointer<QObject> runningCommand_;
};

// Holds the command set's connection while it lives (the CAD tools window holds one
// while it is open): ACAD_Connect then answers true without attaching again, and
// ACAD_Release keeps the connection, so that every command works on the drawing
// attached when the hold began.
class ConnectionHold {
public:
    explicit ConnectionHold(CommandSet& acad) : acad_(acad) { ++acad_.holds_; }
    ~ConnectionHold() { --acad_.holds_; }
    ConnectionHold(const ConnectionHold&) = delete;
    ConnectionHold& operator=(const ConnectionHold&) = delete;

private:
    CommandSet& acad_;
};

// The point of a selected entity: a point-block reference gives its insertion point
// and code, a plain point its coordinates and an empty code.
PointRecord ACAD_Selected_Point(const cad::Entity& entity);

}  // namespace ΕντολέςACAD
