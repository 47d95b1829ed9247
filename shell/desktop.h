#pragma once
// Desktop: what the shell holds of the desktop outside its own windows while the
// program runs: the program's folder, the sounds it has loaded, the one help window
// and the one message box, and the actions that play a sound, open a web or mail
// address and start a program.
//
// The start makes one beside the Workbench and hands it to the shell's windows (the
// main window, the options, the about box, the splash). A test makes its own and
// replaces the actions on it, so that it sees what would have been played, opened or
// started; nothing of it outlives the object.

#include "shell/assistant_message.h"
#include "shell/platform_api.h"
#include "shell/sound_library.h"

#include <QPointer>
#include <QString>
#include <QStringList>

class HelpWindow;

class Desktop {
public:
    Desktop();
    ~Desktop();
    Desktop(const Desktop&) = delete;
    Desktop& operator=(const Desktop&) = delete;

    // The program's folder: where the companion programs lie, and in the build the help
    // pages and the sounds. Tests point it at a folder of their own; an empty folder
    // gives back the program's own.
    QString Program_Folder() const;
    void setProgramFolder(const QString& folder);
    // Where the help pages and the sounds lie (platform_api::Data_Folder).
    QString Data_Folder() const;

    // Shows a help page, e.g. "Manual\Home.htm" or "Manual/Home.htm", in the one help
    // window; a page that does not exist shows a notice saying so.
    void Show_Help_Topic(const QString& page);
    // The one help window, created at first use.
    HelpWindow* helpWindow();

    // Opens a web or mail address (http, https, mailto) with the user's default
    // program. Any other kind of target is refused. True when it was handed over.
    bool Shell_Open(const QString& target);

    // Starts a program as an independent process with the given arguments, handed over
    // as a list and never through a shell; false when it could not be started. The
    // program may outlive this one; ending first, it is reaped, so that it never stays
    // behind as a zombie.
    bool Start_Program(const QString& program, const QStringList& arguments = {});

    // Plays the file, or, for an empty file name, the program's sound "Sound_<number>"
    // in its folder "Sounds". Asynchronous; a missing file or sound device is silent.
    // A player that fails is reported once through the sink given to
    // reportFailuresTo (it would fail again with every command) and is silent after.
    void Play_Sound(const QString& fileName, int number);
    // The sink that reports a failing sound player; it must outlive its use here.
    void reportFailuresTo(const messages::MessageSink& sink);
    // The file Play_Sound plays for an empty file name and that number.
    QString soundFile(int number) const;

    // Replace the actions; an empty action restores the real one.
    void setSoundPlayer(platform_api::SoundPlayer player);
    void setUrlOpener(platform_api::UrlOpener opener);
    void setProgramStarter(platform_api::ProgramStarter starter);

    // The program's one message box, playing its sounds through Play_Sound.
    AssistantMessageBox messageBox;

private:
    // Plays an existing file through the sound player's module, loaded at the first
    // sound; throws when the module cannot be loaded.
    void playWithSoundEffect(const QString& file);

    QString programFolder_;
    platform_api::SoundPlayer soundPlayer_;
    platform_api::UrlOpener urlOpener_;
    platform_api::ProgramStarter programStarter_;
    SoundLibrary sounds_;
    QPointer<HelpWindow> helpWindow_;
    const messages::MessageSink* failureSink_ = nullptr;
    bool soundFailureReported_ = false;
};
