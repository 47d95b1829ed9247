#include <QApplication>

// The registration window is not part of this program yet; started, it ends at once.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    return 0;
}
