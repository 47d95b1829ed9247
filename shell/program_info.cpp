#include "shell/program_info.h"

#include "shell/platform_api.h"

#include <QDir>

#ifndef ZARMETI_WEB_PAGE
#define ZARMETI_WEB_PAGE "https://zarmeti.example.org/"
#endif
#ifndef ZARMETI_CONTACT_MAIL
#define ZARMETI_CONTACT_MAIL "zarmeti@example.org"
#endif

namespace program_info {

QString mainWindowTitle()
{
    return QStringLiteral("Ζαρμέτη  (beta 1)");
}

QString Version_Text()
{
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

QString registrationProgram()
{
    return QDir(platform_api::Program_Folder()).filePath(QStringLiteral("register"));
}

}  // namespace program_info
