#pragma once
// The per-user settings store: text values addressed by section and key under the
// program title. Section and key names are matched without regard to case, as the
// program has always expected of its store: a value written as "Band 2 Visible" is
// read back as "Band 2 visible".

#include <QSettings>
#include <QString>
#include <memory>

class SettingsStore {
public:
    // The user's own store of the program (QSettings under the program title).
    SettingsStore();
    // A store kept in the given INI file; tests use a temporary file.
    explicit SettingsStore(const QString& iniFile);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // The stored text, or defaultValue when the key is absent.
    QString GetSetting(const QString& section, const QString& key, const QString& defaultValue) const;
    // Creates or replaces the value. A key that exists under another case keeps its
    // stored spelling, so that no two spellings of one key live side by side.
    void SaveSetting(const QString& section, const QString& key, const QString& value);
    bool contains(const QString& section, const QString& key) const;
    // Writes pending changes to permanent storage.
    void sync();

    // The program title under which the user's store lives.
    static QString programTitle();

private:
    // The stored "section/key" path matching section and key ignoring case, or "".
    QString storedPath(const QString& section, const QString& key) const;

    std::unique_ptr<QSettings> settings_;
};
