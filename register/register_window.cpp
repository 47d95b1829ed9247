/*
 * Shows a fixed-size dialog for the user's details, hands them as one mail to a Sending, and
 * unloads itself once that has an outcome or the user gives up. The constructor builds the
 * controls with their places in places_, then enlarges the whole layout until the texts fit.
 * sending_ marks a sending as begun: it bars a second one, and resetting it stops the first. The
 * outcome comes back through the event loop to onMailEnded, while postponing, Esc and closing stop
 * the sending first. All these paths meet in unload, which emits its signal once.
 */
#include "register/register_window.h"

#include "register/registration_mail.h"

#include <QApplication>
#include <algorithm>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

const QString ApplicationName = QStringLiteral("Ζαρμέτη");
const QString SendTitle = QStringLiteral("Καταχώρηση...");
const QString LaterTitle = QStringLiteral("Καταχώρηση");

// The design places are in twips, 1440 to the inch.
constexpr double TwipsPerInch = 1440.0;
// The client area of the window, in twips.
constexpr int FormWidth = 5688, FormHeight = 4584;
// The largest enlargement tried when the user's font does not fit the design places.
constexpr double LargestScale = 3.0;
// From 1.0 to the largest scale this makes some forty layouts at most.
constexpr double ScaleStep = 0.05;

QString withApplicationName(QString text)
{
    return text.replace(QStringLiteral("#ApplicationName"), ApplicationName);
}

// A form text: its lines, with the maker's address for "#email", then the contact page
// for "#URL". A label breaks lines at "\n".
QString formText(const QStringList& lines)
{
    // An empty string in the list becomes a blank line between paragraphs.
    QString text = lines.join(QLatin1Char('\n'));
    text.replace(QStringLiteral("#email"), registration_mail::MakerMailAddress());
    text.replace(QStringLiteral("#URL"), registration_mail::MakerContactPage());
    return text;
}

// The program's icon: a blue tile with a white Ζ.
QIcon programIcon()
{
    constexpr int Size = 64;
    QPixmap tile(Size, Size);
    // A new pixmap's contents are undefined; without this the corners around the drawn shape could
    // show anything.
    tile.fill(Qt::transparent);
    QPainter painter(&tile);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(30, 60, 110));
    painter.drawEllipse(tile.rect().adjusted(2, 2, -2, -2));
    QFont font = painter.font();
    font.setBold(true);
    font.setPixelSize(Size / 2);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(tile.rect(), Qt::AlignCenter, QStringLiteral("Ζ"));
    return QIcon(tile);
}

QFrame* rule(QWidget* parent, const char* name)
{
    auto* frame = new QFrame(parent);
    frame->setObjectName(QLatin1String(name));
    frame->setFrameShape(QFrame::HLine);
    frame->setFrameShadow(QFrame::Sunken);
    return frame;
}

QLabel* label(QWidget* parent, const char* name, const QString& text)
{
    auto* l = new QLabel(text, parent);
    l->setObjectName(QLatin1String(name));
    return l;
}

// The list is not editable and starts on its first item, so currentText is one of the items even
// when the user never touches it.
QComboBox* dropDownList(QWidget* parent, const char* name, const QStringList& items)
{
    auto* list = new QComboBox(parent);
    list->setObjectName(QLatin1String(name));
    list->setEditable(false);
    list->addItems(items);
    list->setCurrentIndex(0);
    return list;
}

