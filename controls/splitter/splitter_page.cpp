/*
 * Builds a fixed-size property page, fills its fields from one splitter and writes them back on
 * apply. The constructor places labels, text boxes, check boxes and lists at coordinates given in
 * twips, and a change of text marks the page as changed. setSelectedControls has to come before
 * SelectionChanged, which copies the splitter's properties into the fields. ApplyChanges runs the
 * other way in two stages: it converts and checks the fields, then calls the setters in an order
 * that matters.
 */
#include "controls/splitter/splitter_page.h"

#include "controls/common/control_units.h"
#include "controls/common/number_reader.h"
#include "controls/splitter/splitter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <cmath>

namespace {

using control_units::placeInTwips;

// The page becomes the parent and so the owner of the label, which is why no pointer is kept.
void addLabel(QWidget* page, const char* name, const QString& text, int left, int top, int width,
              int height)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    placeInTwips(label, left, top, width, height);
}

// A length as the members take it: a number, or for LeftTopSize also a
// percentage ("50%").
bool isLengthText(const QString& text, bool percentAllowed)
{
    // Trimming comes first, so that in "50% " the sign is the last character and can be taken off;
    // the rest, "50", is then read as a plain number.
    QString t = text.trimmed();
    if (percentAllowed && t.endsWith(u'%'))
        t.chop(1);
    const auto value = number_reader::readNumber(t);
    return value && *value >= 0;
}

// Reads a whole number that fits 16 signed bits, or gives nothing. Fractions are rounded, not
// refused: "49.6" becomes 50. "1e9" is a readable number but falls outside the range.
std::optional<int> readMinimumWidth(const QString& text)
{
    const auto value = number_reader::readNumber(text);
    if (!value)
        return std::nullopt;
    const double whole = std::nearbyint(*value);
    // The range is tested on the rounded double, before the cast, because converting a double that
    // int cannot hold is undefined. So 32767.4 rounds to 32767 and passes, while 32767.6 becomes
    // 32768 and is refused.
    if (whole < -32768 || whole > 32767)
        return std::nullopt;
    return static_cast<int>(whole);
}

}  // namespace

SplitterPage::SplitterPage(QWidget* parent) : PropertyPage(parent)
{
    setObjectName(QStringLiteral("General"));
    setWindowTitle(QStringLiteral("General"));
    // At 15 twips to a pixel this is 395 by 273 pixels.
    setFixedSize(twips::toPixels(5925), twips::toPixels(4095));

    auto* title = new QLabel(QStringLiteral("Splitter - two panes around a draggable bar"), this);
    title->setObjectName(QStringLiteral("Label3"));
    title->setAlignment(Qt::AlignCenter);
    // A label does not paint its own background unless this is on; without it the palette colour
    // set below would not show.
    title->setAutoFillBackground(true);
    QPalette yellow = title->palette();
    yellow.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    title->setPalette(yellow);
    placeInTwips(title, 90, 90, 5745, 225);

    addLabel(this, "lblMinWidth1", QStringLiteral("Min Width 1 (Left/Top Panel) :"), 270, 450, 2700, 240);
    txtMinWidth1_ = addTextBox("txtMinWidth1", 270, 720, 855, 330);
    addLabel(this, "lblMinWidth2", QStringLiteral("Min Width 2 : (Right / Bottom Panel) :"), 2790, 450, 3510, 240);
    txtMinWidth2_ = addTextBox("txtMinWidth2", 2790, 720, 810, 330);
    addLabel(this, "lblSplitter_Width", QStringLiteral("Splitter Width :"), 270, 1200, 2700, 240);
    txtSplitter_Width_ = addTextBox("txtSplitter_Width", 270, 1440, 810, 330);
    addLabel(this, "lblLeftTopSize", QStringLiteral("Size of Left/Top Panel : (units or percent)"), 2790, 1170,
             3375, 240);
    txtLeftTopSize_ = addTextBox("txtLeftTopSize", 2790, 1425, 810, 330);
    chkSplitter_Active_ = addCheckBox("chkSplitter_Active",
                                      QStringLiteral("Active Splitter (Resize contents when draging)"), this,
                                      270, 1935, 3915, 285);
    chkEnable_ = addCheckBox("chkEnable", QStringLiteral("Enable (allow splitter resizing from user)"), this,
                             270, 2250, 3915, 285);
    addLabel(this, "Label1", QStringLiteral("Appearance :"), 270, 2700, 1140, 195);
    // The position of an entry is the property value, since ApplyChanges writes currentIndex()
    // straight to the splitter. Entries of the three lists must therefore stay in the order of
    // their numbers.
    combo1_ = addList("Combo1", {QStringLiteral("0 - None"), QStringLiteral("1 - Fixed Single")}, this, 2295,
                      2655, 1905, 315);
    addLabel(this, "Label2", QStringLiteral("Splitter Appearance :"), 270, 3150, 1590, 195);
    combo2_ = addList("Combo2", {QStringLiteral("0 - Flat"), QStringLiteral("1 - 3D")}, this, 2295, 3105, 1905,
                      315);
    addLabel(this, "Label4", QStringLiteral("Orientation :"), 270, 3555, 1590, 195);
    combo3_ = addList("Combo3", {QStringLiteral("0 - Vertical"), QStringLiteral("1 - Horizontal")}, this, 2295,
                      3510, 1905, 315);
}

