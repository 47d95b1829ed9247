/*
 * Puts an icon in the notification area for the window that a menu belongs to, and turns the
 * icon's mouse messages into signals and window actions. Add takes the owner window from the
 * menu's parent and hands icon and tooltip to the backend. Messages come back through the
 * backend's signal to Trigger_Event, which emits the matching signal first and then may pop up the
 * menu or bring the owner back. The menu must be set before each Add that follows a Remove,
 * because Remove forgets it.
 */
#include "controls/trayicon/ktrayicon.h"

#include <QCursor>
#include <QWidget>
#include <limits>

KTrayIcon::KTrayIcon(QObject* parent) : KTrayIcon(std::make_unique<SystemTrayBackend>(), parent) {}

KTrayIcon::KTrayIcon(const TrayBackendFactory& makeBackend, QObject* parent)
    : KTrayIcon(makeBackend ? makeBackend() : std::make_unique<SystemTrayBackend>(), parent)
{
}

KTrayIcon::KTrayIcon(std::unique_ptr<TrayIconBackend> backend, QObject* parent)
    : QObject(parent), backend_(std::move(backend))
{
    setObjectName(QStringLiteral("KTrayIcon"));
    connect(backend_.get(), &TrayIconBackend::message, this, [this](int action) {
        // Drops messages that arrive while the icon is off; a direct call of Trigger_Event does
        // not pass this check.
        if (trayOn_)
            Trigger_Event(action);
    });
}

KTrayIcon::~KTrayIcon()
{
    // The icon never outlives its control.
    Remove();
}

// The value is stored unchecked and before the signal, so a listener reads the new one. A number
// outside ktrButtonActions, such as 9, matches no rule and the button then only emits its events.
void KTrayIcon::setLBtnAction(int action)
{
    leftAction_ = action;
    emit propertyChanged(QStringLiteral("LBtnAction"));
}

void KTrayIcon::setRBtnAction(int action)
{
    rightAction_ = action;
    emit propertyChanged(QStringLiteral("RBtnAction"));
}

void KTrayIcon::setDontShowMenuWhenVisible(bool on)
{
    dontShowWhenVisible_ = on;
    emit propertyChanged(QStringLiteral("DontShowMenuWhenVisible"));
}

void KTrayIcon::setEnabled(bool enabled)
{
    enabled_ = enabled;
    emit propertyChanged(QStringLiteral("Enabled"));
}

int KTrayIcon::Add(const QIcon& Icon, const QString& TrayToolTip)
{
    if (!menu_)
        return kNoMenu;
    QWidget* owner = menu_->parentWidget() ? menu_->parentWidget()->window() : nullptr;
    if (!owner)
        return kNoOwnerWindow;
    // Moving to another window ends the watch on the old one, whose destruction would otherwise
    // take the icon away.
    if (owner != owner_) {
        disconnect(ownerWatch_);
        owner_ = owner;
        ownerWatch_ = connect(owner, &QObject::destroyed, this, &KTrayIcon::onOwnerDestroyed);
    }
    // A default item takes effect only when it is set after Add.
    defaultItem_ = nullptr;
    const QString tip = TrayToolTip.left(kToolTipLength);
    const bool shown = trayOn_ ? backend_->modify(Icon, tip) : backend_->add(Icon, tip);
    if (!shown)
        return kIconNotShown;
    trayOn_ = true;
    return kOk;
}

int KTrayIcon::Remove()
{
    if (!trayOn_)
        return kOk;
    // Cleared before the backend call, so a message emitted during removal is already ignored.
    trayOn_ = false;
    backend_->remove();
    disconnect(ownerWatch_);
    owner_ = nullptr;
    menu_ = nullptr;
    defaultItem_ = nullptr;
    return kOk;
}

int KTrayIcon::Replace(const QIcon& Icon, const QString& TrayToolTip)
{
    if (!trayOn_)
        return kOk;
    return backend_->modify(Icon, TrayToolTip.left(kToolTipLength)) ? kOk : kIconNotShown;
}

