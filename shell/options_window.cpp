/*
 * Edits the program's settings on three tabs and leaves the settings themselves untouched until
 * ApplySettings has accepted every field. The constructor builds the tabs, then Form_Load copies
 * the settings into the controls and into fill_, and last followChanges connects the controls to
 * enableApply, so that filling them does not count as a user's change. Style check boxes are found
 * by one index formula, which building, loading and applying share. Preview writes a sample report
 * through the spreadsheet command set and then puts the windows in order, with AfterActivation
 * repeating that when the main window is activated late.
 */
#include "shell/options_window.h"

#include "core/messages.h"
#include "core/number_text.h"
#include "core/program_settings.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "exchange/spreadsheet/report_sheet.h"
#include "exchange/spreadsheet/save_to_excel_dialog.h"
#include "shell/cad_color_box.h"
#include "shell/desktop.h"
#include "shell/glyph_icons.h"
#include "workbench/window_names.h"
#include "shell/settings_io.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QSpinBox>
#include <QTabWidget>
#include <QVBoxLayout>

#include <charconv>
#include <functional>
#include <cmath>
#include <limits>

namespace {

constexpr int kRefusedInputType = 5;
constexpr int kValuesPerStyle = 4;  // bold, bottom border, italic, centred
constexpr int kStyles = 4;

// The rows of the styles tab, top to bottom: the label's index, its caption, the style.
struct StyleRow {
    // Goes only into the object name lblFields(n). It is not the style number: the "Δεδομένα" row
    // has label 3 but style 1.
    int label;
    const char* caption;
    // Selects the check boxes, the colour cell, the fill_ entry and the ReportStyle of the row.
    int style;
};
constexpr StyleRow kStyleRows[kStyles] = {
    {0, "Αριθμός Ευθείας", 0}, {3, "Δεδομένα", 1}, {2, "Αποτελέσματα", 2}, {1, "Λοιποί Υπολογ.", 3}};
// Column headings in the order of the value index. Form_Load and ApplySettings list the
// ReportStyle members in this same order; changing one list alone would put a tick under the wrong
// heading.
constexpr const char* kValueCaptions[kValuesPerStyle] = {"Έντονα", "Κάτω γραμμή", "Πλάγια", "Στο κέντρο"};

QString decimalText(double value)
{
    return QString::fromStdString(number_text::Number_To_Text(value, number_text::kUnrounded));
}

// The number at the start of the field's text; 0 when it does not start with one.
double leadingValue(const QLineEdit* field)
{
    // An emptied field therefore counts as 0 and not as an error; whether 0 is acceptable is left
    // to the range checks in ApplySettings.
    return settings_io::leadingNumber(field->text()).value_or(0);
}

QLabel* namedLabel(const QString& name, const QString& caption, QWidget* parent)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(name);
    return label;
}

QLineEdit* namedEdit(const QString& name, QWidget* parent)
{
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(name);
    return edit;
}

// The range starts at 0, and QSpinBox clamps setValue to it: a stored 120 in a spin box with
// maximum 99 is shown as 99, and the next apply stores 99.
QSpinBox* namedSpin(const QString& name, int maximum, QWidget* parent)
{
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(name);
    spin->setRange(0, maximum);
    spin->setSingleStep(1);
    return spin;
}

// Runs a step again once a window that was just shown is activated by the window
// manager, which maps and focuses a shown window after the requests sent before it:
// what was raised before then would end up behind it. Ends with that activation, or
// when the dialog it belongs to hides.
class AfterActivation : public QObject {
public:
    // The dialog is the QObject parent, so a watcher that sees neither event is still destroyed
    // with the dialog, and a step that captures the dialog cannot outlive it.
    AfterActivation(QWidget& shown, QWidget& dialog, std::function<void()> step)
        : QObject(&dialog), shown_(&shown), dialog_(dialog), step_(std::move(step))
    {
        shown.installEventFilter(this);
        dialog.installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == shown_ && event->type() == QEvent::WindowActivate) {
            step_();
            // Deletion waits for the event loop because the object is still inside its own event
            // filter here.
            deleteLater();
        } else if (watched == &dialog_ && event->type() == QEvent::Hide) {
            deleteLater();
        }
        // The events are only observed; both windows still handle them as usual.
        return false;
    }

