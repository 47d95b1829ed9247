#pragma once
// Where the notification-area icon is shown.
//
// KTrayIcon talks to the desktop through this small interface, so that tests
// and machines without a notification area use another backend. A backend
// reports each mouse message of its icon with the numbers the icon's owner
// understands (512 move, 513/514/515 left down/up/double click, 516/517/518
// right down/up/double click).

#include "ktrayicon_export.h"

#include <QIcon>
#include <QObject>
#include <QString>
#include <qwindowdefs.h>
#include <functional>
#include <memory>
#include <vector>

class KTRAYICON_EXPORT TrayIconBackend : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~TrayIconBackend() override = default;

    // Shows the icon; false when it cannot be shown.
    virtual bool add(const QIcon& icon, const QString& toolTip) = 0;
    // Changes the shown icon and tooltip; false when that fails.
    virtual bool modify(const QIcon& icon, const QString& toolTip) = 0;
    virtual void remove() = 0;

signals:
    void message(int trayAction);
};

// The top-level windows as the window manager stacks them, bottom first, by their
// native ids; empty where it tells no order.
using StackingOrder = std::function<std::vector<WId>()>;

// The stacking order the window manager of the X display publishes
// (_NET_CLIENT_LIST_STACKING); empty on other platforms and where no window manager
// offers it.
KTRAYICON_EXPORT std::vector<WId> windowManagerStacking();

// The desktop's notification area; where there is none, a small always-on-top
// window near the bottom-right corner of the screen stands in for it and
// answers the same clicks. The stand-in places itself by the windows' stacking
// order, which it takes from `stacking` where that tells one and otherwise learns
// from the windows' activations.
class KTRAYICON_EXPORT SystemTrayBackend : public TrayIconBackend {
    Q_OBJECT
public:
    explicit SystemTrayBackend(QObject* parent = nullptr, StackingOrder stacking = windowManagerStacking);
    ~SystemTrayBackend() override;

    bool add(const QIcon& icon, const QString& toolTip) override;
    bool modify(const QIcon& icon, const QString& toolTip) override;
    void remove() override;

    // The stand-in window while it is in use, for tests; null otherwise.
    QWidget* fallbackWindow() const;

private:
    class Impl;
    std::unique_ptr<Impl> impl_;
};

// A backend that shows nothing and records what it was asked, for tests.
class KTRAYICON_EXPORT FakeTrayBackend : public TrayIconBackend {
    Q_OBJECT
public:
    using TrayIconBackend::TrayIconBackend;

    bool add(const QIcon& icon, const QString& toolTip) override;
    bool modify(const QIcon& icon, const QString& toolTip) override;
    void remove() override;

    // Whether add and modify succeed (a desktop without a notification area).
    void setAvailable(bool available) { available_ = available; }
    // Sends a mouse message as a click on the icon would.
    void simulate(int trayAction) { emit message(trayAction); }

    bool shown() const { return shown_; }
    QString toolTip() const { return toolTip_; }
    QIcon icon() const { return icon_; }
    int addCount() const { return addCount_; }
    int modifyCount() const { return modifyCount_; }

private:
    bool available_ = true;
    bool shown_ = false;
    QString toolTip_;
    QIcon icon_;
    int addCount_ = 0;
    int modifyCount_ = 0;
};

using TrayBackendFactory = std::function<std::unique_ptr<TrayIconBackend>()>;
