/*
 * Wraps Qt calls for windows, folders, addresses and locale separators. The window functions
 * accept a null window and do nothing, while the lookups report a miss with a null pointer, an
 * empty text or an invalid URL.
 */
#include "shell/platform_api.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QUrl>
#include <QWidget>
#include <QWindow>

// Where an installed program's data folder lies from its programs' folder (set by
// the build from the install layout).
#ifndef ZARMETI_DATA_FROM_PROGRAMS
#define ZARMETI_DATA_FROM_PROGRAMS "../../share/zarmeti"
#endif

namespace platform_api {

void Restore_Window(QWidget* window, int showState)
{
    if (!window)
        return;
    switch (showState) {
    case ShowNormal: window->showNormal(); break;
    case ShowMinimized: window->showMinimized(); break;
    case ShowMaximized: window->showMaximized(); break;
    default:
        // A hidden window is shown without naming a state, so one that was maximized comes back
        // maximized.
        if (!window->isVisible())
            window->show();
        break;
    }
    window->raise();
    window->activateWindow();
}

QWidget* Find_Window(const QString& objectName)
{
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (widget->objectName() == objectName && widget->isVisible())
            return widget;
    return nullptr;
}

void Set_On_Top(QWidget* window, bool onTop)
{
    if (!window)
        return;
    if (!window->isVisible()) {
        window->setWindowFlag(Qt::WindowStaysOnTopHint, onTop);
        return;
    }
    // setWindowFlag would hide a shown window to re-create it, which also ends the
    // modal loop of a dialog shown with exec(): tell the window system directly.
    Qt::WindowFlags flags = window->windowFlags();
    flags.setFlag(Qt::WindowStaysOnTopHint, onTop);
    // Changes only the flags the widget records; the setFlags call on the window handle passes
    // them to the window system. Both are needed to keep the two in step.
    window->overrideWindowFlags(flags);
    if (QWindow* handle = window->windowHandle())
        handle->setFlags(flags);
    window->raise();
    window->activateWindow();
}

QString Windows_Directory()
{
    return QDir::rootPath();
}

QString Temp_Directory()
{
    QString folder = QDir::tempPath();
    // Avoids a doubled separator when the path already ends with one.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString Data_Folder(const QString& programFolder)
{
    const QDir program(programFolder);
    // With the default macro, /usr/lib/zarmeti gives /usr/share/zarmeti. A "help" entry in the
    // program folder takes precedence, and the program folder is also the fallback when the
    // installed one does not exist.
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(ZARMETI_DATA_FROM_PROGRAMS)));
    if (!program.exists(QStringLiteral("help")) && QFileInfo(installed).isDir())
        return installed;
    return program.path();
}

QUrl Openable_Address(const QString& target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // A target without a scheme, such as a bare host name, or with another one, such as file:,
    // gives an invalid URL.
    if (!url.isValid() || !(scheme == QStringLiteral("http") || scheme == QStringLiteral("https")
                            || scheme == QStringLiteral("mailto")))
        return {};
    return url;
}

QString Locale_Info(const QLocale& locale, int item)
{
    switch (item) {
    case DecimalSeparator: return locale.decimalPoint();
    case ThousandsSeparator: return locale.groupSeparator();
    default: return {};
    }
}

QString System_Locale_Info(int item)
{
    return Locale_Info(QLocale::system(), item);
}

}  // namespace platform_api
