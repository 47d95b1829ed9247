/*
 * Puts the program's sounds, opened addresses and started programs behind three replaceable
 * callables. The constructor passes an empty one to each setter, which installs the real action,
 * so the methods call them without checking for null. The message box plays its sounds through
 * Play_Sound on this same object, which takes numbered sounds from under Data_Folder.
 */
#include "shell/desktop.h"

#include "platform/process/child_process.h"
#include "shell/help_window.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

bool openWithDesktop(const QUrl& url) { return QDesktopServices::openUrl(url); }

}  // namespace

Desktop::Desktop()
    : messageBox([this](int type) { Play_Sound(QString(), type); })
{
    setSoundPlayer({});
    setUrlOpener({});
    setProgramStarter({});
}

Desktop::~Desktop()
{
    // The window was created from *this, so it is deleted while this object still exists. The
    // guarded pointer is null if the window was never made or is already gone, and deleting null
    // does nothing.
    delete helpWindow_.data();
}

QString Desktop::Program_Folder() const
{
    if (!programFolder_.isEmpty())
        return programFolder_;
    return QCoreApplication::applicationDirPath();
}

void Desktop::setProgramFolder(const QString& folder)
{
    programFolder_ = folder;
}

QString Desktop::Data_Folder() const
{
    return platform_api::Data_Folder(Program_Folder());
}

void Desktop::Show_Help_Topic(const QString& page)
{
    helpWindow()->showPage(page);
}

HelpWindow* Desktop::helpWindow()
{
    if (!helpWindow_)
        helpWindow_ = new HelpWindow(*this);
    return helpWindow_;
}

bool Desktop::Shell_Open(const QString& target)
{
    const QUrl url = platform_api::Openable_Address(target);
    return url.isValid() && urlOpener_(url);
}

bool Desktop::Start_Program(const QString& program, const QStringList& arguments)
{
    return programStarter_(program, arguments);
}

QString Desktop::soundFile(int number) const
{
    return QDir(Data_Folder()).filePath(QStringLiteral("Sounds/Sound_") + QString::number(number));
}

void Desktop::Play_Sound(const QString& fileName, int number)
{
    try {
        soundPlayer_(fileName.isEmpty() ? soundFile(number) : fileName);
    } catch (...) {
        // A sound is never worth stopping a command for: reported once, then silent.
        if (soundFailureReported_ || !failureSink_)
            return;
        // Set before reporting, so that a failing sound played by the report itself ends quietly
        // instead of reporting again. With no sink yet the flag stays unset, and a later failure
        // can still be reported.
        soundFailureReported_ = true;
        failureSink_->Report_Error("Δεν είναι δυνατή η αναπαραγωγή του ήχου", "Play_Sound", "Sub", "API_Multimedia");
    }
}

void Desktop::reportFailuresTo(const messages::MessageSink& sink) { failureSink_ = &sink; }

void Desktop::playWithSoundEffect(const QString& file)
{
    // Returns without throwing, so a missing file does not count as a player failure in
    // Play_Sound.
    if (!QFileInfo(file).isFile() || !QCoreApplication::instance())
        return;
    sounds_.play(file);
}

void Desktop::setSoundPlayer(platform_api::SoundPlayer player)
{
    if (!player)
        player = [this](const QString& file) { playWithSoundEffect(file); };
    soundPlayer_ = std::move(player);
}

void Desktop::setUrlOpener(platform_api::UrlOpener opener)
{
    urlOpener_ = opener ? std::move(opener) : platform_api::UrlOpener(openWithDesktop);
}

void Desktop::setProgramStarter(platform_api::ProgramStarter starter)
{
    programStarter_ = starter ? std::move(starter) : platform_api::ProgramStarter(child_process::startReleased);
}
