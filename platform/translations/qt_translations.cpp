/*
 * Puts Qt's own dialog and button texts into the chosen language by installing translators on the
 * application object. Qt asks the installed translators in turn, newest first, takes the first
 * non-null answer, and shows the source text when none has one. For Greek, the last one asked of
 * those installed here is a table compiled into the program. An InstalledTranslations object keeps
 * weak pointers to the translators it installed and takes them out when it is destroyed. It should
 * exist before the dialogs are built, since they fetch many of their texts then.
 */
#include "platform/translations/qt_translations.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

#include <cstring>
#include <vector>

namespace qt_translations {
namespace {

// One row of the table. The pointers refer to string literals, which live as long as the program,
// so nothing here is freed.
struct Text {
    // The context Qt passes with the text, usually a class name. The same source may stand under
    // several contexts: "Delete" has its own row for QFileDialog, QLineEdit and
    // QWidgetTextControl.
    const char* context;
    // Must equal Qt's text byte for byte, with its &, line breaks and trailing spaces: "&Open" and
    // "Open" are separate rows.
    const char* source;
    // Zero-terminated UTF-16. Keep each %1 and %2 of the source, because Qt fills them in after
    // the lookup; an & marks the letter of the keyboard shortcut.
    const char16_t* greek;
};

// Qt 6's source texts of the dialogs and controls the program shows, by context.
constexpr Text kGreek[] = {
    {"QFileDialog", "Look in:", u"Αναζήτηση σε:"},
    {"QFileDialog", "File &name:", u"Ό&νομα αρχείου:"},
    {"QFileDialog", "Files of type:", u"Αρχεία τύπου:"},
    {"QFileDialog", "&Open", u"Ά&νοιγμα"},
    {"QFileDialog", "&Save", u"Α&ποθήκευση"},
    {"QFileDialog", "&Choose", u"&Επιλογή"},
    {"QFileDialog", "Open", u"Άνοιγμα"},
    {"QFileDialog", "Save As", u"Αποθήκευση ως"},
    {"QFileDialog", "Back", u"Πίσω"},
    {"QFileDialog", "Forward", u"Εμπρός"},
    {"QFileDialog", "Parent Directory", u"Γονικός φάκελος"},
    {"QFileDialog", "Create New Folder", u"Δημιουργία νέου φακέλου"},
    {"QFileDialog", "Create a New Folder", u"Δημιουργία νέου φακέλου"},
    {"QFileDialog", "List View", u"Προβολή λίστας"},
    {"QFileDialog", "Detail View", u"Προβολή λεπτομερειών"},
    {"QFileDialog", "Go back", u"Μετάβαση πίσω"},
    {"QFileDialog", "Go forward", u"Μετάβαση εμπρός"},
    {"QFileDialog", "Go to the parent directory", u"Μετάβαση στο γονικό φάκελο"},
    {"QFileDialog", "Change to list view mode", u"Αλλαγή σε προβολή λίστας"},
    {"QFileDialog", "Change to detail view mode", u"Αλλαγή σε προβολή λεπτομερειών"},
    {"QFileDialog", "Sidebar", u"Πλευρική στήλη"},
    {"QFileDialog", "List of places and bookmarks", u"Λίστα θέσεων και σελιδοδεικτών"},
    {"QFileDialog", "Files", u"Αρχεία"},
    {"QFileDialog", "Show ", u"Εμφάνιση "},
    {"QFileDialog", "All Files (*)", u"Όλα τα αρχεία (*)"},
    {"QFileDialog", "&Delete", u"&Διαγραφή"},
    {"QFileDialog", "Delete", u"Διαγραφή"},
    {"QFileDialog", "&Rename", u"&Μετονομασία"},
    {"QFileDialog", "Show &hidden files", u"Εμφάνιση &κρυφών αρχείων"},
    {"QFileDialog", "&New Folder", u"&Νέος φάκελος"},
    {"QFileDialog", "New Folder", u"Νέος φάκελος"},
    {"QFileDialog", "Recent Places", u"Πρόσφατες θέσεις"},
    {"QFileDialog", "My Computer", u"Ο υπολογιστής μου"},
    {"QFileDialog", "Directory:", u"Φάκελος:"},
    {"QFileDialog", "Directories", u"Φάκελοι"},
    {"QFileDialog", "Find Directory", u"Εύρεση φακέλου"},
    {"QFileDialog", "%1 already exists.\nDo you want to replace it?", u"Το %1 υπάρχει ήδη.\nΘέλετε να αντικατασταθεί;"},
    {"QFileDialog", "%1\nFile not found.\nPlease verify the correct file name was given.",
     u"%1\nΤο αρχείο δεν βρέθηκε.\nΕλέγξτε ότι δόθηκε το σωστό όνομα αρχείου."},
    {"QFileDialog", "%1\nDirectory not found.\nPlease verify the correct directory name was given.",
     u"%1\nΟ φάκελος δεν βρέθηκε.\nΕλέγξτε ότι δόθηκε το σωστό όνομα φακέλου."},
    {"QFileDialog", "Are you sure you want to delete '%1'?", u"Θέλετε σίγουρα να διαγράψετε το '%1';"},
    {"QFileDialog", "'%1' is write protected.\nDo you want to delete it anyway?",
     u"Το '%1' προστατεύεται από εγγραφή.\nΘέλετε να διαγραφεί παρ' όλα αυτά;"},
    {"QFileDialog", "Could not delete directory.", u"Ο φάκελος δεν διαγράφηκε."},
    {"QFileSystemModel", "Name", u"Όνομα"},
    {"QFileSystemModel", "Size", u"Μέγεθος"},
    {"QFileSystemModel", "Type", u"Τύπος"},
    {"QFileSystemModel", "Date Modified", u"Ημερομηνία τροποποίησης"},
    {"QFileSystemModel", "Computer", u"Υπολογιστής"},
    {"QFileSystemModel", "Invalid filename", u"Μη έγκυρο όνομα αρχείου"},
    {"QFileSystemModel",
     "<b>The name \"%1\" cannot be used.</b><p>Try using another name, with fewer characters or no punctuation marks.",
     u"<b>Το όνομα \"%1\" δεν μπορεί να χρησιμοποιηθεί.</b><p>Δοκιμάστε άλλο όνομα, με λιγότερους χαρακτήρες ή "
     u"χωρίς σημεία στίξης."},
    {"QAbstractFileIconProvider", "Drive", u"Μονάδα δίσκου"},
    {"QAbstractFileIconProvider", "Folder", u"Φάκελος"},
    {"QAbstractFileIconProvider", "File", u"Αρχείο"},
    {"QAbstractFileIconProvider", "%1 File", u"Αρχείο %1"},
    {"QPlatformTheme", "OK", u"Εντάξει"},
    {"QPlatformTheme", "Save", u"Αποθήκευση"},
    {"QPlatformTheme", "Save All", u"Αποθήκευση όλων"},
    {"QPlatformTheme", "Open", u"Άνοιγμα"},
    {"QPlatformTheme", "&Yes", u"&Ναι"},
    {"QPlatformTheme", "Yes to &All", u"Ναι σε &όλα"},
    {"QPlatformTheme", "&No", u"Ό&χι"},
    {"QPlatformTheme", "N&o to All", u"Όχ&ι σε όλα"},
    {"QPlatformTheme", "Abort", u"Ματαίωση"},
    {"QPlatformTheme", "Retry", u"Επανάληψη"},
    {"QPlatformTheme", "Ignore", u"Παράβλεψη"},
    {"QPlatformTheme", "Close", u"Κλείσιμο"},
    {"QPlatformTheme", "Cancel", u"Άκυρο"},
    {"QPlatformTheme", "Discard", u"Απόρριψη"},
    {"QPlatformTheme", "Don't Save", u"Χωρίς αποθήκευση"},
    {"QPlatformTheme", "Close without Saving", u"Κλείσιμο χωρίς αποθήκευση"},
    {"QPlatformTheme", "Help", u"Βοήθεια"},
    {"QPlatformTheme", "Apply", u"Εφαρμογή"},
    {"QPlatformTheme", "Reset", u"Επαναφορά"},
    {"QPlatformTheme", "Restore Defaults", u"Επαναφορά προεπιλογών"},
    {"QMessageBox", "Show Details...", u"Εμφάνιση λεπτομερειών..."},
    {"QMessageBox", "Hide Details...", u"Απόκρυψη λεπτομερειών..."},
    {"QInputDialog", "Enter a value:", u"Δώστε μια τιμή:"},
    {"QColorDialog", "Hu&e:", u"Απόχρ&ωση:"},
    {"QColorDialog", "&Sat:", u"&Κορεσμός:"},
    {"QColorDialog", "&Val:", u"&Τιμή:"},
    {"QColorDialog", "&Red:", u"Κό&κκινο:"},
    {"QColorDialog", "&Green:", u"&Πράσινο:"},
    {"QColorDialog", "Bl&ue:", u"Μ&πλε:"},
    {"QColorDialog", "A&lpha channel:", u"Κανάλι &άλφα:"},
    {"QColorDialog", "Select Color", u"Επιλογή χρώματος"},
    {"QColorDialog", "&Basic colors", u"&Βασικά χρώματα"},
    {"QColorDialog", "&Custom colors", u"Π&ροσαρμοσμένα χρώματα"},
    {"QColorDialog", "&Add to Custom Colors", u"Προσ&θήκη στα προσαρμοσμένα χρώματα"},
    {"QColorDialog", "&Pick Screen Color", u"Επιλογή χρώματος από την &οθόνη"},
    {"QColorDialog", "Cursor at %1, %2\nPress ESC to cancel", u"Δρομέας στο %1, %2\nΠατήστε ESC για ακύρωση"},
    {"QLineEdit", "&Undo", u"&Αναίρεση"},
    {"QLineEdit", "&Redo", u"Α&κύρωση αναίρεσης"},
    {"QLineEdit", "Cu&t", u"Απο&κοπή"},
    {"QLineEdit", "&Copy", u"Αντι&γραφή"},
    {"QLineEdit", "&Paste", u"&Επικόλληση"},
    {"QLineEdit", "Delete", u"Διαγραφή"},
    {"QLineEdit", "Select All", u"Επιλογή όλων"},
    {"QWidgetTextControl", "&Undo", u"&Αναίρεση"},
    {"QWidgetTextControl", "&Redo", u"Α&κύρωση αναίρεσης"},
    {"QWidgetTextControl", "Cu&t", u"Απο&κοπή"},
    {"QWidgetTextControl", "&Copy", u"Αντι&γραφή"},
    {"QWidgetTextControl", "Copy &Link Location", u"Αντιγραφή &θέσης συνδέσμου"},
    {"QWidgetTextControl", "&Paste", u"&Επικόλληση"},
    {"QWidgetTextControl", "Delete", u"Διαγραφή"},
    {"QWidgetTextControl", "Select All", u"Επιλογή όλων"},
};

// The program's own Greek catalogue of Qt's texts.
class GreekQtTexts : public QTranslator {
public:
    using QTranslator::QTranslator;
    // Scans the table from the top and returns the first row whose context and source both match,
    // so of two equal rows the later would go unused. The disambiguation and the plural number are
    // ignored: a text gets the same Greek whatever they are.
    QString translate(const char* context, const char* sourceText, const char* /*disambiguation*/,
                      int /*n*/) const override
    {
        // strcmp must not be given a null pointer.
        if (!context || !sourceText)
            return {};
        for (const Text& t : kGreek)
            if (std::strcmp(t.context, context) == 0 && std::strcmp(t.source, sourceText) == 0)
                return QString::fromUtf16(t.greek);
        // A null string tells Qt that this catalogue lacks the text, so it goes on to the next
        // translator. An empty but non-null string would count as a translation and blank the
        // text.
        return {};
    }
    // The base class calls a translator empty when no catalogue file was loaded into it, and
    // installTranslator returns false for an empty one. Without this override install() would
    // delete the table at once.
    bool isEmpty() const override { return false; }
};

}  // namespace

// The language part is what makes the constructor install the built-in table; Greek of another
// country would do so too.
QLocale Program_Language() { return QLocale(QLocale::Greek, QLocale::Greece); }

// Builds the chain from the last resort upwards. For Greek with both of Qt's catalogues present,
// the order of asking is qtmultimedia, qtbase, then the built-in table. With none present and
// another language, nothing is installed and count() is 0.
InstalledTranslations::InstalledTranslations(QCoreApplication& app, const QLocale& language)
    : app_(app)
{
    // Installed first, so that a catalogue of Qt's for the language, installed
    // after it, is asked first.
    if (language.language() == QLocale::Greek)
        install(new GreekQtTexts(&app));
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    // Each catalogue stands alone: one that is missing does not keep the other from loading.
    for (const char* catalogue : {"qtbase", "qtmultimedia"}) {
        // The application is the parent, so it deletes the translator if it goes before this
        // object does. One that fails to load is deleted here instead of staying with the
        // application unused.
        auto* translator = new QTranslator(&app);
        if (translator->load(language, QString::fromLatin1(catalogue), QStringLiteral("_"), folder))
            install(translator);
        else
            delete translator;
    }
}

// Works whichever goes first. If the application was destroyed earlier, it deleted its child
// translators, the QPointers are null, and app_ is not touched.
InstalledTranslations::~InstalledTranslations()
{
    for (const QPointer<QTranslator>& translator : translators_)
        if (translator) {
            // Also sends the application a LanguageChange event. Texts that a widget has already
            // fetched stay as they are until it fetches them again.
            app_.removeTranslator(translator);
            delete translator.data();
        }
}

// Takes charge of the translator, which must come from new: it is either recorded for the
// destructor or deleted, so the caller must not use it afterwards.
void InstalledTranslations::install(QTranslator* translator)
{
    // Recording just the accepted ones keeps count() equal to the number of catalogues installed.
    if (app_.installTranslator(translator))
        translators_.push_back(translator);
    else
        delete translator;
}

}  // namespace qt_translations
