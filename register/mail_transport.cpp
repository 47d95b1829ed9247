#include "register/mail_transport.h"

#include "register/registration_mail.h"

#include "platform/process/child_process.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

#include <unistd.h>

namespace mail_transport {

namespace {

// How long a killed agent is given to go.
constexpr int KillWaitMs = 5000;
// The exit code of an agent that could not join its group: the shell's code for a
// program that cannot be run.
constexpr int AgentNotInItsGroup = 127;

} // namespace

QString Installed_Sendmail()
{
    const QFileInfo file(QStringLiteral("/usr/sbin/sendmail"));
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

QString Installed_Composer_Opener()
{
    return QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
}

Transport System_Transport()
{
    Transport transport;
    transport.sendmail = Installed_Sendmail();
    transport.composerOpener = Installed_Composer_Opener();
    return transport;
}

Sending::Sending(Transport transport, QObject* parent)
    : QObject(parent)
    , transport_(std::move(transport))
{
    timeLimit_.setSingleShot(true);
    // An agent past its time has failed; an opener past its wait has done its part.
    connect(&timeLimit_, &QTimer::timeout, this,
            [this] { end(opener_ ? Outcome::ComposerOpened : Outcome::Failed); });
}

Sending::~Sending()
{
    cancel();
}

void Sending::start(const QString& recipient, const QString& body)
{
    if (transport_.sendmail.isEmpty())
        openComposer(registration_mail::Mailto_Url(recipient, body));
    else
        startAgent(recipient, body);
}

// The opener's exit code says whether a composer took the address: a desktop without
// a mail program ends it with a failure, which the user is then told of, where handing
// the address to the desktop without waiting would claim success.
void Sending::openComposer(const QUrl& address)
{
    if (transport_.composerOpener.isEmpty())
        return end(Outcome::Failed);
    opener_ = new QProcess(this);
    child_process::prepareIndependent(*opener_);
    endWhenItEnds(opener_, Outcome::ComposerOpened);
    timeLimit_.start(transport_.openerWaitMs);
    opener_->start(transport_.composerOpener, {QString::fromLatin1(address.toEncoded())});
}

// -t: the recipients come from the message's own headers (only the maker's address);
// -i: a line holding a single "." is text, not the end of the message.
void Sending::startAgent(const QString& recipient, const QString& body)
{
    // The agent runs in a group of ours, so that stopping the group stops what the agent
    // started too (a real agent hands the message to a delivery child, and may leave it
    // behind when it ends).
    if (!agentGroup_.open())
        return end(Outcome::Failed);
    agent_ = new QProcess(this);
    agent_->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent_->setStandardOutputFile(QProcess::nullDevice());
    const QByteArray message = registration_mail::Sendmail_Message(recipient, body);
    connect(agent_, &QProcess::started, this, [this, message] {
        agent_->write(message);
        agent_->closeWriteChannel();
    });
    endWhenItEnds(agent_, Outcome::Sent);
    // An agent outside the group could not be stopped with it: it does not run.
    agent_->setChildProcessModifier([group = agentGroup_.id()] {
        if (!HeldProcessGroup::join(group))
            ::_exit(AgentNotInItsGroup);
    });
    timeLimit_.start(transport_.timeoutMs);
    agent_->start(transport_.sendmail, {QStringLiteral("-t"), QStringLiteral("-i")});
}

void Sending::endWhenItEnds(QProcess* process, Outcome success)
{
    connect(process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
        if (error == QProcess::FailedToStart)
            end(Outcome::Failed);
    });
    connect(process, &QProcess::finished, this, [this, success](int exitCode, QProcess::ExitStatus status) {
        end(status == QProcess::NormalExit && exitCode == 0 ? success : Outcome::Failed);
    });
}

void Sending::cancel()
{
    ended_ = true;
    timeLimit_.stop();
    stopAgent();
    child_process::release(opener_);
    opener_ = nullptr;
}

// The agent and all it started are killed at once, so that the agent cannot start more
// meanwhile; the agent once more by itself, should it not have joined the group yet.
// The group is ended also when the agent has ended by itself: what it left behind goes.
void Sending::stopAgent()
{
    if (agent_ && agent_->state() != QProcess::NotRunning) {
        agent_->disconnect(this);
        agentGroup_.killMembers();
        agent_->kill();
        agent_->waitForFinished(KillWaitMs);
    }
    agentGroup_.end();
}

void Sending::end(Outcome outcome)
{
    if (ended_)
        return;
    cancel(); // an agent past its time is stopped; whatever an agent left in its group goes
    emit finished(outcome);
}

} // namespace mail_transport