QLineEdit* SplitterPage::addTextBox(const char* name, int left, int top, int width, int height)
{
    auto* box = new QLineEdit(this);
    box->setObjectName(QString::fromLatin1(name));
    placeInTwips(box, left, top, width, height);
    // textChanged fires for setText as well as for typing, so loading a different value also marks
    // the page. The check boxes and lists get their own handling from the base class helpers.
    connect(box, &QLineEdit::textChanged, this, [this] { setChanged(true); });
    return box;
}

void SplitterPage::setSelectedControls(const QList<Splitter*>& splitters)
{
    // A new selection replaces the former one. The list holds QPointers, which turn null when a
    // splitter is destroyed while the page is open.
    splitters_.clear();
    for (Splitter* s : splitters)
        splitters_.append(s);
}

// Null both for an empty selection and for a first splitter that has since been destroyed; the
// second one does not move up in its place. Callers have to test the result.
Splitter* SplitterPage::first() const { return splitters_.isEmpty() ? nullptr : splitters_.first().data(); }

void SplitterPage::SelectionChanged()
{
    // With no splitter the fields keep what they showed before.
    Splitter* s = first();
    if (!s)
        return;
    chkSplitter_Active_->setChecked(s->Splitter_Active());
    // The size arrives as a variant and is shown as a plain number, for example "1234.5", not as a
    // percentage.
    txtLeftTopSize_->setText(number_reader::writeNumber(s->LeftTopSize().toDouble()));
    txtSplitter_Width_->setText(number_reader::writeNumber(s->Splitter_Width()));
    txtMinWidth2_->setText(QString::number(s->MinWidth2()));
    txtMinWidth1_->setText(QString::number(s->MinWidth1()));
    selectListItem(combo1_, s->BorderStyle());
    selectListItem(combo2_, s->Splitter_Appearance());
    selectListItem(combo3_, s->Orientation());
    chkEnable_->setChecked(s->Enabled());
    // Set explicitly because textChanged stays silent when the loaded text equals the text already
    // there. The page thus counts as changed after each load from a splitter.
    setChanged(true);
}

bool SplitterPage::ApplyChanges(QString* error)
{
    Splitter* s = first();
    // Having nothing to write to counts as success, so the dialog is not held up by an empty
    // selection.
    if (!s)
        return true;
    // Every field is converted first, so that a wrong one changes nothing.
    if (!isLengthText(txtLeftTopSize_->text(), true))
        return refuse(error, QStringLiteral("Size of Left/Top Panel: type a length or a percentage such as 50%."));
    // The converted number is kept and handed to the setter below, so the text is read once and
    // the checked value is the one written.
    const auto splitterWidth = number_reader::readNumber(txtSplitter_Width_->text());
    if (!splitterWidth || *splitterWidth < 0)
        return refuse(error, QStringLiteral("Splitter Width: type a length of 0 or more."));
    const auto minWidth2 = readMinimumWidth(txtMinWidth2_->text());
    if (!minWidth2)
        return refuse(error, QStringLiteral("Min Width 2: type a number up to 32767."));
    const auto minWidth1 = readMinimumWidth(txtMinWidth1_->text());
    if (!minWidth1)
        return refuse(error, QStringLiteral("Min Width 1: type a number up to 32767."));
    // A list without a choice has index -1, which must not reach the setters as a property value.
    if (combo1_->currentIndex() < 0)
        return refuse(error, QStringLiteral("Appearance: choose a border style from the list."));
    if (combo2_->currentIndex() < 0)
        return refuse(error, QStringLiteral("Splitter Appearance: choose an appearance from the list."));
    if (combo3_->currentIndex() < 0)
        return refuse(error, QStringLiteral("Orientation: choose an orientation from the list."));

    // Nothing below returns false, so the writes are not cut short by a refusal. The size goes in
    // before the orientation: a size of 2000 is first placed as the left offset, and a change to
    // horizontal then carries it over as the top offset, still 2000.
    s->setSplitter_Active(chkSplitter_Active_->isChecked());
    // The text itself is passed, not a number, so that "50%" reaches the setter with its sign and
    // is worked out against the splitter's extent.
    s->setLeftTopSize(txtLeftTopSize_->text());
    s->setSplitter_Width(*splitterWidth);
    s->setMinWidth2(*minWidth2);
    s->setMinWidth1(*minWidth1);
    s->setBorderStyle(combo1_->currentIndex());
    s->setSplitter_Appearance(combo2_->currentIndex());
    s->setOrientation(combo3_->currentIndex());
    // The counterpart of the Enabled() read in SelectionChanged: it governs dragging of the bar
    // and leaves the panes usable.
    s->setDragEnabled(chkEnable_->isChecked());
    return true;
}
