#pragma once
// The persisted properties of one placed control.
//
// A host keeps, for each control it places, a set of named values that the
// control writes when the host saves and reads back when the control is loaded.
// Names are compared without regard to case ("Enter_Type" and "enter_type" are
// one key) and keep the order in which they were first written. A value equal to
// its key's default is not stored, so a later read gets the default back. The
// set is saved as JSON: an array of {"name": ..., "value": ...} in key order.
//
// Typed reads convert the stored value to the key's type; a value that cannot be
// converted gives nothing, and the reader names the key in its error text.

#include "controlcommon_export.h"

#include <QByteArray>
#include <QHash>
#include <QStringList>
#include <QString>
#include <QVariant>
#include <optional>
#include <utility>
#include <vector>

class CONTROLCOMMON_EXPORT PropertyBag {
public:
    // Stores the value, or removes the key when the value equals the default.
    void write(const QString& name, const QVariant& value, const QVariant& defaultValue);
    // Stores the value whatever it is (a key without a default).
    void write(const QString& name, const QVariant& value);

    bool contains(const QString& name) const;
    // The stored value, or the default when the key is absent.
    QVariant read(const QString& name, const QVariant& defaultValue = {}) const;
    void remove(const QString& name);
    void clear();

    // Typed reads: the default when absent, nothing when the stored value does
    // not convert (a number text is read with "." as decimal point).
    std::optional<bool> readBool(const QString& name, bool defaultValue) const;
    std::optional<long long> readInteger(const QString& name, long long defaultValue,
                                         long long minimum, long long maximum) const;
    std::optional<double> readDouble(const QString& name, double defaultValue) const;
    std::optional<QString> readString(const QString& name, const QString& defaultValue) const;

    QStringList names() const;
    int size() const { return static_cast<int>(index_.size()); }
    bool operator==(const PropertyBag& other) const;

    QByteArray toJson() const;
    // Nothing when the text is not a property set; error then says why.
    static std::optional<PropertyBag> fromJson(const QByteArray& json, QString* error = nullptr);

    // The text of a failed typed read, naming the key.
    static QString conversionError(const QString& name);

private:
    using Entry = std::pair<QString, QVariant>;
    // The entry of a name, nullptr when absent; constant time.
    const Entry* find(const QString& name) const;
    // The live entries in key order.
    std::vector<const Entry*> entries() const;
    void compact();

    // Entries in the order of their first write; a removed key leaves an empty slot
    // until the slots are compacted, so that no removal moves the others.
    std::vector<std::optional<Entry>> slots_;
    QHash<QString, size_t> index_;  // case-folded name -> slot
};

// Reads the keys of a stored set in order. The first key whose value does not
// convert stops the reading: later reads do nothing, and error() names that key.
// Each read hands the converted value to 'apply'.
class PropertyBagReader {
public:
    explicit PropertyBagReader(const PropertyBag& bag) : bag_(bag) {}

    bool failed() const { return !failedKey_.isEmpty(); }
    QString error() const { return PropertyBag::conversionError(failedKey_); }
    void fail(const QString& key) { failedKey_ = key; }

    template <typename Apply>
    void boolean(const QString& key, bool fallback, Apply apply)
    {
        if (failed()) return;
        if (const auto v = bag_.readBool(key, fallback)) apply(*v); else fail(key);
    }
    template <typename Apply>
    void integer(const QString& key, long long fallback, long long min, long long max, Apply apply)
    {
        if (failed()) return;
        if (const auto v = bag_.readInteger(key, fallback, min, max)) apply(*v); else fail(key);
    }
    template <typename Apply>
    void real(const QString& key, double fallback, Apply apply)
    {
        if (failed()) return;
        if (const auto v = bag_.readDouble(key, fallback)) apply(*v); else fail(key);
    }
    template <typename Apply>
    void text(const QString& key, const QString& fallback, Apply apply)
    {
        if (failed()) return;
        if (const auto v = bag_.readString(key, fallback)) apply(*v); else fail(key);
    }

private:
    const PropertyBag& bag_;
    QString failedKey_;
};
