#include "register/mail_transport.h"

#include "register/registration_mail.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>

#include <csignal>
#include <unistd.h>

namespace mail_transport {

namespace {

// How long a killed agent is given to go.
constexpr int KillWaitMs = 5000;

} // namespace

QString Installed_Sendmail()
{
    const QFileInfo file(QStringLiteral("/usr/sbin/sendmail"));
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

Transport System_Transport()
{
    return {Installed_Sendmail(), [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
}

Sending::Sending(Transport transport, QObject* parent)
    : QObject(parent)
    , transport_(std::move(transport))
{
    timeLimit_.setSingleShot(true);
    connect(&timeLimit_, &QTimer::timeout, this, [this] { end(Outcome::Failed); });
}

Sending::~Sending()
{
    cancel();
}

// -t: the recipients come from the message's own headers (only the maker's address);
// -i: a line holding a single "." is text, not the end of the message.
void Sending::start(const QString& recipient, const QString& body)
{
    if (transport_.sendmail.isEmpty()) {
        const bool opened = transport_.openComposer && transport_.openComposer(registration_mail::Mailto_Url(recipient, body));
        return end(opened ? Outcome::ComposerOpened : Outcome::Failed);
    }
    agent_ = new QProcess(this);
    agent_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent_->setStandardOutputFile(QProcess::nullDevice());
    const QByteArray message = registration_mail::Sendmail_Message(recipient, body);
    connect(agent_, &QProcess::started, this, [this, message] {
        agent_->write(message);
        agent_->closeWriteChannel();
    });
    connect(agent_, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end(Outcome::Failed);
    });
    connect(agent_, &QProcess::finished, this, [this](int exitCode, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit && exitCode == 0 ? Outcome::Sent : Outcome::Failed);
    });
    // The agent leads a process group of its own, so that stopping it also stops what
    // it started (a real agent hands the message to a delivery child and waits).
    agent_->setChildProcessModifier([] { ::setpgid(0, 0); });
    timeLimit_.start(transport_.timeoutMs);
    agent_->start(transport_.sendmail, {QStringLiteral("-t"), QStringLiteral("-i")});
}

void Sending::cancel()
{
    ended_ = true;
    timeLimit_.stop();
    if (agent_ && agent_->state() != QProcess::NotRunning) {
        agent_->disconnect(this);
        // The whole group while its leader still runs (and so the group id is its own);
        // the agent itself as well, should it not have become a leader yet.
        if (const qint64 leader = agent_->processId(); leader > 0)
            ::kill(-pid_t(leader), SIGKILL);
        agent_->kill();
        agent_->waitForFinished(KillWaitMs);
    }
}

void Sending::end(Outcome outcome)
{
    if (ended_)
        return;
    cancel(); // an agent past its time is stopped; one that has ended is left as it is
    emit finished(outcome);
}

} // namespace mail_transport
