#pragma once
// Where typed point codes are resolved: "#code" in the active sheet of the workbook,
// "&code" by a pick in the drawing.
//
// The point reader (point_text.h) knows the workbook, the drawing and the program's
// own windows only through these narrow interfaces. The spreadsheet and CAD command
// sets implement the first two, the shell the third; the workbench holds them
// (Workbench::points()) and hands them in through CoreContext::points, tests pass
// fakes. Nothing here owns them.

#include <optional>
#include <string>
#include <vector>

#include "core/records.h"

namespace point_sources {

// The workbook's side of a "#code" look-up.
class SpreadsheetPoints {
public:
    virtual ~SpreadsheetPoints() = default;
    // Attaches to the open workbook, asking the user to open one while none is
    // ("Ξανά|Άκυρο"); false when the user gave up.
    virtual bool EXCEL_Connect() = 0;
    // The first row of the active sheet whose column A holds exactly `code`:
    // X from column B, Y from column C, Code = code; none when there is no such row.
    virtual std::optional<PointRecord> EXCEL_Find_Point(const std::string& code) = 0;
};

// One object the user selected in the drawing, in selection order.
struct PickedObject {
    // A reference of the point block, whose insertion point and code attribute are
    // given; otherwise a plain point, whose code comes from the typed list.
    bool pointBlock = false;
    // False when the object's coordinates could not be read.
    bool readable = true;
    double X = 0.0;
    double Y = 0.0;
    std::string code;  // the point block's code attribute; unused for a plain point
};

// The drawing's side of an "&code" pick.
class CadPoints {
public:
    virtual ~CadPoints() = default;
    // Attaches to the open drawing, asking the user to open one while none is
    // ("Ξανά|Άκυρο"); false when the user gave up.
    virtual bool ACAD_Connect() = 0;
    // Maximises the drawing's window and brings it to the front.
    virtual void Restore_Drawing_Window() = 0;
    // Lets the user select plain points and point-block references on screen until
    // Enter; the selected objects in selection order, none when the selection
    // failed or was abandoned.
    virtual std::vector<PickedObject> ACAD_Select_Points() = 0;
};

// The program's own windows around a pick.
class PickScreen {
public:
    virtual ~PickScreen() = default;
    virtual void Hide_Main_Window() = 0;
    virtual void Show_Main_Window() = 0;
    // The prompt window at the top-left corner of the screen, on top of all
    // windows, without its Ok button. "&&" in the text stands for one "&".
    virtual void Show_Pick_Prompt(const std::string& text) = 0;
    virtual void Close_Pick_Prompt() = 0;
};

// Where the point reader finds what a typed code stands for (none owned; a missing
// source makes its look-up or pick fail as a cancelled attach does). The codes still
// to pick are not kept here: each reader holds its own and hands them to the pick.
struct PointSources {
    SpreadsheetPoints* spreadsheet = nullptr;
    CadPoints* cad = nullptr;
    PickScreen* screen = nullptr;
};

}  // namespace point_sources