private:
    // Becomes null if the shown window is destroyed first, so a later object at the same address
    // is not mistaken for it.
    QPointer<QWidget> shown_;
    QWidget& dialog_;
    std::function<void()> step_;
};

}  // namespace

// The settings, message sink, command set and desktop are kept as references and must outlive the
// dialog. The three pages have to exist before Form_Load, which writes to controls on all of them.
frmOptions::frmOptions(ProgramSettingsRecord& settings, const messages::MessageSink& messages,
                       ΕντολέςEXCEL::CommandSet& excel, Desktop& desktop, QWidget* parent)
    : QDialog(parent)
    , settings_(settings)
    , messages_(messages)
    , excel_(excel)
    , desktop_(desktop)
    , tabs_(new QTabWidget(this))
    , cmdOk_(new QPushButton(QStringLiteral("&Ok"), this))
    , cmdApply_(new QPushButton(QStringLiteral("&Εφαρμογή"), this))
    , cmdCancel_(new QPushButton(QStringLiteral("&Άκυρο"), this))
    , cmdHelp_(new QPushButton(this))
{
    setObjectName(window_names::frmΕπιλογές);
    setWindowTitle(QStringLiteral("Ρυθμίσεις"));
    setModal(false);
    tabs_->setObjectName(QStringLiteral("tabOptions"));
    tabs_->addTab(buildGeneralTab(), QStringLiteral("  Γενικά  "));
    tabs_->addTab(buildStylesTab(), QStringLiteral("  Αποθήκευση στο Excel "));
    tabs_->addTab(buildDrawingTab(), QStringLiteral("Ρυθμίσεις AutoCAD"));
    buildButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tabs_);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdHelp_);
    buttons->addStretch(1);
    buttons->addWidget(cmdOk_);
    buttons->addWidget(cmdApply_);
    buttons->addWidget(cmdCancel_);
    layout->addLayout(buttons);
    // A dialog of fixed size: a window manager draws no resize handle under its buttons.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // Loading comes before connecting: the setValue, setText and setChecked calls in Form_Load
    // emit change signals, which at this point reach no enableApply.
    Form_Load();
    followChanges();
}

QWidget* frmOptions::buildGeneralTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    auto* caption = namedLabel(QStringLiteral("lblCriticalAngle"),
                               QStringLiteral("Αζιμούθιο αλλαγής τύπου εξίσωσης από y=ax+b σε x=ay+b :"), page);
    // The limit of 99 also keeps the value well inside the 16-bit field that ApplySettings casts
    // it to.
    txtCriticalAngle_ = namedSpin(QStringLiteral("txtCriticalAngle"), 99, page);
    caption->setBuddy(txtCriticalAngle_);
    grid->addWidget(caption, 0, 0);
    grid->addWidget(txtCriticalAngle_, 0, 1);
    grid->addWidget(namedLabel(QStringLiteral("Label2"), QStringLiteral("grad"), page), 0, 2);
    chkAutoUpdate_ = new QCheckBox(
        QStringLiteral("Αναζήτηση στο Internet για νέα έκδοση κάθε 5 μέρες (κατά την εκκίνηση της εφαρμογής)"), page);
    chkAutoUpdate_->setObjectName(QStringLiteral("chkAutoUpdate"));
    grid->addWidget(chkAutoUpdate_, 1, 0, 1, 3);
    grid->setRowStretch(2, 1);
    grid->setColumnStretch(3, 1);
    return page;
}

