#include "register/mail_transport.h"

#include "register/registration_mail.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>

namespace mail_transport {

namespace {

constexpr int StartTimeoutMs = 10000;

// -t: the recipients come from the message's own headers (only the maker's address);
// -i: a line holding a single "." is text, not the end of the message.
Outcome Run_Sendmail(const Transport& transport, const QByteArray& message)
{
    QProcess agent;
    agent.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    agent.setStandardOutputFile(QProcess::nullDevice());
    agent.start(transport.sendmail, {QStringLiteral("-t"), QStringLiteral("-i")});
    if (!agent.waitForStarted(StartTimeoutMs))
        return Outcome::Failed;
    agent.write(message);
    agent.closeWriteChannel();
    if (!agent.waitForFinished(transport.timeoutMs)) {
        agent.kill();
        agent.waitForFinished(StartTimeoutMs);
        return Outcome::Failed;
    }
    const bool accepted = agent.exitStatus() == QProcess::NormalExit && agent.exitCode() == 0;
    return accepted ? Outcome::Sent : Outcome::Failed;
}

} // namespace

QString Installed_Sendmail()
{
    const QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    const QString program = environment.contains(QLatin1String(SendmailVariable))
        ? environment.value(QLatin1String(SendmailVariable))
        : QStringLiteral("/usr/sbin/sendmail");
    const QFileInfo file(program);
    return file.isFile() && file.isExecutable() ? file.absoluteFilePath() : QString();
}

Transport System_Transport()
{
    return {Installed_Sendmail(), [](const QUrl& url) { return QDesktopServices::openUrl(url); }};
}

Outcome Send_Mail(const Transport& transport, const QString& recipient, const QString& body)
{
    if (!transport.sendmail.isEmpty())
        return Run_Sendmail(transport, registration_mail::Sendmail_Message(recipient, body));
    if (transport.openComposer && transport.openComposer(registration_mail::Mailto_Url(recipient, body)))
        return Outcome::ComposerOpened;
    return Outcome::Failed;
}

} // namespace mail_transport
