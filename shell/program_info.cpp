/*
 * Supplies the fixed texts by which the program names itself and the paths of its two companion
 * programs. Deployment texts come from macros, whose values here hold just where the build has not
 * defined them already. The version text is built from the numbers in the generated version
 * header, and the companion paths from the folder the caller passes in. Nothing is kept between
 * calls.
 */
#include "shell/program_info.h"

#include <QDir>

#ifndef ZARMETI_WEB_PAGE
// A value given by the build must arrive as a quoted literal: QStringLiteral below needs one at
// compile time.
#define ZARMETI_WEB_PAGE "https://zarmeti.example.org/"
#endif
#ifndef ZARMETI_CONTACT_MAIL
#define ZARMETI_CONTACT_MAIL "zarmeti@example.org"
#endif
#ifndef ZARMETI_UPDATE_FILE
#define ZARMETI_UPDATE_FILE "https://zarmeti.example.org/download/zarm_info.ini"
#endif
#ifndef ZARMETI_MAKER_NAME
#define ZARMETI_MAKER_NAME "Όνομα Δημιουργού"
#endif
#ifndef ZARMETI_INSTITUTION_NAME
#define ZARMETI_INSTITUTION_NAME "Όνομα Ιδρύματος"
#endif
#ifndef ZARMETI_INSTITUTION_PAGE
#define ZARMETI_INSTITUTION_PAGE "https://institution.example.org/"
#endif
#ifndef ZARMETI_DEPARTMENT_NAME
#define ZARMETI_DEPARTMENT_NAME "Όνομα Τμήματος"
#endif
#ifndef ZARMETI_DEPARTMENT_PAGE
#define ZARMETI_DEPARTMENT_PAGE "https://department.example.org/"
#endif
#ifndef ZARMETI_DIVISION_NAME
#define ZARMETI_DIVISION_NAME "Όνομα Τομέα"
#endif

namespace program_info {

QString mainWindowTitle()
{
    return QStringLiteral("Ζαρμέτη  (beta 1)");
}

QString Version_Text()
{
    // arg() fills the lowest-numbered place left, so the order of the calls is the order of the
    // numbers: 1, 2 and 3 give "Beta 1.2.3".
    return QStringLiteral("Beta %1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision);
}

QString webPage()
{
    return QStringLiteral(ZARMETI_WEB_PAGE);
}

QString contactMail()
{
    return QStringLiteral(ZARMETI_CONTACT_MAIL);
}

QString registrationProgram(const QString& programFolder)
{
    // filePath() only joins the names: "/opt/z" gives "/opt/z/register", whether or not such a
    // file exists.
    return QDir(programFolder).filePath(QStringLiteral("register"));
}

QString updateProgram(const QString& programFolder)
{
    return QDir(programFolder).filePath(QStringLiteral("kupdate"));
}

QString applicationName() { return QStringLiteral("Ζαρμέτη"); }
QString updateFile() { return QStringLiteral(ZARMETI_UPDATE_FILE); }
QString makerName() { return QStringLiteral(ZARMETI_MAKER_NAME); }
QString institutionName() { return QStringLiteral(ZARMETI_INSTITUTION_NAME); }
QString institutionPage() { return QStringLiteral(ZARMETI_INSTITUTION_PAGE); }
QString departmentName() { return QStringLiteral(ZARMETI_DEPARTMENT_NAME); }
QString departmentPage() { return QStringLiteral(ZARMETI_DEPARTMENT_PAGE); }
QString divisionName() { return QStringLiteral(ZARMETI_DIVISION_NAME); }

}  // namespace program_info
