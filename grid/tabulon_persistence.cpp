// Persisted properties: the values a window keeps for each of its grids, written and
// read through a property bag in a fixed order of keys, each with its default.

#include "grid/tabulon.h"

#include "controls/common/property_bag.h"
#include "grid/tabulon_about.h"

#include <QApplication>
#include <QLineEdit>
#include <limits>
#include <memory>

namespace {

// Held in 64 bits because 0x8000000F lies above the largest qint32. These defaults have the
// unsigned form that storedColour gives, so a value and its default can be compared in the same
// form.
constexpr qint64 ButtonFace = 0x8000000F;
constexpr qint64 ButtonText = 0x80000012;
// The bounds passed with a key match the type its callback casts to, so a value within them
// survives the cast: 32767 fits a qint16, while 32768 would come out as -32768.
constexpr long long Int16Min = -32768, Int16Max = 32767;
constexpr long long Int32Min = std::numeric_limits<qint32>::min(), Int32Max = std::numeric_limits<qint32>::max();
// The range spans both spellings of a 32-bit colour, signed and unsigned. The button face may
// stand in the bag as 2147483663 or as -2147483633, and both lie within it.
constexpr long long ColourMin = Int32Min, ColourMax = 0xFFFFFFFFLL;

// Colours are kept as the unsigned 32-bit values the windows give, 0x8000000F for
// the button face rather than a negative number.
qint64 storedColour(qint32 v) { return qint64(quint32(v)); }
// The cast to quint32 works modulo 2^32, so 2147483663 and -2147483633 both end as the same
// qint32, -2147483633. This undoes storedColour.
qint32 colourFromStored(long long v) { return qint32(quint32(v)); }

QFont ambientFont(const QWidget* widget)
{
    // A grid without a parent widget falls back to the application's font. Writing and reading
    // both take their font default from here, so the two sides agree as long as the surroundings
    // have the same font.
    return widget->parentWidget() ? widget->parentWidget()->font() : QApplication::font();
}

QString lookupKey(qsizetype n, const char* field)
{
    // The number comes before the field name: entry 1 has the keys 1Column, 1Value and 1ItemData.
    return QString::number(n) + QLatin1String(field);
}

// A font kept as its text form; a text that is no font fails the key.
template <typename Apply>
void readFont(PropertyBagReader& r, const QString& key, const QFont& fallback, Apply apply)
{
    // The callback holds references to this function's arguments, so it has to run before r.text
    // returns.
    r.text(key, fallback.toString(), [&r, &key, &apply](const QString& v) {
        QFont f;
        if (f.fromString(v))
            apply(f);
        else
            r.fail(key);
    });
}

} // namespace

