/*
 * Keeps a flat list of numbered items and builds Qt menus from it, either under a menu bar or as
 * one pop-up. The list holds the caption, enabled and check state; the actions are copies that are
 * brought into line after each change. Building walks the list recursively through the parent
 * numbers and stamps every action with its item number. When Qt reports a trigger or a hover, that
 * number leads back to the item and goes out as a signal. Items have to be added before a menu is
 * built, since a built menu is not extended later.
 */
#include "shell/numbered_menu.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>

namespace {
const QString kSeparator = QStringLiteral("-");
}

NumberedMenu::NumberedMenu(QObject* parent)
    : QObject(parent)
{
}

NumberedMenu::~NumberedMenu()
{
    // Only menus built without an owner widget are listed here; the others are deleted by their Qt
    // parent.
    for (QMenu* menu : ownedMenus_)
        delete menu;
}

int NumberedMenu::AddItem(const QString& caption, const QString& helpText, int parent, int icon)
{
    Item added;
    added.caption = caption;
    added.helpText = helpText;
    added.parent = parent;
    added.icon = icon;
    items_.push_back(added);
    // The count after the push is the new item's number: the first item, at index 0, gets 1.
    return count();
}

const NumberedMenu::Item* NumberedMenu::item(int number) const
{
    if (number < 1 || number > count())
        return nullptr;
    // The pointer is into the vector, so a later AddItem can invalidate it.
    return &items_[static_cast<std::size_t>(number - 1)];
}

NumberedMenu::Item* NumberedMenu::item(int number)
{
    return const_cast<Item*>(static_cast<const NumberedMenu*>(this)->item(number));
}

QString NumberedMenu::caption(int number) const { return item(number) ? item(number)->caption : QString(); }
QString NumberedMenu::helpText(int number) const { return item(number) ? item(number)->helpText : QString(); }
int NumberedMenu::parentItem(int number) const { return item(number) ? item(number)->parent : 0; }
int NumberedMenu::icon(int number) const { return item(number) ? item(number)->icon : -1; }
bool NumberedMenu::isSeparator(int number) const { return item(number) && item(number)->caption == kSeparator; }
bool NumberedMenu::enabled(int number) const { return item(number) && item(number)->enabled; }
bool NumberedMenu::checked(int number) const { return item(number) && item(number)->checked; }
QAction* NumberedMenu::action(int number) const { return item(number) ? item(number)->action : nullptr; }

void NumberedMenu::setEnabled(int number, bool enabled)
{
    if (Item* it = item(number)) {
        it->enabled = enabled;
        syncAction(number);
    }
}

void NumberedMenu::setChecked(int number, bool checked)
{
    if (Item* it = item(number)) {
        it->checked = checked;
        // An item becomes checkable at its first setChecked, even with false, and stays so.
        it->checkable = true;
        syncAction(number);
    }
}

void NumberedMenu::setImageList(std::function<QIcon(int)> images)
{
    images_ = std::move(images);
}

bool NumberedMenu::hasChildren(int number) const
{
    for (const Item& it : items_)
        if (it.parent == number)
            return true;
    return false;
}

void NumberedMenu::syncAction(int number)
{
    // Before a menu is built there is no action; the state waits in the item and is applied when
    // makeAction or attachToMenuBar syncs it.
    const Item* it = item(number);
    if (!it || !it->action)
        return;
    it->action->setEnabled(it->enabled);
    // Must precede setChecked, as a check mark shows only on a checkable action.
    it->action->setCheckable(it->checkable);
    it->action->setChecked(it->checked);
}

QAction* NumberedMenu::makeAction(QMenu* menu, int number)
{
    Item* it = item(number);
    QAction* action = nullptr;
    if (it->caption == kSeparator) {
        action = menu->addSeparator();
    } else if (hasChildren(number)) {
        auto* sub = menu->addMenu(it->caption);
        // Recurses through fillMenu, so the parent numbers must not form a loop.
        fillMenu(sub, number);
        action = sub->menuAction();
    } else {
        action = menu->addAction(it->caption);
        connect(action, &QAction::triggered, this, [this, action] { chosen(action); });
    }
    if (images_ && it->icon >= 0)
        action->setIcon(images_(it->icon));
    action->setData(number);
    it->action = action;
    syncAction(number);
    return action;
}

void NumberedMenu::fillMenu(QMenu* menu, int parent)
{
    connect(menu, &QMenu::hovered, this, &NumberedMenu::hovered, Qt::UniqueConnection);
    // With items 1 (parent 0), 2 and 3 (parent 1) and 4 (parent 0), parent 1 yields 2 and 3, in
    // that order.
    for (int number = 1; number <= count(); ++number)
        if (item(number)->parent == parent)
            makeAction(menu, number);
}

void NumberedMenu::attachToMenuBar(QMenuBar* bar)
{
    for (int number = 1; number <= count(); ++number) {
        Item* it = item(number);
        if (it->parent != 0)
            continue;
        auto* menu = new QMenu(it->caption, bar);
        fillMenu(menu, number);
        QAction* head = bar->addMenu(menu);
        head->setData(number);
        it->action = head;
        syncAction(number);
    }
    connect(bar, &QMenuBar::hovered, this, &NumberedMenu::hovered);
}

QMenu* NumberedMenu::popupMenu(QWidget* owner)
{
    // Built once: later calls return the same menu and ignore their owner argument.
    if (!popup_) {
        popup_ = new QMenu(owner);
        if (!owner)
            ownedMenus_.push_back(popup_);
        fillMenu(popup_, 0);
    }
    return popup_;
}

int NumberedMenu::popUp(const QPoint& globalPos, QWidget* owner)
{
    QAction* action = popupMenu(owner)->exec(globalPos);
    if (!action)
        return 0;
    const int number = action->data().toInt();
    if (!item(number) || !item(number)->enabled || isSeparator(number))
        return 0;
    return number;
}

void NumberedMenu::chosen(QAction* action)
{
    const int number = action ? action->data().toInt() : 0;
    if (!item(number) || isSeparator(number))
        return;
    // Qt has already flipped a checkable action by the time it is triggered; this restores the
    // stored mark, so only a handler calling setChecked changes it.
    syncAction(number);
    emit Click(number);
}

void NumberedMenu::hovered(QAction* action)
{
    const int number = action ? action->data().toInt() : 0;
    if (!item(number))
        return;
    emit ItemHighlight(number, item(number)->enabled, isSeparator(number));
}
