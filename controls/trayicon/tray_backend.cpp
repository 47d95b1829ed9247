#include "controls/trayicon/tray_backend.h"

#include <QAction>
#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>
#include <QTimer>
#include <QtGui/qguiapplication_platform.h>

#include <xcb/xcb.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

constexpr int kMouseMove = 512;
constexpr int kLeftDown = 513, kLeftUp = 514, kLeftDouble = 515;
constexpr int kRightDown = 516, kRightUp = 517, kRightDouble = 518;

constexpr int kEdgeGap = 8;     // between the stand-in and the screen's edge
constexpr int kSide = 32;       // the stand-in's side on a free place
constexpr int kLeastSide = 16;  // the least side it takes in a menu bar

// The stand-in for a missing notification area: the icon in a small frameless
// window that stays on top and turns its clicks into the icon's messages. It stays
// on top of everything, so it sits where it covers none of the program's windows:
// along the screen's edges, from the bottom-right corner, on a free place, and moves
// when a window is shown, moved, resized or activated.
class FallbackTrayWindow : public QLabel {
public:
    FallbackTrayWindow(TrayIconBackend* backend, StackingOrder stacking)
        : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), backend_(backend),
          stacking_(std::move(stacking))
    {
        setObjectName(QStringLiteral("TrayIconFallback"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAlignment(Qt::AlignCenter);
        setFixedSize(kSide, kSide);
        setMouseTracking(true);
        placeTimer_.setSingleShot(true);
        placeTimer_.setInterval(0);
        QObject::connect(&placeTimer_, &QTimer::timeout, this, [this] { placeFree(); });
        qApp->installEventFilter(this);
        if (const QWidget* active = QApplication::activeWindow())
            noteActivated(active);
    }

    void showIcon(const QIcon& icon, const QString& toolTip)
    {
        icon_ = icon;
        setToolTip(toolTip);
        placeFree();
        show();
    }

    // Moves to the first place along the screen's edges that no other window of the
    // program covers. Where the windows take the whole screen (maximised windows), it
    // sits at the right end of a menu bar, past its last menu, as high as the bar,
    // where any other window that may lie above that bar's window shows its own empty
    // menu bar too (the menu bars of maximised windows share a row); failing that, in
    // the bottom-right corner.
    void placeFree()
    {
        const QScreen* screen = QGuiApplication::primaryScreen();
        if (!screen)
            return;
        const QRect area = screen->availableGeometry().adjusted(kEdgeGap, kEdgeGap, -kEdgeGap, -kEdgeGap);
        readStacking();
        const std::vector<const QWidget*> windows = shownWindowsTopFirst();
        for (const QPoint& at : edgePlaces(area, kSide)) {
            const QRect place(at, QSize(kSide, kSide));
            if (std::none_of(windows.begin(), windows.end(),
                             [&](const QWidget* w) { return w->frameGeometry().intersects(place); })) {
                placeAt(place);
                return;
            }
        }
        for (const QWidget* w : windows) {
            const std::optional<QRect> end = emptyMenuBarEnd(*w);
            // Whichever window is on top there, the place covers no control of it.
            const auto mayShowControls = [&](const QWidget* other) {
                return other != w && !liesBelow(*other, *w) && other->frameGeometry().intersects(*end) &&
                       !onEmptyMenuBar(*other, *end);
            };
            if (end && std::none_of(windows.begin(), windows.end(), mayShowControls)) {
                placeAt(*end);
                return;
            }
        }
        placeAt(QRect(area.right() + 1 - kSide, area.bottom() + 1 - kSide, kSide, kSide));
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::WindowActivate:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w != this && w->isWindow() && !isPassing(w)) {
                noteActivated(w);
                placeTimer_.start();
            }
            break;
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Move:
        case QEvent::Resize:
            if (auto* w = qobject_cast<QWidget*>(watched); w && w != this && w->isWindow() && !isPassing(w))
                placeTimer_.start();  // once the window has its new place
            break;
        default:
            break;
        }
        return false;
    }

    void mousePressEvent(QMouseEvent* e) override { send(e->button(), kLeftDown, kRightDown); }
    void mouseReleaseEvent(QMouseEvent* e) override { send(e->button(), kLeftUp, kRightUp); }
    void mouseDoubleClickEvent(QMouseEvent* e) override { send(e->button(), kLeftDouble, kRightDouble); }
    void mouseMoveEvent(QMouseEvent*) override { emit backend_->message(kMouseMove); }