// Key names and defaults here must stay in step with ReadProperties, which looks the values up by
// the same names. The scalar settings are written in either mode, the drop-down values only when
// designTime is set.
void tabulon::WriteProperties(PropertyBag& bag, bool designTime) const
{
    const QString ambient = ambientFont(this).toString();
    bag.write(QStringLiteral("Rows"), m_rows, 10);
    bag.write(QStringLiteral("Cols"), m_cols, 10);
    bag.write(QStringLiteral("Row"), m_row, 1);
    bag.write(QStringLiteral("Col"), m_col, 1);
    bag.write(QStringLiteral("Redraw"), m_autoRedraw);
    bag.write(QStringLiteral("ShowGrid"), m_showGrid);
    bag.write(QStringLiteral("GridSolid"), m_gridSolid);
    bag.write(QStringLiteral("GridLineColor"), storedColour(m_gridLineColor));
    bag.write(QStringLiteral("BorderStyle"), m_borderStyle, 1);
    bag.write(QStringLiteral("MousePointer"), m_mousePointer, 0);
    // A bound model lives only while the window runs: nothing of it is stored.
    bag.write(QStringLiteral("DataSource"), 0, 0);
    bag.write(QStringLiteral("Recordset"), 0, 0);
    bag.write(QStringLiteral("AllowSelection"), m_allowSelection, true);
    bag.write(QStringLiteral("BackColor"), storedColour(m_backColor), 0xFFFFFF);
    bag.write(QStringLiteral("BackColorFixed"), storedColour(m_backColorFixed), ButtonFace);
    bag.write(QStringLiteral("ForeColor"), storedColour(m_foreColor), ButtonText);
    bag.write(QStringLiteral("ForeColorFixed"), storedColour(m_foreColorFixed), ButtonText);
    bag.write(QStringLiteral("FixedStyle"), m_fixedStyle, 1);
    bag.write(QStringLiteral("ColHeader"), m_colHeader, true);
    bag.write(QStringLiteral("RowHeader"), m_rowHeader, true);
    bag.write(QStringLiteral("SelectionMode"), m_selectionMode, 0);
    // Tests whether the grid itself was disabled. isEnabled() would also be false inside a
    // disabled parent, and the grid would then be stored as disabled for good.
    bag.write(QStringLiteral("Enabled"), !testAttribute(Qt::WA_ForceDisabled), true);
    bag.write(QStringLiteral("Font"), m_font.toString(), ambient);
    bag.write(QStringLiteral("FontFixed"), m_fontFixed.toString(), ambient);
    bag.write(QStringLiteral("FontEdit"), m_fontEdit.toString(), ambient);
    bag.write(QStringLiteral("BackColorBkg"), storedColour(m_backColorBkg), 0x808080);
    bag.write(QStringLiteral("AllowUserResizing"), m_allowUserResizing, true);
    bag.write(QStringLiteral("FormatString"), m_formatString, QString());
    bag.write(QStringLiteral("AutoNewRow"), m_autoNewRow, false);
    bag.write(QStringLiteral("ListBoxRows"), m_listBoxRows, 6);
    bag.write(QStringLiteral("UseItemData"), m_useItemData, false);
    bag.write(QStringLiteral("SelectText"), m_selectText, false);
    if (!designTime)
        return;
    // The drop-down values, with their item data, are set up at design time.
    bag.write(QStringLiteral("Count"), qint32(m_lookupValues.size()), 0);
    // The vector counts from 0 and the keys from 1, so m_lookupValues[0] is stored under the keys
    // that begin with 1.
    for (size_t i = 0; i < m_lookupValues.size(); ++i) {
        const clsLookup& l = m_lookupValues[i];
        const auto n = qsizetype(i + 1);
        bag.write(lookupKey(n, "Column"), l.Column);
        bag.write(lookupKey(n, "Value"), l.Value);
        bag.write(lookupKey(n, "ItemData"), l.ItemData, 0);
    }
}

