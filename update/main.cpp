#include <QApplication>
#include <QMessageBox>
#include <cstdio>

// The update program is driven by the main program, which hands it the version to
// compare and the addresses to look at. Started on its own it refuses, as it always
// has. The update check itself is not part of this build: given arguments, it says
// so on the error output and ends with a failure code, so that no caller takes its
// silence for "no newer version".
int main(int argc, char** argv)
{
    if (argc > 1) {
        std::fputs("kupdate: the update check is not available in this build\n", stderr);
        return 2;
    }
    QApplication app(argc, argv);
    QMessageBox::information(nullptr, QStringLiteral("KUpdate"),
                             QStringLiteral("Αυτή η εφαρμογή δεν μπορεί να εκτελεστεί μόνη της!"));
    return 0;
}
