// The recovery service: copies kept under a session lock, offered only when no live
// instance holds that lock, deleted only when asked to.

#include "platform/recovery/recovery_service.h"
#include "platform/recovery/tests/crashed_session.h"
#include "platform/recovery/tests/writer_gate.h"
#include "testing/test_scope.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <optional>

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

// A write for the writer thread.
recovery::CopyJob writingInBackground(const QByteArray& text)
{
    return [text](const QString& path, const std::atomic<bool>&) { return files::FileResult{writeText(path, text), {}}; };
}

class RecoveryService : public ::testing::Test {
protected:
    QString folder() const { return dir.filePath(QStringLiteral("recovery")); }
    QStringList files() const { return QDir(folder()).entryList(QDir::Files | QDir::Hidden); }
    QString descriptionOf(const QString& copy) const
    {
        return QString::fromUtf8(readText(copy.section(QLatin1Char('.'), 0, -2) + QStringLiteral(".json")));
    }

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

// The writer thread is held with the new copy written: this thread goes on handling its
// events, and the kept copy and description stay as they were until the new ones are
// whole, which then take their places.
TEST_F(RecoveryService, ACopyWrittenOnTheWriterThreadReplacesTheKeptOneOnlyWhenWhole)
{
    Service service(folder());
    ASSERT_TRUE(service.keep(QStringLiteral("drawing"), QStringLiteral("dxf"), {QStringLiteral("/old.dxf"), {}},
                             writing("old")));
    const QString copy = service.ownCopy(QStringLiteral("drawing"));
    recovery_testing::WriterGate gate(service);
    std::optional<files::FileResult> told;
    ASSERT_TRUE(service
                    .startKeeping(QStringLiteral("drawing"), QStringLiteral("dxf"), {QStringLiteral("/new.dxf"), {}},
                                  writingInBackground("new"), [&told](const files::FileResult& result) { told = result; })
                    .ok);
    ASSERT_TRUE(gate.waitForArrivals());
    bool handled = false;
    QTimer::singleShot(0, zarmeti_test::scope(), [&handled] { handled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&handled] { return handled; }, 60000));
    EXPECT_TRUE(service.isKeeping(QStringLiteral("drawing")));
    EXPECT_FALSE(told);
    EXPECT_EQ(readText(copy), "old");
    EXPECT_TRUE(descriptionOf(copy).contains(QStringLiteral("/old.dxf")));

    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&told] { return told.has_value(); }, 60000));
    EXPECT_TRUE(told->ok) << told->error.toStdString();
    EXPECT_FALSE(service.isKeeping(QStringLiteral("drawing")));
    EXPECT_EQ(service.ownCopy(QStringLiteral("drawing")), copy);
    EXPECT_EQ(readText(copy), "new");
    EXPECT_TRUE(descriptionOf(copy).contains(QStringLiteral("/new.dxf")));
    EXPECT_EQ(files().size(), 3) << files().join(' ').toStdString();  // copy, description, lock
}

// A write given up while it is held, written whole, returns at once; dropped, the copy
// is gone and stays gone; cancelled, the kept copy stays. Either way nothing of the
// write is left and its outcome is never told.
TEST_F(RecoveryService, AWriteGivenUpLeavesTheKeptCopyOrNoneAndNothingOfItsOwn)
{
    for (const bool dropped : {true, false}) {
        SCOPED_TRACE(dropped ? "dropped" : "cancelled");
        Service service(folder());
        ASSERT_TRUE(service.keep(QStringLiteral("workbook"), QStringLiteral("xlsx"), {}, writing("old")));
        const QString copy = service.ownCopy(QStringLiteral("workbook"));
        recovery_testing::WriterGate gate(service);
        bool told = false;
        ASSERT_TRUE(service
                        .startKeeping(QStringLiteral("workbook"), QStringLiteral("xlsx"), {},
                                      writingInBackground("new"), [&told](const files::FileResult&) { told = true; })
                        .ok);
        ASSERT_TRUE(gate.waitForArrivals());
        if (dropped)
            service.drop(QStringLiteral("workbook"));
        else
            service.cancelKeeping(QStringLiteral("workbook"));
        EXPECT_FALSE(service.isKeeping(QStringLiteral("workbook")));
        gate.open();
        const QStringList expected = dropped ? QStringList() : QStringList{QFileInfo(copy).fileName()};
        ASSERT_TRUE(QTest::qWaitFor(
            [&] { return QDir(folder()).entryList({QStringLiteral("*.xlsx"), QStringLiteral("*.part")}) == expected; },
            60000))
            << files().join(' ').toStdString();
        EXPECT_FALSE(gate.heldTooLong()) << "giving up waited for the write";
        EXPECT_TRUE(gate.lastWasCancelled());
        if (dropped) {
            ASSERT_TRUE(QTest::qWaitFor([&] { return files().isEmpty(); }, 60000)) << files().join(' ').toStdString();
        } else {
            QTest::qWait(10);  // the writer's word comes and goes
            EXPECT_EQ(readText(copy), "old");
            EXPECT_EQ(files().size(), 3) << files().join(' ').toStdString();
        }
        EXPECT_FALSE(told);
        service.drop(QStringLiteral("workbook"));
    }
}
