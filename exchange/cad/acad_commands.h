#pragma once
// The CAD command set: the one place through which the program talks to the drawing
// application. It attaches to the open drawing (never opening one unasked), keeps
// the connection and the version text, switches and queries layers, adds lines,
// circles, texts and construction lines, writes coordinate labels and lets the user
// pick points through a filter.
//
// A refused operation of the drawing (a bad argument, a missing layer, a closed
// drawing) ends only that operation: it is reported through the program's error
// report and the function returns its failure value.
//
// The command set is one object, CommandSet, that the program keeps while it runs
// (the shell's Workbench owns it): the connection, the pick windows and the drawing's
// side of the point reader are its members, so a test makes a fresh one.

#include "core/messages.h"
#include "core/program_settings.h"
#include "core/records.h"
#include "exchange/cad/drawing_point_source.h"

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

class CommandSet {
public:
    // Bound to the drawing application it works on and to the settings it reads (the
    // point layer, marks and colours), both for as long as it lives.
    CommandSet(cad::Application& app, const ProgramSettingsRecord& settings, const messages::MessageSink& sink)
        : app_(app), settings_(settings), sink_(sink)
    {
    }
    CommandSet(const CommandSet&) = delete;
    CommandSet& operator=(const CommandSet&) = delete;

    // The settings the command set reads.
    const ProgramSettingsRecord& settings() const { return settings_; }
    // Where the command set's messages and error reports go.
    const messages::MessageSink& messages() const { return sink_; }

    // Connection state.
    cad::Application* ACAD_App = nullptr;  // the attached application, or nullptr
    bool ACAD_Connected = false;           // the latest attach succeeded
    bool ACAD_Held = false;                // the CAD tools window holds the connection
    std::string ACAD_Version;              // version text of the latest attach, e.g. "14.0"

    // The attached drawing is of the older version "14.0": no prompt line, picks end
    // with Esc, point blocks and text alignment of its own.
    bool olderVersion() const { return ACAD_Version == "14.0"; }

    void Set_Pick_Windows(PickWindows windows);

    bool ACAD_Connect(bool Quiet = false);
    void ACAD_Release();

    // Op 0 activate, 1 delete, 2 add and activate, 3 erase the layer's entities,
    // 4 exists (exact, case-sensitive), 5 rename to NewName. Only op 4 can return true.
    bool ACAD_Layer_Command(const std::string& LayerName, std::int32_t Op, const std::string& NewName = {});
    // The name of the attached drawing's active layer ("" when none is attached).
    std::string ACAD_Active_Layer();

    cad::LineEntity* ACAD_Add_Line(const PointRecord& P1, const PointRecord& P2, std::optional<int> Color = {});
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

    // ---- Point marking (point_marking.h tells the convention)

    // Builds the block, or rebuilds it from the current settings (the old definition is
    // always emptied first), and sets PDMODE 3 and PDSIZE. False after a failure, which
    // has been reported; callers then stop their series of insertions.
    bool ACAD_Create_Point_Block();
    // One reference at (X, Y, Z) on the active layer, the code in its first attribute
    // (" " for an empty code, unless KeepEmptyCode). False after a failure, which has
    // been reported.
    bool ACAD_Insert_Point_Block(const PointRecord& Point, bool KeepEmptyCode = false, double Z = 0);
    // Marks a series of points as the point menu and the grid commands do: attach, make
    // the point-marking layer active (creating it), build the block, insert each point,
    // regenerate, and make the previous layer active again when RestoreLayer is true.
    // False when nothing or not everything could be marked.
    bool ACAD_Mark_Points(const std::vector<PointRecord>& Points, bool RestoreLayer = true);

    // The drawing's side of "&code" picks, which the shell installs for the point reader.
    DrawingPointSource& Drawing_Point_Source() { return pointSource_; }

    // The program's windows around a pick where no pick windows are set: the pick
    // screen the shell gives (not owned); none shows nothing.
    point_sources::PickScreen* pickScreen = nullptr;

private:
    // The attached drawing; throws cad::DrawingError when none is open.
    cad::Drawing& drawing();
    void showPrompt(const std::string& text);
    void closePrompt();
    void restoreMainWindow();
    void restoreDrawingWindow();

    cad::Application& app_;
    const ProgramSettingsRecord& settings_;
    const messages::MessageSink& sink_;
    PickWindows pickWindows_;
    DrawingPointSource pointSource_{*this};
};

// The point of a selected entity: a point-block reference gives its insertion point
// and code, a plain point its coordinates and an empty code.
PointRecord ACAD_Selected_Point(const cad::Entity& entity);

}  // namespace ΕντολέςACAD