// Builds one row per style and one column per value, with the colour cell last. The controls are
// stored by style number and not by screen row, so kStyleRows can be reordered without changing
// what a control edits.
QWidget* frmOptions::buildStylesTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->addWidget(namedLabel(QStringLiteral("lblStyle"), QStringLiteral("Στυλ Αποθήκευσης :"), page), 0, 0);
    for (int value = 0; value < kValuesPerStyle; ++value)
        grid->addWidget(new QLabel(QString::fromUtf8(kValueCaptions[value]), page), 0, 1 + value, Qt::AlignCenter);
    grid->addWidget(new QLabel(QStringLiteral("Χρώμα"), page), 0, 1 + kValuesPerStyle, Qt::AlignCenter);
    for (int row = 0; row < kStyles; ++row) {
        const StyleRow& r = kStyleRows[row];
        grid->addWidget(namedLabel(QStringLiteral("lblFields(%1)").arg(r.label), QString::fromUtf8(r.caption), page),
                        row + 1, 0);
        for (int value = 0; value < kValuesPerStyle; ++value) {
            // For style 1 and value 2 (italic) this gives 1 + 4·2 = 9, so the box is named
            // chkProperty(9) and stored at position 9.
            const int index = r.style + kValuesPerStyle * value;
            auto* box = new QCheckBox(page);
            box->setObjectName(QStringLiteral("chkProperty(%1)").arg(index));
            box->setToolTip(QString::fromUtf8(kValueCaptions[value]));
            chkProperty_[static_cast<std::size_t>(index)] = box;
            grid->addWidget(box, row + 1, 1 + value, Qt::AlignCenter);
        }
        auto* cell = namedLabel(QStringLiteral("lblColors(%1)").arg(r.style), QString(), page);
        cell->setFrameShape(QFrame::Box);
        // Without this the label would not paint the Window colour that showFillColour puts into
        // its palette.
        cell->setAutoFillBackground(true);
        cell->setFixedSize(48, 20);
        cell->setCursor(Qt::PointingHandCursor);
        cell->setToolTip(QStringLiteral("Κάντε κλικ για να αλλάξετε το χρώμα"));
        // A QLabel has no clicked signal, so the dialog watches the cell's mouse events and opens
        // the colour dialog from eventFilter.
        cell->installEventFilter(this);
        lblColors_[static_cast<std::size_t>(r.style)] = cell;
        grid->addWidget(cell, row + 1, 1 + kValuesPerStyle, Qt::AlignCenter);
    }
    cmdPreview_ = new QPushButton(QStringLiteral("Προεπισκόπηση"), page);
    cmdPreview_->setObjectName(QStringLiteral("cmdPreview"));
    connect(cmdPreview_, &QPushButton::clicked, this, &frmOptions::Preview);
    grid->addWidget(cmdPreview_, kStyles + 1, 0);
    grid->setRowStretch(kStyles + 2, 1);
    return page;
}

// Each input is created as a direct child of the page. ApplySettings relies on this: it finds the
// tab of a refused field through parentWidget(), so an extra container around an input would break
// the switch to its tab.
QWidget* frmOptions::buildDrawingTab()
{
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    int row = 0;
    // Captures row by reference and advances it after each call, so the order of the calls is the
    // order on screen and the stretch row added at the end falls below the last input.
    const auto addRow = [&](const QString& labelName, const QString& caption, QWidget* input, QWidget* unit = nullptr) {
        QLabel* label = namedLabel(labelName, caption, page);
        label->setBuddy(input);
        grid->addWidget(label, row, 0);
        grid->addWidget(input, row, 1);
        if (unit)
            grid->addWidget(unit, row, 2);
        ++row;
    };
    txtDigits_ = namedSpin(QStringLiteral("txtDigits"), 8, page);
    addRow(QStringLiteral("lblDigits"), QStringLiteral("Ακρίβεια των αριθμών που εισάγονται από το AutoCAD  :"),
           txtDigits_, namedLabel(QStringLiteral("Label5"), QStringLiteral("δεκαδ.ψηφία"), page));
    txtPMLayerName_ = namedEdit(QStringLiteral("txtPMLayerName"), page);
    addRow(QStringLiteral("lblPMLayerName"), QStringLiteral("Όνομα layer σημείων :"), txtPMLayerName_);
    txtPMPointHeight1_ = namedEdit(QStringLiteral("txtPMPointHeight1"), page);
    addRow(QStringLiteral("lblPMPointHeight1"), QStringLiteral("Ύψος κωδικού :"), txtPMPointHeight1_);
    txtPMPointHeight2_ = namedEdit(QStringLiteral("txtPMPointHeight2"), page);
    txtPMPointHeight2_->setToolTip(QStringLiteral("Αρνητική τιμή: μέγεθος σε σχέση με την οθόνη"));
    addRow(QStringLiteral("lblPMPointHeight2"), QStringLiteral("Ύψος σημείου :"), txtPMPointHeight2_);
    cmbAcadColor1_ = new CadColorBox(messages_, page);
    cmbAcadColor1_->setObjectName(QStringLiteral("cmbAcadColor1"));
    addRow(QStringLiteral("lblPMColors1(0)"), QStringLiteral("Χρώμα Κωδικού :"), cmbAcadColor1_);
    cmbAcadColor2_ = new CadColorBox(messages_, page);
    cmbAcadColor2_->setObjectName(QStringLiteral("cmbAcadColor2"));
    addRow(QStringLiteral("lblPMColors1(1)"), QStringLiteral("Χρώμα Σημείου :"), cmbAcadColor2_);
    txtOffset_ = namedEdit(QStringLiteral("txtOffset"), page);
    addRow(QStringLiteral("lblOffset"), QStringLiteral("Πλάτος Διαγράμμισης Κτιρίων :"), txtOffset_);
    txtDensity_ = namedEdit(QStringLiteral("txtDensity"), page);
    addRow(QStringLiteral("Label1"), QStringLiteral("Πυκνότητα γραμμών :"), txtDensity_);
    grid->setRowStretch(row, 1);
    return page;
}

