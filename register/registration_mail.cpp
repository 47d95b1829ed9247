#include "register/registration_mail.h"

#include <QRegularExpression>
#include <algorithm>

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

// The longest line of quoted-printable text, the soft line break's "=" not counted.
constexpr int QuotedPrintableWidth = 75;

// One line in quoted-printable form (RFC 2045): printable ASCII as it stands but "=",
// a blank as it stands but at the end of the line, every other byte as "=XX"; where the
// line would grow too long, a soft line break ("=" at the end) continues it on the next.
QByteArray quotedPrintableLine(const QByteArray& line)
{
    QByteArray out;
    int column = 0;
    for (qsizetype i = 0; i < line.size(); ++i) {
        const auto byte = static_cast<unsigned char>(line[i]);
        const bool last = i + 1 == line.size();
        const bool asItStands = (byte >= '!' && byte <= '~' && byte != '=') || (byte == ' ' && !last);
        const QByteArray piece = asItStands ? QByteArray(1, char(byte))
                                            : '=' + QByteArray::number(byte, 16).toUpper().rightJustified(2, '0');
        if (column + piece.size() > QuotedPrintableWidth) {
            out += "=\n";
            column = 0;
        }
        out += piece;
        column += int(piece.size());
    }
    return out;
}

QByteArray quotedPrintable(const QString& text)
{
    QByteArrayList lines;
    for (const QString& line : text.split(QLatin1Char('\n')))
        lines << quotedPrintableLine(line.toUtf8());
    return lines.join('\n');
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
        QStringLiteral("Content-Transfer-Encoding: quoted-printable"),
    };
    const QString lf = QStringLiteral("\n");
    return (headers.join(lf) + lf + lf).toUtf8() + quotedPrintable(withLineEnds(body, lf)) + '\n';
}

bool Holds_Control_Character(const QString& value)
{
    // By code point, so that a format character beyond the first plane (a language tag,
    // say) is seen as one rather than as two surrogates.
    const QList<uint> codePoints = value.toUcs4();
    return std::any_of(codePoints.begin(), codePoints.end(), [](uint c) {
        if (c == '\r' || c == '\n')
            return false;
        switch (QChar::category(char32_t(c))) {
        case QChar::Other_Control:
        case QChar::Other_Format:
        case QChar::Separator_Line:
        case QChar::Separator_Paragraph:
            return true;
        default:
            return false;
        }
    });
}

QUrl Mailto_Url(const QString& recipient, const QString& body)
{
    const QByteArray encoded = "mailto:" + QUrl::toPercentEncoding(recipient, "@") + "?subject="
        + QUrl::toPercentEncoding(Subject) + "&body="
        + QUrl::toPercentEncoding(withLineEnds(body, QStringLiteral("\r\n")));
    return QUrl::fromEncoded(encoded, QUrl::StrictMode);
}

} // namespace registration_mail
