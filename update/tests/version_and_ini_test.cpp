/*
 * Pins down the parts of the update check that need neither a server nor a window: comparing and
 * vetting version texts, cleaning text for display, vetting links, reading INI values, creating
 * the local copy's file and naming the status numbers. Most tests run a table of inputs through
 * one function and print the input when a row fails. The folder tests work on real temporary
 * folders, which are removed when their objects go out of scope.
 */
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include "update/connection_status.h"
#include "update/ini_reader.h"
#include "update/remote_file.h"
#include "update/update_folder.h"
#include "update/version_check.h"

namespace {

TEST(VersionCheck, OfferedVersionAgainstRunning123)
{
    struct Case {
        const char* offered;
        bool newer;
    };
    // Text without leading digits counts as 0, so "" and "v2" both read as 0.0.0, and "1.2.x" as
    // 1.2.0, all older than 1.2.3. "1.2.3b" reads as 1.2.3, which is equal and so not newer.
    const Case cases[] = {
        {"1.2.4", true},   {"1.3", true},       {"2", true},      {"1.10.0", true},  // parts compare as numbers
        {"1.2.3", false},  {"1.2", false},      {"1.2.3.9", false},                  // a fourth part is ignored
        {"1.2.10", true},  {"0.9.9", false},    {"1.1.99", false},
        {"1.2.3b", false}, {"1.2.4rc1", true},  {"1.2.x", false},                   // reading stops at a non-digit
        {" 1.2. 4", true}, {"", false},         {"v2", false},
        {"99999999999.0.0", true},  // beyond any 16-bit part
    };
    for (const Case& c : cases)
        EXPECT_EQ(version_check::IsNewerVersion(QString::fromUtf8(c.offered), 1, 2, 3), c.newer) << c.offered;
}

// This check is stricter than the comparison: "1.2.4rc1" counts as newer than 1.2.3 above, yet is
// not well formed here.
TEST(VersionCheck, AVersionIsDigitsAndDots)
{
    struct Case {
        QString version;
        bool wellFormed;
    };
    // Empty parts are allowed as long as there is a digit somewhere, which is why "1..2" passes
    // and "..." does not. Only the ASCII digits count, so a general test for digits in the
    // function would break the last rows.
    const Case cases[] = {
        {QStringLiteral("1.2.4"), true}, {QStringLiteral("2"), true}, {QStringLiteral("1.2.3.9"), true},
        {QStringLiteral("1..2"), true},  {QStringLiteral(".5"), true},
        {QString(), false},              {QStringLiteral("..."), false}, {QStringLiteral("1.2.4rc1"), false},
        {QStringLiteral("1 .2"), false}, {QStringLiteral("-1.2"), false},
        {QStringLiteral("1.2\u2028VIRUS"), false}, {QStringLiteral("1.0.0\u202E9.9.9"), false},
        {QStringLiteral("1.2\u0085"), false},      {QStringLiteral("\u0661.\u0662"), false},  // digits of another script
        {QStringLiteral("\uFF11.2"), false},       // a full-width digit
    };
    for (const Case& c : cases)
        EXPECT_EQ(version_check::isWellFormedVersion(c.version), c.wellFormed) << c.version.toStdString();
}

TEST(VersionCheck, OutsideTextShowsOnOneLineInTheOrderWritten)
{
    // Line breaks and control characters become one space each, whereas direction controls vanish
    // without a trace. In the third row the two spaces were in the text already; nothing is put
    // where the controls stood.
    const std::pair<QString, QString> cases[] = {
        {QStringLiteral("Ζαρμέτη"), QStringLiteral("Ζαρμέτη")},
        {QStringLiteral("a\u2028b\u2029c\u0085d\ne\rf"), QStringLiteral("a b c d e f")},
        {QStringLiteral("1.0.0 \u202Eesrever\u202C 9"), QStringLiteral("1.0.0 esrever 9")},
        {QStringLiteral("\u202A\u202B\u202D\u2066\u2067\u2068\u2069\u200E\u200F\u061Cx"), QStringLiteral("x")},
        {QStringLiteral("\u05E9\u05DC\u05D5\u05DD"), QStringLiteral("\u05E9\u05DC\u05D5\u05DD")},  // right-to-left text itself stays
    };
    for (const auto& [text, shown] : cases)
        EXPECT_EQ(version_check::shownOnOneLine(text), shown) << text.toStdString();
}

TEST(VersionCheck, OnlyWebLinksOfBoundedLengthAreOpened)
{
    struct Case {
        QString link;
        bool opened;
    };
    // The part before the filler is 20 characters long, so this link has exactly 2048, the longest
    // one accepted; one more character in the table below tips it over.
    const QString longPath = QStringLiteral("https://example.org/") + QString(2048 - 20, QLatin1Char('a'));
    // The refused rows fail for different reasons: a scheme other than http or https, a single
    // slash, a missing host, or a leading space, which is not trimmed away.
    const Case cases[] = {
        {QStringLiteral("https://example.org/zarmeti/download"), true},
        {QStringLiteral("HTTP://example.org/x?a=1,2&b=%20"), true},
        {longPath, true},
        {longPath + QLatin1Char('a'), false},
        {QStringLiteral("file:///etc/passwd"), false},
        {QStringLiteral("javascript:x"), false},
        {QStringLiteral("/usr/bin/xterm"), false},
        {QStringLiteral("C:\\Windows\\notepad.exe"), false},
        {QStringLiteral("https:/example.org"), false},
        {QStringLiteral("https://"), false},
        {QStringLiteral(" https://example.org/"), false},
        {QString(), false},
    };
    // Shortened so that a failing 2048-character link does not flood the output.
    for (const Case& c : cases)
        EXPECT_EQ(version_check::isOpenableLink(c.link), c.opened) << c.link.left(60).toStdString();
}

TEST(IniReader, ReadsValuesAsWritten)
{
    // One text holds all the traps: a byte order mark, a section name with spaces inside its
    // brackets, a key given twice, a commented-out key ahead of the real one, and a second section
    // of the same name.
    const QByteArray text = "\xEF\xBB\xBF; update information\r\n"
                            "[Other]\r\nversion=9.9.9\r\n"
                            "[ update ]\r\n"
                            "  Version =  2.1.0  \r\n"
                            "version=3.0.0\r\n"
                            ";infolink=https://commented.example/\r\n"
                            "InfoLink=\"https://example.org/get?a=1,2&b=50%25;x=y\"\r\n"
                            "quoted='single'\r\n"
                            "half=\"open\r\n"
                            "equation=a=b\r\n"
                            "long=" + QByteArray(300, 'z') + "\r\n"
                            "[Update]\r\nlate=ignored\r\n";
    struct Case {
        const char* section;
        const char* key;
        QString value;
    };
    // Quotes go only as a pair, so the lone one in "half" stays. The value ends neither at a
    // further "=" nor at the ";" inside the quoted link, and "%25" is not decoded.
    const Case cases[] = {
        {"Update", "version", QStringLiteral("2.1.0")},  // trimmed, first match, case ignored
        {"UPDATE", "infolink", QStringLiteral("https://example.org/get?a=1,2&b=50%25;x=y")},
        {"Update", "quoted", QStringLiteral("single")},
        {"Update", "half", QStringLiteral("\"open")},
        {"Update", "equation", QStringLiteral("a=b")},
        {"Update", "long", QString(300, QLatin1Char('z'))},  // no cut at 254
        {"Update", "late", QString()},                      // only the first section of a name
        {"Update", "missing", QString()},
        {"Missing", "version", QString()},
        {"Other", "version", QStringLiteral("9.9.9")},
    };
    for (const Case& c : cases)
        EXPECT_EQ(mINI::iniValue(QLatin1String(c.section), QLatin1String(c.key), text), c.value) << c.key;
}

// A caller cannot tell a file that is missing from a key that is missing: both give an empty text.
TEST(IniReader, MissingFileGivesEmptyText)
{
    EXPECT_EQ(mINI::GetINIValue(QStringLiteral("Update"), QStringLiteral("version"),
                                QStringLiteral("/nonexistent/folder/update0.ini")),
              QString());
}

TEST(UpdateFolder, FirstFreeNameIsCreatedExclusively)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Each file is closed at the end of its round, which also writes out its content. The gap at 2
    // shows that the search takes the first free number and not the one after the highest.
    for (const char* name : {"update0.ini", "update1.ini", "update3.ini"}) {
        QFile f(folder.filePath(QLatin1String(name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("taken");
    }
    EXPECT_EQ(QFileInfo(update_folder::GetFreeUpdateFileName(folder.path())).fileName(), QStringLiteral("update2.ini"));
    EXPECT_TRUE(QFileInfo::exists(folder.filePath(QStringLiteral("update2.ini"))));
    // The first call left update2.ini on disk, so the second passes over 2 and 3 and arrives at 4.
    EXPECT_EQ(QFileInfo(update_folder::GetFreeUpdateFileName(folder.path())).fileName(), QStringLiteral("update4.ini"));
    // The content proves that a name in use was skipped and its file not emptied by the attempt to
    // open it.
    QFile kept(folder.filePath(QStringLiteral("update0.ini")));
    ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
    EXPECT_EQ(kept.readAll(), QByteArray("taken"));

    // In a folder that does not exist the very first attempt ends the search, since the failure is
    // not due to a name in use.
    EXPECT_EQ(update_folder::GetFreeUpdateFileName(folder.filePath(QStringLiteral("no-such-folder"))), QString());
}

TEST(UpdateFolder, PrivateFolderIsForTheOwnerAloneAndGoesAway)
{
    // Kept outside the inner block, because the folder object is gone by the time the path is
    // checked again.
    QString path;
    {
        const auto folder = update_folder::makePrivateFolder();
        ASSERT_TRUE(folder);
        path = folder->path();
        const auto permissions = QFileInfo(path).permissions();
        EXPECT_TRUE(permissions.testFlag(QFileDevice::WriteOwner));
        // The flags are masked together, so a single permission for the group or for others is
        // enough to fail.
        EXPECT_FALSE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther));
        // Puts a file into the folder, so that the removal checked below has to cope with a folder
        // that is not empty.
        EXPECT_FALSE(update_folder::GetFreeUpdateFileName(path).isEmpty());
    }
    EXPECT_FALSE(QFileInfo::exists(path));
}

TEST(ConnectionStatusText, NumbersZeroToEightAndNothingElse)
{
    // The position in the list is the status number, so the order matters, and the texts must
    // match those of FormatMessage letter by letter.
    const QStringList texts = {"Connected",    "Connection Failed", "Operation Started",
                               "Operation Failed", "Operation Suceeded", "Disconnected",
                               "Query Sent",   "Query Completed",   "Query Failed"};
    for (int i = 0; i < texts.size(); ++i)
        EXPECT_EQ(cRemoteFile::FormatMessage(i), texts.at(i));
    // The numbers just outside both ends give an empty text.
    EXPECT_EQ(cRemoteFile::FormatMessage(-1), QString());
    EXPECT_EQ(cRemoteFile::FormatMessage(9), QString());
}

}  // namespace
