/*
 * Carries the program's settings between the settings store and the record in memory, together
 * with the layout of the toolbar bands. Loading reads text, turns it into a number, flag or name,
 * and falls back to a default when the key is absent or the value unreadable or out of range, so a
 * damaged store does not stop the start. Saving writes the same sections and keys as text. Loading
 * and saving are separate lists, so a key, its section or its text form must be changed in both.
 */
#include "shell/settings_io.h"

#include "controls/common/number_reader.h"
#include "platform/settings/settings_store.h"
#include "shell/platform_api.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

namespace settings_io {
namespace {

const QString kVersion = QStringLiteral("Version");
const QString kSettings = QStringLiteral("Settings");
const QString kAutoCad = QStringLiteral("AutoCAD_Settings");
const QString kPoints = QStringLiteral("PMSettings");
const QString kExcel = QStringLiteral("EXCEL_Settings");
const QString kCoolbar = QStringLiteral("Coolbar");

// 0xFFFFFF, the highest 24-bit colour number; readStyle uses it as the upper limit of a fill
// colour.
constexpr double kWhite = 16777215;

// The stored text, or nothing when the key is absent.
std::optional<QString> stored(const SettingsStore& store, const QString& section, const QString& key)
{
    // Asked first because an absent key and a stored empty text would otherwise both come back as
    // an empty string.
    if (!store.contains(section, key))
        return std::nullopt;
    return store.GetSetting(section, key, QString());
}

std::optional<double> storedNumber(const SettingsStore& store, const QString& section, const QString& key)
{
    // An absent key and a text that does not begin with a number both end as no value, so the
    // callers treat them alike.
    const auto text = stored(store, section, key);
    return text ? leadingNumber(*text) : std::nullopt;
}

// A whole-number field: rounded to the nearest whole number (halves to even) and
// kept only within [min, max].
template <class T>
T readWhole(const SettingsStore& store, const QString& section, const QString& key, T fallback,
            double min, double max)
{
    const auto value = storedNumber(store, section, key);
    if (!value)
        return fallback;
    // Rounding comes before the range test. With the range 0 to 2, a stored 2.5 becomes 2 and is
    // kept, while 2.6 becomes 3 and gives the fallback.
    const double whole = std::nearbyint(*value);  // the default rounding mode: halves to even
    // Put as a negation so that NaN, which fails both comparisons, is refused too. The cast below
    // relies on this test, so min and max must themselves fit in T.
    if (!(whole >= min && whole <= max))
        return fallback;
    return static_cast<T>(whole);
}

double readReal(const SettingsStore& store, const QString& section, const QString& key, double fallback,
                double min, double max)
{
    const auto value = storedNumber(store, section, key);
    // A value outside the limits is dropped for the fallback, not moved to the nearer limit.
    if (!value || !(*value >= min && *value <= max))
        return fallback;
    return *value;
}

// "True" or "False" in any case, or a number (not zero is true).
std::optional<bool> booleanValue(const QString& text)
{
    const QString word = text.trimmed();
    if (word.compare(QStringLiteral("True"), Qt::CaseInsensitive) == 0)
        return true;
    if (word.compare(QStringLiteral("False"), Qt::CaseInsensitive) == 0)
        return false;
    // Any number but zero counts as true, so "-1" is true and "0" false. A text that is neither
    // word nor number gives no value, and the caller decides.
    if (const auto number = leadingNumber(text))
        return *number != 0;
    return std::nullopt;
}

bool readBoolean(const SettingsStore& store, const QString& section, const QString& key, bool fallback)
{
    const auto text = stored(store, section, key);
    if (!text)
        return fallback;
    // Unreadable text ends in the fallback, just as an absent key does.
    return booleanValue(*text).value_or(fallback);
}

QString text(const std::string& s) { return QString::fromStdString(s); }

// A sheet or layer name as stored; a blank one names nothing, so the default stands.
std::string readName(const SettingsStore& store, const QString& section, const QString& key,
                     const std::string& fallback)
{
    const QString name = store.GetSetting(section, key, text(fallback));
    // Trimming serves the test alone: a name with blanks around it is returned as stored.
    return name.trimmed().isEmpty() ? fallback : name.toStdString();
}

// numberText puts a blank before a positive number and before zero, so the keys read "StyleΛοιπά
// 0" to "StyleΛοιπά 4". A change to that blank would lose the stored styles.
QString styleKey(const QString& name, int value) { return name + numberText(value); }

const std::array<QString, 4>& styleNames()
{
    // The position in this array is the index passed to style(i) when loading and saving.
    // Reordering the names would give each style the stored values of another.
    static const std::array<QString, 4> names{
        QStringLiteral("StyleΑριθμόςΕυθείας"), QStringLiteral("StyleΔεδομένα"),
        QStringLiteral("StyleΑποτελέσματα"), QStringLiteral("StyleΛοιπά")};
    return names;
}

// A report style: the four flags read "True", "False" or a number; the fill colour a
// colour number. An absent or unreadable value gives the plain style on white.
ReportStyle readStyle(const SettingsStore& store, const QString& name)
{
    ReportStyle style;
    // The position of a flag here is the number in its key, and writeStyle lists the flags in the
    // same order. Both lists must change together.
    bool* const flags[4] = {&style.bold, &style.bottomBorder, &style.italic, &style.centred};
    // An absent key leaves the flag as a new ReportStyle has it, while an unreadable value sets it
    // to false.
    for (int i = 0; i < 4; ++i)
        if (const auto value = stored(store, kExcel, styleKey(name, i)))
            *flags[i] = booleanValue(*value).value_or(false);
    style.fillColor = readWhole<std::int64_t>(store, kExcel, styleKey(name, 4), ReportStyle{}.fillColor, 0,
                                              kWhite);
    return style;
}

void writeStyle(SettingsStore& store, const QString& name, const ReportStyle& style)
{
    const bool flags[4] = {style.bold, style.bottomBorder, style.italic, style.centred};
    for (int i = 0; i < 4; ++i)
        store.SaveSetting(kExcel, styleKey(name, i), booleanText(flags[i]));
    store.SaveSetting(kExcel, styleKey(name, 4), numberText(static_cast<double>(style.fillColor)));
}

// The three stored-only CAD flags keep the form with a leading blank (" True").
bool readCadFlag(const SettingsStore& store, const QString& key)
{
    // Unlike readBoolean this knows no numbers and minds the case of letters. Whatever is not
    // exactly "False" once trimmed, an absent key included, reads as true.
    const auto value = stored(store, kAutoCad, key);
    if (!value)
        return true;
    const QString word = value->trimmed();
    if (word == QStringLiteral("True"))
        return true;
    if (word == QStringLiteral("False"))
        return false;
    return true;
}

QString cadFlagText(bool value) { return value ? QStringLiteral(" True") : QStringLiteral(" False"); }

// Band 2 with "New Row" gives "Band 2 New Row". The second part is taken as Latin-1, so it cannot
// hold Greek letters.
QString bandKey(int band, const char* what) { return QStringLiteral("Band %1 %2").arg(band).arg(QLatin1String(what)); }

void readBandBar(const SettingsStore& store, BandBarLayout& layout)
{
    // Worked out before any field is overwritten: the widths the caller's layout holds on entry
    // are the defaults for widths missing from the store. The layout must therefore carry its real
    // widths before loading.
    const BandBarLayout defaults = defaultBandBarLayout(
        {layout.band(1).width, layout.band(2).width, layout.band(3).width, layout.band(4).width,
         layout.band(5).width});
    for (int band = 2; band <= 5; ++band)
        layout.band(band).newRow = readBoolean(store, kCoolbar, bandKey(band, "New Row"), defaults.band(band).newRow);
    // The lower limit of 1 keeps a stored zero or negative width from making a band vanish.
    for (int band = 1; band <= 5; ++band)
        layout.band(band).width = readReal(store, kCoolbar, bandKey(band, "Width"), defaults.band(band).width, 1, 1e6);
    // The first band has no stored row or visibility, so both are fixed here whatever the caller
    // passed in.
    layout.band(1).newRow = false;
    layout.band(1).visible = true;
    for (int band = 2; band <= 5; ++band)
        layout.band(band).visible = readBoolean(store, kCoolbar, bandKey(band, "visible"), true);
}

void writeBandBar(SettingsStore& store, const BandBarLayout& layout)
{
    for (int band = 2; band <= 5; ++band)
        store.SaveSetting(kCoolbar, bandKey(band, "New Row"), booleanText(layout.band(band).newRow));
    for (int band = 1; band <= 5; ++band)
        store.SaveSetting(kCoolbar, bandKey(band, "Width"), numberText(layout.band(band).width));
    for (int band = 2; band <= 5; ++band)
        store.SaveSetting(kCoolbar, bandKey(band, "Visible"), booleanText(layout.band(band).visible));
}

// Converting a double beyond the range of float is undefined, so the two heights are held to these
// limits before their cast.
constexpr double kFloatMax = std::numeric_limits<float>::max();

}  // namespace

// Bands count from 1 and the array from 0, hence the shift by one. Bands 2, 3 and 4 each start a
// row; 1 and 5 do not.
BandBarLayout defaultBandBarLayout(const std::array<double, 5>& currentWidths)
{
    BandBarLayout layout;
    for (int band = 1; band <= 5; ++band) {
        layout.band(band).width = currentWidths[static_cast<std::size_t>(band - 1)];
        layout.band(band).visible = true;
        layout.band(band).newRow = band >= 2 && band <= 4;
    }
    return layout;
}

// Writes a number with up to 15 significant digits, a point whatever the locale, no exponent, no
// closing zeros and no zero before the point. A blank stands where a minus would: 1234.5 gives "
// 1234.5" and -0.5 gives "-.5".
QString numberText(double value)
{
    // Zero has to leave here because its logarithm below is minus infinity, which cannot be cast
    // to int. Infinities and NaN are written as zero as well.
    if (!std::isfinite(value) || value == 0)
        return QStringLiteral(" 0");
    const double magnitude = std::fabs(value);
    // The count of digits before the point, which is zero or negative for small values. 1234.5
    // gives 4 and so 11 decimals; 0.05 gives -1 and so 16 decimals, which keeps its significant
    // digits.
    const int integerDigits = static_cast<int>(std::floor(std::log10(magnitude))) + 1;
    const int decimals = std::clamp(15 - integerDigits, 0, 30);
    QString digits = QString::number(magnitude, 'f', decimals);
    // Zeros are cut only behind a point. 1e15 is printed with no decimals, and cutting its zeros
    // would leave 1.
    if (digits.contains(QLatin1Char('.'))) {
        while (digits.endsWith(QLatin1Char('0')))
            digits.chop(1);
        if (digits.endsWith(QLatin1Char('.')))
            digits.chop(1);
    }
    if (digits.startsWith(QStringLiteral("0.")))
        digits.remove(0, 1);
    // A value too small for 30 decimals, such as -1e-40, has been rounded to "0" by now and must
    // not get a minus sign.
    if (digits.isEmpty() || digits == QStringLiteral("0"))
        return QStringLiteral(" 0");
    return (value < 0 ? QStringLiteral("-") : QStringLiteral(" ")) + digits;
}

std::optional<double> leadingNumber(const QString& text)
{
    const auto leading = number_reader::readLeading(text);
    // The length and not the value tells whether a number was found, since a stored 0 is a valid
    // value too.
    if (leading.length == 0)
        return std::nullopt;
    return leading.value;
}

QString booleanText(bool value) { return value ? QStringLiteral("True") : QStringLiteral("False"); }

void LoadSettings(const SettingsStore& store, ProgramSettingsRecord& s, BandBarLayout& layout)
{
    // Defaults come from a fresh record and not from s, so a value s held before the call does not
    // survive a missing key.
    const ProgramSettingsRecord d;  // the defaults of every key
    s.Serial = readReal(store, kVersion, QStringLiteral("Serial"), d.Serial, 0, 1e15);
    // The two folders are asked from the system at each load; SaveSettings does not store them.
    s.WindowsDir = platform_api::Windows_Directory().toStdString();
    s.TempDir = platform_api::Temp_Directory().toStdString();
    s.AngleUnit = readWhole<std::uint8_t>(store, kSettings, QStringLiteral("AngleUnit"), d.AngleUnit, 0, 2);
    s.AddPrecision = readWhole<std::int16_t>(store, kSettings, QStringLiteral("AddPrecision"), d.AddPrecision, 0, 8);
    s.StartWithMenu = readWhole<std::uint8_t>(store, kSettings, QStringLiteral("StartWithMenu"), d.StartWithMenu, 0, 255);
    s.CloseMenu = readWhole<std::uint8_t>(store, kSettings, QStringLiteral("CloseMenu"), d.CloseMenu, 0, 255);
    s.CriticalAngle = readWhole<std::int16_t>(store, kSettings, QStringLiteral("CriticalAngle"), d.CriticalAngle, 0, 99);
    s.Tip = readWhole<std::uint8_t>(store, kSettings, QStringLiteral("Tip"), d.Tip, 0, 255);

    // Both are switched on at every load, whatever s held before. No key is read for them and
    // SaveSettings writes none.
    s.Iterate_Adjustments = true;
    s.Assistant_Sounds = true;

    s.AutoUpdate = readBoolean(store, kSettings, QStringLiteral("AutoUpdate"), d.AutoUpdate);

    s.Σημεία = readCadFlag(store, QStringLiteral("Σημεία"));
    s.ΣυντεταγμένεςΣημείων = readCadFlag(store, QStringLiteral("ΣυντεταγμένεςΣημείων"));
    s.ΡαπορτΣημείωνΣυνόρθωση = readCadFlag(store, QStringLiteral("ΡαπορτΣημείωνΣυνόρθωση"));

    s.Ακρίβεια = readWhole<std::int16_t>(store, kAutoCad, QStringLiteral("Ακρίβεια"), d.Ακρίβεια, 0, 8);
    // The limits are those of a 16-bit integer, so the cast is the one concern here. This key and
    // the two hatch keys below lie in the Settings section, although Ακρίβεια above lies in
    // AutoCAD_Settings; SaveSettings uses the same split.
    s.Κλίμακα = readWhole<std::int16_t>(store, kSettings, QStringLiteral("Κλίμακα"), d.Κλίμακα, -32768, 32767);
    s.Πλάτος_Διαγράμμισης = readReal(store, kSettings, QStringLiteral("Πλάτος Διαγράμμισης"), d.Πλάτος_Διαγράμμισης,
                                     0, settings_range::kMaxHatchWidth);
    s.Πυκνότητα_Διαγράμμισης = readReal(store, kSettings, QStringLiteral("Πυκνότητα Διαγράμμισης"),
                                        d.Πυκνότητα_Διαγράμμισης, settings_range::kMinHatchDensity,
                                        settings_range::kMaxHatchDensity);
    s.Sheet = readName(store, kPoints, QStringLiteral("Sheet"), d.Sheet);
    s.Layer = readName(store, kPoints, QStringLiteral("Layer"), d.Layer);
    s.Height1 = static_cast<float>(readReal(store, kPoints, QStringLiteral("Height1"), d.Height1, -kFloatMax, kFloatMax));
    s.Height2 = static_cast<float>(readReal(store, kPoints, QStringLiteral("Height2"), d.Height2, -kFloatMax, kFloatMax));
    // The two colours are whole numbers held in double fields, so they go through the rounding
    // reader.
    s.CodeColor = readWhole<double>(store, kPoints, QStringLiteral("CodeColor"), d.CodeColor, 0,
                                    settings_range::kMaxColorIndex);
    s.PointColor = readWhole<double>(store, kPoints, QStringLiteral("PointColor"), d.PointColor, 0,
                                     settings_range::kMaxColorIndex);

    for (int i = 0; i < 4; ++i)
        s.style(i) = readStyle(store, styleNames()[static_cast<std::size_t>(i)]);

    readBandBar(store, layout);
}

// Writes the record as it stands, with no range checks: a number outside the limits used in
// LoadSettings is stored and then replaced by its default at the next load.
void SaveSettings(SettingsStore& store, const ProgramSettingsRecord& s, const BandBarLayout& layout,
                  const QString& programFolder)
{
    // These three texts are constants that LoadSettings does not read back.
    store.SaveSetting(kVersion, QStringLiteral("Όνομα"), QStringLiteral("Διπλωματική"));
    store.SaveSetting(kVersion, QStringLiteral("Έκδοση"), QStringLiteral("1.00"));
    store.SaveSetting(kVersion, QStringLiteral("Ημερομηνία"), QStringLiteral("2000"));
    // The stored number goes up by one while the record stays as it was. A record loaded with 7
    // writes 8, and saving it again without loading writes 8 once more.
    store.SaveSetting(kVersion, QStringLiteral("Serial"), numberText(s.Serial + 1));
    // The slash is added without looking, so the folder is expected without one at its end.
    store.SaveSetting(kVersion, QStringLiteral("Path"), programFolder + QLatin1Char('/'));

    store.SaveSetting(kSettings, QStringLiteral("AngleUnit"), numberText(s.AngleUnit));
    store.SaveSetting(kSettings, QStringLiteral("AddPrecision"), numberText(s.AddPrecision));
    store.SaveSetting(kSettings, QStringLiteral("StartWithMenu"), numberText(s.StartWithMenu));
    store.SaveSetting(kSettings, QStringLiteral("CloseMenu"), numberText(s.CloseMenu));
    store.SaveSetting(kSettings, QStringLiteral("CriticalAngle"), numberText(s.CriticalAngle));
    store.SaveSetting(kSettings, QStringLiteral("Tip"), numberText(s.Tip));
    store.SaveSetting(kSettings, QStringLiteral("AutoUpdate"), booleanText(s.AutoUpdate));

    store.SaveSetting(kPoints, QStringLiteral("Sheet"), text(s.Sheet));
    store.SaveSetting(kPoints, QStringLiteral("Layer"), text(s.Layer));
    // The float is widened first, so 2.1 is stored as " 2.09999990463257". That is still exact
    // enough for the cast in LoadSettings to give the same float back.
    store.SaveSetting(kPoints, QStringLiteral("Height1"), numberText(s.Height1));
    store.SaveSetting(kPoints, QStringLiteral("Height2"), numberText(s.Height2));
    store.SaveSetting(kPoints, QStringLiteral("CodeColor"), numberText(s.CodeColor));
    store.SaveSetting(kPoints, QStringLiteral("PointColor"), numberText(s.PointColor));

    // Written with cadFlagText and not booleanText, so that the leading blank of this section's
    // flags is kept; readCadFlag trims it away.
    store.SaveSetting(kAutoCad, QStringLiteral("Σημεία"), cadFlagText(s.Σημεία));
    store.SaveSetting(kAutoCad, QStringLiteral("ΣυντεταγμένεςΣημείων"), cadFlagText(s.ΣυντεταγμένεςΣημείων));
    store.SaveSetting(kAutoCad, QStringLiteral("Ακρίβεια"), numberText(s.Ακρίβεια));
    store.SaveSetting(kAutoCad, QStringLiteral("ΡαπορτΣημείωνΣυνόρθωση"), cadFlagText(s.ΡαπορτΣημείωνΣυνόρθωση));

    store.SaveSetting(kSettings, QStringLiteral("Κλίμακα"), numberText(s.Κλίμακα));
    store.SaveSetting(kSettings, QStringLiteral("Πλάτος Διαγράμμισης"), numberText(s.Πλάτος_Διαγράμμισης));
    store.SaveSetting(kSettings, QStringLiteral("Πυκνότητα Διαγράμμισης"), numberText(s.Πυκνότητα_Διαγράμμισης));

    for (int i = 0; i < 4; ++i)
        writeStyle(store, styleNames()[static_cast<std::size_t>(i)], s.style(i));

    writeBandBar(store, layout);
    store.sync();
}

}  // namespace settings_io
