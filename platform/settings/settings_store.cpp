/*
 * Keeps text settings in an INI file through QSettings and finds them by section and key whatever
 * their case. Reading, testing and saving all go first through one lookup that turns the names
 * asked for into the path as stored. Saved values reach permanent storage at the latest when a
 * sync is asked for.
 */
#include "platform/settings/settings_store.h"

#include <QStringList>

namespace {

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0 || a.toCaseFolded() == b.toCaseFolded();
}

QString findName(const QStringList& names, const QString& wanted)
{
    // An exact spelling wins over one that differs in case, even if it comes later in the list.
    for (const QString& name : names)
        if (name == wanted)
            return name;
    for (const QString& name : names)
        if (sameName(name, wanted))
            return name;
    return {};
}

}  // namespace

SettingsStore::SettingsStore()
    : settings_(std::make_unique<QSettings>(QSettings::IniFormat, QSettings::UserScope,
                                            programTitle(), programTitle()))
{
}

SettingsStore::SettingsStore(const QString& iniFile)
    : settings_(std::make_unique<QSettings>(iniFile, QSettings::IniFormat))
{
}

SettingsStore::~SettingsStore() = default;

QString SettingsStore::programTitle()
{
    return QStringLiteral("Ζαρμέτη");
}

QString SettingsStore::storedPath(const QString& section, const QString& key) const
{
    const QString group = findName(settings_->childGroups(), section);
    if (group.isEmpty())
        return {};
    // childKeys() lists the current group only; without the matching endGroup() later lookups
    // would start inside this section.
    settings_->beginGroup(group);
    const QString name = findName(settings_->childKeys(), key);
    settings_->endGroup();
    return name.isEmpty() ? QString() : group + QLatin1Char('/') + name;
}

QString SettingsStore::GetSetting(const QString& section, const QString& key,
                                  const QString& defaultValue) const
{
    // Only a missing key gives the default; a stored empty text comes back empty.
    const QString path = storedPath(section, key);
    if (path.isEmpty())
        return defaultValue;
    // A hand-typed 1,2 comes back as "1, 2".
    const QVariant value = settings_->value(path);
    // A value typed by hand with a comma is read by the INI format as a list.
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList().join(QStringLiteral(", "));
    return value.toString();
}

bool SettingsStore::contains(const QString& section, const QString& key) const
{
    return !storedPath(section, key).isEmpty();
}

void SettingsStore::SaveSetting(const QString& section, const QString& key, const QString& value)
{
    QString path = storedPath(section, key);
    if (path.isEmpty()) {
        // A new key joins a section already there under its stored spelling: "band" with "Width"
        // goes to "Band/Width" if "Band" exists.
        const QString group = findName(settings_->childGroups(), section);
        path = (group.isEmpty() ? section : group) + QLatin1Char('/') + key;
    }
    settings_->setValue(path, value);
}

void SettingsStore::sync()
{
    settings_->sync();
}