void frmOptions::buildButtons()
{
    cmdOk_->setObjectName(QStringLiteral("cmdOk"));
    cmdApply_->setObjectName(QStringLiteral("cmdApply"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));
    cmdHelp_->setObjectName(QStringLiteral("cmdHelp"));
    cmdHelp_->setIcon(glyph_icons::glyphIcon(QStringLiteral("?"), 20));
    cmdHelp_->setToolTip(QStringLiteral("Βοήθεια"));
    // A refused field keeps the dialog open, with the focus on that field.
    connect(cmdOk_, &QPushButton::clicked, this, [this] {
        if (ApplySettings())
            accept();
    });
    connect(cmdApply_, &QPushButton::clicked, this, [this] {
        // The button goes grey only after a successful apply; after a refusal the edits are still
        // pending and it stays enabled.
        if (ApplySettings())
            cmdApply_->setEnabled(false);
    });
    // Esc, the close box and "&Άκυρο" close without applying.
    connect(cmdCancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(cmdHelp_, &QPushButton::clicked, this,
            [this] { desktop_.Show_Help_Topic(QStringLiteral("Manual\\Manual_Settings.htm")); });
}

// Goes through text because widening the float directly would expose its binary error. For 0.3f,
// to_chars writes "0.3", Read_Number turns that into the double nearest 0.3, and decimalText
// prints "0.3". If either conversion fails, the widened value is shown instead.
QString frmOptions::heightText(float height)
{
    char buffer[64];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, height);
    const auto shortest = error == std::errc() ? number_text::Read_Number(std::string_view(buffer, end - buffer))
                                               : std::nullopt;
    return decimalText(shortest.value_or(height));
}

// Takes red from the lowest byte, then green, then blue, and ignores higher bits. The number
// 1971210 gives red 10, green 20 and blue 30.
QColor frmOptions::fillColour(std::int64_t number)
{
    return {static_cast<int>(number & 0xFF), static_cast<int>((number >> 8) & 0xFF),
            static_cast<int>((number >> 16) & 0xFF)};
}

// Inverse of fillColour for 8-bit channels: red 10, green 20, blue 30 gives 10 + 5120 + 1966080 =
// 1971210. Alpha is not kept.
std::int64_t frmOptions::fillNumber(const QColor& colour)
{
    return colour.red() + 256 * colour.green() + 65536 * static_cast<std::int64_t>(colour.blue());
}

