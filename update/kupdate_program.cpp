/*
 * Turns the command line into a Command and carries it out. parseCommand accepts either a request
 * for the connection state or a complete update check. runWindowed runs the check through
 * KUpdateServer, or shows a refusal, with translations and the handler for an orderly end in place
 * for as long as it runs. printConnectionState needs no window and writes its report to the stream
 * it is given.
 */
#include "update/kupdate_program.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QMessageBox>
#include <QPointer>
#include <QTextStream>
#include <limits>

#include "platform/process/termination_signals.h"
#include "platform/translations/qt_translations.h"
#include "update/connection_detect.h"
#include "update/download_dialog.h"
#include "update/update_server.h"

namespace kupdate_program {

namespace {

const QString kConnectionState = QStringLiteral("connection-state");
const QString kCheckName = QStringLiteral("check");

// The options of the update request, in the order toArguments writes them.
QStringList requestOptionNames()
{
    QStringList names;
    const QStringList list = update_request::toArguments({});
    for (qsizetype i = 1; i < list.size(); i += 2)
        names << list.at(i).mid(2);
    return names;
}

void showError(const QString& name, const QString& text)
{
    QMessageBox box(QMessageBox::Critical, QStringLiteral("Application Update"), text, QMessageBox::Ok);
    box.setObjectName(name);
    box.exec();
}

}  // namespace

// Accepts the connection-state switch alone, or the check switch once together with each request
// option exactly once. An unknown option, a positional argument, or a missing or repeated option
// gives a default Command.
Command parseCommand(const QStringList& arguments)
{
    QCommandLineParser parser;
    const QStringList names = requestOptionNames();
    parser.addOption(QCommandLineOption(kCheckName));
    parser.addOption(QCommandLineOption(kConnectionState));
    for (const QString& name : names)
        parser.addOption(QCommandLineOption(name, QString(), QStringLiteral("value")));
    if (!parser.parse(arguments) || !parser.positionalArguments().isEmpty())
        return {};

    if (parser.isSet(kConnectionState)) {
        // optionNames lists an option once for each time it was given, so a repeated switch is not
        // alone either.
        const bool alone = parser.optionNames().size() == 1;
        return alone ? Command{Mode::ConnectionState, {}} : Command{};
    }
    if (parser.optionNames().count(kCheckName) != 1)
        return {};
    // The values go back into the one reader of the request, which checks them.
    QStringList normalised{update_request::kCheck};
    for (const QString& name : names) {
        const QStringList values = parser.values(name);
        if (values.size() != 1)
            return {};
        // Written in the order of toArguments, whatever order the command line had.
        normalised << QStringLiteral("--") + name << values.front();
    }
    const auto request = update_request::fromArguments(normalised);
    return request ? Command{Mode::Check, *request} : Command{};
}

int refuse()
{
    showError(QStringLiteral("KUpdateRefusal"), QStringLiteral("Αυτή η εφαρμογή δεν μπορεί να εκτελεστεί μόνη της!"));
    return kRefusedExitCode;
}

int runCheck(const update_request::UpdateRequest& request)
{
    KUpdateServer server;
    server.Major = QString::number(request.Major);
    server.Minor = QString::number(request.Minor);
    server.Revision = QString::number(request.Revision);
    server.Server = request.Server;
    server.RemoteFile = request.RemoteFile;
    server.FTP = request.FTP;
    server.AppName = request.AppName;
    if (!server.Check(request.SilentMode)) {
        showError(QStringLiteral("KUpdateInvalidVersion"),
                  QStringLiteral("Η έκδοση %1.%2.%3 δεν είναι έγκυρη: κάθε αριθμός της είναι ακέραιος από 0 έως %4.")
                      .arg(request.Major)
                      .arg(request.Minor)
                      .arg(request.Revision)
                      .arg(std::numeric_limits<qint16>::max()));
        return kRefusedExitCode;
    }
    // The event loop is entered only while the window shows; after a check that left it hidden
    // there would be no window to close and the program would wait on. The server lives on this
    // stack frame, so it outlasts the loop.
    if (server.dialog().isVisible())
        QApplication::exec();
    return 0;
}

int runWindowed(QApplication& app, const Command& command)
{
    // This object and the handler below are locals so that they last until the check or the
    // refusal has returned.
    const qt_translations::InstalledTranslations translations(app);
    // Ended by the desktop, the program ends as closing its windows ends it: a check in
    // progress stops, and its private folder goes with it. The update window is closed
    // also while a silent check keeps it hidden. The exit ends whatever still waits.
    const termination_signals::OrderlyEnd orderlyEnd([] {
        QList<QPointer<QWidget>> windows;  // closing one may delete another
        for (QWidget* window : QApplication::topLevelWidgets())
            windows << window;
        for (const QPointer<QWidget>& window : windows) {
            if (window)
                window->close();
        }
        QCoreApplication::exit(0);
    });
    // Each mode other than Check is refused here, ConnectionState too, so the caller has to deal
    // with that one before.
    return command.mode == Mode::Check ? runCheck(command.request) : refuse();
}

int printConnectionState(QTextStream& out, const ConnectionDetect& detect)
{
    const bool connected = detect.IsConnected();
    // Read once and used for both lines, so that the number and the device name describe the same
    // type even if the connection changes meanwhile.
    const int type = detect.ConnType();
    out << "IsConnected: " << (connected ? "True" : "False") << '\n'
        << "ConnType: " << type << '\n'
        << "ConnTypeDevice: " << detect.ConnTypeDevice(type) << '\n'
        << "ConnName: " << detect.ConnName() << '\n';
    out.flush();
    return 0;
}

}  // namespace kupdate_program
