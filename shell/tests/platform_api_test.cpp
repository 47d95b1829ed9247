/*
 * Checks what the shell asks of the desktop around it: sounds, web addresses, locale signs,
 * folders, window states and help pages. The fixture hands its Desktop recorders instead of a real
 * sound player and address opener, so a call such as Play_Sound or Shell_Open ends as an entry in
 * sounds or opened, which the test then reads. Tests of the real player first take the recorder
 * away with an empty setSoundPlayer. The window tests call platform_api on plain Qt widgets and
 * read their flags and states back.
 */
#include "shell/platform_api.h"

#include "shell/desktop.h"
#include "shell/help_window.h"
#include "shell/program_info.h"
#include "shell_test_support.h"
#include "testing/scripted_messages.h"

#include <QDialog>
#include <QFile>
#include <QLocale>
#include <QSoundEffect>
#include <QTextBrowser>

#include <stdexcept>

namespace {

using PlatformApiTest = ShellFixture;

TEST_F(PlatformApiTest, SoundsComeFromTheSoundsFolderByNumber)
{
    // With no file name the number picks the file, so 7 gives Sounds/Sound_7 in the program
    // folder; with a file name the number 3 is ignored.
    desktop.Play_Sound({}, 7);
    desktop.Play_Sound("/tmp/own.wav", 3);
    ASSERT_EQ(sounds.size(), 2u);
    EXPECT_EQ(sounds[0], folder.path() + "/Sounds/Sound_7");
    EXPECT_EQ(sounds[1], "/tmp/own.wav");
}

TEST_F(PlatformApiTest, AFailingSoundPlayerIsReportedOnceAndThenSilent)
{
    // The failure goes to a sink of the test's own, where the ScopedAssistant keeps each request
    // for the checks below.
    messages::MessageSink sink;
    messages::ScopedAssistant box(sink);
    desktop.reportFailuresTo(sink);
    desktop.setSoundPlayer([](const QString&) { throw std::runtime_error("no audio"); });
    desktop.Play_Sound({}, 9);
    desktop.Play_Sound({}, 9);
    // Two failing plays leave one request: the first failure is told, the second is swallowed.
    ASSERT_EQ(box.requests().size(), 1u);
    EXPECT_EQ(box.requests()[0].AssistantType, 7);
    EXPECT_NE(box.requests()[0].strLabels.find("Play_Sound"), std::string::npos);
}

TEST_F(PlatformApiTest, HelpAndSoundsOfAnInstalledProgramComeFromItsDataFolder)
{
    // The build keeps them beside the program (the fixture's folder has help/).
    EXPECT_EQ(desktop.Data_Folder(), folder.path());
    // An installed program's folder has none: they lie in share/zarmeti.
    const QString programs = folder.filePath(QStringLiteral("installed/libexec/zarmeti"));
    // The data folder is given relative to the program folder; cleanPath folds the joined path so
    // that it can be compared as text with what Data_Folder returns.
    const QString data = QDir::cleanPath(QDir(programs).filePath(QStringLiteral(ZARMETI_DATA_FROM_PROGRAMS)));
    ASSERT_TRUE(QDir().mkpath(programs));
    ASSERT_TRUE(QDir().mkpath(data + QStringLiteral("/help/Manual")));
    desktop.setProgramFolder(programs);
    // The same Desktop gave the fixture's folder a moment ago, so the answer must follow
    // setProgramFolder and not be kept from the first call.
    EXPECT_EQ(desktop.Data_Folder(), data);
    // No Sounds folder was made here: soundFile builds the path without asking whether the file
    // exists.
    EXPECT_EQ(desktop.soundFile(7), data + QStringLiteral("/Sounds/Sound_7"));
    EXPECT_EQ(program_info::registrationProgram(desktop.Program_Folder()), programs + QStringLiteral("/register"));
}

TEST_F(PlatformApiTest, MissingSoundFileIsSilent)
{
    // The real player loads no sound for a missing file and tells the user nothing.
    desktop.setSoundPlayer({});
    messages::ScopedAssistant noMessages(workbench.messages());
    // Effects left in the application by earlier tests are counted first, so only a change in the
    // number matters.
    const qsizetype effectsBefore = qApp->findChildren<QSoundEffect*>().size();
    desktop.Play_Sound({}, 7);
    desktop.Play_Sound(folder.filePath("nothing.wav"), 0);
    EXPECT_EQ(qApp->findChildren<QSoundEffect*>().size(), effectsBefore);
    EXPECT_TRUE(noMessages.requests().empty());
}

// A short silent WAV file (8 kHz, 8 bits, mono, a tenth of a second).
void writeSilentWav(const QString& path)
{
    // 800 samples at 8000 a second last 0.1 second.
    const quint32 samples = 800;
    QByteArray wav("RIFF");
    // WAV numbers are stored low byte first; shifting writes them so on any machine: 8000 is
    // 0x1F40 and becomes 40 1F 00 00.
    const auto put32 = [&wav](quint32 v) { for (int i = 0; i < 4; ++i) wav.append(char((v >> (8 * i)) & 0xFF)); };
    const auto put16 = [&wav](quint16 v) { wav.append(char(v & 0xFF)).append(char(v >> 8)); };
    // The RIFF size counts what follows it: 4 bytes of WAVE, 24 of the format chunk and 8 of the
    // data header make 36, and with the 800 samples 836.
    put32(36 + samples);
    wav.append("WAVEfmt ");
    put32(16);
    put16(1);     // PCM
    put16(1);     // mono
    put32(8000);  // samples a second
    put32(8000);  // bytes a second
    put16(1);     // bytes a sample
    put16(8);     // bits a sample
    wav.append("data");
    put32(samples);
    // Samples of 8 bits are unsigned in WAV, so silence is the middle value 0x80; zeros would be
    // the lowest level.
    wav.append(QByteArray(samples, char(0x80)));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(wav);
}

TEST_F(PlatformApiTest, TheFirstSoundLoadsTheSoundPlayerWhichKeepsOneEffectPerFile)
{
    desktop.setSoundPlayer({});
    messages::ScopedAssistant noMessages(workbench.messages());
    const QString sound = folder.filePath(QStringLiteral("own.wav"));
    writeSilentWav(sound);
    const qsizetype effectsBefore = qApp->findChildren<QSoundEffect*>().size();
    desktop.Play_Sound(sound, 0);
    desktop.Play_Sound(sound, 0);
    const QList<QSoundEffect*> effects = qApp->findChildren<QSoundEffect*>();
    // Two plays of one path add a single effect: the second play finds the one the first made.
    EXPECT_EQ(effects.size(), effectsBefore + 1);
    EXPECT_TRUE(noMessages.requests().empty());
    // The sound is decoded on a thread of the multimedia library's own: the test ends
    // once it is, so that the effect is not freed with its sample half made.
    for (const QSoundEffect* effect : effects)
        EXPECT_TRUE(QTest::qWaitFor([effect] { return effect->status() != QSoundEffect::Loading; }, 60000));
}

TEST_F(PlatformApiTest, OnlyWebAndMailAddressesAreOpened)
{
    struct Case { const char* target; bool opened; };
    const Case cases[] = {
        {"https://zarmeti.example.org/", true}, {"http://example.org/a?b=1", true},
        {"mailto:someone@example.org", true},   {"MAILTO:someone@example.org", true},
        {"file:///etc/passwd", false},          {"/usr/bin/xterm", false},
        {"javascript:alert(1)", false},         {"", false},
        {"smb://server/share", false},
    };
    for (const auto& c : cases) {
        // The recorder only appends, so it is emptied for each case; a refused address must leave
        // it empty, which shows that the opener was not even called.
        opened.clear();
        EXPECT_EQ(desktop.Shell_Open(QString::fromUtf8(c.target)), c.opened) << c.target;
        EXPECT_EQ(opened.size(), c.opened ? 1u : 0u) << c.target;
    }
}

TEST_F(PlatformApiTest, LocaleSeparators)
{
    // Fixed locales make the expected signs independent of the machine's settings; the system
    // locale below can only be checked for being non-empty.
    const QLocale greek(QLocale::Greek, QLocale::Greece);
    EXPECT_EQ(platform_api::Locale_Info(greek, platform_api::DecimalSeparator), ",");
    EXPECT_EQ(platform_api::Locale_Info(greek, platform_api::ThousandsSeparator), ".");
    EXPECT_EQ(platform_api::Locale_Info(QLocale::c(), platform_api::DecimalSeparator), ".");
    // 99 is no known kind of information and gives an empty text.
    EXPECT_EQ(platform_api::Locale_Info(QLocale::c(), 99), "");
    EXPECT_FALSE(platform_api::System_Locale_Info(platform_api::DecimalSeparator).isEmpty());
}

TEST_F(PlatformApiTest, FoldersEndAsExpected)
{
    EXPECT_TRUE(platform_api::Temp_Directory().endsWith('/'));
    EXPECT_FALSE(platform_api::Windows_Directory().isEmpty());
    EXPECT_EQ(desktop.Program_Folder(), folder.path());
}

TEST_F(PlatformApiTest, SetOnTopKeepsTheWindowShownAndCanBeUndone)
{
    QWidget window;
    window.show();
    // Qt hides a widget when its window flags change, so the window has to be shown again after
    // each change; hence the visibility checks.
    platform_api::Set_On_Top(&window, true);
    EXPECT_TRUE(window.isVisible());
    EXPECT_TRUE(window.windowFlags() & Qt::WindowStaysOnTopHint);
    platform_api::Set_On_Top(&window, false);
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(PlatformApiTest, SetOnTopLeavesAModalDialogRunning)
{
    QDialog dialog;
    bool shownAfter = false;
    // The timers fire inside exec(). The second one lets the event loop turn once more after the
    // call: had hiding the dialog ended the loop, exec() would return Rejected and shownAfter
    // would stay false.
    QTimer::singleShot(0, &dialog, [&] {
        platform_api::Set_On_Top(&dialog, true);
        QTimer::singleShot(0, &dialog, [&] {
            shownAfter = dialog.isVisible();
            dialog.accept();
        });
    });
    EXPECT_EQ(dialog.exec(), QDialog::Accepted) << "the dialog's own answer, not an end forced by the call";
    EXPECT_TRUE(shownAfter);
    EXPECT_TRUE(dialog.windowFlags() & Qt::WindowStaysOnTopHint);
}

TEST_F(PlatformApiTest, RestoreWindowSetsOrKeepsTheShowState)
{
    QWidget window;
    window.showMinimized();
    platform_api::Restore_Window(&window, 5);  // an unknown state keeps the state
    EXPECT_TRUE(window.isMinimized());
    platform_api::Restore_Window(&window, platform_api::ShowMaximized);
    EXPECT_TRUE(window.isMaximized());
    platform_api::Restore_Window(&window, platform_api::ShowNormal);
    EXPECT_FALSE(window.isMaximized() || window.isMinimized());
    EXPECT_TRUE(window.isVisible());
}

TEST_F(PlatformApiTest, HelpPagesAndThePageNotFoundNotice)
{
    // The topic is written with a backslash, yet it must find help/Manual/Home.htm, which the
    // fixture wrote.
    desktop.Show_Help_Topic("Manual\\Home.htm");
    HelpWindow* help = desktop.helpWindow();
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->showingNotFound());
    // A missing page, a path leading out of the help folder, an absolute path and an empty name
    // all end at the notice, in the same window.
    for (const char* page : {"Manual\\Manual_AThem.htm", "..\\store.ini", "/etc/passwd", ""}) {
        desktop.Show_Help_Topic(QString::fromUtf8(page));
        EXPECT_TRUE(help->showingNotFound()) << page;
    }
    auto* browser = help->findChild<QTextBrowser*>("txtHelp");
    ASSERT_NE(browser, nullptr);
    EXPECT_TRUE(browser->toPlainText().contains("δεν βρέθηκε"));
    help->close();
}

TEST_F(PlatformApiTest, FindWindowByName)
{
    QWidget window;
    window.setObjectName("XLMAIN");
    // The object name alone is not enough: a window that was never shown is not found.
    EXPECT_EQ(platform_api::Find_Window("XLMAIN"), nullptr);
    window.show();
    EXPECT_EQ(platform_api::Find_Window("XLMAIN"), &window);
}

}  // namespace
