#include "register/registration_mail.h"

#include <QRegularExpression>

#ifndef ZARMETI_MAKER_MAIL
#define ZARMETI_MAKER_MAIL "zarmeti@example.org"
#endif
#ifndef ZARMETI_CONTACT_PAGE
#define ZARMETI_CONTACT_PAGE "https://zarmeti.example.org/contact"
#endif

namespace registration_mail {

namespace {

// Every line break (CR LF, a lone CR or a lone LF) becomes `lineEnd`.
QString withLineEnds(const QString& text, const QString& lineEnd)
{
    static const QRegularExpression anyBreak(QStringLiteral("\r\n|\r|\n"));
    QString out = text;
    return out.replace(anyBreak, lineEnd);
}

} // namespace

QString MakerMailAddress()
{
    return QStringLiteral(ZARMETI_MAKER_MAIL);
}

QString MakerContactPage()
{
    return QStringLiteral(ZARMETI_CONTACT_PAGE);
}

QStringList Body_Lines(const Details& details)
{
    return {
        QStringLiteral("Please inform me when there is something new about 'Zarmeti' application."),
        QString(),
        QStringLiteral("My personal information is : "),
        QStringLiteral("Full name : ") + details.name,
        QStringLiteral("e-mail : ") + details.email,
        QStringLiteral("occupation : ") + details.occupation,
        QStringLiteral("how did I hear about this application : ") + details.heardFrom,
        QString(),
        details.wantsNews ? QStringLiteral("1. ") + details.newsCaption : QString(),
        QString(),
        QStringLiteral("Thank you."),
    };
}

QString RegistrationMail(const Details& details)
{
    return Body_Lines(details).join(QStringLiteral("\r\n"));
}

QByteArray Sendmail_Message(const QString& recipient, const QString& body)
{
    const QStringList headers{
        QStringLiteral("To: ") + recipient,
        QStringLiteral("Subject: ") + Subject,
        QStringLiteral("MIME-Version: 1.0"),
        QStringLiteral("Content-Type: text/plain; charset=UTF-8"),
        QStringLiteral("Content-Transfer-Encoding: 8bit"),
    };
    const QString lf = QStringLiteral("\n");
    return (headers.join(lf) + lf + lf + withLineEnds(body, lf) + lf).toUtf8();
}

QUrl Mailto_Url(const QString& recipient, const QString& body)
{
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@") + "?subject="
        + QUrl::toPercentEncoding(Subject) + "&body="
        + QUrl::toPercentEncoding(withLineEnds(body, QStringLiteral("\r\n")));
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace registration_mail
