#pragma once
// Sending the registration mail: through a sendmail-compatible mail transfer agent
// when one is installed, else by opening the desktop's mail composer with the
// message filled in, which the user then sends (or not) from there. Only the agent's
// acceptance counts as sent. No login is involved and nothing is stored.
//
// The agent, and the desktop's opener of mailto: addresses that hands the message to
// the composer, run while the caller's event loop goes on, so that a window stays
// usable however long they take, up to the transport's time limits.

#include "register/process_group.h"

#include <QObject>
#include <QString>
#include <QTimer>
#include <QUrl>

class QProcess;

namespace mail_transport {

enum class Outcome {
    Sent,           // the agent accepted the message (exit code 0)
    Failed,         // the agent refused it, could not be run or did not finish in time, or nothing could take the mail
    ComposerOpened, // no agent: the mail composer holds the message; not known to be sent
};

struct Transport {
    QString sendmail;          // the agent's program; empty when none is installed
    // Used only when there is no agent: the program that opens the mailto: address given
    // as its one argument with the desktop's mail composer, and ends with 0 when it has.
    // Empty when there is none.
    QString composerOpener;
    int timeoutMs = 60000;     // an agent that has not finished by then counts as failed
    // An opener that has not ended by then counts as having handed the address over: an
    // opener may wait for the composer it started, which the user may keep open for long.
    int openerWaitMs = 10000;
};

// The system's agent, /usr/sbin/sendmail; empty when that file cannot be run.
QString Installed_Sendmail();

// The desktop's opener, xdg-open on the search path; empty when there is none.
QString Installed_Composer_Opener();

// The installed agent and the desktop's opener of mailto: addresses.
Transport System_Transport();

// One mail to `recipient` with the registration subject and `body`, on its way.
// finished comes once with the outcome. cancel, or destroying the object, stops the
// agent, and then nothing comes. However the agent ends, whatever it started in its
// process group is stopped with it. The opener is never stopped: by the time it is
// given up on it may have started the composer, which holds what the user writes; it
// goes its own way and is reaped when it ends.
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
    void startAgent(const QString& recipient, const QString& body);
    void openComposer(const QUrl& address);
    // Ends the sending when the program does: `success` when it ended with 0, failed
    // when it ended otherwise or could not start.
    void endWhenItEnds(QProcess* process, Outcome success);
    void end(Outcome outcome);
    void stopAgent();

    Transport transport_;
    HeldProcessGroup agentGroup_; // the agent and everything it starts
    QProcess* agent_ = nullptr;
    QProcess* opener_ = nullptr;
    QTimer timeLimit_;
    bool ended_ = false;
};

} // namespace mail_transport
