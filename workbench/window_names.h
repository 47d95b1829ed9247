#pragma once
// The names of the windows that the main window opens: the menu table, the window
// registry and the windows' objectName all use these constants, so that a name can
// be misspelled in one place only.
//
//     workbench.windows().registerWindow(window_names::frmΑΘεμ, factory);  // the shell
//     setObjectName(window_names::frmΑΘεμ);                              // the window

#include <QString>
#include <QStringList>

namespace window_names {

// Tools.
inline const QString frmCalculator = QStringLiteral("frmCalculator");
inline const QString frmAutoCAD = QStringLiteral("frmAutoCAD");
inline const QString frmΕπιλογές = QStringLiteral("frmΕπιλογές");
inline const QString frmAbout = QStringLiteral("frmAbout");

// Surveying computations.
inline const QString frmΑΘεμ = QStringLiteral("frmΑΘεμ");
inline const QString frmΒΘεμ = QStringLiteral("frmΒΘεμ");
inline const QString frmΓΘεμ = QStringLiteral("frmΓΘεμ");
inline const QString frmΕμπροσθοτομία = QStringLiteral("frmΕμπροσθοτομία");
inline const QString frmΟπισθοτομία = QStringLiteral("frmΟπισθοτομία");
inline const QString frmΑναλυτική = QStringLiteral("frmΑναλυτική");
inline const QString frmΣημεία = QStringLiteral("frmΣημεία");
inline const QString frmΚύκλος3 = QStringLiteral("frmΚύκλος3");
inline const QString frmΕμβαδά = QStringLiteral("frmΕμβαδά");
inline const QString frmΤετράγωνο = QStringLiteral("frmΤετράγωνο");

// Network adjustments.
inline const QString frmΣυνορθώσειςΕμπροσθ = QStringLiteral("frmΣυνορθώσειςΕμπροσθ");
inline const QString frmΣυνορθώσειςΟπισθ = QStringLiteral("frmΣυνορθώσειςΟπισθ");
inline const QString frmΧωροσταθμικό = QStringLiteral("frmΧωροσταθμικό");
inline const QString frmΌδευση = QStringLiteral("frmΌδευση");

// Geometric fits.
inline const QString frmΣυν_Ευθεία = QStringLiteral("frmΣυν_Ευθεία");
inline const QString frmΣυν_Παράλ = QStringLiteral("frmΣυν_Παράλ");
inline const QString frmΣυν_Κάθετες = QStringLiteral("frmΣυν_Κάθετες");
inline const QString frmΣυν_Κύκλος = QStringLiteral("frmΣυν_Κύκλος");

// Every name above.
inline const QStringList& allWindowNames()
{
    static const QStringList names{
        frmCalculator,   frmAutoCAD,      frmΕπιλογές,           frmAbout,           frmΑΘεμ,
        frmΒΘεμ,         frmΓΘεμ,         frmΕμπροσθοτομία,      frmΟπισθοτομία,     frmΑναλυτική,
        frmΣημεία,       frmΚύκλος3,      frmΕμβαδά,             frmΤετράγωνο,       frmΣυνορθώσειςΕμπροσθ,
        frmΣυνορθώσειςΟπισθ, frmΧωροσταθμικό, frmΌδευση,         frmΣυν_Ευθεία,      frmΣυν_Παράλ,
        frmΣυν_Κάθετες,  frmΣυν_Κύκλος,
    };
    return names;
}

}  // namespace window_names
