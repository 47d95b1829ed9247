#pragma once
// Sending the registration mail: through a sendmail-compatible mail transfer agent
// when one is installed, else by opening the desktop's mail composer with the
// message filled in, which the user then sends (or not) from there. Only the agent's
// acceptance counts as sent. No login is involved and nothing is stored.

#include <QString>
#include <QUrl>
#include <functional>

namespace mail_transport {

enum class Outcome {
    Sent,           // the agent accepted the message (exit code 0)
    Failed,         // the agent refused it or could not be run, or nothing could take the mail
    ComposerOpened, // no agent: the mail composer holds the message; not known to be sent
};

// Opens a mailto: address; false when nothing could be opened.
using MailOpener = std::function<bool(const QUrl&)>;

struct Transport {
    QString sendmail;          // the agent's program; empty when none is installed
    MailOpener openComposer;   // used only when there is no agent
    int timeoutMs = 60000;     // an agent that has not finished by then counts as failed
};

// The test-only environment variable that names the agent in place of the system's
// own, so that tests can put a recording fake there.
inline constexpr char SendmailVariable[] = "ZARMETI_SENDMAIL";

// The agent's program: the one the test variable names, else /usr/sbin/sendmail; empty
// when that file cannot be run.
QString Installed_Sendmail();

// The installed agent and the desktop's handler for mailto: addresses.
Transport System_Transport();

// Sends one mail to `recipient` with the registration subject and `body`.
Outcome Send_Mail(const Transport& transport, const QString& recipient, const QString& body);

} // namespace mail_transport