// Returns false on failure and puts the reason in error, which may be null. Apart from the shape
// check, a failure does not roll back: settings already applied stay in the grid.
bool tabulon::ReadProperties(const PropertyBag& bag, QString* error)
{
    const QSignalBlocker quiet(this); // loading changes nothing the host must store again
    // A stored shape too large for the grid is refused before anything changes.
    try {
        const auto rows = bag.readInteger(QStringLiteral("Rows"), 10, 0, MaxCount);
        const auto cols = bag.readInteger(QStringLiteral("Cols"), 10, 0, MaxCount);
        // Each count can be within MaxCount while the two together are too large, so checkShape
        // gets both. It has to run before setRows, which would already have changed the grid.
        if (rows && cols)
            checkShape(*rows, *cols, "ReadProperties");
    } catch (const tabulon_error& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    // Drawing is switched off while the setters change the shape and the current cell; the Redraw
    // key further down puts the stored state back.
    m_autoRedraw = false;
    PropertyBagReader r(bag);
    try {
        // Rows and Cols go first so that Row and Col are set in a grid that already has its stored
        // size, not its old one.
        r.integer("Rows", 10, 0, MaxCount, [this](long long v) { setRows(qint32(v)); });
        r.integer("Cols", 10, 0, MaxCount, [this](long long v) { setCols(qint32(v)); });
        r.integer("Row", 1, 0, MaxCount, [this](long long v) { setRow(qint32(v)); });
        r.integer("Col", 1, 0, MaxCount, [this](long long v) { setCol(qint32(v)); });
        r.boolean("ShowGrid", true, [this](bool v) { m_showGrid = v; });
        r.boolean("GridSolid", true, [this](bool v) { m_gridSolid = v; });
        r.integer("GridLineColor", ButtonFace, ColourMin, ColourMax,
                  [this](long long v) { m_gridLineColor = colourFromStored(v); });
        r.boolean("Redraw", true, [this](bool v) { m_autoRedraw = v; });
        r.integer("BorderStyle", 1, Int16Min, Int16Max, [this](long long v) { m_borderStyle = qint16(v); });
        r.integer("MousePointer", 0, Int16Min, Int16Max, [this](long long v) { setMousePointer(qint32(v)); });
        r.boolean("AllowSelection", true, [this](bool v) { m_allowSelection = v; });
        r.integer("BackColor", 0xFFFFFF, ColourMin, ColourMax, [this](long long v) { m_backColor = colourFromStored(v); });
        r.integer("BackColorFixed", ButtonFace, ColourMin, ColourMax,
                  [this](long long v) { m_backColorFixed = colourFromStored(v); });
        r.integer("ForeColor", ButtonText, ColourMin, ColourMax, [this](long long v) { m_foreColor = colourFromStored(v); });
        r.integer("ForeColorFixed", ButtonText, ColourMin, ColourMax,
                  [this](long long v) { m_foreColorFixed = colourFromStored(v); });
        r.integer("FixedStyle", 1, Int16Min, Int16Max, [this](long long v) { m_fixedStyle = qint16(v); });
        r.boolean("ColHeader", true, [this](bool v) { m_colHeader = v; });
        r.boolean("RowHeader", true, [this](bool v) { m_rowHeader = v; });
        r.integer("SelectionMode", 0, Int16Min, Int16Max, [this](long long v) { m_selectionMode = qint16(v); });
        r.boolean("Enabled", true, [this](bool v) { setEnabled(v); });
        const QFont ambient = ambientFont(this);
        readFont(r, "Font", ambient, [this](const QFont& f) { m_font = f; });
        readFont(r, "FontFixed", ambient, [this](const QFont& f) { m_fontFixed = f; });
        readFont(r, "FontEdit", ambient, [this](const QFont& f) { m_fontEdit = f; });
        r.integer("BackColorBkg", 0x808080, ColourMin, ColourMax,
                  [this](long long v) { m_backColorBkg = colourFromStored(v); });
        r.boolean("AllowUserResizing", true, [this](bool v) { m_allowUserResizing = v; });
        // Only the text is kept here. It is applied after the last key, once the whole load has
        // succeeded.
        r.text("FormatString", QString(), [this](const QString& v) { m_formatString = v; });
        r.boolean("AutoNewRow", false, [this](bool v) { m_autoNewRow = v; });
        r.integer("ListBoxRows", 6, Int16Min, Int16Max, [this](long long v) { m_listBoxRows = qint16(v); });
        r.boolean("UseItemData", false, [this](bool v) { m_useItemData = v; });
        r.boolean("SelectText", false, [this](bool v) { m_selectText = v; });
        long long count = 0;
        r.integer("Count", 0, 0, Int32Max, [&count](long long v) { count = v; });
        // Count is only an upper limit. With a Count of 1000 but keys for three entries, the loop
        // stops at n = 4, where 4Column is missing. The long long counter cannot overflow even at
        // the largest Count.
        for (long long n = 1; n <= count && !r.failed(); ++n) {
            qint16 column = 0;
            QString value;
            qint32 itemData = 0;
            const QString columnKey = lookupKey(qsizetype(n), "Column");
            if (!bag.contains(columnKey))
                break; // a damaged list of values: the values read so far stay
            r.integer(columnKey, 0, Int16Min, Int16Max, [&column](long long v) { column = qint16(v); });
            r.text(lookupKey(qsizetype(n), "Value"), QString(), [&value](const QString& v) { value = v; });
            r.integer(lookupKey(qsizetype(n), "ItemData"), 0, Int32Min, Int32Max,
                      [&itemData](long long v) { itemData = qint32(v); });
            // An entry is added only when its three keys were read without failure, so no
            // half-read one gets in. The braces fill clsLookup by position, so their order must
            // follow its fields.
            if (!r.failed())
                m_lookupValues.push_back({column, value, itemData});
        }
    } catch (const tabulon_error& e) {
        if (error)
            *error = QString::fromStdString(e.what());
        return false;
    }
    // The reader records a bad key instead of throwing, so this check is needed beside the catch,
    // which takes the errors thrown by the setters.
    if (r.failed()) {
        if (error)
            *error = r.error();
        return false;
    }
    // A stored format string that cannot be applied stays as text: the window loads.
    try {
        ApplyFormatString(m_formatString);
    } catch (const tabulon_error&) {
    }
    // Reading FontEdit set only the member; the edit box gets the font here.
    txtEdit->setFont(m_fontEdit);
    // Most callbacks above only set members, so the surface is brought up to date once, with all
    // values in place.
    Refresh();
    update(); // the border
    return true;
}

void tabulon::ShowAbout()
{
    // The pointer owns the dialog: exec blocks until it is closed, and the box is destroyed as the
    // method returns.
    const std::unique_ptr<QDialog> box = tabulon_about::Make_About_Box(this);
    box->exec();
}