private:
    void send(Qt::MouseButton button, int left, int right)
    {
        if (button == Qt::LeftButton)
            emit backend_->message(left);
        else if (button == Qt::RightButton)
            emit backend_->message(right);
    }

    void placeAt(const QRect& place)
    {
        setFixedSize(place.size());
        move(place.topLeft());
        const int side = std::max(place.height() - 8, 12);
        setPixmap(icon_.pixmap(std::min(side, 24), std::min(side, 24)));
    }

    // Activating a window raises it above the windows activated before it. Windows
    // that stay on top, tool windows and dialogs may stand above any other, and so
    // may a window never activated.
    void noteActivated(const QWidget* window)
    {
        std::erase_if(activated_, [window](const QPointer<const QWidget>& w) { return !w || w == window; });
        if (isStacked(*window))
            activated_.insert(activated_.begin(), window);
    }

    // A plain window of the program: neither kept on top, nor a tool window or dialog.
    static bool isStacked(const QWidget& w)
    {
        return w.windowType() == Qt::Window && !w.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
    }

    // The window manager's stacking order, top first, where it tells one: from the
    // first placement on, before the user has activated any window.
    void readStacking()
    {
        stackedTopFirst_ = stacking_ ? stacking_() : std::vector<WId>();
        std::reverse(stackedTopFirst_.begin(), stackedTopFirst_.end());
    }

    // The window's place from the top: in the window manager's stacking order where it
    // tells one (windows kept on top included, as it stacks them), otherwise among the
    // windows activated, most recent first; none when it is not known.
    std::optional<std::size_t> rankFromTop(const QWidget& w) const
    {
        if (!stackedTopFirst_.empty()) {
            const WId id = w.internalWinId();
            const auto found = std::find(stackedTopFirst_.begin(), stackedTopFirst_.end(), id);
            if (id == 0 || found == stackedTopFirst_.end())
                return std::nullopt;
            return static_cast<std::size_t>(found - stackedTopFirst_.begin());
        }
        const auto found = std::find(activated_.begin(), activated_.end(), &w);
        if (found == activated_.end() || !isStacked(w))
            return std::nullopt;
        return static_cast<std::size_t>(found - activated_.begin());
    }

    // True when `lower` is known to lie below `upper`.
    bool liesBelow(const QWidget& lower, const QWidget& upper) const
    {
        const auto l = rankFromTop(lower), u = rankFromTop(upper);
        return l && u && *u < *l;
    }

    // The program's shown windows, those on top first.
    std::vector<const QWidget*> shownWindowsTopFirst() const
    {
        std::vector<const QWidget*> windows;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w != this && w->isVisible() && !w->isMinimized() && !isPassing(w))
                windows.push_back(w);
        std::stable_sort(windows.begin(), windows.end(), [this](const QWidget* a, const QWidget* b) {
            return rankFromTop(*a).value_or(SIZE_MAX) < rankFromTop(*b).value_or(SIZE_MAX);
        });
        return windows;
    }

    // The square at the right end of a window's menu bar, in screen coordinates, when
    // nothing of the bar reaches it.
    static std::optional<QRect> emptyMenuBarEnd(const QWidget& window)
    {
        const auto* bar = menuBarOf(window);
        if (!bar || bar->height() < kLeastSide)
            return std::nullopt;
        const int side = std::min(bar->height(), kSide);
        const QRect end(bar->mapToGlobal(QPoint(bar->width() - side - kEdgeGap / 2, (bar->height() - side) / 2)),
                        QSize(side, side));
        if (!onEmptyMenuBar(window, end))
            return std::nullopt;
        return end;
    }

    // True when a place of the screen lies on the window's menu bar clear of its menus,
    // its overflow button and any widget it holds.
    static bool onEmptyMenuBar(const QWidget& window, const QRect& place)
    {
        const auto* bar = menuBarOf(window);
        if (!bar)
            return false;
        const QRect local(bar->mapFromGlobal(place.topLeft()), place.size());
        if (!bar->rect().contains(local))
            return false;
        for (QAction* action : bar->actions())
            if (action->isVisible() && bar->actionGeometry(action).intersects(local))
                return false;
        for (const QWidget* child : bar->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly))
            if (!child->isWindow() && child->isVisible() && child->geometry().intersects(local))
                return false;
        return true;
    }

    static const QMenuBar* menuBarOf(const QWidget& window)
    {
        const auto* bar = window.findChild<QMenuBar*>(QString(), Qt::FindDirectChildrenOnly);
        return bar && bar->isVisible() ? bar : nullptr;
    }

    // Menus, tooltips and the like come and go over anything.
    static bool isPassing(const QWidget* w)
    {
        const Qt::WindowType type = w->windowType();
        return type == Qt::Popup || type == Qt::ToolTip || type == Qt::SplashScreen || type == Qt::Desktop;
    }

    // The places along the area's edges, a step apart: the bottom edge from right to
    // left, the right edge upwards, the top edge from right to left, the left edge.
    static std::vector<QPoint> edgePlaces(const QRect& area, int side)
    {
        const int step = side / 2;
        const int right = area.right() + 1 - side;
        const int bottom = area.bottom() + 1 - side;
        std::vector<QPoint> places;
        for (int x = right; x >= area.left(); x -= step)
            places.emplace_back(x, bottom);
        for (int y = bottom - step; y >= area.top(); y -= step)
            places.emplace_back(right, y);
        for (int x = right - step; x >= area.left(); x -= step)
            places.emplace_back(x, area.top());
        for (int y = area.top() + step; y < bottom; y += step)
            places.emplace_back(area.left(), y);
        return places;
    }

    TrayIconBackend* backend_;
    StackingOrder stacking_;
    std::vector<WId> stackedTopFirst_;  // of the latest placement; empty when unknown
    QIcon icon_;
    QTimer placeTimer_;
    std::vector<QPointer<const QWidget>> activated_;  // plain windows, most recently activated first
};

}  // namespace

