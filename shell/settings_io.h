#pragma once
// Reading the settings store into the program-wide settings record and the band
// bar's layout at start, and writing both back at exit.
//
// Every value is stored as text. Numbers use the store's number text (a blank in
// place of a plus sign, "." as the decimal point, no zero before the point of a
// fraction: " 2", "-3", " .3"); Booleans use "True" and "False". A value that is
// absent, does not read as its type, or lies outside the range its field allows
// gives the key's default, so a damaged store never stops the program.

#include "core/program_settings.h"

#include <QString>
#include <array>
#include <optional>

class SettingsStore;

namespace settings_io {

// One band of the band bar: band 1 holds the menu bar, bands 2 to 5 the toolbars.
struct BandState {
    bool newRow = false;
    double width = 0;  // twips
    bool visible = true;
};

// Bands 1 to 5 at indexes 0 to 4.
struct BandBarLayout {
    std::array<BandState, 5> bands;
    BandState& band(int number) { return bands.at(static_cast<std::size_t>(number - 1)); }
    const BandState& band(int number) const { return bands.at(static_cast<std::size_t>(number - 1)); }
};

// The layout of a store without band keys: every band shown, bands 2 to 4 each in a
// row of its own, band 5 in the row of band 4; widths as given (the bands' current ones).
BandBarLayout defaultBandBarLayout(const std::array<double, 5>& currentWidths);

// The store's number text of a value: " 2", "-3", " .3", " 12632256". Fixed
// notation with up to 15 significant digits; a value that is not finite gives " 0".
QString numberText(double value);
// The number at the start of the text, read by the program's one number reader
// (blanks before it skipped, "." decimal point, optional sign and exponent; a value
// too small for a double is 0); nothing when the text does not start with a number
// or its number is too large.
std::optional<double> leadingNumber(const QString& text);
// "True" or "False".
QString booleanText(bool value);

// Fills the record and the layout from the store. The folders are taken at every
// start; the run-time switches Iterate_Adjustments and Assistant_Sounds become true.
// The layout passed in holds the bands' current widths, which are the defaults of the
// width keys.
void LoadSettings(const SettingsStore& store, ProgramSettingsRecord& settings, BandBarLayout& layout);

// Writes every value of the record and the layout, changed or not, and the fixed
// version values. Serial is written as the record's value + 1.
void SaveSettings(SettingsStore& store, const ProgramSettingsRecord& settings,
                  const BandBarLayout& layout, const QString& programFolder);

}  // namespace settings_io
