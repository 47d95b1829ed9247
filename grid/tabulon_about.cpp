// The about box of the grid control. Places and sizes are given in twips, as the
// window was designed.

#include "grid/tabulon_about.h"

#include "controls/common/twips.h"

#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace {

// Each number is converted on its own, so callers pass a width and height, not a right and bottom
// edge. At 96 dpi a pixel is 15 twips.
QRect inTwips(int left, int top, int width, int height)
{
    return QRect(twips::toPixels(left), twips::toPixels(top), twips::toPixels(width), twips::toPixels(height));
}

QFont arial(double points, bool bold = false, bool italic = false)
{
    QFont f(QStringLiteral("Arial"));
    // The fractional setter keeps sizes such as 8.25 and 14.25, which the whole-number one can't
    // take.
    f.setPointSizeF(points);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

// The box, as parent, deletes the label, so the returned pointer must not be deleted by the
// caller.
QLabel* label(QDialog* box, const char* name, const QString& text, const QRect& place, const QFont& font,
              const QColor& colour = Qt::black)
{
    auto* l = new QLabel(text, box);
    l->setObjectName(QLatin1String(name));
    l->setGeometry(place);
    l->setFont(font);
    // Changing a copy of the label's own palette leaves its other colour roles as they were.
    QPalette p = l->palette();
    p.setColor(QPalette::WindowText, colour);
    l->setPalette(p);
    l->setWordWrap(true);
    return l;
}

// An etched line: grey, with a white line under it.
void separator(QDialog* box)
{
    // Both lines end at 5450 twips, as each width is that edge less its own left. The heights are
    // plain pixels, so they don't grow with the resolution.
    auto* grey = new QFrame(box);
    grey->setGeometry(twips::toPixels(225), twips::toPixels(2430), twips::toPixels(5450 - 225), 1);
    grey->setStyleSheet(QStringLiteral("background-color: #808080;"));
    auto* white = new QFrame(box);
    white->setGeometry(twips::toPixels(240), twips::toPixels(2445), twips::toPixels(5450 - 240), 2);
    white->setStyleSheet(QStringLiteral("background-color: #FFFFFF;"));
}

// The maker's three contact lines, one under the other: a label breaks lines at "\n"
// only, so a bare carriage return would run them together.
QString contactLines()
{
    return QStringList{QStringLiteral("Zarmeti"), QStringLiteral("Surveying software"),
                       QStringLiteral("support through the program's web page")}
        .join(QLatin1Char('\n'));
}

} // namespace

namespace tabulon_about {

QString Component_Title()
{
    return QStringLiteral("tabulon");
}

QString Version_Text()
{
    return QStringLiteral("Version 2.2.0");
}

// The caller owns the box even when a parent is given. It must be destroyed before the parent,
// which would otherwise delete it as well.
std::unique_ptr<QDialog> Make_About_Box(QWidget* parent)
{
    // CustomizeWindowHint drops the default title bar buttons, so only those named here are asked
    // for.
    auto box = std::make_unique<QDialog>(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                                                     | Qt::WindowCloseButtonHint);
    box->setObjectName(QStringLiteral("frmAbout"));
    box->setWindowTitle(QStringLiteral("About ") + Component_Title());
    // The children have fixed places and no layout, so a resized box would not rearrange them.
    box->setFixedSize(twips::toPixels(5655), twips::toPixels(3690));

    auto* picture = new QLabel(box.get());
    picture->setObjectName(QStringLiteral("picIcon"));
    picture->setGeometry(inTwips(180, 180, 690, 690));
    // An icon may supply a pixmap smaller than the 46 pixels asked for; scaling stretches it to
    // fill the label.
    picture->setScaledContents(true);
    picture->setPixmap(box->style()->standardIcon(QStyle::SP_FileDialogDetailedView).pixmap(46, 46));

    label(box.get(), "lblTitle", Component_Title(), inTwips(1050, 240, 3885, 420), arial(14.25, true, true),
          QColor(0, 0, 255));
    label(box.get(), "lblVersion", Version_Text(), inTwips(1050, 645, 3885, 225), arial(8.25));
    label(box.get(), "lblDescription", QStringLiteral("Grid control for tabular input and results"),
          inTwips(1050, 990, 3885, 270), arial(8.25));
    label(box.get(), "lblLegal", QStringLiteral("Part of the surveying workbench"), inTwips(1035, 1350, 3885, 270),
          arial(8.25));
    label(box.get(), "lblContact", contactLines(),
          inTwips(1035, 1665, 3885, 720), arial(8.25));
    separator(box.get());
    label(box.get(), "lblWarning",
          QStringLiteral("Warning: this program is protected by copyright law. Unauthorised reproduction or "
                         "distribution of it, or of any part of it, is prohibited."),
          inTwips(255, 2535, 3825, 1050), arial(8.25));

    auto* ok = new QPushButton(QStringLiteral("OK"), box.get());
    ok->setObjectName(QStringLiteral("cmdOK"));
    ok->setGeometry(inTwips(4185, 3240, 1260, 345));
    ok->setFont(arial(8.25));
    ok->setDefault(true); // Enter presses it; Esc rejects the dialog, which closes it too
    // Accepting only hides the box and ends a modal run; the unique_ptr still has to free it.
    QObject::connect(ok, &QPushButton::clicked, box.get(), &QDialog::accept);

    // With no screen the box keeps its default position. Otherwise the centres are matched: a 377
    // by 246 box has its centre at (188, 122), so on a 1920 by 1080 screen at the origin it moves
    // to (771, 417).
    if (const QScreen* screen = QApplication::primaryScreen())
        box->move(screen->geometry().center() - box->rect().center());
    return box;
}

} // namespace tabulon_about
