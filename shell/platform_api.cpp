#include "shell/platform_api.h"

#include "shell/help_window.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QProcess>
#include <QSoundEffect>
#include <QUrl>
#include <QWidget>
#include <QWindow>

// Where an installed program's data folder lies from its programs' folder (set by
// the build from the install layout).
#ifndef ZARMETI_DATA_FROM_PROGRAMS
#define ZARMETI_DATA_FROM_PROGRAMS "../../share/zarmeti"
#endif

namespace platform_api {
namespace {

QString& programFolderOverride()
{
    static QString folder;
    return folder;
}

// Keeps one sound effect per file while the program runs: a sound plays
// asynchronously and must outlive the call that started it.
void playWithSoundEffect(const QString& file)
{
    if (!QFileInfo(file).isFile() || !QCoreApplication::instance())
        return;
    static QHash<QString, QSoundEffect*> effects;
    QSoundEffect*& effect = effects[file];
    if (!effect) {
        effect = new QSoundEffect(QCoreApplication::instance());
        effect->setSource(QUrl::fromLocalFile(file));
    }
    effect->play();
}

bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

bool startDetached(const QString& program, const QStringList& arguments)
{
    return QProcess::startDetached(program, arguments);
}

SoundPlayer& soundPlayer()
{
    static SoundPlayer player = playWithSoundEffect;
    return player;
}

UrlOpener& urlOpener()
{
    static UrlOpener opener = openWithDesktop;
    return opener;
}

ProgramStarter& programStarter()
{
    static ProgramStarter starter = startDetached;
    return starter;
}

template <class F>
F replace(F& slot, F replacement, F real)
{
    F previous = std::move(slot);
    slot = replacement ? std::move(replacement) : std::move(real);
    return previous;
}

}  // namespace

void Restore_Window(QWidget* window, int showState)
{
    if (!window)
        return;
    switch (showState) {
    case ShowNormal: window->showNormal(); break;
    case ShowMinimized: window->showMinimized(); break;
    case ShowMaximized: window->showMaximized(); break;
    default:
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
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder;
}

QString Program_Folder()
{
    if (!programFolderOverride().isEmpty())
        return programFolderOverride();
    return QCoreApplication::applicationDirPath();
}

void setProgramFolder(const QString& folder)
{
    programFolderOverride() = folder;
}

QString Data_Folder()
{
    const QDir program(Program_Folder());
    const QString installed = QDir::cleanPath(program.filePath(QStringLiteral(ZARMETI_DATA_FROM_PROGRAMS)));
    if (!program.exists(QStringLiteral("help")) && QFileInfo(installed).isDir())
        return installed;
    return program.path();
}

void Show_Help_Topic(const QString& page)
{
    HelpWindow::instance()->showPage(page);
}

bool Shell_Open(const QString& target)
{
    const QUrl url(target.trimmed(), QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || !(scheme == QStringLiteral("http") || scheme == QStringLiteral("https")
                            || scheme == QStringLiteral("mailto")))
        return false;
    return urlOpener()(url);
}

bool Start_Program(const QString& program, const QStringList& arguments)
{
    return programStarter()(program, arguments);
}

QString soundFile(int number)
{
    return QDir(Data_Folder()).filePath(QStringLiteral("Sounds/Sound_") + QString::number(number));
}

void Play_Sound(const QString& fileName, int number)
{
    try {
        soundPlayer()(fileName.isEmpty() ? soundFile(number) : fileName);
    } catch (...) {
        // A sound is never worth a failure.
    }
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

SoundPlayer setSoundPlayer(SoundPlayer player)
{
    return replace(soundPlayer(), std::move(player), SoundPlayer(playWithSoundEffect));
}

UrlOpener setUrlOpener(UrlOpener opener)
{
    return replace(urlOpener(), std::move(opener), UrlOpener(openWithDesktop));
}

ProgramStarter setProgramStarter(ProgramStarter starter)
{
    return replace(programStarter(), std::move(starter), ProgramStarter(startDetached));
}

}  // namespace platform_api
