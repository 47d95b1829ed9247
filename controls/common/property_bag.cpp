/*
 * Keeps named values in first-write order, finds them through a hash of case-folded names,
 * converts them to typed results and saves them as JSON. Entries live in slots_, and index_ maps
 * each folded name to its slot number; write, remove, compact and clear must keep the two in step.
 * The typed reads all go through read, so a default is converted and checked like a stored value.
 * fromJson rebuilds a bag through write, so loaded sets follow the same key rules.
 */
#include "controls/common/property_bag.h"

#include "controls/common/number_reader.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <cmath>

namespace {

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == b.typeId())
        return a == b;
    // Numbers and booleans of different C++ types compare by value, so that an
    // int 0 equals a default given as a double 0.
    const bool aNumeric = a.canConvert<double>() && a.typeId() != QMetaType::QString;
    // Text is left out although QVariant can convert it, so the string "1" does not equal the
    // number 1 and is stored when the default is 1.
    const bool bNumeric = b.canConvert<double>() && b.typeId() != QMetaType::QString;
    if (aNumeric && bNumeric)
        return a.toDouble() == b.toDouble();
    return false;
}

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong:
    case QMetaType::ULongLong: case QMetaType::Double: case QMetaType::Float:
    case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

}  // namespace

namespace {

QString foldedName(const QString& name) { return name.toCaseFolded(); }

}  // namespace

const PropertyBag::Entry* PropertyBag::find(const QString& name) const
{
    // The pointer leads into slots_ and may dangle after the next write, remove or clear, so
    // callers use it at once.
    const auto it = index_.constFind(foldedName(name));
    return it == index_.cend() ? nullptr : &*slots_[it.value()];
}

std::vector<const PropertyBag::Entry*> PropertyBag::entries() const
{
    std::vector<const Entry*> live;
    live.reserve(static_cast<size_t>(index_.size()));
    for (const auto& slot : slots_)
        if (slot)
            live.push_back(&*slot);
    return live;
}

void PropertyBag::write(const QString& name, const QVariant& value, const QVariant& defaultValue)
{
    // A key set back to its default loses its place too: a later, different value is appended at
    // the end.
    if (sameValue(value, defaultValue))
        remove(name);
    else
        write(name, value);
}

void PropertyBag::write(const QString& name, const QVariant& value)
{
    const QString key = foldedName(name);
    const auto it = index_.constFind(key);
    if (it != index_.cend()) {
        slots_[it.value()]->second = value;
        return;
    }
    // The size before the append is the number of the new slot, so the index entry has to be made
    // first.
    index_.insert(key, slots_.size());
    slots_.emplace_back(Entry{name, value});
}

bool PropertyBag::contains(const QString& name) const { return find(name) != nullptr; }

QVariant PropertyBag::read(const QString& name, const QVariant& defaultValue) const
{
    const Entry* entry = find(name);
    return entry ? entry->second : defaultValue;
}

void PropertyBag::remove(const QString& name)
{
    const auto it = index_.find(foldedName(name));
    if (it == index_.end())
        return;
    slots_[it.value()].reset();
    // The size tested below must no longer count the removed key. With 10 entries left, compaction
    // starts at 37 slots (more than 2 * 10 + 16); the 16 spares small sets from compacting at
    // nearly every removal.
    index_.erase(it);
    // Empty slots are dropped once they outnumber the entries, so that the slots
    // stay within twice the entries whatever the pattern of writes and removals.
    if (slots_.size() > 2 * static_cast<size_t>(index_.size()) + 16)
        compact();
}

void PropertyBag::compact()
{
    std::vector<std::optional<Entry>> kept;
    kept.reserve(static_cast<size_t>(index_.size()));
    for (auto& slot : slots_)
        if (slot) {
            // The position is taken before push_back raises the size, and the name is folded
            // before the entry is moved away. The key is already in index_, so this only
            // overwrites its number.
            index_[foldedName(slot->first)] = kept.size();
            kept.push_back(std::move(slot));
        }
    slots_ = std::move(kept);
}

void PropertyBag::clear()
{
    slots_.clear();
    index_.clear();
}

std::optional<bool> PropertyBag::readBool(const QString& name, bool defaultValue) const
{
    const QVariant v = read(name, defaultValue);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumber(v)) {
        const double d = v.toDouble();
        // NaN would otherwise count as true, since it differs from 0.
        if (!std::isfinite(d))
            return std::nullopt;
        return d != 0;
    }
    if (v.typeId() == QMetaType::QString) {
        const QString s = v.toString().trimmed();
        if (s.compare(u"true", Qt::CaseInsensitive) == 0)
            return true;
        if (s.compare(u"false", Qt::CaseInsensitive) == 0)
            return false;
        // "0.0" gives false and "2" gives true; other words, such as "yes", give nothing.
        if (const auto d = number_reader::readNumber(s))
            return *d != 0;
    }
    return std::nullopt;
}

// Text goes through readNumber, not readWhole, so "2.5" is rounded like a stored 2.5, to 2, while
// 3.5 becomes 4.
std::optional<long long> PropertyBag::readInteger(const QString& name, long long defaultValue,
                                                  long long minimum, long long maximum) const
{
    const QVariant v = read(name, defaultValue);
    // All accepted types end in one double, so rounding and the range check are done once; a
    // default outside [minimum, maximum] gives nothing as well.
    std::optional<double> d;
    if (v.typeId() == QMetaType::Bool)
        d = v.toBool() ? -1.0 : 0.0;  // a stored True reads as the integer -1
    else if (isNumber(v))
        d = v.toDouble();
    else if (v.typeId() == QMetaType::QString)
        d = number_reader::readNumber(v.toString());
    if (!d || !std::isfinite(*d))
        return std::nullopt;
    // Rounded to the nearest whole number, ties to even, as integer conversion does.
    return number_reader::wholeWithin(std::nearbyint(*d), minimum, maximum);
}

