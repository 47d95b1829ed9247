/*
 * Builds a fixed-size dialog in its constructor from plain labels, clickable labels and a
 * read-only text field, placed by geometries in twips that are converted to pixels. A clickable
 * label keeps its target in its tooltip; a click passes through the connection made in addLink to
 * openTarget, which reads the tooltip back and hands it to the desktop. The update link has no
 * target: it closes the dialog first and then calls the callback given at construction. Closing
 * keys are caught by an event filter on the text field and the button, and otherwise by
 * keyPressEvent; both end in accept().
 */
#include "shell/about_window.h"

#include "controls/common/twips.h"
#include "shell/desktop.h"
#include "shell/glyph_icons.h"
#include "workbench/window_names.h"
#include "shell/program_info.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QTimer>

#include <utility>

namespace {

constexpr int kOpeningSound = 8;
// In twips, like the geometries in the constructor.
constexpr double kWidth = 7080, kHeight = 4704;
// The links' dark blue (0x00C00000 in the BGR order of the design colours).
const QColor kLinkColour(0x00, 0x00, 0xC0);

// Return is the main keyboard's key and Enter the keypad's, so both are tested. keyPressEvent and
// eventFilter share this test and so agree on what closes the box.
bool closesTheBox(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape; }

}  // namespace

AboutLink::AboutLink(const QString& text, const QString& target, QWidget* parent)
    : QLabel(text, parent)
{
    setTextFormat(Qt::PlainText);
    QFont underlined = font();
    underlined.setUnderline(true);
    setFont(underlined);
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, kLinkColour);
    setPalette(colours);
    setCursor(Qt::PointingHandCursor);
    // This is also where the target is stored: openTarget reads it back from here, so changing the
    // tooltip changes what the link opens.
    setToolTip(target);
}

// A click counts on release, and only inside the label: pressing the link and dragging off it
// before letting go emits nothing.
void AboutLink::mouseReleaseEvent(QMouseEvent* event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}

// The desktop is held by reference and must outlive the box. lblVersion_ stays null until addLabel
// makes it in the body; the widgets are children of the box, which deletes them.
frmAbout::frmAbout(std::function<void()> searchForUpdates, Desktop& desktop, QWidget* parent)
    : QDialog(parent, Qt::Dialog | Qt::FramelessWindowHint)
    , searchForUpdates_(std::move(searchForUpdates))
    , desktop_(desktop)
    , imgLogo_(new QLabel(this))
    , lblVersion_(nullptr)
    , text1_(new QPlainTextEdit(this))
    , command1_(new QPushButton(QStringLiteral("Εντάξει"), this))
{
    setObjectName(window_names::frmAbout);
    setWindowTitle(QStringLiteral("Πληροφορίες"));
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    QFont tahoma(QStringLiteral("Tahoma"));
    tahoma.setPointSizeF(8.4);
    setFont(tahoma);
    setFixedSize(twips::toPixels(kWidth, kHeight));

    imgLogo_->setObjectName(QStringLiteral("imgLogo"));
    imgLogo_->setGeometry(twips::toPixels(0, 180, 5652, 468));
    // The banner is drawn for the label's current size, so the geometry has to be set before this.
    imgLogo_->setPixmap(glyph_icons::logoBanner(imgLogo_->size()));

    lblVersion_ = addLabel("lblVersion", program_info::Version_Text());
    QFont bold = lblVersion_->font();
    bold.setBold(true);
    lblVersion_->setFont(bold);
    lblVersion_->setGeometry(twips::toPixels(5760, 300, 1200, 300));

    QLabel* thesis = addLabel("Label1", QStringLiteral("Διπλωματική Εργασία"));
    thesis->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    thesis->setGeometry(twips::toPixels(3600, 780, 3300, 240));
    const QString mail = QStringLiteral("mailto:") + program_info::contactMail();
    AboutLink* maker = addLink("Label2", program_info::makerName(), mail);
    maker->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    maker->setGeometry(twips::toPixels(3600, 1020, 3300, 240));

    addLink("Label4", program_info::institutionName(), program_info::institutionPage())
        ->setGeometry(twips::toPixels(180, 780, 3300, 240));
    addLink("Label5", program_info::departmentName(), program_info::departmentPage())
        ->setGeometry(twips::toPixels(180, 1020, 3300, 240));
    addLabel("Label6", program_info::divisionName())->setGeometry(twips::toPixels(180, 1260, 3300, 240));

    text1_->setObjectName(QStringLiteral("Text1"));
    text1_->setReadOnly(true);
    text1_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    text1_->setPlainText(termsOfUse());
    text1_->setGeometry(twips::toPixels(180, 1560, 6720, 1440));
    // The text field would otherwise handle key presses itself while it has the focus, and the box
    // would not see them first.
    text1_->installEventFilter(this);

    QLabel* internet = addLabel("Label7", QStringLiteral("Η ΖΑΡΜΕΤΗ στο Internet"));
    internet->setFont(bold);
    internet->setGeometry(twips::toPixels(180, 3120, 4000, 240));
    addLabel("Label13", QStringLiteral("WWW :"))->setGeometry(twips::toPixels(360, 3420, 720, 240));
    addLink("lblURL", program_info::webPage(), program_info::webPage())
        ->setGeometry(twips::toPixels(1080, 3420, 4200, 240));
    addLabel("Label14", QStringLiteral("e-mail :"))->setGeometry(twips::toPixels(360, 3690, 720, 240));
    addLink("lblEmail", program_info::contactMail(), mail)->setGeometry(twips::toPixels(1080, 3690, 4200, 240));

    // The empty target keeps addLink from connecting openTarget, so a click runs startUpdateSearch
    // alone.
    AboutLink* update = addLink("lblUpdate", QStringLiteral("Αναζήτηση για νέα έκδοση"), QString());
    // Starts from the link's own font rather than the bold one used above, which would lose the
    // underline.
    QFont boldLink = update->font();
    boldLink.setBold(true);
    update->setFont(boldLink);
    update->setGeometry(twips::toPixels(360, 4080, 4000, 300));
    connect(update, &AboutLink::clicked, this, &frmAbout::startUpdateSearch);

    command1_->setObjectName(QStringLiteral("Command1"));
    command1_->setGeometry(twips::toPixels(5520, 4020, 1380, 420));
    command1_->installEventFilter(this);
    connect(command1_, &QPushButton::clicked, this, &QDialog::accept);
    command1_->setFocus();
}

