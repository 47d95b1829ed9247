#include "register/register_program.h"

#include "platform/process/termination_signals.h"
#include "platform/translations/qt_translations.h"

#include <QApplication>

namespace register_program {

int Run(QApplication& app, frmRegister::Services services)
{
    const qt_translations::InstalledTranslations translations(app);
    QApplication::setQuitOnLastWindowClosed(false); // the window says when it has unloaded
    frmRegister window(std::move(services));
    QObject::connect(&window, &frmRegister::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    // Ended by the desktop, the program ends as closing the window ends it: a mail agent
    // at work stops, with whatever it started. The exit also ends a message box that is
    // open, which nobody is there to answer.
    const termination_signals::OrderlyEnd orderlyEnd([&window] {
        window.close();
        QCoreApplication::exit(0);
    });
    window.show();
    return QApplication::exec();
}

} // namespace register_program
