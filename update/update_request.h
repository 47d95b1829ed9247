#pragma once
// What the main program hands the update program kupdate when it looks for a newer
// version: the running version, where the update information lies, the program's
// name and whether to stay silent when nothing newer is found. The main program
// starts kupdate with these values as an argument list (never through a shell), and
// kupdate reads them back with the same functions, so the two cannot drift apart.
//
//   kupdate --check --major 1 --minor 3 --revision 0 --server URL --remote-file URL
//           --ftp false --app-name Ζαρμέτη --silent false

#include <QString>
#include <QStringList>
#include <optional>

namespace update_request {

struct UpdateRequest {
    int Major = 0;
    int Minor = 0;
    int Revision = 0;
    QString Server;
    QString RemoteFile;
    bool FTP = false;
    QString AppName;
    bool SilentMode = false;
};

inline const QString kCheck = QStringLiteral("--check");

inline QString boolText(bool value) { return value ? QStringLiteral("true") : QStringLiteral("false"); }

// The arguments kupdate is started with, in this order.
inline QStringList toArguments(const UpdateRequest& r)
{
    return {kCheck,
            QStringLiteral("--major"), QString::number(r.Major),
            QStringLiteral("--minor"), QString::number(r.Minor),
            QStringLiteral("--revision"), QString::number(r.Revision),
            QStringLiteral("--server"), r.Server,
            QStringLiteral("--remote-file"), r.RemoteFile,
            QStringLiteral("--ftp"), boolText(r.FTP),
            QStringLiteral("--app-name"), r.AppName,
            QStringLiteral("--silent"), boolText(r.SilentMode)};
}

namespace detail {

inline std::optional<bool> readBool(const QString& text)
{
    if (text == QStringLiteral("true"))
        return true;
    if (text == QStringLiteral("false"))
        return false;
    return std::nullopt;
}

inline std::optional<int> readVersionPart(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || value < 0 || text.startsWith(QLatin1Char('+')))
        return std::nullopt;
    return value;
}

}  // namespace detail

// The request in an argument list (without the program name), or nothing when
// --check is missing, an option is unknown, repeated or lacks its value, or a value
// is invalid (a negative or non-numeric version part, a flag other than true/false).
// Every option must be present.
inline std::optional<UpdateRequest> fromArguments(const QStringList& args)
{
    if (args.isEmpty() || args.front() != kCheck)
        return std::nullopt;
    UpdateRequest r;
    QStringList seen;
    for (int i = 1; i < args.size(); i += 2) {
        const QString& name = args.at(i);
        if (i + 1 >= args.size() || seen.contains(name))
            return std::nullopt;
        seen << name;
        const QString& value = args.at(i + 1);
        if (name == QStringLiteral("--major") || name == QStringLiteral("--minor") ||
            name == QStringLiteral("--revision")) {
            const auto part = detail::readVersionPart(value);
            if (!part)
                return std::nullopt;
            (name == QStringLiteral("--major") ? r.Major : name == QStringLiteral("--minor") ? r.Minor : r.Revision) =
                *part;
        } else if (name == QStringLiteral("--server")) {
            r.Server = value;
        } else if (name == QStringLiteral("--remote-file")) {
            r.RemoteFile = value;
        } else if (name == QStringLiteral("--app-name")) {
            r.AppName = value;
        } else if (name == QStringLiteral("--ftp") || name == QStringLiteral("--silent")) {
            const auto flag = detail::readBool(value);
            if (!flag)
                return std::nullopt;
            (name == QStringLiteral("--ftp") ? r.FTP : r.SilentMode) = *flag;
        } else {
            return std::nullopt;
        }
    }
    if (seen.size() != 8)
        return std::nullopt;
    return r;
}

}  // namespace update_request
