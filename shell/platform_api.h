#pragma once
// Thin wrappers for what the program needs of the desktop outside its own windows:
// raising and restoring windows, keeping a window on top, the system folders and the
// locale's number separators. Each is a free function without state of its own; what
// keeps state (the program's folder, help pages, sounds, opening addresses, starting
// programs) belongs to the shell's Desktop (shell/desktop.h).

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

// Where the help pages ("help") and the sounds ("Sounds") lie for a program in that
// folder: the folder itself when it holds them (the build, a test's folder), else the
// data folder of an installed program (share/zarmeti).
QString Data_Folder(const QString& programFolder);

// The web or mail address (http, https, mailto) that target names; an invalid URL
// for any other kind of target.
QUrl Openable_Address(const QString& target);

// Locale items: 14 the decimal separator, 15 the thousands separator; any other
// item gives an empty text.
enum LocaleItem { DecimalSeparator = 14, ThousandsSeparator = 15 };
QString Locale_Info(const QLocale& locale, int item);
QString System_Locale_Info(int item);

// The actions that play a sound file, open an address and start a program.
using SoundPlayer = std::function<void(const QString& file)>;
using UrlOpener = std::function<bool(const QUrl& url)>;
using ProgramStarter = std::function<bool(const QString& program, const QStringList& arguments)>;

}  // namespace platform_api
