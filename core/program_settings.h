#pragma once
// The record of settings values that the workbench holds. The shell fills it from the
// settings store at start and writes it back at exit; the command sets read it, and
// the computations get its values through CoreContext.
//
// The defaults below are those of a store without the key. A stored value outside
// the range noted beside its field is not taken (the default stands), so readers may
// rely on these ranges.

#include <array>
#include <cstdint>
#include <string>

// The ranges above that need a bound of their own: the settings load and the options
// dialog keep to them.
namespace settings_range {
inline constexpr double kMaxHatchWidth = 1e9;
inline constexpr double kMinHatchDensity = 1e-9;
inline constexpr double kMaxHatchDensity = 1e9;
inline constexpr double kMaxColorIndex = 256;
}  // namespace settings_range

// A report style of the spreadsheet writer.
struct ReportStyle {
    bool bold = false;
    bool bottomBorder = false;
    bool italic = false;
    bool centred = false;
    std::int64_t fillColor = 16777215;  // RGB number 0..16777215; white when the store has none
};

struct ProgramSettingsRecord {
    std::string WindowsDir;
    std::string TempDir;
    std::uint8_t AngleUnit = 2;      // 0 degrees, 1 radians, 2 grads
    std::int16_t AddPrecision = 1;   // 0..8 decimals added to shown results
    std::uint8_t StartWithMenu = 1;
    std::uint8_t CloseMenu = 1;
    std::int16_t CriticalAngle = 10;  // grads, 0..99
    double Serial = 1;                // run counter, not negative
    std::uint8_t Tip = 1;
    bool Σημεία = true;
    bool ΣυντεταγμένεςΣημείων = true;
    bool ΡαπορτΣημείωνΣυνόρθωση = true;
    std::int16_t Ακρίβεια = 3;       // 0..8 decimals kept for coordinates read from the drawing
    std::int16_t Κλίμακα = 1;
    double Πλάτος_Διαγράμμισης = 2.0;     // finite, not negative
    double Πυκνότητα_Διαγράμμισης = 0.3;  // finite, above 0
    ReportStyle StyleΑριθμόςΕυθείας;   // style 0: line number
    ReportStyle StyleΔεδομένα;         // style 1: data
    ReportStyle StyleΑποτελέσματα;     // style 2: results
    ReportStyle StyleΛοιπά;            // style 3: other values
    std::string Sheet = "Points";
    std::string Layer = "Points";
    float Height1 = -3.0f;  // text height of point codes (its absolute value is used)
    float Height2 = -3.0f;  // point mark size; negative: relative to the screen
    double PointColor = 5;  // drawing colour index 0..256
    double CodeColor = 1;   // drawing colour index 0..256
    bool Iterate_Adjustments = true;
    bool Assistant_Sounds = true;
    bool AutoUpdate = true;  // shown and stored by the options dialog only

    // Report style by its number 0..3 (line number, data, results, other).
    ReportStyle& style(int index);
    const ReportStyle& style(int index) const;
};
