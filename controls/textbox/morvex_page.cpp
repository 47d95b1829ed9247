/*
 * Builds a fixed-size form of one list and seven check boxes, and copies its state from and to the
 * boxes being edited. setSelectedControls stores those boxes, SelectionChanged then loads the form
 * from them, and ApplyChanges writes it back, so edits stay in the widgets until that call. The
 * position in the list doubles as the entry type number in both directions. Handlers on the list
 * and the two look ticks keep the example and the captions in step.
 */
#include "controls/textbox/morvex_page.h"

#include "controls/common/control_units.h"
#include "controls/textbox/morvexbox.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>

namespace {

using control_units::placeInTwips;

// The parent owns the label and deletes it; left and top count from the parent's corner.
QLabel* addLabel(const char* name, const QString& text, QWidget* parent, int left, int top,
                 int width, int height)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QString::fromLatin1(name));
    placeInTwips(label, left, top, width, height);
    return label;
}

}  // namespace

MorvexPage::MorvexPage(QWidget* parent) : PropertyPage(parent)
{
    setObjectName(QStringLiteral("MorvexPage"));
    setWindowTitle(QStringLiteral("MorvexPage"));
    // With 285 twips to 19 pixels, as in the box itself, 15 twips make a pixel: 5955 by 4230 gives
    // 397 by 282 pixels.
    setFixedSize(twips::toPixels(5955), twips::toPixels(4230));

    QLabel* title = addLabel("Label3", QStringLiteral("MorvexBox - enhanced text box"), this, 180, 90,
                             5610, 225);
    title->setAlignment(Qt::AlignCenter);
    // A label leaves its background unpainted by default, so without this the Window colour set
    // below would not show.
    title->setAutoFillBackground(true);
    QPalette titlePalette = title->palette();
    titlePalette.setColor(QPalette::Window, QColor(0xFF, 0xFF, 0xC0));
    title->setPalette(titlePalette);

    addLabel("Label1", QStringLiteral("Enty Type  :"), this, 180, 405, 1005, 240);
    combo1_ = new QComboBox(this);
    combo1_->setObjectName(QStringLiteral("Combo1"));
    // The order must follow uDataTypes: the index goes to setEnter_Type unchanged, so moving an
    // item would change the type it applies.
    combo1_->addItems({QStringLiteral("0 - Any Type"), QStringLiteral("1 - Numeric"),
                       QStringLiteral("2 - Coordinates"), QStringLiteral("3 - Line Equation")});
    // Adding items to an empty list selects the first one. Clearing that makes ApplyChanges refuse
    // until a type is loaded or picked.
    combo1_->setCurrentIndex(-1);
    placeInTwips(combo1_, 180, 675, 2175, 315);
    addLabel("Label2", QStringLiteral("Example :"), this, 2610, 405, 825, 240);
    lblExample_ = addLabel("lblExample", QStringLiteral("Label3"), this, 2610, 720, 2985, 240);

    chkWhole_Number_ = addCheckBox("chkWhole_Number", QStringLiteral("Allow whole numbers only (no decimals)"),
                                   this, 180, 1170, 3375, 285);
    chkNegatives_ = addCheckBox("chkNegatives", QStringLiteral("Allow Negative Numbers"), this, 180, 1575,
                                2700, 285);
    // In a button caption "&&" shows as one ampersand; a single one would mark a shortcut key.
    chkAllow_Codes_ = addCheckBox(
        "chkAllow_Codes",
        QStringLiteral("Allow Excel and AutoCAD codes (beginning with # and && respectivly)"), this, 180,
        1890, 5445, 465);

    auto* frame1 = new QGroupBox(QStringLiteral("  Behaviour  "), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    placeInTwips(frame1, 180, 2475, 5595, 735);
    chkSelect_On_Focus_ = addCheckBox("chkSelect_On_Focus", QStringLiteral("Select text when receiving focus"),
                                      frame1, 135, 315, 2700, 240);
    chkColorDisabled_ = addCheckBox("chkColorDisabled", QStringLiteral("Turn to gray when disabled"), frame1,
                                    3060, 315, 2340, 285);

    auto* frame2 = new QGroupBox(QStringLiteral(" Appearance "), this);
    frame2->setObjectName(QStringLiteral("Frame2"));
    placeInTwips(frame2, 180, 3330, 5595, 735);
    chkAppearance_ = addCheckBox("chkAppearance", QStringLiteral("Appearance : 3D"), frame2, 180, 360, 1950, 240);
    chkBorder_ = addCheckBox("chkBorder", QStringLiteral("Border Style : Fixed Single"), frame2, 2565, 315,
                             2715, 240);

    // Tab order would otherwise follow creation, with the list ahead of the ticks. Each call
    // continues from the widget the previous one ended on, so a new field has to be linked in at
    // both sides.
    setTabOrder(chkWhole_Number_, chkNegatives_);
    setTabOrder(chkNegatives_, chkAllow_Codes_);
    setTabOrder(chkAllow_Codes_, combo1_);
    setTabOrder(combo1_, chkColorDisabled_);
    setTabOrder(chkColorDisabled_, chkSelect_On_Focus_);
    setTabOrder(chkSelect_On_Focus_, chkAppearance_);
    setTabOrder(chkAppearance_, chkBorder_);

    // Connected last, so that filling and clearing the list above does not run onEntryTypePicked.
    connect(combo1_, &QComboBox::currentIndexChanged, this, &MorvexPage::onEntryTypePicked);
    connect(chkAppearance_, &QCheckBox::toggled, this, &MorvexPage::onAppearanceToggled);
    connect(chkBorder_, &QCheckBox::toggled, this, &MorvexPage::onBorderToggled);
}

QString MorvexPage::exampleFor(int enterType)
{
    switch (enterType) {
    case 0: return QStringLiteral("MorvexBox behaves like any textbox");
    case 1: return QStringLiteral("34.4356");
    case 2: return QStringLiteral("453.324,-65.323");
    case 3: return QStringLiteral("y=0.4536545x-354.435");
    default: return {};
    }
}

// An index of -1, meaning no selection, leaves the previous example standing.
void MorvexPage::onEntryTypePicked(int index)
{
    if (index >= 0 && index <= 3)
        lblExample_->setText(exampleFor(index));
    setChanged(true);
}

void MorvexPage::onAppearanceToggled(bool on)
{
    chkAppearance_->setText(on ? QStringLiteral("Appearance : 3D") : QStringLiteral("Appearance : FLAT"));
}

void MorvexPage::onBorderToggled(bool on)
{
    chkBorder_->setText(on ? QStringLiteral("Border Style : FIXED SINGLE") : QStringLiteral("Border Style : NONE"));
}

// Held as QPointers, which turn null when a box is destroyed, hence the null tests in the loops
// below.
void MorvexPage::setSelectedControls(const QList<MorvexBox*>& boxes)
{
    boxes_.clear();
    for (MorvexBox* box : boxes)
        boxes_.append(box);
}

void MorvexPage::SelectionChanged()
{
    // Each box in turn fills the page, so the last one's values are shown.
    for (const QPointer<MorvexBox>& box : boxes_) {
        if (!box)
            continue;
        chkAllow_Codes_->setChecked(box->Allow_Codes());
        chkNegatives_->setChecked(box->Negatives());
        chkWhole_Number_->setChecked(box->Whole_Number());
        chkColorDisabled_->setChecked(box->ColorDisabled());
        chkSelect_On_Focus_->setChecked(box->Select_On_Focus());
        chkBorder_->setChecked(box->BorderStyle() == 1);
        chkAppearance_->setChecked(box->Appearance() == 1);
        // The captions say the loaded look also when the tick did not change.
        onBorderToggled(chkBorder_->isChecked());
        onAppearanceToggled(chkAppearance_->isChecked());
        // An entry type the list does not hold keeps the list's selection.
        const int type = box->Enter_Type();
        if (type >= 0 && type < combo1_->count()) {
            combo1_->setCurrentIndex(type);
            // Selecting the index already shown sends no signal, for example type 2 after type 2,
            // so the example is set here as well.
            onEntryTypePicked(type);
        }
    }
    if (!boxes_.isEmpty())
        setChanged(true);
}

bool MorvexPage::ApplyChanges(QString* error)
{
    // Every field is checked before any box changes.
    const int type = combo1_->currentIndex();
    if (type < 0)
        return refuse(error, QStringLiteral("Enty Type: choose an entry type from the list."));
    for (const QPointer<MorvexBox>& box : boxes_) {
        if (!box)
            continue;
        // setAllow_Codes only stores its rule, while the next three setters also parse the text
        // again. With the type set last of the four, its parse sees all the new rules.
        box->setAllow_Codes(chkAllow_Codes_->isChecked());
        box->setNegatives(chkNegatives_->isChecked());
        box->setWhole_Number(chkWhole_Number_->isChecked());
        box->setEnter_Type(type);
        // This flag and the next are only stored: a box already disabled keeps its colour until
        // its Enabled next changes, and selecting waits for the next focus.
        box->setColorDisabled(chkColorDisabled_->isChecked());
        box->setSelect_On_Focus(chkSelect_On_Focus_->isChecked());
        box->setAppearance(chkAppearance_->isChecked() ? 1 : 0);
        box->setBorderStyle(chkBorder_->isChecked() ? 1 : 0);
    }
    return true;
}