// Overwrites every control and fill_ from the settings, so edits not yet applied are lost. It ends
// with the Apply button disabled, whatever signals the filling has raised.
void frmOptions::Form_Load()
{
    const ProgramSettingsRecord& s = settings_;
    txtCriticalAngle_->setValue(s.CriticalAngle);
    chkAutoUpdate_->setChecked(s.AutoUpdate);
    txtDigits_->setValue(s.Ακρίβεια);
    txtDensity_->setText(decimalText(s.Πυκνότητα_Διαγράμμισης));
    txtOffset_->setText(decimalText(s.Πλάτος_Διαγράμμισης));
    txtPMLayerName_->setText(QString::fromStdString(s.Layer));
    // Only the size of the code height is used; the sign of the point size means
    // "relative to the screen" and is shown as stored.
    txtPMPointHeight1_->setText(heightText(std::fabs(s.Height1)));
    txtPMPointHeight2_->setText(heightText(s.Height2));
    const int code = static_cast<int>(s.CodeColor);
    const int point = static_cast<int>(s.PointColor);
    // Each box is given both colours, its own first, before its own is selected; the code's and
    // the point's colour can thus be picked in either box.
    cmbAcadColor1_->addColorIndex(code);
    cmbAcadColor1_->addColorIndex(point);
    cmbAcadColor1_->setColorIndex(code);
    cmbAcadColor2_->addColorIndex(point);
    cmbAcadColor2_->addColorIndex(code);
    cmbAcadColor2_->setColorIndex(point);
    for (int style = 0; style < kStyles; ++style) {
        const ReportStyle& r = s.style(style);
        // The array position is the value index of the check box, so this order must match the
        // pointer array in ApplySettings.
        const bool values[kValuesPerStyle] = {r.bold, r.bottomBorder, r.italic, r.centred};
        for (int value = 0; value < kValuesPerStyle; ++value)
            chkProperty(style + kValuesPerStyle * value)->setChecked(values[value]);
        // fill_ holds the pending colour as a number; the cell only displays it, and ApplySettings
        // reads fill_, never the palette.
        fill_[static_cast<std::size_t>(style)] = r.fillColor;
        showFillColour(style);
    }
    cmdApply_->setEnabled(false);
}

// Covers every control that has a change signal. The fill colours have none, which is why
// pickFillColor calls enableApply itself. A new setting needs a connection here, or editing it
// would leave the Apply button grey.
void frmOptions::followChanges()
{
    for (QSpinBox* spin : {txtCriticalAngle_, txtDigits_})
        connect(spin, &QSpinBox::valueChanged, this, &frmOptions::enableApply);
    connect(chkAutoUpdate_, &QCheckBox::toggled, this, &frmOptions::enableApply);
    for (QCheckBox* box : chkProperty_)
        connect(box, &QCheckBox::toggled, this, &frmOptions::enableApply);
    for (QLineEdit* edit : {txtPMLayerName_, txtPMPointHeight1_, txtPMPointHeight2_, txtOffset_, txtDensity_})
        connect(edit, &QLineEdit::textChanged, this, &frmOptions::enableApply);
    for (CadColorBox* box : {cmbAcadColor1_, cmbAcadColor2_})
        connect(box, &CadColorBox::colorIndexChanged, this, &frmOptions::enableApply);
}

// Takes no argument, so signals that carry an int, a bool or a text can all be connected to it. It
// does not compare with the stored settings: typing a value and then restoring it leaves the
// button enabled.
void frmOptions::enableApply()
{
    cmdApply_->setEnabled(true);
}

// Starts from the cell's own palette so that only the background role changes. Must be called
// after each change of fill_, as nothing else refreshes the cell.
void frmOptions::showFillColour(int style)
{
    QLabel* cell = lblColors(style);
    QPalette palette = cell->palette();
    palette.setColor(QPalette::Window, fillColour(fill_[static_cast<std::size_t>(style)]));
    cell->setPalette(palette);
}

// Reacts to the release of the left button on one of the four colour cells and consumes that
// event. Everything else goes on to QDialog.
bool frmOptions::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
        for (int style = 0; style < kStyles; ++style)
            if (watched == lblColors(style)) {
                pickFillColor(style);
                return true;
            }
    }
    return QDialog::eventFilter(watched, event);
}

// Blocks until the colour dialog closes. The choice stays pending in fill_ until ApplySettings
// runs, so cancelling the options window discards it. An accepted colour enables the Apply button
// even when it equals the old one.
void frmOptions::pickFillColor(int style)
{
    QColorDialog dialog(fillColour(fill_[static_cast<std::size_t>(style)]), this);
    dialog.setObjectName(QStringLiteral("CommonDialog1"));
    dialog.setOption(QColorDialog::DontUseNativeDialog);
    if (dialog.exec() != QDialog::Accepted)
        return;  // a cancel changes nothing
    fill_[static_cast<std::size_t>(style)] = fillNumber(dialog.selectedColor());
    showFillColour(style);
    enableApply();
}

