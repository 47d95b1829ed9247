/*
 * Keeps window factories and actions in two separate tables keyed by case-sensitive name, so one
 * name can hold both, and lookups treat an empty callable like a missing name.
 */
#include "workbench/window_registry.h"

void WindowRegistry::registerWindow(const QString& name, WindowFactory factory)
{
    factories_.insert(name, std::move(factory));
}

void WindowRegistry::registerAction(const QString& name, Action action)
{
    actions_.insert(name, std::move(action));
}

void WindowRegistry::unregister(const QString& name)
{
    factories_.remove(name);
    actions_.remove(name);
}

bool WindowRegistry::hasWindow(const QString& name) const
{
    // An entry may hold an empty function, so contains alone would report a window for which
    // createWindow returns nullptr.
    return factories_.contains(name) && factories_.value(name);
}

QWidget* WindowRegistry::createWindow(const QString& name, QWidget* parent) const
{
    const auto found = factories_.constFind(name);
    if (found == factories_.constEnd() || !*found)
        return nullptr;
    return (*found)(parent);
}

bool WindowRegistry::runAction(const QString& name) const
{
    const auto found = actions_.constFind(name);
    if (found == actions_.constEnd() || !*found)
        return false;
    // A copy: the action may replace itself while it runs.
    const Action action = *found;
    action();
    return true;
}
