/*
 * Checks how the program's settings and the toolbar band layout travel between memory and the
 * settings store. Two text helpers come first: numberText writes a number in the store's form and
 * leadingNumber reads one back. LoadSettings then fills a record and a layout from a store,
 * putting a default wherever a value is absent or unusable, and SaveSettings writes them out and
 * raises the run counter. Tests that need a store open it on one file in a temporary folder, so
 * that a second store can read what a first one wrote.
 */
#include "shell/settings_io.h"

#include "platform/settings/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using settings_io::BandBarLayout;

namespace {

// gtest makes a new fixture object for each test, so each starts with an empty folder and no
// stored values.
class SettingsIoTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("store.ini")); }
    // Widths for bands 1 to 5 in order: band 2 gets 8904, the width the tests expect back when the
    // store has none to offer.
    static BandBarLayout currentLayout() { return settings_io::defaultBandBarLayout({100, 8904, 8820, 8820, 8820}); }
};

TEST(SettingsNumberText, StoreFormOfNumbers)
{
    struct Case { double value; const char* text; };
    // A number that is not negative keeps a blank where the minus would stand, and the zero before
    // the point is dropped: 0.3 becomes " .3" and -0.5 becomes "-.5". Large whole numbers are
    // written out without an exponent.
    const Case cases[] = {
        {2, " 2"}, {-3, "-3"}, {0.3, " .3"}, {-0.5, "-.5"}, {0, " 0"}, {12632256, " 12632256"},
        {16777215, " 16777215"}, {10, " 10"}, {1.25, " 1.25"}, {-3.0f, "-3"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(settings_io::numberText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(SettingsNumberText, LeadingNumberReadsLikeTheStoreForm)
{
    struct Case { const char* text; std::optional<double> value; };
    // Blanks in front are skipped, a no-break space among them, and reading stops at the first
    // character that no longer fits: "2.5.1" gives 2.5 and "3,5" gives 3, since a comma is no
    // decimal point. Without a digit there is no value, so "." and "inf" fail. 1e999 is too large
    // for a double and fails as well, but 1e-400 is too small and counts as 0.
    const Case cases[] = {
        {" 2", 2}, {"-3", -3}, {" .3", 0.3}, {"0.3", 0.3}, {"12632256", 12632256}, {"  7abc", 7},
        {"+5", 5}, {"1e3", 1000}, {"2.5.1", 2.5}, {"abc", std::nullopt}, {"", std::nullopt},
        {".", std::nullopt}, {"-", std::nullopt}, {"inf", std::nullopt}, {"nan", std::nullopt},
        {"1e999", std::nullopt}, {"3,5", 3}, {"1e-400", 0}, {"-1e-400 m", 0}, {"\u00A0 8", 8},
    };
    // The optionals are compared whole, so a text without a number cannot pass for one that reads
    // as 0.
    for (const auto& c : cases)
        EXPECT_EQ(settings_io::leadingNumber(QString::fromUtf8(c.text)), c.value) << c.text;
}

TEST_F(SettingsIoTest, EmptyStoreGivesTheDefaults)
{
    SettingsStore store(file());
    ProgramSettingsRecord s;
    // Starting from values other than the defaults proves that loading assigns them and does not
    // merely leave the fields alone.
    s.AngleUnit = 0;  // whatever was there before is replaced
    s.Iterate_Adjustments = false;
    BandBarLayout layout = currentLayout();
    settings_io::LoadSettings(store, s, layout);

    EXPECT_EQ(s.AngleUnit, 2);
    EXPECT_EQ(s.AddPrecision, 1);
    EXPECT_EQ(s.CriticalAngle, 10);
    EXPECT_EQ(s.Ακρίβεια, 3);
    EXPECT_EQ(s.Κλίμακα, 1);
    EXPECT_DOUBLE_EQ(s.Πλάτος_Διαγράμμισης, 2);
    EXPECT_DOUBLE_EQ(s.Πυκνότητα_Διαγράμμισης, 0.3);
    EXPECT_EQ(s.Layer, "Points");
    EXPECT_EQ(s.Sheet, "Points");
    EXPECT_FLOAT_EQ(s.Height1, -3);
    EXPECT_FLOAT_EQ(s.Height2, -3);
    EXPECT_EQ(s.CodeColor, 1);
    EXPECT_EQ(s.PointColor, 5);
    EXPECT_TRUE(s.AutoUpdate);
    EXPECT_TRUE(s.Iterate_Adjustments);
    EXPECT_TRUE(s.Assistant_Sounds);
    EXPECT_TRUE(s.Σημεία && s.ΣυντεταγμένεςΣημείων && s.ΡαπορτΣημείωνΣυνόρθωση);
    EXPECT_EQ(s.Serial, 1);
    EXPECT_FALSE(s.TempDir.empty());
    for (int i = 0; i < 4; ++i) {
        const ReportStyle& st = s.style(i);
        EXPECT_FALSE(st.bold || st.bottomBorder || st.italic || st.centred) << i;
        // 16777215 is 0xFFFFFF. Reading an absent colour as 0 would make it black, which is also a
        // value that may really be stored.
        EXPECT_EQ(st.fillColor, 16777215) << "an absent fill colour is white, not black";
    }
    for (int band = 2; band <= 5; ++band)
        EXPECT_TRUE(layout.band(band).visible) << band;
    // Bands 2 to 4 each begin a row and band 5 does not.
    EXPECT_TRUE(layout.band(2).newRow && layout.band(3).newRow && layout.band(4).newRow);
    EXPECT_FALSE(layout.band(5).newRow);
    // With no stored width the one already in the layout stands.
    EXPECT_EQ(layout.band(2).width, 8904);
}

TEST_F(SettingsIoTest, FirstEndWritesTheStoreForms)
{
    SettingsStore store(file());
    ProgramSettingsRecord s;
    BandBarLayout layout = currentLayout();
    // Loading from the empty store gives the defaults, so the texts below are the defaults in
    // their stored form.
    settings_io::LoadSettings(store, s, layout);
    settings_io::SaveSettings(store, s, layout, "/opt/zarmeti");

    // The run counter was loaded as 1 and is written one higher.
    EXPECT_EQ(store.GetSetting("Version", "Serial", ""), " 2");
    EXPECT_EQ(store.GetSetting("Settings", "AngleUnit", ""), " 2");
    EXPECT_EQ(store.GetSetting("Settings", "CriticalAngle", ""), " 10");
    EXPECT_EQ(store.GetSetting("Settings", "Πυκνότητα Διαγράμμισης", ""), " .3");
    // Truth values are stored as the words True and False, numbers in the form of numberText.
    EXPECT_EQ(store.GetSetting("Settings", "AutoUpdate", ""), "True");
    EXPECT_EQ(store.GetSetting("PMSettings", "Height1", ""), "-3");
    // The folder was passed without a slash at its end; saving adds it.
    EXPECT_EQ(store.GetSetting("Version", "Path", ""), "/opt/zarmeti/");
    EXPECT_EQ(store.GetSetting("Version", "Όνομα", ""), "Διπλωματική");
    EXPECT_EQ(store.GetSetting("EXCEL_Settings", "StyleΔεδομένα 3", ""), "False");
    // Each style has numbered keys; number 4 holds the fill colour.
    EXPECT_EQ(store.GetSetting("EXCEL_Settings", "StyleΔεδομένα 4", ""), " 16777215");
    EXPECT_EQ(store.GetSetting("Coolbar", "Band 5 New Row", ""), "False");
    EXPECT_EQ(store.GetSetting("Coolbar", "Band 3 Visible", ""), "True");
}

TEST_F(SettingsIoTest, EveryValueReadsBackAsWritten)
{
    ProgramSettingsRecord written;
    // Many values differ from the defaults, such as 0 here against 2, so a key left out by either
    // side would come back as its default and fail.
    written.AngleUnit = 0;
    written.AddPrecision = 3;
    written.StartWithMenu = 0;
    written.CloseMenu = 7;
    written.CriticalAngle = 25;
    written.Serial = 41;
    written.Tip = 0;
    written.Σημεία = false;
    written.ΣυντεταγμένεςΣημείων = true;
    written.ΡαπορτΣημείωνΣυνόρθωση = false;
    written.Ακρίβεια = 5;
    written.Κλίμακα = -200;
    written.Πλάτος_Διαγράμμισης = 1.75;
    written.Πυκνότητα_Διαγράμμισης = 0.125;
    written.Sheet = "Σημεία 2";
    // The comma and the Greek letters must come through the file unchanged and not split the value
    // in two.
    written.Layer = "Κορυφές, Στάσεις";
    written.Height1 = 2.5f;
    // -0.1 has no exact binary form, so this checks that the decimal text still leads back to the
    // same float, within the tolerance of EXPECT_FLOAT_EQ.
    written.Height2 = -0.1f;
    written.PointColor = 3;
    written.CodeColor = 256;
    written.AutoUpdate = false;
    // The four styles have different patterns and colours, so mixing up two of them would show.
    written.StyleΑριθμόςΕυθείας = {true, false, true, false, 12632256};
    written.StyleΔεδομένα = {false, true, false, true, 0};
    written.StyleΑποτελέσματα = {true, true, true, true, 255};
    written.StyleΛοιπά = {false, false, false, false, 65535};
    BandBarLayout layout = currentLayout();
    layout.band(1).width = 3000;
    layout.band(3).visible = false;
    layout.band(4).newRow = false;
    layout.band(5).newRow = true;
    layout.band(5).width = 4321.5;
    {
        // The writing store is destroyed at the end of this block, before another opens the same
        // file, so the values must come from the file and not from the first store's memory.
        SettingsStore store(file());
        settings_io::SaveSettings(store, written, layout, "/x");
    }
    SettingsStore store(file());
    ProgramSettingsRecord read;
    // A fresh layout with the default widths; 3000 for band 1 can only come from the store.
    BandBarLayout readLayout = currentLayout();
    settings_io::LoadSettings(store, read, readLayout);

    EXPECT_EQ(read.AngleUnit, 0);
    EXPECT_EQ(read.AddPrecision, 3);
    EXPECT_EQ(read.StartWithMenu, 0);
    EXPECT_EQ(read.CloseMenu, 7);
    EXPECT_EQ(read.CriticalAngle, 25);
    EXPECT_EQ(read.Serial, 42) << "the run counter goes up by one at every end";
    EXPECT_EQ(read.Tip, 0);
    EXPECT_FALSE(read.Σημεία);
    EXPECT_TRUE(read.ΣυντεταγμένεςΣημείων);
    EXPECT_FALSE(read.ΡαπορτΣημείωνΣυνόρθωση);
    EXPECT_EQ(read.Ακρίβεια, 5);
    EXPECT_EQ(read.Κλίμακα, -200);
    EXPECT_DOUBLE_EQ(read.Πλάτος_Διαγράμμισης, 1.75);
    EXPECT_DOUBLE_EQ(read.Πυκνότητα_Διαγράμμισης, 0.125);
    EXPECT_EQ(read.Sheet, "Σημεία 2");
    EXPECT_EQ(read.Layer, "Κορυφές, Στάσεις");
    EXPECT_FLOAT_EQ(read.Height1, 2.5f);
    EXPECT_FLOAT_EQ(read.Height2, -0.1f);
    EXPECT_EQ(read.PointColor, 3);
    EXPECT_EQ(read.CodeColor, 256);
    EXPECT_FALSE(read.AutoUpdate);
    for (int i = 0; i < 4; ++i) {
        const ReportStyle& a = written.style(i);
        const ReportStyle& b = read.style(i);
        EXPECT_EQ(std::tie(a.bold, a.bottomBorder, a.italic, a.centred, a.fillColor),
                  std::tie(b.bold, b.bottomBorder, b.italic, b.centred, b.fillColor))
            << "style " << i;
    }
    EXPECT_EQ(readLayout.band(1).width, 3000);
    EXPECT_FALSE(readLayout.band(3).visible);
    EXPECT_TRUE(readLayout.band(2).visible);
    EXPECT_FALSE(readLayout.band(4).newRow);
    EXPECT_TRUE(readLayout.band(5).newRow);
    EXPECT_DOUBLE_EQ(readLayout.band(5).width, 4321.5);
}

TEST_F(SettingsIoTest, StyleValuesReadTrueFalseOrANumber)
{
    SettingsStore store(file());
    // Key 0 is bold and key 2 italic; a number other than 0 counts as true, so " 1" sets italic.
    // Key 3 is left out and stays false.
    store.SaveSetting("EXCEL_Settings", "StyleΛοιπά 0", "True");
    store.SaveSetting("EXCEL_Settings", "StyleΛοιπά 1", "False");
    store.SaveSetting("EXCEL_Settings", "StyleΛοιπά 2", " 1");
    store.SaveSetting("EXCEL_Settings", "StyleΛοιπά 4", " 12632256");
    // A stored 0 must be told apart from an absent key, which would give white.
    store.SaveSetting("EXCEL_Settings", "StyleΔεδομένα 4", " 0");
    ProgramSettingsRecord s;
    BandBarLayout layout = currentLayout();
    settings_io::LoadSettings(store, s, layout);
    EXPECT_TRUE(s.StyleΛοιπά.bold);
    EXPECT_FALSE(s.StyleΛοιπά.bottomBorder);
    EXPECT_TRUE(s.StyleΛοιπά.italic);
    EXPECT_FALSE(s.StyleΛοιπά.centred);
    EXPECT_EQ(s.StyleΛοιπά.fillColor, 12632256);
    EXPECT_EQ(s.StyleΔεδομένα.fillColor, 0) << "a stored black stays black";
}

TEST_F(SettingsIoTest, DamagedValuesFallBackToTheirDefaults)
{
    SettingsStore store(file());
    // Some values are numbers outside the range of their key, such as 3 for AngleUnit, and others,
    // such as "many", are no numbers at all. Both kinds are dropped one by one, without stopping
    // the load.
    const std::pair<const char*, const char*> settings[] = {
        {"AngleUnit", " 3"},       {"AddPrecision", "-1"}, {"CriticalAngle", " 100"}, {"Tip", " 256"},
        {"StartWithMenu", "many"}, {"AutoUpdate", "perhaps"}, {"Πυκνότητα Διαγράμμισης", " 0"},
        {"Πλάτος Διαγράμμισης", "-2"}, {"Κλίμακα", " 40000"},
    };
    for (const auto& [key, value] : settings)
        store.SaveSetting("Settings", key, value);
    store.SaveSetting("AutoCAD_Settings", "Ακρίβεια", " 99");
    store.SaveSetting("PMSettings", "PointColor", " 300");
    // 1e300 is a valid double but far above the largest float, about 3.4e38, so the range must be
    // checked before the value is narrowed.
    store.SaveSetting("PMSettings", "Height1", "1e300");
    store.SaveSetting("Version", "Serial", "-5");
    // One more than 16777215, the largest colour that fits in 24 bits.
    store.SaveSetting("EXCEL_Settings", "StyleΑποτελέσματα 4", " 16777216");
    store.SaveSetting("EXCEL_Settings", "StyleΑποτελέσματα 0", "bold");
    store.SaveSetting("Coolbar", "Band 4 Visible", "maybe");
    store.SaveSetting("Coolbar", "Band 2 Width", "-10");
    // A layer name of blanks alone counts as absent.
    store.SaveSetting("PMSettings", "Layer", "  ");

    ProgramSettingsRecord s;
    BandBarLayout layout = currentLayout();
    settings_io::LoadSettings(store, s, layout);
    // An untouched record supplies most of the expected values, so these checks keep holding when
    // a default in the record changes; the literals below would have to be changed by hand.
    const ProgramSettingsRecord d;
    EXPECT_EQ(s.AngleUnit, d.AngleUnit);
    EXPECT_EQ(s.AddPrecision, d.AddPrecision);
    EXPECT_EQ(s.CriticalAngle, d.CriticalAngle);
    EXPECT_EQ(s.Tip, d.Tip);
    EXPECT_EQ(s.StartWithMenu, d.StartWithMenu);
    EXPECT_EQ(s.AutoUpdate, d.AutoUpdate);
    EXPECT_EQ(s.Πυκνότητα_Διαγράμμισης, d.Πυκνότητα_Διαγράμμισης);
    EXPECT_EQ(s.Πλάτος_Διαγράμμισης, d.Πλάτος_Διαγράμμισης);
    EXPECT_EQ(s.Κλίμακα, d.Κλίμακα);
    EXPECT_EQ(s.Ακρίβεια, d.Ακρίβεια);
    EXPECT_EQ(s.PointColor, d.PointColor);
    EXPECT_EQ(s.Height1, d.Height1);
    EXPECT_EQ(s.Serial, d.Serial);
    EXPECT_EQ(s.StyleΑποτελέσματα.fillColor, 16777215);
    EXPECT_FALSE(s.StyleΑποτελέσματα.bold);
    EXPECT_TRUE(layout.band(4).visible);
    EXPECT_EQ(layout.band(2).width, 8904);
    EXPECT_EQ(s.Layer, "Points");
}

TEST_F(SettingsIoTest, WholeNumbersRoundHalvesToEven)
{
    SettingsStore store(file());
    store.SaveSetting("Settings", "AngleUnit", " 1.5");
    // The telling case: 12.5 lies halfway and goes to the even 12, where rounding halves up would
    // give 13. 1.5 goes to 2 under either rule, and 2.51 is past the half and goes to 3.
    store.SaveSetting("Settings", "CriticalAngle", " 12.5");
    store.SaveSetting("Settings", "AddPrecision", " 2.51");
    ProgramSettingsRecord s;
    BandBarLayout layout = currentLayout();
    settings_io::LoadSettings(store, s, layout);
    EXPECT_EQ(s.AngleUnit, 2);
    EXPECT_EQ(s.CriticalAngle, 12);
    EXPECT_EQ(s.AddPrecision, 3);
}

}  // namespace

// The fixture's unnamed namespace is closed above, but its names stay visible to the rest of the
// same source, so the test can still use it.
TEST_F(SettingsIoTest, AValueTooSmallForADoubleIsZeroNotTheDefault)
{
    // The stored text reads as every number of the program reads: 1e-400 is 0, which
    // the height keys take; a key whose range excludes 0 keeps its default.
    SettingsStore store(file());
    store.SaveSetting("PMSettings", "Height2", "1e-400");
    store.SaveSetting("Settings", "Πυκνότητα Διαγράμμισης", "1e-400");
    ProgramSettingsRecord s;
    BandBarLayout layout = currentLayout();
    settings_io::LoadSettings(store, s, layout);
    // 0 differs from the default of -3, so it shows that the stored value was taken.
    EXPECT_EQ(s.Height2, 0.0f);
    // The hatch density does not accept 0, as the test of damaged values shows with " 0", so here
    // the same text leads to the default.
    EXPECT_EQ(s.Πυκνότητα_Διαγράμμισης, ProgramSettingsRecord{}.Πυκνότητα_Διαγράμμισης);
}
