// Qt's own dialogs speak the program's language once the catalogues are installed.

#include "platform/translations/qt_translations.h"

#include <QApplication>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLabel>
#include <QLibraryInfo>
#include <QMessageBox>
#include <QPushButton>

#include <gtest/gtest.h>

// Checks texts from two contexts of the table, QFileDialog and QPlatformTheme, through real
// widgets.
TEST(QtTranslations, FileDialogsAndStandardButtonsSpeakGreek)
{
    // Made before the dialogs, which fetch their texts as they are built.
    const qt_translations::InstalledTranslations greek(*qApp, qt_translations::Program_Language());
    // At least one, not exactly one: the built-in table is there for Greek, and the machine may
    // add catalogues of Qt's.
    ASSERT_GE(greek.count(), 1);

    QFileDialog open(nullptr, QStringLiteral("Άνοιγμα βιβλίου εργασίας"));
    // The labels and the button box looked up below are Qt's own widgets; a native dialog would
    // not offer them.
    open.setOption(QFileDialog::DontUseNativeDialog);
    // The accept mode decides whether the button box holds Open or Save, so the save text needs a
    // second dialog.
    open.setAcceptMode(QFileDialog::AcceptOpen);
    EXPECT_EQ(open.findChild<QLabel*>(QStringLiteral("fileNameLabel"))->text(), QStringLiteral("Ό&νομα αρχείου:"));
    EXPECT_EQ(open.findChild<QLabel*>(QStringLiteral("lookInLabel"))->text(), QStringLiteral("Αναζήτηση σε:"));
    EXPECT_EQ(open.findChild<QLabel*>(QStringLiteral("fileTypeLabel"))->text(), QStringLiteral("Αρχεία τύπου:"));
    const auto* buttons = open.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(buttons, nullptr);
    EXPECT_EQ(buttons->button(QDialogButtonBox::Cancel)->text(), QStringLiteral("Άκυρο"));
    EXPECT_EQ(buttons->button(QDialogButtonBox::Open)->text(), QStringLiteral("Ά&νοιγμα"));

    QFileDialog save(nullptr, QStringLiteral("Αποθήκευση"));
    save.setOption(QFileDialog::DontUseNativeDialog);
    save.setAcceptMode(QFileDialog::AcceptSave);
    const auto* saveButtons = save.findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
    ASSERT_NE(saveButtons, nullptr);
    EXPECT_EQ(saveButtons->button(QDialogButtonBox::Save)->text(), QStringLiteral("Α&ποθήκευση"));

    QMessageBox box(QMessageBox::Question, QStringLiteral("Ερώτηση"), QStringLiteral("Συνέχεια;"),
                    QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Yes)->text(), QStringLiteral("&Ναι"));
    EXPECT_EQ(box.button(QMessageBox::No)->text(), QStringLiteral("Ό&χι"));
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Άκυρο"));
}

TEST(QtTranslations, RemovedCataloguesLeaveQtsOwnTexts)
{
    {
        // The inner block ends the object's life, so its destructor has run before the message box
        // is built.
        const qt_translations::InstalledTranslations greek(*qApp, qt_translations::Program_Language());
    }
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Cancel);
    // With no translator left to answer, Qt falls back to the source text.
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
}

// For a language Qt has catalogues of, the system's catalogue is found in Qt's
// translations folder (Debian's package of Qt 6 translations).
TEST(QtTranslations, QtsOwnCataloguesAreLoadedWhereTheSystemHasThem)
{
    // The same folder the constructor loads from, so the skip below depends on the file it would
    // find.
    const QString folder = QLibraryInfo::path(QLibraryInfo::TranslationsPath);
    if (!QFile::exists(folder + QStringLiteral("/qtbase_de.qm")))
        GTEST_SKIP() << "Qt's translations are not installed in " << folder.toStdString();
    // German gets no built-in table, so a count of 1 or more shows that a catalogue was loaded
    // from the folder. The locale names a country too, yet qtbase_de.qm is found, because load()
    // also tries the name without it.
    const qt_translations::InstalledTranslations german(*qApp, QLocale(QLocale::German, QLocale::Germany));
    EXPECT_GE(german.count(), 1);
    QMessageBox box(QMessageBox::Question, QStringLiteral("t"), QStringLiteral("x"), QMessageBox::Cancel);
    EXPECT_EQ(box.button(QMessageBox::Cancel)->text(), QStringLiteral("Abbrechen"));
}
