#include "register/register_program.h"

#include "platform/translations/qt_translations.h"

#include <QApplication>

namespace register_program {

int Run(QApplication& app, frmRegister::Services services)
{
    const qt_translations::InstalledTranslations translations(app);
    QApplication::setQuitOnLastWindowClosed(false); // the window says when it has unloaded
    frmRegister window(std::move(services));
    QObject::connect(&window, &frmRegister::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return QApplication::exec();
}

} // namespace register_program