std::optional<double> PropertyBag::readDouble(const QString& name, double defaultValue) const
{
    const QVariant v = read(name, defaultValue);
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? -1.0 : 0.0;
    if (isNumber(v)) {
        const double d = v.toDouble();
        return std::isfinite(d) ? std::optional<double>(d) : std::nullopt;
    }
    if (v.typeId() == QMetaType::QString)
        return number_reader::readNumber(v.toString());
    // A JSON null ends here, so a value saved as null because it was not finite fails this read
    // after loading.
    return std::nullopt;
}

std::optional<QString> PropertyBag::readString(const QString& name, const QString& defaultValue) const
{
    const QVariant v = read(name, defaultValue);
    if (v.typeId() == QMetaType::QString)
        return v.toString();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    if (isNumber(v))
        return number_reader::writeNumber(v.toDouble());
    return std::nullopt;
}

QStringList PropertyBag::names() const
{
    QStringList result;
    for (const Entry* entry : entries())
        result << entry->first;
    return result;
}

bool PropertyBag::operator==(const PropertyBag& other) const
{
    // Position counts: the same entries first written in another order make unequal bags, while
    // the case of a name does not matter.
    const auto mine = entries(), theirs = other.entries();
    if (mine.size() != theirs.size())
        return false;
    for (size_t i = 0; i < mine.size(); ++i) {
        if (mine[i]->first.compare(theirs[i]->first, Qt::CaseInsensitive) != 0)
            return false;
        if (!sameValue(mine[i]->second, theirs[i]->second))
            return false;
    }
    return true;
}

namespace {

// A JSON string literal, escaped by Qt's own writer.
QByteArray jsonString(const QString& text)
{
    // A QJsonDocument holds an array or an object but no bare string, so the text is wrapped in an
    // array and the brackets are cut off: ["ab"] has 6 bytes, of which mid(1, 4) leaves "ab" with
    // its quotes.
    const QByteArray wrapped = QJsonDocument(QJsonArray{text}).toJson(QJsonDocument::Compact);
    return wrapped.mid(1, wrapped.size() - 2);
}

// A value as JSON. Numbers are written in fixed notation with "." (Qt's JSON
// writer would give "1e-05"); a value that is not finite has no JSON form.
QByteArray jsonValue(const QVariant& value)
{
    switch (value.typeId()) {
    case QMetaType::Bool:
        return value.toBool() ? "true" : "false";
    case QMetaType::QString:
        return jsonString(value.toString());
    case QMetaType::Int: case QMetaType::Short: case QMetaType::Long: case QMetaType::LongLong:
        // Integers keep their own digits; by way of a double, 9007199254740993 would come out as
        // 9007199254740992.
        return QByteArray::number(value.toLongLong());
    case QMetaType::UInt: case QMetaType::UShort: case QMetaType::ULong: case QMetaType::ULongLong:
        return QByteArray::number(value.toULongLong());
    default:
        break;
    }
    if (isNumber(value)) {
        const double d = value.toDouble();
        return std::isfinite(d) ? number_reader::writeNumber(d).toLatin1() : QByteArray("null");
    }
    // A non-null value of another type is saved as text and so comes back as a string.
    return value.isNull() ? QByteArray("null") : jsonString(value.toString());
}

}  // namespace

QByteArray PropertyBag::toJson() const
{
    const auto live = entries();
    QByteArray json = "[";
    for (size_t i = 0; i < live.size(); ++i) {
        json += i == 0 ? "\n" : ",\n";
        json += "    {\"name\": " + jsonString(live[i]->first) + ", \"value\": "
                + jsonValue(live[i]->second) + "}";
    }
    json += live.empty() ? "]\n" : "\n]\n";
    return json;
}

std::optional<PropertyBag> PropertyBag::fromJson(const QByteArray& json, QString* error)
{
    auto fail = [error](const QString& why) -> std::optional<PropertyBag> {
        if (error)
            *error = why;
        return std::nullopt;
    };
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        return fail(QStringLiteral("The property set is not valid JSON: %1 at offset %2")
                        .arg(parseError.errorString())
                        .arg(parseError.offset));
    if (!document.isArray())
        return fail(QStringLiteral("The property set is not a list of named values"));
    PropertyBag bag;
    const QJsonArray array = document.array();
    for (qsizetype i = 0; i < array.size(); ++i) {
        // An item that is not an object turns into an empty one, so its missing name is caught by
        // the test below. A null value passes, as it is not undefined.
        const QJsonObject entry = array.at(i).toObject();
        const QJsonValue name = entry.value(QStringLiteral("name"));
        const QJsonValue value = entry.value(QStringLiteral("value"));
        if (!name.isString() || name.toString().isEmpty() || value.isUndefined()
            || value.isArray() || value.isObject())
            return fail(QStringLiteral("Entry %1 of the property set is not a named value").arg(i + 1));
        // No default is given, so a listed value is stored whatever it is. If "Size" and "size"
        // both occur, the later value wins in the earlier one's place.
        bag.write(name.toString(), value.toVariant());
    }
    return bag;
}

QString PropertyBag::conversionError(const QString& name)
{
    return QStringLiteral("The stored value of \"%1\" cannot be converted to its type").arg(name);
}
