#pragma once
// A menu whose items are numbered from 1 in the order they are added. Each item has a
// caption, a help text, a parent item (0: the top level), an icon, a check mark and
// an enabled state; a caption of "-" makes a separator. Every QAction built for an
// item carries the item's number in QAction::data().
//
// The menu can be shown as a menu bar (top-level items become the bar's menus) or
// popped up at a point, which returns the chosen item's number, 0 when nothing was
// chosen. Choosing an item does not change its check mark by itself: the handler
// decides, as the check marks must follow the state they show.

#include <QIcon>
#include <QObject>
#include <QPoint>
#include <QString>
#include <functional>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

class NumberedMenu : public QObject {
    Q_OBJECT
public:
    explicit NumberedMenu(QObject* parent = nullptr);
    ~NumberedMenu() override;

    // Adds an item and returns its number.
    int AddItem(const QString& caption, const QString& helpText = {}, int parent = 0, int icon = -1);

    int count() const { return static_cast<int>(items_.size()); }
    QString caption(int number) const;
    QString helpText(int number) const;
    int parentItem(int number) const;
    int icon(int number) const;
    bool isSeparator(int number) const;

    bool enabled(int number) const;
    void setEnabled(int number, bool enabled);
    bool checked(int number) const;
    void setChecked(int number, bool checked);

    // Icons by index (the menu's image list).
    void setImageList(std::function<QIcon(int)> images);

    // Builds the top-level items as menus of the bar.
    void attachToMenuBar(QMenuBar* bar);
    // Shows the menu at the point (global coordinates) and waits for the choice:
    // the chosen item's number, 0 when nothing was chosen. Click is raised as well
    // (before this returns), as for every chosen item.
    int popUp(const QPoint& globalPos, QWidget* owner = nullptr);
    // The widget menu of the pop-up form (built at first use).
    QMenu* popupMenu(QWidget* owner = nullptr);

    // The action of an item, once the menu has been built (nullptr before).
    QAction* action(int number) const;

signals:
    void Click(int number);
    void ItemHighlight(int number, bool enabled, bool separator);

private:
    struct Item {
        QString caption;
        QString helpText;
        int parent = 0;
        int icon = -1;
        bool enabled = true;
        bool checked = false;
        bool checkable = false;
        QAction* action = nullptr;
    };

    const Item* item(int number) const;
    Item* item(int number);
    bool hasChildren(int number) const;
    // Fills the menu with the children of the item (0: the top level).
    void fillMenu(QMenu* menu, int parent);
    QAction* makeAction(QMenu* menu, int number);
    void syncAction(int number);
    void chosen(QAction* action);
    void hovered(QAction* action);

    std::vector<Item> items_;
    std::function<QIcon(int)> images_;
    QMenu* popup_ = nullptr;
    std::vector<QMenu*> ownedMenus_;
};
