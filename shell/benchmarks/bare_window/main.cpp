// The start-up benchmark's yardstick: a plain main window with the program's menus,
// four toolbars and status bar and nothing else, maximized, that prints the first
// paint marker as the program does (shell/first_paint.h).

#include "shell/first_paint.h"
#include "shell/glyph_icons.h"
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

void addMenus(QMainWindow& window)
{
    const std::vector<QString>& glyphs = main_commands::menuImageGlyphs();
    QMap<int, QMenu*> menus;
    for (const auto& item : main_commands::menuBarItems()) {
        QMenu* parent = menus.value(item.parent);
        if (item.caption == QLatin1String("-")) {
            if (parent)
                parent->addSeparator();
            continue;
        }
        const bool hasChildren = std::any_of(main_commands::menuBarItems().begin(), main_commands::menuBarItems().end(),
                                             [&item](const main_commands::MenuItem& other) { return other.parent == item.number; });
        if (hasChildren || !parent) {
            QMenu* menu = parent ? parent->addMenu(item.caption) : window.menuBar()->addMenu(item.caption);
            menus.insert(item.number, menu);
            continue;
        }
        QAction* action = parent->addAction(item.caption);
        if (item.icon >= 0 && item.icon < static_cast<int>(glyphs.size()))
            action->setIcon(glyph_icons::glyphIcon(glyphs[static_cast<std::size_t>(item.icon)]));
        action->setEnabled(item.enabled);
    }
}

void addToolbars(QMainWindow& window)
{
    for (int t = 0; t < 4; ++t) {
        auto* toolbar = window.addToolBar(main_commands::bands()[static_cast<std::size_t>(t + 1)].caption);
        toolbar->setIconSize(QSize(24, 24));
        toolbar->addWidget(new QLabel(toolbar->windowTitle(), toolbar));
        const std::vector<QString>& glyphs = main_commands::toolbarImageGlyphs(t);
        for (const auto& button : main_commands::toolbarButtons(t)) {
            QAction* action = toolbar->addAction(glyph_icons::glyphIcon(glyphs[static_cast<std::size_t>(button.icon)]), {});
            action->setToolTip(button.toolTip);
        }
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
