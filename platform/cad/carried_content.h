#pragma once
// What a drawing's file holds that the drawing does not use itself but writes back
// when it is saved: the header variables it does not read and the entries of the
// tables it does not read (text styles, linetypes, application names, dimension
// styles, named views, user coordinate systems, viewports), with the format release
// the file is written in.

#include <string>
#include <string_view>
#include <vector>

namespace cad {

// One code/value pair as read, texts in UTF-8. Handles are given anew at every save:
// a pair that refers to another table entry by its handle keeps that entry's table
// and name instead, and gets the entry's new handle when written.
struct CarriedPair {
    int code = 0;
    std::string value;   // the entry's name for a reference
    std::string target;  // the table of the entry referred to; "" for a plain value
    friend bool operator==(const CarriedPair&, const CarriedPair&) = default;
};

// A header variable (no table; the name with its "$") or a table entry (its table's
// type word, its name). An entry's pairs are those after its name, without its handle,
// owner and subclass markers, extended data included.
struct CarriedRecord {
    std::string table;
    std::string name;
    std::vector<CarriedPair> pairs;
};

// The format release that files of the drawing are written in ($ACADVER): "AC1015"
// (release 2000) for new drawings and files of older releases, a file's own from
// release 2000 on. From "AC1021" (release 2007) on, texts are written in UTF-8.
inline const std::string kDefaultFileVersion = "AC1015";
// The first release whose texts are UTF-8.
inline const std::string kUtf8FileVersion = "AC1021";

// The tables whose entries a drawing carries, in the order files have them, each with
// the subclass marker of its entries.
struct CarriedTable {
    std::string_view name;
    std::string_view entrySubclass;
};
inline constexpr CarriedTable kCarriedTables[] = {
    {"VPORT", "AcDbViewportTableRecord"}, {"LTYPE", "AcDbLinetypeTableRecord"},
    {"STYLE", "AcDbTextStyleTableRecord"}, {"VIEW", "AcDbViewTableRecord"},
    {"UCS", "AcDbUCSTableRecord"},         {"APPID", "AcDbRegAppTableRecord"},
    {"DIMSTYLE", "AcDbDimStyleTableRecord"}};

// A setting of the drawing's file that the drawing does not use itself but keeps, to
// write it back as it was read: the units and precision of lengths and angles, the
// direction of zero angle and whether angles run clockwise.
struct FileSetting {
    std::string variable;  // without its "$"
    int code = 70;         // the group code of its value: 70 a whole number, 50 an angle in degrees
    double value = 0.0;
};

struct CarriedContent {
    std::string version = kDefaultFileVersion;
    std::vector<CarriedRecord> variables;  // in the file's order
    std::vector<CarriedRecord> entries;    // in the file's order
};

}  // namespace cad
