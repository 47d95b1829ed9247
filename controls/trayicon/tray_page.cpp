/*
 * Lets the user edit the two mouse button actions and the menu rule of a KTrayIcon. The
 * constructor builds the fixed-size form, setSelectedControls stores the icons, SelectionChanged
 * copies the settings of the first one into the controls, and ApplyChanges writes them back.
 * Storing a selection does not refresh the controls, so SelectionChanged has to follow it.
 */
#include "controls/trayicon/tray_page.h"

#include "controls/common/control_units.h"
#include "controls/trayicon/ktrayicon.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>

namespace {

using control_units::placeInTwips;

QFont pageFont()
{
    QFont font(QStringLiteral("Tahoma"));
    // The F variant takes a fraction; setPointSize holds whole points only.
    font.setPointSizeF(8.25);
    return font;
}

void addLabel(QWidget* page, const char* name, const QString& text, int left, int top, int width, int height)
{
    auto* label = new QLabel(text, page);
    label->setObjectName(QString::fromLatin1(name));
    label->setFont(pageFont());
    placeInTwips(label, left, top, width, height);
}

}  // namespace

TrayIconPage::TrayIconPage(QWidget* parent) : PropertyPage(parent)
{
    setObjectName(QStringLiteral("PropertyPage1"));
    setWindowTitle(QStringLiteral("PropertyPage1"));
    setFixedSize(twips::toPixels(5625), twips::toPixels(1800));
    addLabel(this, "Label3", QStringLiteral("Tray icon - actions of the mouse buttons"), 135, 135, 5160, 225);
    addLabel(this, "Label1", QStringLiteral("Left mouse button :"), 225, 540, 1500, 240);
    combo1_ = addActionList("Combo1", 1935, 495, 1995, 315);
    addLabel(this, "Label6", QStringLiteral("Right mouse button :"), 225, 990, 1770, 240);
    combo2_ = addActionList("Combo2", 1935, 900, 1995, 315);
    check1_ = addCheckBox("Check1", QStringLiteral("Don't show menu is form is visible"), this, 225, 1440, 3660,
                          240);
    check1_->setFont(pageFont());
}

QComboBox* TrayIconPage::addActionList(const char* name, int left, int top, int width, int height)
{
    // The order of the entries matters: ApplyChanges stores the row index as the action, so
    // picking the third row, "ktrShowMenu = 2", stores 2.
    QComboBox* list = addList(name,
                              {QStringLiteral("ktrActivateForm = 0"), QStringLiteral("ktrNone = 1"),
                               QStringLiteral("ktrShowMenu = 2")},
                              this, left, top, width, height);
    list->setFont(pageFont());
    return list;
}

void TrayIconPage::setSelectedControls(const QList<KTrayIcon*>& icons)
{
    icons_.clear();
    for (KTrayIcon* icon : icons)
        icons_.append(icon);
}

// Null when nothing is selected, and also when the first icon has been destroyed since, because
// its QPointer clears itself; later icons in the list are not tried.
KTrayIcon* TrayIconPage::first() const { return icons_.isEmpty() ? nullptr : icons_.first().data(); }

void TrayIconPage::SelectionChanged()
{
    KTrayIcon* icon = first();
    if (!icon)
        return;
    selectListItem(combo1_, icon->LBtnAction());
    selectListItem(combo2_, icon->RBtnAction());
    check1_->setChecked(icon->DontShowMenuWhenVisible());
}

bool TrayIconPage::ApplyChanges(QString* error)
{
    KTrayIcon* icon = first();
    if (!icon)
        return true;
    // Both lists are checked before the first setter runs, so a missing choice (index -1) in
    // either leaves the icon unchanged.
    if (combo1_->currentIndex() < 0)
        return refuse(error, QStringLiteral("Left mouse button: choose an action from the list."));
    if (combo2_->currentIndex() < 0)
        return refuse(error, QStringLiteral("Right mouse button: choose an action from the list."));
    icon->setLBtnAction(combo1_->currentIndex());
    icon->setRBtnAction(combo2_->currentIndex());
    icon->setDontShowMenuWhenVisible(check1_->isChecked());
    return true;
}
