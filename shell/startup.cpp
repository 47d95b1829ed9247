#include "shell/startup.h"

#include "platform/settings/settings_store.h"
#include "shell/assistant_message.h"
#include "shell/main_window.h"
#include "shell/platform_api.h"
#include "shell/splash_window.h"

#include <QApplication>
#include <QScreen>
#include <QSessionManager>

namespace General {

int Main(QApplication& app)
{
    // With the main window hidden (sheet dialogs, picks, the return window) the last
    // visible window may close without ending the program; the main window's unload
    // ends it instead.
    app.setQuitOnLastWindowClosed(false);
    app.setApplicationName(SettingsStore::programTitle());

    installAssistantMessageBox();
    SettingsStore store;
    frmMain main(store);
    main.setMessageBoxUnload(unloadAssistantMessageBox);

    auto* splash = new frmSplash(&main);
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    platform_api::Set_On_Top(splash, true);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Without a window manager "maximized" means nothing: fill the screen then too.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main.setGeometry(screen->availableGeometry());
    main.showMaximized();
    splash->raise();
    splash->activateWindow();

    // A session that ends without closing the main window still writes the settings.
    QObject::connect(&app, &QGuiApplication::commitDataRequest, &main,
                     [&main](QSessionManager&) { main.MDIForm_Unload(); });
    QObject::connect(&app, &QCoreApplication::aboutToQuit, &main, [&main] { main.MDIForm_Unload(); });

    return app.exec();
}

}  // namespace General
