#pragma once
// The rows of whole point lists moved between the active sheet (code in A, X in B,
// Y in C, height Z in D) and the drawing's marked points. No widget here.

#include <string>
#include <vector>

namespace cad {
class Entity;
}
namespace workbook {
class Sheet;
}

namespace cad_tools {

struct SheetPoint {
    int row = 0;
    std::string code;
    double x = 0, y = 0, z = 0;
};

struct SheetPoints {
    int lastRow = 0;                // the last row with a code in column A (0: none)
    std::vector<SheetPoint> points;  // rows 2 … lastRow whose coordinates are numbers
    std::vector<int> skippedRows;    // rows whose X, Y or Z is not a number
};

// The point rows below the header row. An empty Z is 0; a row whose X or Y is empty
// or whose X, Y or Z is not a number is skipped and listed, never marked at 0.
SheetPoints Read_Sheet_Points(const workbook::Sheet& sheet);

// A marked point of the drawing as a sheet row: a plain point gives an empty code,
// a point-marking reference the code of its first attribute; the coordinates are
// rounded to the decimals as the program writes them.
SheetPoint Row_Of_Marked_Point(const cad::Entity& entity, int decimals);

// "3, 7 και 9": the skipped rows for a message.
std::string Row_List(const std::vector<int>& rows);

}  // namespace cad_tools
