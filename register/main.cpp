#include "register/register_window.h"

#include <QApplication>

// The registration program: one window; whatever way it ends, the program ends.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setQuitOnLastWindowClosed(false); // the window says when it has unloaded
    frmRegister window(frmRegister::Services::System());
    QObject::connect(&window, &frmRegister::unloaded, &app, &QCoreApplication::quit, Qt::QueuedConnection);
    window.show();
    return app.exec();
}
