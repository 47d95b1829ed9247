#pragma once
// Points as the user types them and as the program writes them.
//
// Every coordinate box accepts three forms:
//   "X,Y"    two numbers with "." as the decimal point, e.g. "4343.32,-6532.21";
//   "#code"  the point with that code in column A of the workbook's active sheet;
//   "&code"  a point of the drawing, picked later: the code is queued and the point
//            comes back with the Code "From AutoCAD" until Pick_AutoCAD_Points
//            resolves the queue in one selection.
// The workbook and the drawing are reached through point_sources.h only.
// Texts are UTF-8.

#include <cstdint>
#include <string>
#include <vector>

#include "core/core_context.h"
#include "core/records.h"

namespace point_text {

// Reads a typed point. On failure returns X 0, Y 0, Code "False", after a message
// through the context's message sink when showMessages is true; silently otherwise.
// Never throws.
PointRecord Parse_Point(const std::string& text, bool showMessages, const CoreContext& context);

// Resolves the queued "&" codes by one selection in the drawing, in the order the
// codes were typed. Every call ends with an empty queue.
// - skip: only empties the queue; true.
// - nothing queued: true at once, without attaching to the drawing.
// - the drawing cannot be attached: false, points left as they were.
// - otherwise points gets one record per queued code; false (with a message to the
//   context's sink) when fewer objects were selected than codes queued, and false
//   when an object's coordinates could not be read (that record has the Code
//   "False"), so that a failed pick never passes for points at (0,0).
bool Pick_AutoCAD_Points(std::vector<PointRecord>& points, bool skip, const CoreContext& context);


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
