/*
 * Starts the Qt application, shows a maximized main window and runs the event loop.
 */
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow window;
    window.setObjectName("frmMain");
    window.setWindowTitle(QStringLiteral("Ζαρμέτη  (beta 1)"));
    window.showMaximized();
    return app.exec();
}
