#pragma once
// Points as the user types them and as the program writes them.
//
// Every coordinate box accepts three forms:
//   "X,Y"    two numbers with "." as the decimal point, e.g. "4343.32,-6532.21";
//   "#code"  the point with that code in column A of the workbook's active sheet;
//   "&code"  a point of the drawing, picked later: the reading says so and carries the
//            code; the caller collects such codes and resolves them with one
//            selection through Pick_AutoCAD_Points.
// What a reading found is said by its status, never by the point's Code: a code is
// whatever the user or the sheet gave.
// The workbook and the drawing are reached through point_sources.h only.
// Texts are UTF-8.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/records.h"

namespace point_text {

enum class PointStatus {
    Found,    // point holds the coordinates and the code
    ToPick,   // point is (0, 0) with the code to pick in the drawing
    Missing,  // nothing usable; point is (0, 0) without a code
};

struct PointReading {
    PointStatus status = PointStatus::Missing;
    PointRecord point;

    bool found() const { return status == PointStatus::Found; }
    bool toPick() const { return status == PointStatus::ToPick; }
    bool missing() const { return status == PointStatus::Missing; }
};

// Reads a typed point. When it is missing, a message has gone through the context's
// message sink if showMessages is true; silently otherwise. Never throws.
PointReading Parse_Point(const std::string& text, bool showMessages, const CoreContext& context);

// Picks the points of the given "&" codes by one selection in the drawing: one point
// per code, in the order of the codes, each with its code (a point block brings its
// own code attribute).
// - no codes: none to pick, an empty list at once, without attaching to the drawing.
// - the drawing cannot be attached: none.
// - none (after a message to the context's sink) when fewer objects were selected
//   than codes given, and none when an object's coordinates could not be read, so
//   that a failed pick never passes for points at (0,0).
std::optional<std::vector<PointRecord>> Pick_AutoCAD_Points(const std::vector<std::string>& codes,
                                                            const CoreContext& context);


// X = values[0], Y = values[1], each 0 when missing (or, for texts, not a number).
PointRecord Make_Point(const std::vector<double>& values, const std::string& code);
PointRecord Make_Point(const std::vector<std::string>& values, const std::string& code);

// ("x= ") X (" , " or CR LF) ("y= ") Y, each number through Number_To_Text; the
// Code is not shown. Decimals above 16 come back as 16 in the caller's variable.
std::string Point_To_Text(const PointRecord& point, std::int16_t& decimals, bool withLabels, bool newLine);
std::string Point_To_Text(const PointRecord& point, int decimals, bool withLabels, bool newLine);

// The text without its last n characters (not bytes); "" when it has fewer.
std::string Drop_Right(const std::string& text, int n);

// Item `index` (from 0) of the text split at the delimiter; "" when the index is
// negative or past the last item, or the delimiter is empty and index is not 0.
std::string Split_Item(int index, const std::string& text, const std::string& delimiter);

}  // namespace point_text
