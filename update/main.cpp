#include <QApplication>
#include <QMessageBox>

// The update program is driven by the main program; started on its own it refuses.
int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("KUpdate"),
                             QStringLiteral("Αυτή η εφαρμογή δεν μπορεί να εκτελεστεί μόνη της!"));
    return 0;
}