// The watched window is already being destroyed here, so the pointer is dropped before the rest is
// cleaned up.
void KTrayIcon::onOwnerDestroyed()
{
    owner_ = nullptr;
    Remove();
}

void KTrayIcon::Trigger_Event(int TrayEvent)
{
    if (!enabled_)
        return;
    int button = 0;
    switch (TrayEvent) {
    case ktrMouseMove:
        emit MouseMove();
        break;
    case ktrLButtonDown:
        emit MouseDown(button);
        break;
    case ktrLButtonUp:
        emit MouseUp(button);
        // Runs after the handlers of MouseUp: one that calls Remove or changes the action still
        // decides whether the menu opens.
        applyMenuRule(leftAction_);
        break;
    case ktrLButtonDblClk:
        emit DblClick(button);
        if (leftAction_ == ktrActivateForm)
            activateOwner();
        break;
    case ktrrButtonDown:
        button = 1;
        emit MouseDown(button);
        break;
    case ktrrButtonUp:
        button = 1;
        emit MouseUp(button);
        applyMenuRule(rightAction_);
        break;
    case ktrrButtonDblClk:
        button = 1;
        emit DblClick(button);
        if (rightAction_ == ktrActivateForm)
            activateOwner();
        break;
    default:
        break;
    }
}

void KTrayIcon::applyMenuRule(int action)
{
    if (action != ktrShowMenu || !menu_ || !owner_)
        return;
    // Qt counts a minimized window as visible, hence the second test.
    const bool ownerShowing = owner_->isVisible() && !owner_->isMinimized();
    if (dontShowWhenVisible_ && ownerShowing)
        return;
    owner_->activateWindow();
    // A null item clears the default left by an earlier popup.
    menu_->setDefaultAction(defaultItem_);
    menu_->popup(QCursor::pos());
}

void KTrayIcon::activateOwner()
{
    if (!owner_)
        return;
    if (!owner_->isVisible())
        owner_->show();
    // Only the minimized bit is cleared, so a maximized window comes back maximized.
    if (owner_->isMinimized())
        owner_->setWindowState(owner_->windowState() & ~Qt::WindowMinimized);
    owner_->raise();
    owner_->activateWindow();
    owner_->setFocus();
}

// Values equal to the default given here are left out of the bag, so these defaults must match
// those in ReadProperties.
void KTrayIcon::WriteProperties(PropertyBag& bag) const
{
    // The menu and its default item are references to the host's objects:
    // the host sets them again when it loads.
    bag.write(QStringLiteral("LBtnAction"), leftAction_, int(ktrActivateForm));
    bag.write(QStringLiteral("RBtnAction"), rightAction_, int(ktrShowMenu));
    bag.write(QStringLiteral("DontShowMenuWhenVisible"), dontShowWhenVisible_, false);
    bag.write(QStringLiteral("Enabled"), enabled_, true);
}

bool KTrayIcon::ReadProperties(const PropertyBag& bag, QString* error)
{
    // The bounds are those of int, so the casts below lose nothing. Fields are set directly,
    // without propertyChanged.
    constexpr long long kMin = std::numeric_limits<int>::min();
    constexpr long long kMax = std::numeric_limits<int>::max();
    PropertyBagReader r(bag);
    r.integer("LBtnAction", ktrActivateForm, kMin, kMax, [this](long long v) { leftAction_ = int(v); });
    r.integer("RBtnAction", ktrShowMenu, kMin, kMax, [this](long long v) { rightAction_ = int(v); });
    r.boolean("DontShowMenuWhenVisible", false, [this](bool v) { dontShowWhenVisible_ = v; });
    r.boolean("Enabled", true, [this](bool v) { enabled_ = v; });
    if (r.failed() && error)
        *error = r.error();
    return !r.failed();
}