// Whether a control shows its whole text in the place it has: as wide as its text
// needs, and tall enough for a line of it (a wrapped label: for all its lines).
bool showsWholeText(const QWidget* w)
{
    if (const auto* l = qobject_cast<const QLabel*>(w)) {
        // The picture label has no text and sets no demand on the scale.
        if (l->text().isEmpty())
            return true;
        // Wrapping trades width for height, so only the height needed at the present width counts.
        // A label that does not wrap goes on to the width and height test below.
        if (l->wordWrap())
            return l->heightForWidth(l->width()) <= l->height();
    }
    // An edit box scrolls its text sideways, so its width is not tested, only that a line is tall
    // enough.
    if (qobject_cast<const QLineEdit*>(w))
        return w->minimumSizeHint().height() <= w->height();
    if (qobject_cast<const QLabel*>(w) || qobject_cast<const QCheckBox*>(w) || qobject_cast<const QPushButton*>(w)
        || qobject_cast<const QComboBox*>(w))
        return w->sizeHint().width() <= w->width() && w->minimumSizeHint().height() <= w->height();
    // Plain frames, such as the rules and the white band, hold no text.
    return true;
}

} // namespace

frmRegister::Services frmRegister::Services::System()
{
    return {mail_transport::System_Transport(),
            [](QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text) {
                QMessageBox box(icon, title, text, QMessageBox::Ok, parent);
                // exec runs an event loop of its own until the box is closed, so queued calls and
                // signals still reach the window meanwhile.
                box.exec();
            }};
}

