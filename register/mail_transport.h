#pragma once
// Sending the registration mail: through a sendmail-compatible mail transfer agent
// when one is installed, else by opening the desktop's mail composer with the
// message filled in, which the user then sends (or not) from there. Only the agent's
// acceptance counts as sent. No login is involved and nothing is stored.
//
// The agent runs while the caller's event loop goes on, so that a window stays usable
// however long the agent takes, up to the transport's time limit.

#include "register/process_group.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>
#include <functional>

class QProcess;

namespace mail_transport {

enum class Outcome {
    Sent,           // the agent accepted the message (exit code 0)
    Failed,         // the agent refused it, could not be run or did not finish in time, or nothing could take the mail
    ComposerOpened, // no agent: the mail composer holds the message; not known to be sent
};

// Opens a mailto: address; false when nothing could be opened.
using MailOpener = std::function<bool(const QUrl&)>;

struct Transport {
    QString sendmail;          // the agent's program; empty when none is installed
    MailOpener openComposer;   // used only when there is no agent
    int timeoutMs = 60000;     // an agent that has not finished by then counts as failed
};

// The system's agent, /usr/sbin/sendmail; empty when that file cannot be run.
QString Installed_Sendmail();

// The installed agent and the desktop's handler for mailto: addresses.
Transport System_Transport();

// One mail to `recipient` with the registration subject and `body`, on its way.
// finished comes once with the outcome: at once, within start, when no agent is
// involved. cancel, or destroying the object, stops the agent, and then nothing comes.
// However the agent ends, whatever it started in its process group is stopped with it.
class Sending : public QObject {
    Q_OBJECT
public:
    explicit Sending(Transport transport, QObject* parent = nullptr);
    ~Sending() override;

    void start(const QString& recipient, const QString& body);
    void cancel();

signals:
    void finished(mail_transport::Outcome outcome);

private:
    void end(Outcome outcome);
    void stopAgent();

    Transport transport_;
    HeldProcessGroup agentGroup_; // the agent and everything it starts
    QProcess* agent_ = nullptr;
    QTimer timeLimit_;
    bool ended_ = false;
};

} // namespace mail_transport
