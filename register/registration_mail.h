#pragma once
// The registration mail: its recipient and contact page (build settings), the eleven
// lines of its body, and the two forms in which it leaves the program: a whole
// message for a sendmail-compatible mail transfer agent, and a mailto: address for
// the desktop's mail composer.
//
// What the user typed goes into the body only; the headers hold nothing but the
// maker's address and fixed texts, so no typed line break can add a header or a
// recipient.

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

namespace registration_mail {

// The maker's mail address (the recipient) and contact page, set when the program is
// configured (ZARMETI_MAKER_MAIL, ZARMETI_CONTACT_PAGE).
QString MakerMailAddress();
QString MakerContactPage();

inline const QString Subject = QStringLiteral("Zarmeti Registration");

// What the user gave in the registration window.
struct Details {
    QString name;
    QString email;
    QString occupation;
    QString heardFrom;
    bool wantsNews = true;
    QString newsCaption; // the text of the news check box, quoted in line 9 when ticked
};

// The eleven lines of the body; typed text is kept as it stands, line breaks included.
QStringList Body_Lines(const Details& details);
// The body: the lines joined by CR LF, without a line break after the last.
QString RegistrationMail(const Details& details);

// The message a sendmail-compatible agent reads with -t: To, Subject and the MIME
// headers of plain UTF-8 text, an empty line, then the body in quoted-printable form,
// every line ending in LF (whatever line breaks the body holds). Quoted-printable keeps
// every line of the message within 76 characters, however long a typed value is (mail
// allows 998 bytes a line), and the receiver gets the text back unchanged.
QByteArray Sendmail_Message(const QString& recipient, const QString& body);

// Whether a typed value holds a control character other than a line break (a NUL, a
// tab, an escape...) or an invisible format or separator character (a direction
// override or mark, a byte-order mark, a line or paragraph separator), which the window
// does not send: in the mail they would reorder or split what the maker reads.
bool Holds_Control_Character(const QString& value);

// "mailto:" with the recipient, and the subject and body percent-encoded as UTF-8,
// line breaks as CR LF.
QUrl Mailto_Url(const QString& recipient, const QString& body);

} // namespace registration_mail
