#pragma once
// KTrayIcon: an icon in the desktop's notification area on behalf of a window.
//
// The host sets Traymenu to a menu whose parent window becomes the owner
// window, and calls Add with an icon and a tooltip. Each mouse message of the
// icon is relayed as an event (Button 0 left, 1 right); by the host's choice per
// button the release pops up Traymenu, or the double click brings the owner
// window back (shown, restored, focused). Remove takes the icon away; it also
// goes when the owner window is destroyed.
//
// The icon is shown through a TrayIconBackend: the desktop's notification area
// (or a small stand-in window where there is none) unless the host or a test
// gives the icon another one.

#include "ktrayicon_export.h"

#include "controls/common/property_bag.h"
#include "controls/trayicon/tray_backend.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <memory>

class KTRAYICON_EXPORT KTrayIcon : public QObject {
    Q_OBJECT
    Q_PROPERTY(int LBtnAction READ LBtnAction WRITE setLBtnAction)
    Q_PROPERTY(int RBtnAction READ RBtnAction WRITE setRBtnAction)
    Q_PROPERTY(bool DontShowMenuWhenVisible READ DontShowMenuWhenVisible WRITE setDontShowMenuWhenVisible)
    Q_PROPERTY(bool TrayOn READ TrayOn)
    Q_PROPERTY(bool Enabled READ Enabled WRITE setEnabled)

public:
    enum ktrButtonActions { ktrActivateForm = 0, ktrNone = 1, ktrShowMenu = 2 };
    enum ktrTrayActions {
        ktrMouseMove = 512,
        ktrLButtonDown = 513,
        ktrLButtonUp = 514,
        ktrLButtonDblClk = 515,
        ktrrButtonDown = 516,
        ktrrButtonUp = 517,
        ktrrButtonDblClk = 518,
    };

    // What Add and Replace return.
    static constexpr int kOk = 0;
    static constexpr int kNoMenu = 91;          // Traymenu is not set
    static constexpr int kNoOwnerWindow = 424;  // Traymenu belongs to no window
    static constexpr int kIconNotShown = 5;     // the desktop did not show the icon
    // The longest tooltip the icon keeps.
    static constexpr int kToolTipLength = 63;

    explicit KTrayIcon(QObject* parent = nullptr);
    // With a backend of the host's (a test's fake, for example).
    explicit KTrayIcon(std::unique_ptr<TrayIconBackend> backend, QObject* parent = nullptr);
    // With the backend the factory makes; an empty factory gives the desktop's own.
    explicit KTrayIcon(const TrayBackendFactory& makeBackend, QObject* parent = nullptr);
    ~KTrayIcon() override;

    QMenu* Traymenu() const { return menu_; }
    void setTraymenu(QMenu* menu) { menu_ = menu; }
    QAction* DefMenuItem() const { return defaultItem_; }
    void setDefMenuItem(QAction* item) { defaultItem_ = item; }
    int LBtnAction() const { return leftAction_; }
    void setLBtnAction(int action);
    int RBtnAction() const { return rightAction_; }
    void setRBtnAction(int action);
    bool DontShowMenuWhenVisible() const { return dontShowWhenVisible_; }
    void setDontShowMenuWhenVisible(bool on);
    bool TrayOn() const { return trayOn_; }
    bool Enabled() const { return enabled_; }
    void setEnabled(bool enabled);

    // Shows the icon for the window that Traymenu belongs to. A second Add while
    // the icon is shown changes it instead of adding another.
    int Add(const QIcon& Icon, const QString& TrayToolTip);
    int Remove();
    int Replace(const QIcon& Icon, const QString& TrayToolTip);
    // Handles one mouse message of the icon (ktrTrayActions).
    void Trigger_Event(int TrayEvent);

    QWidget* ownerWindow() const { return owner_; }
    TrayIconBackend* backend() const { return backend_.get(); }

    void WriteProperties(PropertyBag& bag) const;
    bool ReadProperties(const PropertyBag& bag, QString* error = nullptr);

signals:
    void DblClick(int& Button);
    void MouseUp(int& Button);
    void MouseDown(int& Button);
    void MouseMove();
    void propertyChanged(const QString& name);

private:
    void applyMenuRule(int action);
    void activateOwner();
    void onOwnerDestroyed();

    std::unique_ptr<TrayIconBackend> backend_;
    QPointer<QMenu> menu_;
    QPointer<QAction> defaultItem_;
    QPointer<QWidget> owner_;
    QMetaObject::Connection ownerWatch_;
    int leftAction_ = ktrActivateForm;
    int rightAction_ = ktrShowMenu;
    bool dontShowWhenVisible_ = false;
    bool enabled_ = true;
    bool trayOn_ = false;
};
