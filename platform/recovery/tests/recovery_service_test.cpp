// The recovery service: copies kept under a session lock, offered only when no live
// instance holds that lock, deleted only when asked to.

#include "platform/recovery/recovery_service.h"
#include "platform/recovery/tests/crashed_session.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using recovery::Description;
using recovery::LeftCopy;
using recovery::Service;

namespace {

bool writeText(const QString& path, const QByteArray& text)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}

QByteArray readText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

auto writing(const QByteArray& text)
{
    return [text](const QString& path) { return writeText(path, text); };
}

class RecoveryService : public ::testing::Test {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

}  // namespace

TEST_F(RecoveryService, ALiveInstancesCopiesAreNeverOfferedToAnother)
{
    Service first(folder());
    ASSERT_TRUE(first.keep(QStringLiteral("drawing"), QStringLiteral("dxf"), {}, writing("copy")));
    EXPECT_EQ(files().size(), 3) << files().join(' ').toStdString();  // copy, description, lock

    Service second(folder());
    EXPECT_TRUE(second.claimLeftCopies().empty());
    EXPECT_EQ(files().size(), 3) << "nothing of the live instance is touched";

    first.drop(QStringLiteral("drawing"));
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

TEST_F(RecoveryService, ACrashedRunsCopiesAreOfferedEvenToARunWithItsProcessId)
{
    {
        Service crashed(folder());
        const Description description{QStringLiteral("/data/σχέδιο.dxf"), {QStringLiteral("ARC: 2")}};
        ASSERT_TRUE(crashed.keep(QStringLiteral("drawing"), QStringLiteral("dxf"), description, writing("σχέδιο")));
        ASSERT_TRUE(crashed.keep(QStringLiteral("workbook"), QStringLiteral("xlsx"), {}, writing("βιβλίο")));
        for (const char* application : {"drawing", "workbook"})
            ASSERT_FALSE(recovery_testing::leaveAsCrashed(crashed.ownCopy(application)).isEmpty());
        crashed.drop(QStringLiteral("drawing"));
        crashed.drop(QStringLiteral("workbook"));
    }
    Service restarted(folder());
    // Its own copies of this run are no business of the offer.
    ASSERT_TRUE(restarted.keep(QStringLiteral("drawing"), QStringLiteral("dxf"), {}, writing("νέο")));
    std::vector<LeftCopy> left = restarted.claimLeftCopies();
    ASSERT_EQ(left.size(), 2u);
    std::sort(left.begin(), left.end(), [](const auto& a, const auto& b) { return a.application < b.application; });
    EXPECT_EQ(left[0].application, "drawing");
    EXPECT_EQ(readText(left[0].copyPath), QByteArray("σχέδιο"));
    EXPECT_EQ(left[0].description.originalPath, "/data/σχέδιο.dxf");
    EXPECT_EQ(left[0].description.lost, QStringList{"ARC: 2"});
    EXPECT_LE(left[0].written.secsTo(QDateTime::currentDateTimeUtc()), 60);
    EXPECT_EQ(left[1].application, "workbook");

    // While this run holds them, a third instance starting meanwhile is not offered them.
    Service third(folder());
    EXPECT_TRUE(third.claimLeftCopies().empty());

    // Offered but not chosen: nothing is deleted, and the next start offers them again.
    restarted.release();
    EXPECT_TRUE(QFile::exists(left[0].copyPath));
    left = third.claimLeftCopies();
    ASSERT_EQ(left.size(), 2u);
    restarted.remove(left[0]);  // not this instance's claim
    EXPECT_TRUE(QFile::exists(left[0].copyPath));
    for (const LeftCopy& copy : left)
        third.remove(copy);
    restarted.drop(QStringLiteral("drawing"));
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}

TEST_F(RecoveryService, CopiesKeptAtAnOrdinaryEndAreOfferedNewestFirst)
{
    {
        Service older(folder());
        ASSERT_TRUE(older.keep(QStringLiteral("workbook"), QStringLiteral("xlsx"), {}, writing("1")));
        QThread::msleep(5);
        Service newer(folder());
        ASSERT_TRUE(newer.keep(QStringLiteral("workbook"), QStringLiteral("xlsx"), {}, writing("2")));
    }  // both end without dropping their copies, as the unload does with unsaved work
    Service next(folder());
    const std::vector<LeftCopy> left = next.claimLeftCopies();
    ASSERT_EQ(left.size(), 2u);
    EXPECT_EQ(readText(left[0].copyPath), "2");
    EXPECT_EQ(readText(left[1].copyPath), "1");
}

TEST_F(RecoveryService, LeftoversWithoutACopyAreClearedAndAFailedWriteHoldsNothing)
{
    QDir().mkpath(folder());
    const QString dead = QStringLiteral("20240102T030405006-7-00000001");
    ASSERT_TRUE(writeText(QDir(folder()).filePath(dead + ".lock"), "7\nzarmeti\nhost\n"));
    ASSERT_TRUE(writeText(QDir(folder()).filePath(dead + ".drawing.json"), "{}"));
    ASSERT_TRUE(writeText(QDir(folder()).filePath(dead + ".drawing.dxf.Xy12ab"), "half a copy"));
    Service service(folder());
    EXPECT_FALSE(service.keep(QStringLiteral("drawing"), QStringLiteral("dxf"), {},
                              [](const QString&) { return false; }));
    EXPECT_TRUE(service.claimLeftCopies().empty());
    EXPECT_TRUE(files().isEmpty()) << files().join(' ').toStdString();
}
