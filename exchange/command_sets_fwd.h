#pragma once
// The spreadsheet and CAD command sets, declared for the headers that only name them.

namespace ΕντολέςEXCEL {
class CommandSet;
}
namespace ΕντολέςACAD {
class CommandSet;
}