frmRegister::frmRegister(Services services, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
    , services_(std::move(services))
{
    setObjectName(QStringLiteral("frmRegister"));
    setWindowTitle(withApplicationName(QStringLiteral("#ApplicationName")));
    // This comes before buildControls, which takes the picture of Image1 from the window's icon.
    setWindowIcon(programIcon());
    buildControls();
    // Needs places_ as buildControls has filled it; with an empty list no control would be placed
    // and the first size would count as fitting.
    fitToFont();

    strError_ = formText({QStringLiteral("Δυστηχώς προέκυψε ένα σφάλμα και η αυτόματη καταχώρηση δεν είναι δυνατή."),
                          QString(),
                          QStringLiteral("Παρακαλώ επισκεφτήτε την διεύθυνση #URL ή επικοινωνήστε με το #email..."),
                          QString(), QStringLiteral("Σας ευχαριστώ...")});
    strLater_ = formText({QStringLiteral("Μπορείτε να καταχωρήσετε την έκδοση της εφαρμογής σας αργότερα από το "
                                         "μενού Βοήθεια->Καταχώρηση,"),
                          QStringLiteral("ή στη διεύθυνση #URL."), QString(), QStringLiteral("Σας ευχαριστώ...")});
    strSent_ = formText({QStringLiteral("Οι πληροφορίες που δώσατε θα αποσταλούν στη διεύθυνση #email την επόμενη "
                                        "φορά που θα συνδεθείτε στο Internet..."),
                         QString(), QStringLiteral("Σας ευχαριστώ...")});
}

void frmRegister::buildControls()
{
    auto* Shape1 = new QFrame(this);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    // A plain frame does not paint its background unless told to, and the white set below would
    // not show.
    Shape1->setAutoFillBackground(true);
    QPalette white = Shape1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Shape1->setPalette(white);

    QLabel* Label6 = label(this, "Label6", QStringLiteral("Καταχώρηση"));
    QFont heading = Label6->font();
    heading.setBold(true);
    heading.setPointSizeF(9.6);
    Label6->setFont(heading);

    QLabel* Image1 = label(this, "Image1", QString());
    Image1->setPixmap(windowIcon().pixmap(64, 64));
    // The picture is stretched to its place, which changes with the scale: 384 twips are 26 pixels
    // at 96 dpi and scale 1, and more when the form grows.
    Image1->setScaledContents(true);

    QLabel* Label = label(this, "Label",
                  withApplicationName(QStringLiteral("Αν θέλετε να ειδοποιείστε για νεότερα σχετικά με την εφαρμογή "
                                                     "'#ApplicationName' συμπληρώστε παρακάτω τα στοιχεία σας...")));
    Label->setWordWrap(true);
    QFrame* Frame2 = rule(this, "Frame2");
    QLabel* Label4 = label(this, "Label4", QStringLiteral("Ονοματεπώνυμο :"));
    txtName = new QLineEdit(this);
    txtName->setObjectName(QStringLiteral("txtName"));
    QLabel* label5 = label(this, "label5", QStringLiteral("e-mail :"));
    txtemail = new QLineEdit(this);
    txtemail->setObjectName(QStringLiteral("txtemail"));
    QLabel* Label1 = label(this, "Label1", QStringLiteral("Ιδιότητα :"));
    cmbIdiotita = dropDownList(this, "cmbIdiotita",
                               {QStringLiteral("Φοιτητής Πολυτεχνείου"), QStringLiteral("Φοιτητής άλλης σχολής"),
                                QStringLiteral("Δ.Ε.Π./ (Υποψήφιος) διδάκτορας"),
                                QStringLiteral("Αγρ. Τοπογράφος Μηχανικός"), QStringLiteral("Πληροφορική"),
                                QStringLiteral("Άλλο")});
    QLabel* Label2 = label(this, "Label2", withApplicationName(QStringLiteral("Πως μάθατε για την εφαρμογή '#ApplicationName ;'")));
    cmbHow = dropDownList(this, "cmbHow",
                          {QStringLiteral("Ψάχνοντας στο ίντερνετ"), QStringLiteral("Διαφήμιση - Ανακοίνωση"),
                           QStringLiteral("Από κάποιο link"), QStringLiteral("Από κάποιον φίλο"),
                           QStringLiteral("Άλλο")});
    Check1 = new QCheckBox(QStringLiteral("Θέλω να ειδοποιούμαι για νεότερες εκδόσεις ή διορθώσεις"), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Check1->setChecked(true);
    QFrame* Frame1 = rule(this, "Frame1");
    lblSending = label(this, "lblSending", QStringLiteral("Γίνεται αποστολή..."));
    // Hidden until a sending starts, but listed in places_ all the same, so that its text is
    // already measured when it appears.
    lblSending->hide();

    cmdCancel = new QPushButton(QStringLiteral("Καταχώρηση αργότερα..."), this);
    cmdCancel->setObjectName(QStringLiteral("cmdCancel"));
    // A dialog's buttons are auto-default otherwise, and this one would take over Enter from the
    // send button when it has the focus.
    cmdCancel->setAutoDefault(false);
    cmdSend = new QPushButton(style()->standardIcon(QStyle::SP_DialogApplyButton), QStringLiteral("Αποστολή"), this);
    cmdSend->setObjectName(QStringLiteral("cmdSend"));
    cmdSend->setDefault(true); // Enter sends
    connect(cmdSend, &QPushButton::clicked, this, &frmRegister::cmdSend_Click);
    connect(cmdCancel, &QPushButton::clicked, this, &frmRegister::cmdCancel_Click);

    // Each place is x, y, width and height in twips. A control missing here would be neither
    // positioned nor checked for fit. Some places reach beyond the form's width of 5688, such as
    // the band's 5955; the window's edge cuts them off.
    places_ = {
        {Shape1, {0, 0, 5955, 645}},          {Label6, {225, 180, 1725, 240}},
        {Image1, {5088, 96, 384, 384}},       {Label, {120, 720, 5475, 495}},
        {Frame2, {0, 1200, 5865, 90}},        {Label4, {225, 1470, 1365, 240}},
        {txtName, {1620, 1425, 3930, 300}},   {label5, {228, 1836, 1320, 288}},
        {txtemail, {1620, 1800, 3930, 300}},  {Label1, {228, 2208, 1320, 288}},
        {cmbIdiotita, {1620, 2196, 3936, 288}}, {Label2, {216, 2568, 4524, 288}},
        {cmbHow, {1620, 2844, 3936, 288}},    {Check1, {240, 3240, 5295, 255}},
        {Frame1, {0, 3612, 5865, 90}},        {lblSending, {120, 3768, 3900, 255}},
        {cmdCancel, {120, 4068, 2175, 405}},
        {cmdSend, {4140, 3828, 1455, 645}},
    };
    Label6->raise(); // over the white band
    Image1->raise();
    setTabOrder(txtName, txtemail);
    setTabOrder(txtemail, cmbIdiotita);
    setTabOrder(cmbIdiotita, cmbHow);
    setTabOrder(cmbHow, Check1);
    setTabOrder(Check1, cmdSend);
    setTabOrder(cmdSend, cmdCancel);
    txtName->setFocus();
}

// Turns twips into pixels for the screen's logical resolution. At 96 dpi and scale 1 the factor is
// 96 / 1440, so the form's 5688 by 4584 twips give 379.2 by 305.6, rounded to 379 by 306 pixels.
void frmRegister::placeControls(double scale)
{
    const QScreen* screen = QGuiApplication::primaryScreen();
    // Without a screen, or with one that reports no resolution, 96 dpi is assumed, so that the
    // factor is never zero.
    const double dpi = screen && screen->logicalDotsPerInch() > 0 ? screen->logicalDotsPerInch() : 96.0;
    const double factor = scale * dpi / TwipsPerInch;
    // Adding a half before the cut rounds to the nearest pixel, which holds because no place is
    // negative.
    auto px = [factor](int twips) { return int(twips * factor + 0.5); };
    for (const auto& [widget, place] : places_)
        widget->setGeometry(px(place.x()), px(place.y()), px(place.width()), px(place.height()));
    setFixedSize(px(FormWidth), px(FormHeight));
}

// Measures the controls at the size they have now, so placeControls must have run for the scale in
// question.
bool frmRegister::textsFit() const
{
    return std::all_of(places_.begin(), places_.end(), [](const auto& p) { return showsWholeText(p.first); });
}

// The places were designed for a small system font: with the user's font the window
// and everything on it grow together until every text shows whole.
void frmRegister::fitToFont()
{
    double scale = 1.0;
    placeControls(scale);
    // At the largest scale the search stops even if some text is still cut off.
    while (!textsFit() && scale < LargestScale) {
        scale += ScaleStep;
        placeControls(scale);
    }
    // Centred only now that the size is final. With 1920 by 1040 pixels available from the origin,
    // the centre is (959, 519); a window of 379 by 306 has its own at (189, 152) and so goes to
    // (770, 367).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

void frmRegister::cmdSend_Click()
{
    // A blank address makes the click do nothing. The field check comes last because it may show a
    // message, which must not happen while a sending is under way or when there is no address.
    if (sending_ || txtemail->text().trimmed().isEmpty() || !fieldsCanBeSent())
        return;
    registration_mail::Details details;
    details.name = txtName->text();
    details.email = txtemail->text();
    details.occupation = cmbIdiotita->currentText();
    details.heardFrom = cmbHow->currentText();
    details.wantsNews = Check1->isChecked();
    // The caption goes into the mail only when the box is ticked; otherwise the body has an empty
    // line in its place.
    details.newsCaption = Check1->text();
    // Comes before start, which can already report an outcome, so that the inputs are locked first
    // and onMailEnded unlocks them.
    showSending(true);
    sending_ = std::make_unique<mail_transport::Sending>(services_.transport);
    // Taken up once the agent's own signal has returned: the answer may end the sending.
    connect(sending_.get(), &mail_transport::Sending::finished, this, [this](mail_transport::Outcome outcome) {
        QMetaObject::invokeMethod(this, [this, outcome] { onMailEnded(outcome); }, Qt::QueuedConnection);
    });
    // The connection above must exist by now: with neither an agent nor an opener, start emits
    // finished before it returns.
    sending_->start(registration_mail::MakerMailAddress(), registration_mail::RegistrationMail(details));
}

// A control character typed or pasted into a box (a NUL, a tab...), or an invisible
// format or separator character (a direction override, a line separator...), is not
// sent: the message names the box, which takes the focus so that the user can correct it.
bool frmRegister::fieldsCanBeSent()
{
    const std::pair<QLineEdit*, QString> fields[] = {{txtName, QStringLiteral("Ονοματεπώνυμο")},
                                                     {txtemail, QStringLiteral("e-mail")}};
    for (const auto& [field, name] : fields) {
        // The first field that fails ends the loop, so the user is told of one box at a time.
        if (!registration_mail::Holds_Control_Character(field->text()))
            continue;
        // Without a message shower the field is still refused and still gets the focus, only
        // silently; calling an empty std::function would throw.
        if (services_.showMessage)
            services_.showMessage(this, QMessageBox::Warning, SendTitle,
                                  QStringLiteral("Το πεδίο «%1» περιέχει χαρακτήρες ελέγχου, που δεν αποστέλλονται. "
                                                 "Διορθώστε το και πατήστε ξανά «Αποστολή».")
                                      .arg(name));
        field->setFocus();
        return false;
    }
    return true;
}

// While the agent works the fields and "Αποστολή" rest, and the window says that it is
// sending; "Καταχώρηση αργότερα..." and closing stay open to the user.
void frmRegister::showSending(bool sending)
{
    for (QWidget* input : std::initializer_list<QWidget*>{txtName, txtemail, cmbIdiotita, cmbHow, Check1, cmdSend})
        input->setEnabled(!sending);
    lblSending->setVisible(sending);
    if (sending)
        setCursor(Qt::BusyCursor);
    else
        unsetCursor();
}

void frmRegister::onMailEnded(mail_transport::Outcome outcome)
{
    // A queued outcome can still arrive after the user has postponed or closed, because resetting
    // sending_ does not take back a call already queued to this window.
    if (!sending_)
        return; // stopped meanwhile
    showSending(false);
    switch (outcome) {
    case mail_transport::Outcome::Sent:
        // The window goes first, so that the message stands alone.
        hide();
        finish(QMessageBox::Question, SendTitle, strSent_);
        break;
    case mail_transport::Outcome::Failed:
        // The window stays visible behind the message, but sending_ is still set, so no new
        // attempt starts before it unloads.
        finish(QMessageBox::Critical, SendTitle, strError_);
        break;
    case mail_transport::Outcome::ComposerOpened:
        unload(); // the user sends it from the mail program; nothing claims it was sent
        break;
    }
}

void frmRegister::stopSending()
{
    // The destructor of Sending cancels it: a running agent is killed with its group, waiting for
    // it up to the kill limit, while an opener is let go. Does nothing when no sending was begun.
    sending_.reset();
}

void frmRegister::cmdCancel_Click()
{
    // Stopped before the message is shown, since the box runs an event loop in which an outcome
    // could otherwise arrive and bring a second message.
    stopSending();
    finish(QMessageBox::Critical, LaterTitle, strLater_);
}

// The dialog's own reject would only hide the window. The program does not quit on its last window
// closing, so without unloaded it would keep running unseen.
void frmRegister::reject()
{
    cmdCancel_Click();
}

// Closing the window by its title bar ends the program without a message.
void frmRegister::closeEvent(QCloseEvent* event)
{
    // The base class is not called: its closeEvent goes through reject, which would show the
    // message for registering later.
    stopSending();
    event->accept();
    unload();
}

void frmRegister::finish(QMessageBox::Icon icon, const QString& title, const QString& text)
{
    if (services_.showMessage)
        services_.showMessage(this, icon, title, text);
    unload();
}

void frmRegister::unload()
{
    // Unloading can be asked for twice: if the window is closed while finish has its message open,
    // closeEvent unloads it, and finish comes here again when the box returns.
    if (unloaded_)
        return;
    // Set before hiding and emitting, so that a call made from either finds the work done.
    unloaded_ = true;
    hide();
    emit unloaded();
}
