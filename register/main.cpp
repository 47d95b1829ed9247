#include "register/register_program.h"

#include <QApplication>

// The registration program with the installed mail agent and the platform's message box.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return register_program::Run(app, frmRegister::Services::System());
}