QString frmAbout::termsOfUse()
{
    return QStringLiteral(
        "Η Ζαρμέτη γράφτηκε ως διπλωματική εργασία.\n\n"
        "Μπορείτε να τη χρησιμοποιείτε και να την αντιγράφετε ελεύθερα, εφόσον η χρήση "
        "δεν γίνεται για επαγγελματικούς σκοπούς.\n\n"
        "Τα αποτελέσματα δίνονται με κάθε επιφύλαξη: αν και ελέγχθηκαν πολλές περιπτώσεις, "
        "ελέγχετε πάντα τους υπολογισμούς σας πριν τους χρησιμοποιήσετε.\n\n"
        "Τα στοιχεία ελέγχου (controls) που χρησιμοποιεί η εφαρμογή αναφέρονται στη "
        "βιβλιογραφία της εργασίας.");
}

QLabel* frmAbout::addLabel(const char* name, const QString& text)
{
    auto* label = new QLabel(text, this);
    label->setObjectName(QString::fromUtf8(name));
    label->setTextFormat(Qt::PlainText);
    return label;
}

// The object name is what link() searches by. The caller sets the geometry, and for an empty
// target also the click's connection.
AboutLink* frmAbout::addLink(const char* name, const QString& text, const QString& target)
{
    auto* link = new AboutLink(text, target, this);
    link->setObjectName(QString::fromUtf8(name));
    if (!target.isEmpty())
        connect(link, &AboutLink::clicked, this, [this, link] { openTarget(link); });
    return link;
}

// Matches type as well as name: "Label5" gives a link, but "Label6" is a plain QLabel and gives
// null, as an unknown name does.
AboutLink* frmAbout::link(const QString& objectName) const
{
    return findChild<AboutLink*>(objectName);
}

void frmAbout::openTarget(const AboutLink* link)
{
    // A target that cannot be opened shows nothing; the box stays open either way.
    desktop_.Shell_Open(link->toolTip());
}

void frmAbout::startUpdateSearch()
{
    close();
    // Lets the closing take effect on the screen before the search starts, since the callback runs
    // inside this click handler and may hold up the event loop.
    QCoreApplication::processEvents();
    // Calling an empty std::function would throw, so a box made without a callback just closes.
    if (searchForUpdates_)
        searchForUpdates_();
}

void frmAbout::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Once per opening: a window system's own show (a restore) is no new opening.
    if (event->spontaneous())
        return;
    // Centres within the area left free by task bars. With an available area of 1920 by 1040 at
    // the origin and a box of 400 by 300, the centres are (959, 519) and (199, 149), so the box
    // moves to (760, 370).
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
    // The sound follows once the box is on the screen.
    QTimer::singleShot(0, this, [this] { desktop_.Play_Sound({}, kOpeningSound); });
}

void frmAbout::keyPressEvent(QKeyEvent* event)
{
    // Tested before QDialog sees the key, because its own handling of Esc would reject the dialog
    // instead of accepting it.
    if (closesTheBox(event->key())) {
        accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

void frmAbout::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    // Keeps the logo at the left edge and leaves its height in the box as the constructor set it.
    imgLogo_->move(0, imgLogo_->y());
}

bool frmAbout::eventFilter(QObject* watched, QEvent* event)
{
    // The box sees the closing keys before its controls: Enter in the terms of use
    // closes it as well.
    if (event->type() == QEvent::KeyPress && closesTheBox(static_cast<QKeyEvent*>(event)->key())) {
        accept();
        // Returning true stops the key here, so the text field or button does not act on it after
        // the box has been accepted.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}
