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
#include <QPointer>

#include <vector>

class QCoreApplication;
class QTranslator;

namespace qt_translations {

// The program's language: its windows speak Greek whatever the system's locale.
QLocale Program_Language();

// The catalogues for a language installed on the application for as long as this
// object lives (the start keeps it for the program's run); it removes them when it goes.
class InstalledTranslations {
public:
    explicit InstalledTranslations(QCoreApplication& app, const QLocale& language = Program_Language());
    ~InstalledTranslations();
    InstalledTranslations(const InstalledTranslations&) = delete;
    InstalledTranslations& operator=(const InstalledTranslations&) = delete;

    // How many catalogues were installed.
    int count() const { return static_cast<int>(translators_.size()); }

private:
    void install(QTranslator* translator);

    QCoreApplication& app_;
    std::vector<QPointer<QTranslator>> translators_;
};

}  // namespace qt_translations
