#pragma once
// The windows and actions that the main window's commands open or run, by name.
//
// The computation windows, the calculator, the options dialog, the about box, the
// CAD tools window and the update search are registered with the workbench's
// registry at start, when they are built into the program; a command whose window
// is not registered does nothing.

#include <QHash>
#include <QString>
#include <functional>

class QWidget;

namespace window_registry {

// The name of the update search action.
inline const QString kUpdateSearch = QStringLiteral("Search_For_Update");

}  // namespace window_registry

class WindowRegistry {
public:
    // Makes a new instance of a window with the given parent (the main window). A
    // widget made with the Qt::Window or Qt::Dialog flag is shown as a window of its
    // own, any other becomes a sub-window of the main window's workspace.
    using WindowFactory = std::function<QWidget*(QWidget* parent)>;
    using Action = std::function<void()>;

    // Registering a name again replaces its factory or action.
    void registerWindow(const QString& name, WindowFactory factory);
    void registerAction(const QString& name, Action action);
    void unregister(const QString& name);

    bool hasWindow(const QString& name) const;
    // A new instance, or nullptr when the window is not registered.
    QWidget* createWindow(const QString& name, QWidget* parent) const;
    // Runs the action; false when it is not registered.
    bool runAction(const QString& name) const;

private:
    QHash<QString, WindowFactory> factories_;
    QHash<QString, Action> actions_;
};