// Checks the fields one after another and stops at the first refusal, so one message is shown at a
// time. It does not touch the Apply button; the click handler does that.
bool frmOptions::ApplySettings()
{
    // All changes go into this copy. An early return therefore leaves the settings in force as
    // they were, even when fields before the refused one were valid.
    ProgramSettingsRecord s = settings_;
    // Returns false so that a check can report and leave in one statement.
    const auto refuse = [this](QWidget* field, const char* name, const char* hint) {
        messages_.Show_Assistant("", std::string("Μη αποδεκτή τιμή : ") + name + "|" + hint, kRefusedInputType);
        // The tab has to be switched first, because a field on a hidden page cannot take the
        // focus.
        tabs_->setCurrentWidget(field->parentWidget());
        field->setFocus();
        if (auto* edit = qobject_cast<QLineEdit*>(field))
            edit->selectAll();
        return false;
    };

    // Spin boxes need no check: their ranges, 0 to 99 here and 0 to 8 for the digits, fit a 16-bit
    // integer.
    s.CriticalAngle = static_cast<std::int16_t>(txtCriticalAngle_->value());
    s.AutoUpdate = chkAutoUpdate_->isChecked();
    s.Ακρίβεια = static_cast<std::int16_t>(txtDigits_->value());

    s.Πλάτος_Διαγράμμισης = leadingValue(txtOffset_);
    // Written as a negated "in range" test because comparisons with NaN are false, so NaN is
    // refused too. The density and height checks follow the same form.
    if (!(s.Πλάτος_Διαγράμμισης >= 0 && s.Πλάτος_Διαγράμμισης <= settings_range::kMaxHatchWidth))
        return refuse(txtOffset_, "Πλάτος Διαγράμμισης Κτιρίων",
                      "Δώστε ένα πλάτος από 0 και πάνω, με \".\" για υποδιαστολή.");
    s.Πυκνότητα_Διαγράμμισης = leadingValue(txtDensity_);
    if (!(s.Πυκνότητα_Διαγράμμισης >= settings_range::kMinHatchDensity
          && s.Πυκνότητα_Διαγράμμισης <= settings_range::kMaxHatchDensity))
        return refuse(txtDensity_, "Πυκνότητα γραμμών",
                      "Δώστε έναν αριθμό μεγαλύτερο από το 0, με \".\" για υποδιαστολή.");
    // Trimming serves this test only: a name made of blanks is refused, while blanks around a real
    // name are kept.
    if (txtPMLayerName_->text().trimmed().isEmpty())
        return refuse(txtPMLayerName_, "Όνομα layer σημείων", "Δώστε το όνομα του layer των σημείων.");
    s.Layer = txtPMLayerName_->text().toStdString();  // as typed, blanks included
    constexpr double kFloatMax = std::numeric_limits<float>::max();
    const double height1 = leadingValue(txtPMPointHeight1_);
    // Checked as a double before the cast, since a value beyond the float range, such as 1e39, has
    // no valid conversion to float. Zero and negative heights pass.
    if (!(std::fabs(height1) <= kFloatMax))
        return refuse(txtPMPointHeight1_, "Ύψος κωδικού", "Δώστε ένα ύψος με \".\" για υποδιαστολή.");
    const double height2 = leadingValue(txtPMPointHeight2_);
    if (!(std::fabs(height2) <= kFloatMax))
        return refuse(txtPMPointHeight2_, "Ύψος σημείου", "Δώστε ένα ύψος με \".\" για υποδιαστολή.");
    s.Height1 = static_cast<float>(height1);
    s.Height2 = static_cast<float>(height2);  // negative: relative to the screen

    s.CodeColor = cmbAcadColor1_->colorIndex();
    s.PointColor = cmbAcadColor2_->colorIndex();

    for (int style = 0; style < kStyles; ++style) {
        ReportStyle& r = s.style(style);
        // Pointers let one loop write the four members; the order is the one Form_Load uses to
        // read them.
        bool* const values[kValuesPerStyle] = {&r.bold, &r.bottomBorder, &r.italic, &r.centred};
        for (int value = 0; value < kValuesPerStyle; ++value)
            *values[value] = chkProperty(style + kValuesPerStyle * value)->isChecked();
        r.fillColor = fill_[static_cast<std::size_t>(style)];
    }
    // The single point where the settings in force change, reached only after every check has
    // passed.
    settings_ = s;
    return true;
}

