/*
 * Asks for new approximate values of an unknown point after an iteration that did not converge.
 * Ask runs the modal dialog in a loop, and OK or Enter has the typed text parsed into either
 * coordinates or a point still to be picked. Coordinates are returned at once, while a pick takes
 * place only after the dialog has closed; if it fails, a new dialog opens with the same text. The
 * members set by the OK handler carry the result to Ask, which reads them only after the dialog
 * was accepted.
 */
#include "networks/approx_values_dialog.h"

#include "controls/common/control_units.h"
#include "controls/textbox/morvexbox.h"
#include "core/point_text.h"
#include "controls/common/twips.h"
#include "workbench/computation_window.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>
#include <string>

namespace {

// Told through the message sink, which takes UTF-8 texts.
const std::string kWrongValues = "Λάθος προσεγγιστικές τιμές";

// Positions and sizes are given in twips. At 96 dots per inch a pixel is 15 twips, so a height of
// 330 is 22 pixels.
void place(QWidget* control, double left, double top, double width, double height)
{
    control->setGeometry(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width),
                         twips::toPixels(height));
}

QLabel* addLabel(QWidget* parent, const char* name, const QString& text)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    // Wrapping lets a long text grow downwards, which the height adjustments in the constructor
    // rely on.
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

QPushButton* addButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QLatin1String(name));
    // Enter is the dialog's own key: no button takes it.
    button->setAutoDefault(false);
    button->setDefault(false);
    return button;
}

}  // namespace

ApproxValuesDialog::ApproxValuesDialog(const CoreContext& context, QWidget* parent)
    : QDialog(parent), context_(context)
{
    setObjectName(QStringLiteral("frmApproxValues"));
    // CustomizeWindowHint switches off the default title bar buttons, so the window gets only what
    // is listed here.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    setModal(true);
    setFixedSize(twips::toPixels(5004), twips::toPixels(3264));

    // Created before the caption: siblings are stacked in order of creation, so the white caption
    // lies on top of the grey band.
    auto* band = new QLabel(this);
    band->setObjectName(QStringLiteral("Shape1"));
    // A label paints no background of its own; without this the band's colour would not show.
    band->setAutoFillBackground(true);
    QPalette bandColours = band->palette();
    bandColours.setColor(QPalette::Window, QColor(0x80, 0x80, 0x80));
    band->setPalette(bandColours);
    place(band, 0, 0, 5055, 645);

    QLabel* caption = addLabel(this, "lblCaption", QStringLiteral("Προσεγγιστικές Τιμές"));
    QFont captionFont = caption->font();
    captionFont.setPointSize(12);
    captionFont.setBold(true);
    caption->setFont(captionFont);
    QPalette captionColours = caption->palette();
    captionColours.setColor(QPalette::WindowText, Qt::white);
    caption->setPalette(captionColours);
    place(caption, 225, 135, 4695, 375);

    QLabel* text = addLabel(this, "lblText",
                            QStringLiteral("Χρησιμοποιώντας τις προσεγγιστικές τιμές που υπολογίζονται αυτόματα, ή αυτές "
                                           "που δώσατε εσείς, δεν προέκυψε σύγκλιση κατά την επαναληπτική διαδικασία."));
    place(text, 90, 720, 4875, 780);
    QLabel* request = addLabel(this, "Label1", QStringLiteral("Δώστε νέες προσεγγιστικές τιμές για το άγνωστο σημείο :"));
    place(request, 225, 1800, 4785, 240);
    // In a wider font both texts take more lines: a request that needs a second line
    // follows the text closely enough to keep its lines above the box.
    const int textBottom = control_units::heightenToText(text);
    if (request->heightForWidth(request->width()) > request->height())
        request->move(request->x(), std::min(request->y(), textBottom + 4));
    control_units::heightenToText(request);

    txtValue_ = new MorvexBox(this);
    txtValue_->setObjectName(QStringLiteral("txtValue"));
    txtValue_->setEnter_Type(2);
    txtValue_->setAllow_Codes(true);
    txtValue_->setAppearance(0);
    txtValue_->setText({});
    txtValue_->setToolTipText(kPointTooltip);
    place(txtValue_, 585, 2160, 3615, 330);
    // Key preview: Enter and Esc in the box reach the dialog before the box acts.
    txtValue_->textBox()->installEventFilter(this);

    cmdOk_ = addButton(this, "cmdOk", QStringLiteral("OK"));
    place(cmdOk_, 2205, 2745, 1320, 420);
    cmdCancel_ = addButton(this, "cmdCancel", QStringLiteral("Άκυρο"));
    place(cmdCancel_, 3600, 2745, 1320, 420);
    connect(cmdOk_, &QPushButton::clicked, this, [this] { cmdOk_Click(); });
    connect(cmdCancel_, &QPushButton::clicked, this, [this] { reject(); });

    txtValue_->textBox()->setFocus();
}

// An unreadable text shows the message and leaves the dialog open with the text in place. The
// result members are set only after the reading has succeeded.
void ApproxValuesDialog::cmdOk_Click()
{
    const point_text::PointReading reading =
        point_text::Parse_Point(txtValue_->Text().toStdString(), false, context_);
    if (reading.missing()) {
        context_.sink.Show_Information(windowTitle().toStdString(), kWrongValues);
        return;
    }
    X_ = reading.point.X;
    Y_ = reading.point.Y;
    code_ = reading.point.Code;
    pickPending_ = reading.toPick();
    accept();
}

// The Cancel button, Esc and the window's close button all end here, so a cancelled dialog holds
// the failure code and no pending pick.
void ApproxValuesDialog::reject()
{
    code_ = kFailedCode;
    pickPending_ = false;
    QDialog::reject();
}

// Shared by the event filter and keyPressEvent, so both keys work with the focus in the box or
// elsewhere. True means the key is used up.
bool ApproxValuesDialog::handleKey(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmdOk_Click();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    default:
        return false;
    }
}

bool ApproxValuesDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Returning true keeps the key from the box; other keys give false and reach it as usual.
    if (watched == txtValue_->textBox() && event->type() == QEvent::KeyPress)
        return handleKey(static_cast<QKeyEvent*>(event)->key());
    return QDialog::eventFilter(watched, event);
}

void ApproxValuesDialog::keyPressEvent(QKeyEvent* event)
{
    // QDialog would act on Esc as well and call reject() a second time, so it gets only the keys
    // not handled here.
    if (!handleKey(event->key()))
        QDialog::keyPressEvent(event);
}

// An empty result means that the user cancelled; a failed pick does not end the request but asks
// again.
std::optional<PointRecord> ApproxValuesDialog::Ask(QWidget* parent, const QString& caption,
                                                  const CoreContext& context)
{
    QString typed;
    for (;;) {
        // A fresh dialog for every request, as the user last left the text.
        ApproxValuesDialog dialog(context, parent);
        dialog.setWindowTitle(caption);
        dialog.txtValue()->setText(typed);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        if (!dialog.Pick_Pending())
            return PointRecord{dialog.X(), dialog.Y(), dialog.Κωδ()};
        // The dialog is closed by now but the object still exists, so its text can be read below
        // if the pick fails. One code goes in, hence the single record taken from the front.
        const auto picked = point_text::Pick_AutoCAD_Points({dialog.Κωδ()}, context);
        if (picked)
            return picked->front();
        context.sink.Show_Information(caption.toStdString(), kWrongValues);
        typed = dialog.txtValue()->Text();
    }
}
