#pragma once
// Qt's own texts in the program's language: the file dialogs, the standard
// buttons of message boxes and dialogs, the input and colour dialogs and the
// text fields' context menus.
//
// Qt's catalogues for the language are loaded from Qt's translations folder (the
// system's package of Qt translations) where they exist. Qt ships none for Greek,
// so the program carries its own Greek catalogue for the texts of the dialogs it
// shows; a catalogue of Qt's, where one is installed, takes precedence over it.

#include <QLocale>

class QCoreApplication;

namespace qt_translations {

// The program's language: its windows speak Greek whatever the system's locale.
QLocale Program_Language();

// Installs the catalogues for language on the application, once at start; they
// live as long as the application. Returns how many catalogues were installed.
int Install_Qt_Translations(QCoreApplication& app, const QLocale& language = Program_Language());

// Removes what Install_Qt_Translations installed (tests).
void Remove_Qt_Translations(QCoreApplication& app);

}  // namespace qt_translations
