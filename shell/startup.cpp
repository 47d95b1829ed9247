#include "shell/startup.h"

#include "platform/process/termination_signals.h"
#include "platform/settings/settings_store.h"
#include "platform/translations/qt_translations.h"
#include "shell/desktop.h"
#include "shell/embedded_applications.h"
#include "shell/first_paint.h"
#include "shell/input_box.h"
#include "shell/main_window.h"
#include "shell/platform_api.h"
#include "shell/program_windows.h"
#include "shell/splash_window.h"
#include "workbench/workbench.h"

#include <QApplication>
#include <QPointer>
#include <QScreen>
#include <QSessionManager>
#include <QTimer>

#include <functional>
#include <memory>

namespace General {
namespace {

// The workbook and drawing windows are built and shown behind the main window once it
// has been drawn, so that it appears sooner; at the latest when the splash closes,
// before the recovery copies are offered. The splash, while up, stays on top; the
// call made while the splash is being destroyed says so and leaves it alone (it is
// no longer a whole splash then).
std::function<void(bool splashAlive)> documentWindowsBehind(Workbench& workbench, frmMain* main, frmSplash* splash)
{
    const QPointer<frmMain> window(main);
    const QPointer<frmSplash> shownSplash(splash);
    auto shown = std::make_shared<bool>(false);
    return [&workbench, window, shownSplash, shown](bool splashAlive) {
        if (*shown || !window || window->isUnloaded())
            return;
        *shown = true;
        embedded_applications::Show_Windows_Behind(workbench, window);
        if (splashAlive && shownSplash && shownSplash->isVisible()) {
            shownSplash->raise();
            shownSplash->activateWindow();
        }
    };
}

// A request to end the program from outside (the end of the session, of its terminal,
// Ctrl+C) ends the event loop in order, so that the main window's unload still releases
// the connections and writes the settings. Installed once, for the program's whole life.
void endInOrderOnTerminationSignals()
{
    // exit, not quit: quit first closes every window, and a window with unsaved work
    // would ask a question nobody is there to answer. The unload keeps recovery copies
    // of that work instead.
    [[maybe_unused]] static const auto* const orderlyEnd =
        new termination_signals::OrderlyEnd([] { QCoreApplication::exit(0); });
}

}  // namespace

std::unique_ptr<frmMain> Start(QApplication& app, SettingsStore& store, Workbench& workbench, Desktop& desktop)
{
    // With the main window hidden (sheet dialogs, picks, the return window) the last
    // visible window may close without ending the program; the main window's unload
    // ends it instead, also while modeless windows are open.
    app.setQuitOnLastWindowClosed(false);

    // An empty workbook and an empty drawing are open from the start.
    embedded_applications::Open_Documents(workbench);
    program_windows::Register_Program_Windows(workbench, desktop);
    program_windows::Register_Program_Actions(workbench, desktop, store);
    auto main = std::make_unique<frmMain>(workbench, desktop, store);
    main->setMessageBoxUnload([&desktop] { desktop.messageBox.unload(); });
    embedded_applications::Connect_Main_Window(*main);
    program_windows::Install_Frame_Hooks(*main);

    auto* splash = new frmSplash(desktop, main.get());
    splash->setAttribute(Qt::WA_DeleteOnClose);
    splash->show();
    platform_api::Set_On_Top(splash, true);
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // Without a window manager "maximized" means nothing: fill the screen then too.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        main->setGeometry(screen->availableGeometry());
    main->showMaximized();
    splash->raise();
    splash->activateWindow();
    first_paint::markFirstPaintWhenAsked(main.get());
    const std::function<void(bool)> showDocumentWindows = documentWindowsBehind(workbench, main.get(), splash);
    first_paint::afterFirstPaint(main.get(), [showDocumentWindows] { showDocumentWindows(true); });
    // Recovery copies are offered once the main window takes input.
    frmMain* shown = main.get();
    QObject::connect(splash, &QObject::destroyed, shown, [shown, &workbench, showDocumentWindows] {
        showDocumentWindows(false);
        QTimer::singleShot(0, shown, [&workbench] { embedded_applications::Offer_Recovery_Copies(workbench); });
    });

    // An end of the session without a close of the main window still releases the
    // connections and writes the settings (the unload runs once whatever comes first).
    frmMain* window = main.get();
    QObject::connect(&app, &QGuiApplication::commitDataRequest, window,
                     [window](QSessionManager&) { window->MDIForm_Unload(); });
    // The event loop has already ended when aboutToQuit comes: an exit asked for then
    // would stay pending and end the next event loop at once (a later dialog's).
    QObject::connect(&app, &QCoreApplication::aboutToQuit, window, [window] {
        window->setQuitOnUnload(false);
        window->MDIForm_Unload();
    });
    endInOrderOnTerminationSignals();
    return main;
}

int Main(QApplication& app)
{
    app.setApplicationName(SettingsStore::programTitle());
    // Qt's own dialogs (files, standard buttons) in the program's language, for the
    // main window, the workbook and the drawing alike, as long as the program runs.
    const qt_translations::InstalledTranslations translations(app);
    // The desktop matches the windows with the installed menu entry zarmeti.desktop.
    QGuiApplication::setDesktopFileName(QStringLiteral("zarmeti"));
    // The desktop outlives the workbench, whose message sink asks through its box.
    Desktop desktop;
    Workbench workbench;
    desktop.messageBox.install(workbench.messages(), workbench.programSettings());
    desktop.reportFailuresTo(workbench.messages());
    SettingsStore store;
    const std::unique_ptr<frmMain> main = Start(app, store, workbench, desktop);
    installInputBox(workbench.messages(), main.get());
    return app.exec();
}

}  // namespace General
