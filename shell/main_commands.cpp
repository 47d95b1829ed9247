/*
 * Holds the fixed tables behind the main window's menus, toolbars and bands, and the lookups that
 * read them. Each table is built on the first call that needs it and stays unchanged afterwards,
 * so references and pointers into it remain valid. Toolbar buttons mostly copy their command from
 * a menu item, which makes the menu table the source for both. Numbers and positions count from 1
 * while the vectors count from 0, and the main window relies on several fixed offsets between
 * items, bands and toolbars.
 */
#include "shell/main_commands.h"

#include "workbench/window_names.h"

namespace main_commands {
namespace {

using K = CommandKind;
using window_contract::OpeningFlag;

const QString kSep = QStringLiteral("-");

Command none() { return {}; }
Command newWindow(const QString& w) { return {K::NewWindow, w, OpeningFlag::None, 0}; }
// Opens the same window as the plain command but in another mode: on toolbar 0, places 5 and 6
// both open frmΕμπροσθοτομία, and place 6 adds the flag.
Command newFlagged(const QString& w, OpeningFlag flag) { return {K::NewWindow, w, flag, 0}; }
Command askVertices(const QString& w) { return {K::NewWindowAskVertices, w, {}, 0}; }
Command single(const QString& w) { return {K::SingleWindow, w, {}, 0}; }
Command modal(const QString& w) { return {K::ModalWindow, w, {}, 0}; }
// The band is a number from bands(), but frmMain reads just the kind and then works from the menu
// item's number. The two must therefore agree: item 8 carries band 2, item 11 carries band 5.
Command toggle(int band) { return {K::ToggleBand, {}, {}, band}; }
Command simple(K kind) { return {kind, {}, {}, 0}; }

using namespace window_names;

// Without a status text the help text serves for both. Item 2 passes two different texts; item 3
// passes one, and the status bar shows that one. Items start enabled, and buildMenuBar switches
// off the exceptions at its end.
MenuItem item(int number, const char* caption, int parent, const char* help, int icon, Command command,
              const char* status = nullptr)
{
    const QString helpText = QString::fromUtf8(help);
    return {number, QString::fromUtf8(caption), parent, helpText,
            status ? QString::fromUtf8(status) : helpText, icon, true, std::move(command)};
}

// A separator takes a number like any other item, so the numbering has no holes and an item's
// index stays its number less one.
MenuItem separator(int number, int parent) { return {number, kSep, parent, {}, {}, -1, true, none()}; }

// The items must be pushed in the order of their numbers, from 1 without a gap: menuBarItem finds
// an item by its index, and frmMain adds the items in this order without passing a number. Every
// parent number here is lower than its child's, so a parent has been added before a child names
// it.
std::vector<MenuItem> buildMenuBar()
{
    std::vector<MenuItem> m;
    m.push_back(item(1, "&Εργαλεία", 0, "", -1, none()));
    m.push_back(item(2, "&Πράξεις", 1, "Ζαρμέτη μαθηματικών πράξεων", 12, newWindow(frmCalculator),
                     "Εκτέλεση μαθηματικών πράξεων"));
    m.push_back(item(3, "&Εργαλεία AutoCAD", 1, "Εργαλεία : Ραπορτάρισμα, Λήψη στοιχείων, Κάνναβος, Σχεδίαση", 5,
                     single(frmAutoCAD)));
    m.push_back(item(4, "&Ρυθμίσεις...", 1, "Πίνακας Επιλογών", 6, single(frmΕπιλογές)));
    m.push_back(item(5, "&Μπαρες", 1, "", -1, none()));
    m.push_back(separator(6, 1));
    m.push_back(item(7, "&Έξοδος", 1, "Κλείσιμο της εφαρμογής", -1, simple(K::Exit)));
    // Items 8 to 11 must keep these numbers. frmMain takes the toolbar as item - 8 and the band
    // pop-up's entry as item - 7, so item 10 means toolbar 2 and entry 3.
    m.push_back(item(8, "&Τοπογραφία", 5, "", -1, toggle(2)));
    m.push_back(item(9, "&Συνορθώσεις", 5, "", -1, toggle(3)));
    m.push_back(item(10, "&Αναλ.Γεωμετρία", 5, "", -1, toggle(4)));
    m.push_back(item(11, "&Εργαλεία", 5, "", -1, toggle(5)));
    m.push_back(separator(12, 5));
    m.push_back(item(13, "&Εμφάνιση Ετικετών", 5, "", -1, none()));
    m.push_back(item(14, "&Τοπογραφία", 0, "", -1, none()));
    m.push_back(item(15, "&Α' Θεμελιώδες", 14,
                     "A' Θεμελιώδες Πρόβλημα της Τοπογραφίας : Υπολογισμός Νέου Σημείου", -1, newWindow(frmΑΘεμ)));
    m.push_back(item(16, "&Β' Θεμελιώδες", 14,
                     "Β' Θεμελιώδες Πρόβλημα της Τοπογραφίας : Υπολογισμός Γωνίας Διεύθυνσης", -1,
                     newWindow(frmΒΘεμ)));
    m.push_back(item(17, "&Γ' Θεμελιώδες", 14,
                     "Γ' Θεμελιώδες Πρόβλημα της Τοπογραφίας : Μεταφορά Γωνίας Διεύθυνσης", -1, newWindow(frmΓΘεμ)));
    m.push_back(separator(18, 14));
    m.push_back(item(19, "Ε&μπροσθοτομία", 14,
                     "Υπολογισμός Γωνιακής ή Πλευρικής Εμπροσθοτομίας (Υπολογισμός Απρόσιτου Σημείου)", -1,
                     newWindow(frmΕμπροσθοτομία)));
    m.push_back(item(20, "&Οπισθοτομία", 14,
                     "Υπολογισμός Οπισθοτομίας (Υπολογισμός Σημείου Στάσης από απρόσιτα Τριγωνομετρικά)", -1,
                     newWindow(frmΟπισθοτομία)));
    m.push_back(item(21, "&Συνόρθωση...", 0, "", -1, none()));
    m.push_back(item(22, "&Ευθείας", 21, "Βέλτιστη Προσαρμογή Ευθείας σε Σημεία. Συνόρθωση", 0,
                     newWindow(frmΣυν_Ευθεία)));
    m.push_back(item(23, "2 &Παράλληλων Ευθειών", 21,
                     "Βέλτιστη Προσαρμογή 2 Παράλληλων Ευθειών σε Σημεία. Συνόρθωση", 1, newWindow(frmΣυν_Παράλ)));
    m.push_back(item(24, "2 &Κάθετων Ευθειών", 21, "Βέλτιστη Προσαρμογή 2 Κάθετων Ευθειών σε Σημεία. Συνόρθωση",
                     2, newWindow(frmΣυν_Κάθετες)));
    m.push_back(separator(25, 21));
    m.push_back(item(26, "Κύκ&λου", 21, "Βέλτιστη Προσαρμογή Κύκλου Σημεία. Συνόρθωση", 3, newWindow(frmΣυν_Κύκλος)));
    m.push_back(separator(27, 21));
    m.push_back(item(28, "Ε&μπροσθοτομία", 21, "Συνόρθωση Πολλαπλής Εμπροσθοτομίας με γωνίες", -1,
                     newWindow(frmΣυνορθώσειςΕμπροσθ)));
    m.push_back(item(29, "&Οπισθοτομία", 21, "Συνόρθωση Πολλαπλής Οπισθοτομίας με γωνίες ή αποστάσεις", -1,
                     newWindow(frmΣυνορθώσειςΟπισθ)));
    m.push_back(separator(30, 21));
    // For this item and the next, frmMain opens the window first and then has it ask for its
    // vertices.
    m.push_back(item(31, "&Χωροσταθμικού Δικτύου", 21, "Συνόρθωση Χωροσταθμικού Δικτύου", 4,
                     askVertices(frmΧωροσταθμικό)));
    m.push_back(item(32, "Ό&δευσης", 21, "Συνόρθωση Όδευσης", -1, askVertices(frmΌδευση)));
    m.push_back(item(33, "&Αναλυτ.Γεωμετρία", 0, "", -1, none()));
    m.push_back(item(34, "&Ευθείες", 33, "Αναλυτική Γεωμετρία : Υπολογισμοί ευθειών", 7, newWindow(frmΑναλυτική)));
    m.push_back(item(35, "&Σημεία", 33, "Αναλυτική Γεωμετρία : Υπολογισμοί σημείων", -1, newWindow(frmΣημεία)));
    m.push_back(item(36, "&Κύκλος από 3 σημεία", 33, "Υπολογισμός εξίσωσης κύκλου που διέρχεται από τρια σημεία",
                     8, newWindow(frmΚύκλος3)));
    m.push_back(item(37, "Εμ&βαδά", 33,
                     "Υπολογισμός εμβαδού πολυγώνου από τις κορυφές του (με πολικές ή ορθογώνιες συντετ/νες", -1,
                     newWindow(frmΕμβαδά)));
    m.push_back(separator(38, 33));
    m.push_back(item(39, "Ζαρμέτη &Τετραγώνου", 33,
                     "Ζαρμέτη οικοδομικού τετραγώνου με μεθόδους αναλυτικής γεωμετρίας", -1, newWindow(frmΤετράγωνο)));
    m.push_back(item(40, "&Βοήθεια", 0, "", -1, none()));
    m.push_back(item(41, "Περιε&χόμενα", 40, "Περιεχόμενα ηλεκτρονικής βοήθειας", 9, simple(K::HelpContents)));
    m.push_back(separator(42, 40));
    m.push_back(item(43, "Η &εφαρμογή στο WWW", 40, "Η σελίδα της εφαρμογής Kel στο WWW", 10, simple(K::WebPage),
                     "Η σελίδα της εφαρμογής 'Ζαρμέτη' στο Internet"));
    m.push_back(item(44, "&Στείλτε e-mail", 40,
                     "Στείλτε e-mail για οποιοδήποτε θέμα σχετίζεται με την εφαρμογή 'Ζαρμέτη'", 11,
                     simple(K::Mail)));
    m.push_back(item(45, "Καταχώρηση", 40, "Στείλτε τα στοιχεία σας για να λάβετε ειδοποίηση για νεότερα", -1,
                     simple(K::Register), "Στείλτε τα στοιχεία σας για να ειδοποιηθείτε για αναβαθμίσεις..."));
    m.push_back(item(46, "Αναζήτηση Αναβάθμισης", 40,
                     "Αυτόματη αναζήτηση στο Internet για νεότερη έκδοση της εφαρμογής.", -1,
                     simple(K::UpdateSearch)));
    m.push_back(separator(47, 40));
    m.push_back(item(48, "&Πληροφορίες", 40, "Πληροφορίες για την εφαρμογή 'Ζαρμέτη'", -1, modal(frmAbout)));
    // Items 12 and 13 cannot be chosen.
    m[11].enabled = false;
    // The index lies one below the number, so m[12] is item 13.
    m[12].enabled = false;
    return m;
}

ToolbarButton button(int position, const char* tip, int icon, Command command)
{
    return {position, QString::fromUtf8(tip), icon, std::move(command)};
}

// The result of the lookup is used without a null check, so the number must be one from 1 to 48.
// The call builds the menu table if it does not exist yet; buildMenuBar must therefore not ask for
// a toolbar in turn, or the two initialisations would re-enter each other.
Command commandOf(int menuItem) { return menuBarItem(menuItem)->command; }

// A position missing from a list stands for a separator: toolbar 0 has no place 4. Positions must
// rise within a list, because frmMain fills the gaps while counting upwards and toolbarLength
// reads the last entry. The icon is an index into toolbarImageGlyphs of the same toolbar, not into
// the menu's pictures.
std::array<std::vector<ToolbarButton>, 4> buildToolbars()
{
    std::array<std::vector<ToolbarButton>, 4> t;
    t[0] = {
        button(1, "Α' Θεμελιώδες Πρόβλημα - Υπολογ. Νέου Σημείου", 0, commandOf(15)),
        button(2, "Β' Θεμελιώδες Πρόβλημα - Υπολογ. Γωνίας G", 1, commandOf(16)),
        button(3, "Γ' Θεμελιώδες Πρόβλημα - Μεταφορά Γωνίας G", 2, commandOf(17)),
        button(5, "Γωνιακή Εμπροσθοτομία - Υπολογ. Απρόσιτου Σημείου", 3, commandOf(19)),
        button(6, "Πλευρική Εμπροσθοτομία - Υπολογ. Απρόσιτου Σημείου", 4,
               newFlagged(frmΕμπροσθοτομία, OpeningFlag::ΆνοιγμαΕμπρΜεΠλευρική)),
        button(7, "Οπισθοτομία - Εκμετάλλευση Απρόσιτων Τριγων/κών", 5, commandOf(20)),
    };
    // Places 5 and 9 are separators. Places 7 and 8 open the same window: 7 with a flag, 8 with
    // the plain command of menu item 29.
    t[1] = {
        button(1, "Βέλτιση Προσαρμογή Σημείων σε Ευθεία", 0, commandOf(22)),
        button(2, "Βέλτιστη Προσαρμογή 2 Παράλληλων Ευθειών", 1, commandOf(23)),
        button(3, "Βέλτιστη Προσαρμογή 2 Κάθετων Ευθειών", 2, commandOf(24)),
        button(4, "Βέλτιστη Προσαρμογή Σημείων σε Κύκλο", 3, commandOf(26)),
        button(6, "Πολλαπλή Εμπροσθοτομία με Γωνίες", 4, commandOf(28)),
        button(7, "Πολλαπλή Οπισθοτομία με Γωνίες", 5,
               newFlagged(frmΣυνορθώσειςΟπισθ, OpeningFlag::ΆνοιγμαΠολΟπισθΜεγωνιακή)),
        button(8, "Πολλαπλή Οπισθοτομία με Αποστάσεις", 6, commandOf(29)),
        button(10, "Συνόρθωση Χωροσταθμικού Δικτύου", 7, commandOf(31)),
        button(11, "Συνόρθωση Όδευσης", 8, commandOf(32)),
    };
    t[2] = {
        button(1, "Υπολογισμοί Ευθειών με Αναλ.Γεωμετρία", 0, commandOf(34)),
        button(2, "Υπολογισμοί Σημείων με Αναλ.Γεωμετρία", 1, commandOf(35)),
        button(3, "Κύκλος που διέρχεται από 3 γνωστά σημεία", 2, commandOf(36)),
        button(4, "Εμβαδό πολυγώνου", 3, commandOf(37)),
        button(5, "Ζαρμέτη Οικοδομικού Τετραγώνου", 4, commandOf(39)),
    };
    // The order differs from the menu's: places 1 to 4 take the commands of items 3, 4, 2 and 7.
    t[3] = {
        button(1, "Εργαλεία για το AutoCAD", 0, commandOf(3)),
        button(2, "Ρυθμίσεις της εφαρμογής - Πίνακας Ελέχγου", 1, commandOf(4)),
        button(3, "Εκτέλεση μαθηματικών πράξεων", 2, commandOf(2)),
        button(4, "Κλείσιμο", 3, commandOf(7)),
    };
    return t;
}

}  // namespace

const std::vector<MenuItem>& menuBarItems()
{
    static const std::vector<MenuItem> items = buildMenuBar();
    return items;
}

// Gives null for a number outside the table, such as 0 or 49. The pointer leads into the static
// table, so callers may keep it and must not delete it.
const MenuItem* menuBarItem(int number)
{
    const auto& items = menuBarItems();
    if (number < 1 || number > static_cast<int>(items.size()))
        return nullptr;
    return &items[static_cast<std::size_t>(number - 1)];
}

const std::vector<ToolbarButton>& toolbarButtons(int toolbar)
{
    static const std::array<std::vector<ToolbarButton>, 4> toolbars = buildToolbars();
    // Gives an unknown toolbar something lasting to refer to, since the function returns a
    // reference.
    static const std::vector<ToolbarButton> empty;
    if (toolbar < 0 || toolbar > 3)
        return empty;
    return toolbars[static_cast<std::size_t>(toolbar)];
}

// Reads the last button's position instead of counting buttons: toolbar 1 has 9 buttons but 11
// places. A separator after the last button would not be counted.
int toolbarLength(int toolbar)
{
    const auto& buttons = toolbarButtons(toolbar);
    return buttons.empty() ? 0 : buttons.back().position;
}

Command toolbarCommand(int toolbar, int position)
{
    for (const ToolbarButton& b : toolbarButtons(toolbar))
        if (b.position == position)
            return b.command;
    // Separators have no entry in the list, so place 4 of toolbar 0 ends here with kind None, as
    // does an unknown toolbar or place.
    return {};
}

// The order matters, because callers index the array directly: toolbar t belongs to the entry at t
// + 1, which carries band number t + 2.
const std::array<Band, 5>& bands()
{
    static const std::array<Band, 5> list{{
        {1, QStringLiteral("Menu"), QString(), -1},
        {2, QStringLiteral("Topography"), QStringLiteral("Τοπογραφία"), 0},
        {3, QStringLiteral("Synor"), QStringLiteral("Συνορθώσεις"), 1},
        {4, QStringLiteral("Geometry"), QStringLiteral("Αναλ.Γεωμετρία"), 2},
        {5, QStringLiteral("Tools"), QStringLiteral("Εργαλεία"), 3},
    }};
    return list;
}

const std::array<QString, 4>& bandPopUpCaptions()
{
    // The bands' own captions with an access key, so that the menu and the band bar
    // always name a band alike.
    static const std::array<QString, 4> captions = [] {
        std::array<QString, 4> list;
        // The + 1 skips the menu band, which has no caption; k = 0 gives "&Τοπογραφία" from band
        // 2.
        for (std::size_t k = 0; k < list.size(); ++k)
            list[k] = QLatin1Char('&') + bands()[k + 1].caption;
        return list;
    }();
    return captions;
}

// Separators take numbers too, so the Excel import is item 7. frmMain adds the entries in this
// order without passing their numbers, so order and numbers must agree.
const std::vector<GridPopUpItem>& gridPopUpItems()
{
    static const std::vector<GridPopUpItem> items{
        {1, QStringLiteral("&Εισαγωγή Γραμμής"), 0},
        {2, QStringLiteral("&Διαγραφή Γραμμής"), 1},
        {3, QStringLiteral("Διαγραφή &Όλων"), -1},
        {4, kSep, -1},
        {5, QStringLiteral("&Αυτόματη Αρίθμηση"), 2},
        {6, kSep, -1},
        {7, QStringLiteral("Λήψη Σημείων από E&xcel"), -1},
        {8, QStringLiteral("Λήψη Σημείων από Auto&CAD"), -1},
        {9, kSep, -1},
        {10, QStringLiteral("Αποθήκευση σημείων στο Exce&l"), -1},
        {11, QStringLiteral("Ραπορτάρισμα Σημείων στο AutoCA&D"), -1},
    };
    return items;
}

// The menu items hold indexes into this list, so a new glyph belongs at the end; inserting one
// would shift the pictures after it. Icon 4 of item 31 gives "Δh", and icon 12 of item 2 gives
// "±".
const std::vector<QString>& menuImageGlyphs()
{
    // Indexes as the menu bar's icons use them.
    static const std::vector<QString> glyphs{
        QStringLiteral("╱"),  QStringLiteral("∥"),  QStringLiteral("⊥"), QStringLiteral("◯"), QStringLiteral("Δh"),
        QStringLiteral("CAD"), QStringLiteral("⚙"), QStringLiteral("ax"), QStringLiteral("◯3"), QStringLiteral("?"),
        QStringLiteral("www"), QStringLiteral("@"),  QStringLiteral("±")};
    return glyphs;
}

// Indexes 0 to 2 serve grid items 1, 2 and 5; the other items carry -1 and have no picture.
const std::vector<QString>& gridPopUpImageGlyphs()
{
    static const std::vector<QString> glyphs{QStringLiteral("+"), QStringLiteral("−"), QStringLiteral("#")};
    return glyphs;
}

// Each toolbar counts its glyphs from 0 and without separators, so an icon index differs from a
// button's position: on toolbar 1 the button at place 10 has icon 7, "Δh". An unknown toolbar
// gives an empty list.
const std::vector<QString>& toolbarImageGlyphs(int toolbar)
{
    static const std::array<std::vector<QString>, 4> glyphs{{
        {QStringLiteral("Α'"), QStringLiteral("Β'"), QStringLiteral("Γ'"), QStringLiteral("∠"), QStringLiteral("↔"),
         QStringLiteral("Οπ")},
        {QStringLiteral("╱"), QStringLiteral("∥"), QStringLiteral("⊥"), QStringLiteral("◯"), QStringLiteral("∠∠"),
         QStringLiteral("Ογ"), QStringLiteral("Οα"), QStringLiteral("Δh"), QStringLiteral("Όδ")},
        {QStringLiteral("ax"), QStringLiteral("•"), QStringLiteral("◯3"), QStringLiteral("E"), QStringLiteral("▦")},
        {QStringLiteral("CAD"), QStringLiteral("⚙"), QStringLiteral("±"), QStringLiteral("✕")},
    }};
    static const std::vector<QString> empty;
    if (toolbar < 0 || toolbar > 3)
        return empty;
    return glyphs[static_cast<std::size_t>(toolbar)];
}

}  // namespace main_commands
