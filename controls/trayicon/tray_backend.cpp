#include "controls/trayicon/tray_backend.h"

#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QScreen>
#include <QSystemTrayIcon>

namespace {

constexpr int kMouseMove = 512;
constexpr int kLeftDown = 513, kLeftUp = 514, kLeftDouble = 515;
constexpr int kRightDown = 516, kRightUp = 517, kRightDouble = 518;

// The stand-in for a missing notification area: the icon in a small frameless
// window that stays on top and turns its clicks into the icon's messages.
class FallbackTrayWindow : public QLabel {
public:
    explicit FallbackTrayWindow(TrayIconBackend* backend)
        : QLabel(nullptr, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint), backend_(backend)
    {
        setObjectName(QStringLiteral("TrayIconFallback"));
        setAttribute(Qt::WA_ShowWithoutActivating);
        setAlignment(Qt::AlignCenter);
        setFixedSize(32, 32);
        setMouseTracking(true);
    }

    void showIcon(const QIcon& icon, const QString& toolTip)
    {
        setPixmap(icon.pixmap(24, 24));
        setToolTip(toolTip);
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            const QRect area = screen->availableGeometry();
            move(area.right() - width() - 8, area.bottom() - height() - 8);
        }
        show();
    }

protected:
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

    TrayIconBackend* backend_;
};

}  // namespace

class SystemTrayBackend::Impl {
public:
    QPointer<QSystemTrayIcon> tray;
    std::unique_ptr<FallbackTrayWindow> fallback;
};

SystemTrayBackend::SystemTrayBackend(QObject* parent) : TrayIconBackend(parent), impl_(std::make_unique<Impl>()) {}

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
    impl_->fallback = std::make_unique<FallbackTrayWindow>(this);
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
