#pragma once
// Thin wrappers for what the program needs of the desktop outside its own windows:
// raising and restoring windows, keeping a window on top, the system folders, help
// pages, opening web and mail addresses, starting a program, sounds and the
// locale's number separators. Each is a free function without state of its own.
//
// The sound player, the address opener and the program starter can be replaced, so
// that tests see what would have been played, opened or started.

#include <QString>
#include <QStringList>
#include <functional>

class QWidget;
class QUrl;
class QLocale;

namespace platform_api {

// Show states of Restore_Window.
enum ShowState { ShowNormal = 1, ShowMinimized = 2, ShowMaximized = 3 };

// Shows the window normal, minimized or maximized (other states keep its state),
// then raises it and makes it the active window.
void Restore_Window(QWidget* window, int showState);

// The visible top-level window of the program with that object name, or nullptr.
QWidget* Find_Window(const QString& objectName);

// Puts the window into, or takes it out of, the band of windows that stay on top.
// A visible window stays visible and is activated.
void Set_On_Top(QWidget* window, bool onTop);

// The system folder (no separator at the end) and the temporary-files folder (with one).
QString Windows_Directory();
QString Temp_Directory();

// The program's folder: where the companion programs lie, and in the build the help
// pages and the sounds. Tests point it at a folder of their own.
QString Program_Folder();
void setProgramFolder(const QString& folder);
// Where the help pages ("help") and the sounds ("Sounds") lie: the program's folder
// when it holds them (the build, a test's folder), else the data folder of an
// installed program (share/zarmeti).
QString Data_Folder();

// Shows a help page, e.g. "Manual\Home.htm" or "Manual/Home.htm", in the one help
// window; a page that does not exist shows a notice saying so.
void Show_Help_Topic(const QString& page);

// Opens a web or mail address (http, https, mailto) with the user's default
// program. Any other kind of target is refused. True when it was handed over.
bool Shell_Open(const QString& target);

// Starts a program as an independent process with the given arguments, handed over
// as a list and never through a shell; false when it could not be started.
bool Start_Program(const QString& program, const QStringList& arguments = {});

// Plays the file, or, for an empty file name, the program's sound "Sound_<number>"
// in its folder "Sounds". Asynchronous; a missing file or sound device is silent.
void Play_Sound(const QString& fileName, int number);
// The file Play_Sound plays for an empty file name and that number.
QString soundFile(int number);

// Locale items: 14 the decimal separator, 15 the thousands separator; any other
// item gives an empty text.
enum LocaleItem { DecimalSeparator = 14, ThousandsSeparator = 15 };
QString Locale_Info(const QLocale& locale, int item);
QString System_Locale_Info(int item);

// Replaceable actions. Each setter returns the previous action; an empty action
// restores the real one.
using SoundPlayer = std::function<void(const QString& file)>;
using UrlOpener = std::function<bool(const QUrl& url)>;
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;
SoundPlayer setSoundPlayer(SoundPlayer player);
UrlOpener setUrlOpener(UrlOpener opener);
ProgramStarter setProgramStarter(ProgramStarter starter);

}  // namespace platform_api