// Does not call ApplySettings, so edits still pending in the controls are not stored by a preview.
void frmOptions::Preview()
{
    ΕντολέςEXCEL::CommandSet& excel = excel_;
    // Tested before the main window is hidden, so a failed connection leaves the windows as they
    // are.
    if (!excel.EXCEL_Connect())
        return;
    bool written = false;
    {
        // The main window comes back in every path: a cancel, a failed write, a success.
        excel.Hide_Main_Window();
        // The guard belongs to the inner block so that the main window is shown again before the
        // workbook and this dialog are raised; at the end of the function it would come up over
        // them.
        const auto showMainWindow = qScopeGuard([&excel] { excel.Show_Main_Window(); });
        if (!ΕντολέςEXCEL::Show_Save_To_Excel(excel, ReportKind::Προεπισκόπηση).SaveToSheet_Cancel) {
            writePreviewBlocks(excel);
            written = true;
        }
    }
    // The sample is what the user asked to see: the workbook comes to the front, and
    // this dialog, which the main window coming back covered, in front of it, so that
    // the user can change the styles and look again. Once more when the window manager
    // has put the main window back in front.
    const QPointer<QWidget> workbook = written ? excel.EXCEL_FindWindow() : nullptr;
    // Raises the workbook first and the dialog second, so the dialog ends up in front. Both are
    // checked on each run, because by the second run the workbook may be closed or the dialog
    // hidden. After a cancel there is no workbook and only the dialog is raised.
    const auto bringForward = [this, workbook] {
        if (workbook) {
            workbook->raise();
            workbook->activateWindow();
        }
        if (isVisible()) {
            raise();
            activateWindow();
        }
    };
    bringForward();
    // Waits only if the main window is visible but not yet active, which means its activation may
    // still arrive and cover the other windows. Without a parent there is nothing to wait for. The
    // watcher deletes itself, so no pointer is kept.
    if (QWidget* main = parentWidget() ? parentWidget()->window() : nullptr; main && main->isVisible() && !main->isActiveWindow())
        new AfterActivation(*main, *this, bringForward);
}

// Writes the sample blocks in sequence, using each of the style numbers 0 to 3 at least once so
// that every row of the styles tab has something to show. The order of the calls is the order in
// the report.
void frmOptions::writePreviewBlocks(ΕντολέςEXCEL::CommandSet& excel)
{
    using namespace ΕντολέςEXCEL;
    const Item br = kLineBreak;
    // Turns each literal into a std::string, so the figures are handed over as text, with exactly
    // the digits written here.
    const auto t = [](const char* text) -> Item { return std::string(text); };
    excel.EXCEL_Write_Formatted(0, {t("Ευθεία 1"), br});
    // Has no line break at the end: the next call continues the same heading line in another style
    // and then ends it.
    excel.EXCEL_Write_Formatted(1, {t("Κωδ."), t("X"), t("Y")});
    excel.EXCEL_Write_Formatted(2, {t("Εκτ.Σφαλμ."), br});
    // Each point has four items, matching the four headings above, followed by a line break; the
    // last point has a second one before the next table.
    excel.EXCEL_Write_Styled(0, {t("1"), t("465.4871"), t("-299.639"), t("9.3476"), br,
                           t("2"), t("457.1052"), t("-290.976"), t("8.9064"), br,
                           t("3"), t("474.7792"), t("-292.604"), t("3.1241"), br, br});
    excel.EXCEL_Write_Formatted(2, {t(""), t("a"), t("b"), t("Τύπος"), br});
    excel.EXCEL_Write_Styled(0, {t("Εξίσωση1"), t("0.0084944"), t("-329.798"), t("0"), br});
    excel.EXCEL_Write_Formatted(3, {t("σο = 119.69068"), br, t("σα = 6.11715"), br});
}
