// The registration program as it runs, with the mail agent named on its command line
// in place of the system's: the tests start it, and it sends at once with an address
// typed in, so that they can end it from outside while the agent works.

#include "register/register_program.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    if (argc != 2)
        return 2;
    frmRegister::Services services = frmRegister::Services::System();
    services.transport.sendmail = QString::fromLocal8Bit(argv[1]);
    QTimer::singleShot(0, &app, [] {
        for (QWidget* window : QApplication::topLevelWidgets()) {
            if (window->objectName() != QStringLiteral("frmRegister"))
                continue;
            window->findChild<QLineEdit*>(QStringLiteral("txtemail"))->setText(QStringLiteral("e@example.gr"));
            window->findChild<QPushButton*>(QStringLiteral("cmdSend"))->click();
        }
    });
    return register_program::Run(app, std::move(services));
}
