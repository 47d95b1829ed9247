/*
 * Keeps two tables keyed by name, one of functions that build windows and one of actions, so that
 * a caller can open or run something knowing only its name. Registering a name again replaces its
 * entry. A name without an entry, or with an empty function, gives null or false instead of a
 * call.
 */
#include "shell/window_registry.h"

#include <QHash>

namespace window_registry {
namespace {

// The table is created on the first call, so registration works however early it happens.
QHash<QString, WindowFactory>& factories()
{
    static QHash<QString, WindowFactory> map;
    return map;
}

QHash<QString, Action>& actions()
{
    static QHash<QString, Action> map;
    return map;
}

}  // namespace

void registerWindow(const QString& name, WindowFactory factory)
{
    factories().insert(name, std::move(factory));
}

void registerAction(const QString& name, Action action)
{
    actions().insert(name, std::move(action));
}

void unregister(const QString& name)
{
    factories().remove(name);
    actions().remove(name);
}

bool hasWindow(const QString& name)
{
    return factories().contains(name) && factories().value(name);
}

QWidget* createWindow(const QString& name, QWidget* parent)
{
    const auto found = factories().constFind(name);
    if (found == factories().constEnd() || !*found)
        return nullptr;
    return (*found)(parent);
}

bool runAction(const QString& name)
{
    const auto found = actions().constFind(name);
    if (found == actions().constEnd() || !*found)
        return false;
    (*found)();
    return true;
}

}  // namespace window_registry
