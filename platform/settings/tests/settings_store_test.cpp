/*
 * Checks that the settings store gives texts back exactly as saved, finds sections and keys in
 * whatever case they are asked for, and falls back on the caller's default. The round-trip tests
 * write through one store object and read through another on the same file, in a temporary
 * directory of the test's own.
 */
#include "platform/settings/settings_store.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class SettingsStoreTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    QString file() const { return dir.filePath(QStringLiteral("store.ini")); }
};

TEST_F(SettingsStoreTest, AbsentKeyGivesDefault)
{
    SettingsStore store(file());
    EXPECT_EQ(store.GetSetting("Settings", "AngleUnit", "2"), "2");
    EXPECT_FALSE(store.contains("Settings", "AngleUnit"));
}

TEST_F(SettingsStoreTest, KeysAndSectionsMatchIgnoringCase)
{
    {
        SettingsStore store(file());
        store.SaveSetting("Coolbar", "Band 2 Visible", "False");
        // The Greek key is looked up in capitals below, accent included, so matching it takes more
        // than ASCII case rules.
        store.SaveSetting("AutoCAD_Settings", "Σημεία", " True");
    }
    SettingsStore store(file());
    EXPECT_EQ(store.GetSetting("Coolbar", "Band 2 visible", "True"), "False");
    EXPECT_EQ(store.GetSetting("COOLBAR", "band 2 VISIBLE", "True"), "False");
    EXPECT_EQ(store.GetSetting("autocad_settings", "ΣΗΜΕΊΑ", "x"), " True");
    // Writing under another case replaces the one value instead of adding a second.
    store.SaveSetting("coolbar", "BAND 2 VISIBLE", "True");
    EXPECT_EQ(store.GetSetting("Coolbar", "Band 2 Visible", "x"), "True");
    // The first store is still open here, so the change has to reach the file before a second one
    // reads it.
    store.sync();
    SettingsStore reread(file());
    EXPECT_EQ(reread.GetSetting("Coolbar", "band 2 visible", "x"), "True");
}

TEST_F(SettingsStoreTest, TextsKeepLeadingBlanksGreekAndCommas)
{
    const QString values[] = {" 2", " .3", "-3", "Σημεία, Points", "@odd", "  "};
    {
        SettingsStore store(file());
        int i = 0;
        for (const QString& v : values)
            store.SaveSetting("Settings", QStringLiteral("Key %1").arg(i++), v);
    }
    SettingsStore store(file());
    int i = 0;
    for (const QString& v : values)
        EXPECT_EQ(store.GetSetting("Settings", QStringLiteral("Key %1").arg(i++), "absent"), v);
}

}  // namespace
