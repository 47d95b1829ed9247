// The start-up benchmark's yardstick: a plain Qt main window with the program's menu
// texts, four toolbars of plain actions and a status bar, and nothing else, maximized,
// printing the first paint marker at the same point as the program
// (shell/first_paint.h). It links Qt Widgets alone: no picture of the program's, no
// library of its own.

#include "shell/first_paint.h"
#include "shell/main_commands.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QStatusBar>
#include <QToolBar>

#include <algorithm>

namespace {

bool hasChildren(const main_commands::MenuItem& item)
{
    const auto& items = main_commands::menuBarItems();
    return std::any_of(items.begin(), items.end(),
                       [&item](const main_commands::MenuItem& other) { return other.parent == item.number; });
}

void addMenus(QMainWindow& window)
{
    QMap<int, QMenu*> menus;
    for (const auto& item : main_commands::menuBarItems()) {
        QMenu* parent = menus.value(item.parent);
        if (item.caption == QLatin1String("-")) {
            if (parent)
                parent->addSeparator();
            continue;
        }
        if (hasChildren(item) || !parent) {
            menus.insert(item.number, parent ? parent->addMenu(item.caption) : window.menuBar()->addMenu(item.caption));
            continue;
        }
        parent->addAction(item.caption)->setEnabled(item.enabled);
    }
}

void addToolbars(QMainWindow& window)
{
    for (int t = 0; t < 4; ++t) {
        auto* toolbar = window.addToolBar(main_commands::bands()[static_cast<std::size_t>(t + 1)].caption);
        toolbar->addWidget(new QLabel(toolbar->windowTitle(), toolbar));
        for (const auto& button : main_commands::toolbarButtons(t))
            toolbar->addAction(QString::number(button.position))->setToolTip(button.toolTip);
    }
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Bare window"));
    addMenus(window);
    addToolbars(window);
    window.setStatusBar(new QStatusBar(&window));
    window.statusBar()->addWidget(new QLabel(&window), 1);
    // As the program does: without a window manager "maximized" means nothing.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        window.setGeometry(screen->availableGeometry());
    window.showMaximized();
    first_paint::markFirstPaintWhenAsked(&window);
    return app.exec();
}