std::vector<WId> windowManagerStacking()
{
    const auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return {};
    const xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(connection));
    if (screens.rem == 0)
        return {};
    static constexpr char kName[] = "_NET_CLIENT_LIST_STACKING";
    // Only an atom that exists: a display without a window manager that set the list
    // has none to read.
    const std::unique_ptr<xcb_intern_atom_reply_t, decltype(&std::free)> atom(
        xcb_intern_atom_reply(connection, xcb_intern_atom(connection, 1, sizeof kName - 1, kName), nullptr),
        &std::free);
    if (!atom || atom->atom == XCB_ATOM_NONE)
        return {};
    // Far more windows than any desktop stacks; a longer list is read in part.
    constexpr std::uint32_t kMostWindows = 4096;
    const std::unique_ptr<xcb_get_property_reply_t, decltype(&std::free)> list(
        xcb_get_property_reply(connection,
                               xcb_get_property(connection, 0, screens.data->root, atom->atom, XCB_ATOM_WINDOW, 0,
                                                kMostWindows),
                               nullptr),
        &std::free);
    if (!list || list->type != XCB_ATOM_WINDOW || list->format != 32)
        return {};
    const auto* ids = static_cast<const xcb_window_t*>(xcb_get_property_value(list.get()));
    const int count = xcb_get_property_value_length(list.get()) / static_cast<int>(sizeof(xcb_window_t));
    return std::vector<WId>(ids, ids + std::max(count, 0));
}

class SystemTrayBackend::Impl {
public:
    QPointer<QSystemTrayIcon> tray;
    std::unique_ptr<FallbackTrayWindow> fallback;
    StackingOrder stacking;
};

SystemTrayBackend::SystemTrayBackend(QObject* parent, StackingOrder stacking)
    : TrayIconBackend(parent), impl_(std::make_unique<Impl>())
{
    impl_->stacking = std::move(stacking);
}

SystemTrayBackend::~SystemTrayBackend() { remove(); }

bool SystemTrayBackend::add(const QIcon& icon, const QString& toolTip)
{
    remove();
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        impl_->tray = new QSystemTrayIcon(icon, this);
        impl_->tray->setToolTip(toolTip);
        connect(impl_->tray, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason why) {
            switch (why) {
            case QSystemTrayIcon::Trigger: emit message(kLeftDown); emit message(kLeftUp); break;
            case QSystemTrayIcon::DoubleClick: emit message(kLeftDouble); break;
            case QSystemTrayIcon::Context: emit message(kRightDown); emit message(kRightUp); break;
            default: break;
            }
        });
        impl_->tray->show();
        return true;
    }
    if (!QGuiApplication::primaryScreen())
        return false;
    impl_->fallback = std::make_unique<FallbackTrayWindow>(this, impl_->stacking);
    impl_->fallback->showIcon(icon, toolTip);
    return true;
}

bool SystemTrayBackend::modify(const QIcon& icon, const QString& toolTip)
{
    if (impl_->tray) {
        impl_->tray->setIcon(icon);
        impl_->tray->setToolTip(toolTip);
        return true;
    }
    if (impl_->fallback) {
        impl_->fallback->showIcon(icon, toolTip);
        return true;
    }
    return false;
}

void SystemTrayBackend::remove()
{
    if (impl_->tray) {
        impl_->tray->hide();
        delete impl_->tray.data();
    }
    impl_->fallback.reset();
}

QWidget* SystemTrayBackend::fallbackWindow() const { return impl_->fallback.get(); }

bool FakeTrayBackend::add(const QIcon& icon, const QString& toolTip)
{
    ++addCount_;
    if (!available_)
        return false;
    shown_ = true;
    icon_ = icon;
    toolTip_ = toolTip;
    return true;
}

bool FakeTrayBackend::modify(const QIcon& icon, const QString& toolTip)
{
    ++modifyCount_;
    if (!available_ || !shown_)
        return false;
    icon_ = icon;
    toolTip_ = toolTip;
    return true;
}

void FakeTrayBackend::remove() { shown_ = false; }
