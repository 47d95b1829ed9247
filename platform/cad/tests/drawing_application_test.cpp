#include "platform/cad/drawing_application.h"
#include "platform/cad/dxf_file.h"
#include "platform/cad/entities.h"
#include "platform/cad/tests/held_reads.h"

#include "platform/questions/questions.h"
#include "platform/recovery/recovery_service.h"
#include "platform/recovery/tests/writer_gate.h"
#include "testing/scripted_answers.h"
#include "testing/test_scope.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <random>
#include <utility>

namespace drawing_application_test {

using namespace cad;
using questions::ScopedAnswers;
using cad_testing::ReadHold;
using cad_testing::writeLinesDrawing;

namespace {

// The application with a recovery folder and file names of the test's own.
class DrawingApplication : public ::testing::Test {
protected:
    void SetUp() override
    {
        app().setRecoveryFolder(dir.filePath("recovery").toStdString());
        app().setFileChooser([this](bool, const std::string& suggestion) {
            suggested.push_back(suggestion);
            return chosenName;
        });
    }
    Application& app() { return application; }
    std::string path(const char* name) const { return dir.filePath(name).toStdString(); }
    static bool exists(const std::string& p) { return QFile::exists(QString::fromStdString(p)); }
    QStringList recoveryFiles() const
    {
        return QDir(dir.filePath("recovery")).entryList(QDir::Files | QDir::Hidden);
    }
    // The entities of the model space of this run's copy; -1 when it cannot be read.
    long entitiesInCopy()
    {
        Drawing copy;
        dxf::LoadReport report;
        if (!dxf::loadDrawing(copy, app().recoveryCopyPath(), report))
            return -1;
        return static_cast<long>(copy.modelSpace().count());
    }

    QTemporaryDir dir;
    std::string chosenName;
    std::vector<std::string> suggested;
    // Before the application, which holds reads it may still be ending.
    ReadHold hold;
    recovery::Service recoveryService;
    Application application{recoveryService};
};

}  // namespace

TEST_F(DrawingApplication, StartsWithAnEmptyDrawingThatNeedsNoSaving)
{
    EXPECT_FALSE(app().isRunning());
    Start_Drawing_Application(app());
    ASSERT_TRUE(app().isRunning());
    EXPECT_EQ(app().activeDocument()->modelSpace().count(), 0u);
    ScopedAnswers none(app());
    EXPECT_TRUE(Ask_Save_Drawing_Before_Exit(app()));
    EXPECT_TRUE(none.requests().empty());
}

TEST_F(DrawingApplication, UnsavedWorkIsNeverDroppedSilently)
{
    app().newDrawing().modelSpace().addPoint({1, 2, 0});
    {
        ScopedAnswers cancel(app(), {2});  // "Άκυρο"
        EXPECT_FALSE(Ask_Save_Drawing_Before_Exit(app()));
        EXPECT_FALSE(app().closeDrawing());
        EXPECT_TRUE(app().isRunning());
    }
    {
        // "Ναι" without a name chosen: nothing is saved and the drawing stays open.
        ScopedAnswers yes(app(), {0});
        EXPECT_FALSE(app().closeDrawing());
        EXPECT_TRUE(app().isRunning());
    }
    chosenName = path("work");
    ScopedAnswers yes(app(), {0});
    EXPECT_TRUE(app().closeDrawing());
    EXPECT_FALSE(app().isRunning());
    EXPECT_TRUE(exists(path("work.dxf")));
}

// While a command holds the drawing (it waits, say, for the answer to its question)
// nothing closes or replaces the drawing, changed or not: each way is refused with one
// plain message and no question. Once the command has ended they ask as before.
TEST_F(DrawingApplication, NothingClosesOrReplacesADrawingThatACommandHolds)
{
    chosenName = path("kept.dxf");
    app().newDrawing().modelSpace().addPoint({1, 2, 0});
    ASSERT_TRUE(app().save());
    std::optional<CommandHold> hold(std::in_place, app());
    const std::pair<const char*, std::function<bool()>> ways[] = {
        {"closing", [&] { return app().closeDrawing(); }},
        {"opening a file", [&] { return app().openFile(chosenName); }},
        {"a new drawing (File > Νέο asks this first)", [&] { return app().confirmUnsavedWork(); }},
        {"the end of the program", [&] { return Ask_Save_Drawing_Before_Exit(app()); }},
    };
    for (const bool changed : {false, true}) {
        if (changed)
            app().activeDocument()->modelSpace().addPoint({3, 4, 0});
        for (const auto& [way, attempt] : ways) {
            SCOPED_TRACE(std::string(way) + (changed ? ", changed" : ", unchanged"));
            ScopedAnswers told(app());
            EXPECT_FALSE(attempt());
            ASSERT_EQ(told.requests().size(), 1u);
            EXPECT_EQ(told.requests()[0].strButtons, "");
            EXPECT_EQ(told.requests()[0].AssistantType, 4);
            ASSERT_TRUE(app().isRunning());
            EXPECT_EQ(app().activeDocument()->modelSpace().count(), changed ? 2u : 1u);
            EXPECT_EQ(app().activeDocument()->isModified(), changed);
        }
    }
    hold.reset();
    ScopedAnswers drop(app(), {1});  // "Όχι"
    EXPECT_TRUE(app().closeDrawing());
    ASSERT_EQ(drop.requests().size(), 1u);
    EXPECT_EQ(drop.requests()[0].strButtons, "Ναι|Όχι|Άκυρο");
}

TEST_F(DrawingApplication, LossyLoadIsReportedAndSaveAsksForANewName)
{
    const std::string original = path("foreign.dxf");
    {
        QFile file(QString::fromStdString(original));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n0\n20\n0\n30\n0\n11\n1\n21\n1\n31\n0\n"
                   "0\nSPLINE\n8\n0\n0\nENDSEC\n0\nEOF\n");
    }
    ScopedAnswers messages(app());
    ASSERT_TRUE(app().openFile(original));
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_NE(messages.requests()[0].strLabels.find("SPLINE: 1"), std::string::npos);
    EXPECT_TRUE(app().needsNewName());
    EXPECT_EQ(app().activeDocument()->modelSpace().count(), 1u);

    const QByteArray before = [&] {
        QFile f(QString::fromStdString(original));
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    chosenName.clear();
    EXPECT_FALSE(app().save());  // no name given: nothing written
    EXPECT_EQ(suggested, std::vector<std::string>{path("foreign - αντίγραφο.dxf")});
    // The original chosen all the same (the dialog's "replace?" answered yes) is refused.
    chosenName = original;
    {
        ScopedAnswers refused(app());
        EXPECT_FALSE(app().save());
        ASSERT_EQ(refused.requests().size(), 1u);
        EXPECT_EQ(refused.requests()[0].strLabels.rfind("Η αποθήκευση δεν έγινε", 0), 0u);
        EXPECT_FALSE(app().saveAs(path("foreign")));
    }
    chosenName = path("kept.dxf");
    EXPECT_TRUE(app().save());
    EXPECT_EQ(app().fileName(), chosenName);
    QFile f(QString::fromStdString(original));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), before);
    EXPECT_FALSE(app().needsNewName());
}

// A file that names hundreds of kinds of entity gives a message of a few dozen lines.
TEST_F(DrawingApplication, TheMessageOfALossyLoadIsCut)
{
    const std::string original = path("kinds.dxf");
    {
        std::string entities;
        for (int i = 0; i < 500; ++i)
            entities += "0\nKIND" + std::to_string(i) + "\n8\n0\n";
        QFile file(QString::fromStdString(original));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(("0\nSECTION\n2\nENTITIES\n" + entities + "0\nENDSEC\n0\nEOF\n").c_str());
    }
    ScopedAnswers messages(app());
    ASSERT_TRUE(app().openFile(original));
    ASSERT_EQ(messages.requests().size(), 1u);
    const std::string& text = messages.requests()[0].strLabels;
    EXPECT_LE(std::count(text.begin(), text.end(), '\n'), 60) << text.size();
    EXPECT_NE(text.find("… και άλλα 450 είδη"), std::string::npos);
}

// The file dialog asked about the name typed, not about the name with ".dxf" added:
// an existing drawing of that name is replaced only when the user says so.
TEST_F(DrawingApplication, AddedExtensionNeverReplacesAnotherDrawingUnasked)
{
    Drawing other;
    other.modelSpace().addCircle({0, 0, 0}, 1);
    ASSERT_TRUE(dxf::saveDrawing(other, path("work.dxf")).ok);
    app().newDrawing().modelSpace().addPoint({1, 2, 0});
    {
        ScopedAnswers no(app(), {1});  // "Όχι"
        EXPECT_FALSE(app().saveAs(path("work")));
        ASSERT_EQ(no.requests().size(), 1u);
        EXPECT_EQ(no.requests()[0].strButtons, "Ναι|Όχι");
        Drawing kept;
        dxf::LoadReport report;
        ASSERT_TRUE(dxf::loadDrawing(kept, path("work.dxf"), report));
        EXPECT_EQ(kept.modelSpace().item(0)->kind(), EntityKind::Circle);
        EXPECT_TRUE(app().activeDocument()->isModified());
    }
    ScopedAnswers yes(app(), {0});
    EXPECT_TRUE(app().saveAs(path("work")));
    EXPECT_EQ(app().fileName(), path("work.dxf"));
    // A name typed with its extension was asked about by the dialog itself.
    EXPECT_TRUE(app().saveAs(path("work.dxf")));
    EXPECT_EQ(yes.requests().size(), 1u);
}

TEST_F(DrawingApplication, FailedSaveKeepsTheDrawingUnsaved)
{
    app().newDrawing().modelSpace().addPoint({1, 2, 0});
    ScopedAnswers messages(app());
    EXPECT_FALSE(app().saveAs(path("missing/folder/x.dxf")));
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].strLabels.rfind("Η αποθήκευση του σχεδίου απέτυχε", 0), 0u);
    EXPECT_TRUE(app().activeDocument()->isModified());
}

TEST_F(DrawingApplication, RecoveryCopiesFollowUnsavedChanges)
{
    Drawing& d = app().newDrawing();
    EXPECT_FALSE(app().writeRecoveryCopy());  // nothing to keep yet
    d.modelSpace().addPoint({1, 2, 0});
    ASSERT_TRUE(app().writeRecoveryCopy());
    const std::string copy = app().recoveryCopyPath();
    EXPECT_TRUE(exists(copy));
    EXPECT_FALSE(app().writeRecoveryCopy());  // unchanged since
    EXPECT_TRUE(app().saveAs(path("saved.dxf")));
    EXPECT_FALSE(exists(copy));
    EXPECT_EQ(app().recoveryCopyPath(), "");
}

// The first change after a copy sets when the next is written: within a minute, not
// pushed back by the changes that follow it; once written, nothing is due until the
// drawing changes again, and a copy that cannot be written is tried again.
TEST_F(DrawingApplication, ARecoveryCopyFollowsTheFirstChangeWithinTheDelay)
{
    Start_Drawing_Application(app());
    Drawing& d = *app().activeDocument();
    EXPECT_EQ(app().msUntilRecoveryCopy(), -1) << "nothing changed";
    d.modelSpace().addText("y = 0.5x + 10", {0, 0, 0}, 2.5);
    const int due = app().msUntilRecoveryCopy();
    EXPECT_GT(due, 0);
    EXPECT_LE(due, 60 * 1000) << "a copy at most a minute behind the change";
    d.modelSpace().addPoint({1, 2, 0});
    EXPECT_GE(app().msUntilRecoveryCopy(), 0);
    EXPECT_LE(app().msUntilRecoveryCopy(), due) << "a later change does not put the copy off";

    // Short delays from here on; a file where the recovery folder should be keeps the
    // first copy from being written.
    const std::string folder = path("blocked");
    QFile blocker(QString::fromStdString(folder));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    app().setRecoveryFolder(folder);
    constexpr int kDelayMs = 20;
    app().setRecoveryDelay(kDelayMs);
    ASSERT_GE(app().msUntilRecoveryCopy(), 0) << "the unsaved changes are due at once";
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(QTest::qWaitFor([&] { return clock.elapsed() > 5 * kDelayMs; }, 60000));
    QCoreApplication::processEvents();  // the overdue try, when the wait ended before it
    EXPECT_EQ(app().recoveryCopyPath(), "");
    EXPECT_GE(app().msUntilRecoveryCopy(), 0) << "the failed copy is due again";

    ASSERT_TRUE(QFile::remove(QString::fromStdString(folder)));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app().recoveryCopyPath().empty(); }, 60000));
    EXPECT_EQ(app().msUntilRecoveryCopy(), -1) << "nothing changed since the copy";
    Drawing copy;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(copy, app().recoveryCopyPath(), report)) << report.error;
    ASSERT_EQ(copy.modelSpace().count(), 2u);
    ASSERT_EQ(copy.modelSpace().item(0)->kind(), EntityKind::Text);
    EXPECT_EQ(static_cast<const TextEntity*>(copy.modelSpace().item(0))->textString(), "y = 0.5x + 10");
}

// The copy is written off the interface thread from the drawing as it was when the
// copy began: the interface thread handles its events and edits the drawing meanwhile,
// and the next copy brings those edits; then nothing is written while nothing changes.
TEST_F(DrawingApplication, ARecoveryCopyIsWrittenWhileTheInterfaceThreadGoesOn)
{
    Drawing& d = app().newDrawing();
    recovery_testing::WriterGate gate(recoveryService);
    constexpr int kDelayMs = 1;
    app().setRecoveryDelay(kDelayMs);
    d.modelSpace().addPoint({1, 2, 0});
    ASSERT_TRUE(gate.waitForArrivals());
    bool handled = false;
    QTimer::singleShot(0, zarmeti_test::scope(), [&handled] { handled = true; });
    ASSERT_TRUE(QTest::qWaitFor([&handled] { return handled; }, 60000));
    d.modelSpace().addLine({0, 0, 0}, {5, 5, 0});
    EXPECT_EQ(app().recoveryCopyPath(), "") << "the copy takes its place only when whole";

    gate.open();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app().recoveryCopyPath().empty(); }, 60000));
    EXPECT_EQ(entitiesInCopy(), 1) << "the drawing as it was when the copy began";
    ASSERT_TRUE(gate.waitForArrivals(2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return entitiesInCopy() == 2 && app().msUntilRecoveryCopy() == -1; }, 60000));
    QTest::qWait(50 * kDelayMs);
    EXPECT_EQ(gate.arrivals(), 2) << "no copy while nothing changed";
}

// Saving, dropping or ending the drawing while its copy is being written returns
// without waiting for the write; the write, let go afterwards, brings no copy back,
// and neither the copy kept before nor anything of the write is left.
TEST_F(DrawingApplication, SavingDroppingOrEndingDuringACopyLeavesNoCopy)
{
    const std::vector<std::pair<const char*, std::function<void()>>> endings = {
        {"saved", [this] { EXPECT_TRUE(app().saveAs(path("saved.dxf"))); }},
        {"closed without saving",
         [this] {
             ScopedAnswers no(app(), {1});
             EXPECT_TRUE(app().closeDrawing());
         }},
        {"end of the program", [this] { End_Drawing_Application(app()); }},
    };
    for (const auto& [ending, end] : endings) {
        SCOPED_TRACE(ending);
        Drawing& d = app().newDrawing();
        d.modelSpace().addPoint({1, 2, 0});
        ASSERT_TRUE(app().writeRecoveryCopy());
        recovery_testing::WriterGate gate(recoveryService);
        app().setRecoveryDelay(1);
        d.modelSpace().addPoint({3, 4, 0});
        ASSERT_TRUE(gate.waitForArrivals());
        end();
        gate.open();
        EXPECT_EQ(app().recoveryCopyPath(), "");
        ASSERT_TRUE(QTest::qWaitFor([&] { return recoveryFiles().isEmpty(); }, 60000))
            << recoveryFiles().join(' ').toStdString();
        EXPECT_FALSE(gate.heldTooLong()) << "the ending waited for the write";
        EXPECT_TRUE(gate.lastWasCancelled());
    }
    EXPECT_TRUE(exists(path("saved.dxf")));
}

// A copy that fails on the writer thread (the folder of saves in progress cannot be
// made) is tried again after the delay, the drawing unchanged meanwhile.
TEST_F(DrawingApplication, ARecoveryCopyThatFailsIsTriedAgain)
{
    recovery_testing::BlockedSaveJournal blocked;
    ASSERT_TRUE(blocked.isBlocking());
    Drawing& d = app().newDrawing();
    app().setRecoveryDelay(1);
    d.modelSpace().addPoint({1, 2, 0});
    QTest::qWait(50);  // tries, each failing
    EXPECT_EQ(app().recoveryCopyPath(), "");
    EXPECT_EQ(QDir(dir.filePath("recovery")).entryList({"*.dxf", "*.json", "*.part"}), QStringList())
        << "a failed copy leaves nothing";
    EXPECT_GE(app().msUntilRecoveryCopy(), 0) << "the failed copy is due again";

    ASSERT_TRUE(blocked.unblock());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !app().recoveryCopyPath().empty(); }, 60000));
    EXPECT_EQ(entitiesInCopy(), 1);
}

// Edits, saves, closes and ends come while copies are written one after another (a
// thread checker watches this): each copy kept is whole and holds the drawing as it
// was between two edits, and nothing of a copy given up is left.
TEST_F(DrawingApplication, CopiesWrittenAmidEditsSavesAndClosesStayWhole)
{
    constexpr int kEdit = 50;  // entities added at once
    std::mt19937 random(54);
    app().newDrawing();
    app().setRecoveryDelay(1);
    for (int round = 0; round < 100; ++round) {
        Drawing& d = *app().activeDocument();
        for (int i = 0; i < kEdit; ++i)
            d.modelSpace().addPoint({double(round), double(i), 0});
        QTest::qWait(int(random() % 3));  // a copy starts, runs or ends meanwhile
        switch (random() % 5) {
        case 0:
            EXPECT_TRUE(app().saveAs(path("stress.dxf")));
            break;
        case 1: {
            ScopedAnswers no(app(), {1});
            EXPECT_TRUE(app().closeDrawing());
            app().newDrawing();
            break;
        }
        case 2:
            End_Drawing_Application(app());
            app().newDrawing();
            app().setRecoveryDelay(1);
            break;
        case 3:
            EXPECT_TRUE(app().writeRecoveryCopy(true));
            break;
        default:
            break;
        }
        if (!app().recoveryCopyPath().empty()) {
            const long entities = entitiesInCopy();
            EXPECT_TRUE(entities > 0 && entities % kEdit == 0) << entities << " entities in round " << round;
        }
    }
    app().removeRecoveryCopy();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recoveryFiles().isEmpty(); }, 60000))
        << recoveryFiles().join(' ').toStdString();
}

// A copy that another run left goes back to its original file's name; that file held
// content the drawing could not keep, so saving still asks for another name.
TEST_F(DrawingApplication, ARecoveredCopyIsUnsavedWorkOfItsOriginalFile)
{
    const std::string original = path("foreign.dxf");
    {
        recovery::Service ended(dir.filePath("recovery"));
        Drawing lost;
        lost.modelSpace().addPoint({7, 8, 0});
        ASSERT_TRUE(ended.keep(kRecoveryApplication, "dxf", {QString::fromStdString(original), {"ARC: 2"}},
                               [&](const QString& copy) { return dxf::saveDrawing(lost, copy.toStdString()).ok; }));
    }
    app().newDrawing();
    recovery::Service& service = recoveryService;
    const std::vector<recovery::LeftCopy> left = service.claimLeftCopies();
    ASSERT_EQ(left.size(), 1u);
    ASSERT_TRUE(app().recover(left[0]));
    service.remove(left[0]);
    service.release();
    ASSERT_EQ(app().activeDocument()->modelSpace().count(), 1u);
    EXPECT_TRUE(app().activeDocument()->isModified());
    EXPECT_EQ(app().fileName(), original);
    EXPECT_TRUE(app().needsNewName());
    EXPECT_EQ(app().suggestedSaveName(), path("foreign - αντίγραφο.dxf"));
    EXPECT_TRUE(exists(app().recoveryCopyPath())) << "kept again as this run's copy";
    EXPECT_FALSE(exists(left[0].copyPath.toStdString()));
}

// A new drawing is written in release 2000, which cannot hold characters past U+FFFF:
// the save says so and writes nothing, while the recovery copy, in release 2007, keeps
// the work whole.
TEST_F(DrawingApplication, ASaveThatCannotHoldANameIsRefusedAndTheRecoveryCopyKeepsIt)
{
    const std::string name = "Όριο \xF0\x9D\x90\x80";  // 𝐀 U+1D400
    Drawing& d = app().newDrawing();
    d.layers().add(name);
    d.setActiveLayer(name);
    d.modelSpace().addPoint({1, 2, 0});
    ScopedAnswers messages(app());
    EXPECT_FALSE(app().saveAs(path("plan.dxf")));
    ASSERT_EQ(messages.requests().size(), 1u);
    const std::string& message = messages.requests()[0].strLabels;
    EXPECT_EQ(message.rfind("Η αποθήκευση του σχεδίου απέτυχε", 0), 0u) << message;
    EXPECT_NE(message.find("U+FFFF"), std::string::npos) << message;
    EXPECT_NE(message.find(name), std::string::npos) << message;
    EXPECT_FALSE(exists(path("plan.dxf")));
    EXPECT_TRUE(app().activeDocument()->isModified());

    ASSERT_TRUE(app().writeRecoveryCopy());
    Drawing copy;
    dxf::LoadReport report;
    ASSERT_TRUE(dxf::loadDrawing(copy, app().recoveryCopyPath(), report)) << report.error;
    ASSERT_NE(copy.layers().find(name), nullptr);
    EXPECT_EQ(copy.modelSpace().item(0)->layer(), name);
}

// The file is read on a thread of its own: the interface thread handles its events
// meanwhile and the open drawing may still be edited. The question about unsaved
// changes comes once the read is whole, so that those edits are asked about too; then
// the drawing read takes the open one's place, with its name and its report of what
// was left out.
TEST_F(DrawingApplication, AFileIsReadOffTheInterfaceThreadAndTakenOverWhole)
{
    ASSERT_TRUE(writeLinesDrawing(path("plan.dxf"), 2000, 1));
    app().setReadObserver(hold.observer());
    Drawing& before = app().newDrawing();
    ScopedAnswers answers(app(), {1, 0});  // "Όχι" (drop the changes), then the loss report
    std::optional<bool> opened;
    app().startOpening(path("plan.dxf"), [&](bool ok) { opened = ok; });
    ASSERT_TRUE(hold.waitUntilHeld());
    bool posted = false;
    QTimer::singleShot(0, zarmeti_test::scope(), [&] { posted = true; });
    ASSERT_TRUE(QTest::qWaitFor([&] { return posted; }, 60000));
    EXPECT_TRUE(app().isReading());
    EXPECT_EQ(app().readingPath(), path("plan.dxf"));
    before.modelSpace().addPoint({1, 2, 0});
    EXPECT_TRUE(answers.requests().empty()) << "nothing is asked before the read is whole";

    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 60000));
    EXPECT_TRUE(*opened);
    EXPECT_FALSE(app().isReading());
    ASSERT_EQ(answers.requests().size(), 2u);
    EXPECT_EQ(answers.requests()[0].strButtons, "Ναι|Όχι|Άκυρο");
    EXPECT_NE(answers.requests()[1].strLabels.find("SPLINE: 1"), std::string::npos);
    EXPECT_EQ(app().fileName(), path("plan.dxf"));
    EXPECT_TRUE(app().needsNewName());
    ASSERT_NE(app().activeDocument(), nullptr);
    const Drawing& read = *app().activeDocument();
    EXPECT_EQ(read.modelSpace().count(), 2000u);
    EXPECT_FALSE(read.isModified());
    // Its first snapshot came with it, taken where it was read: the view's is that one.
    EXPECT_EQ(read.entitiesCopiedToSnapshots(), 2000u);
    EXPECT_EQ(read.snapshot()->extents.maxX, 1999.0);
    EXPECT_EQ(read.entitiesCopiedToSnapshots(), 2000u);
}

// Cancelled, or answered "Άκυρο" once whole, a read leaves the open drawing, its file
// name and its unsaved changes as they were; a cancel is not reported.
TEST_F(DrawingApplication, AReadCancelledOrRefusedLeavesTheOpenDrawingAsItWas)
{
    ASSERT_TRUE(writeLinesDrawing(path("plan.dxf"), 2000));
    Drawing& open = app().newDrawing();
    open.modelSpace().addCircle({0, 0, 0}, 1);
    ASSERT_TRUE(app().saveAs(path("mine.dxf")));
    open.modelSpace().addPoint({1, 2, 0});
    const std::uint64_t generation = open.generation();

    app().setReadObserver(hold.observer());
    ScopedAnswers answers(app());  // every question gets "Άκυρο"
    std::optional<bool> opened;
    app().startOpening(path("plan.dxf"), [&](bool ok) { opened = ok; });
    ASSERT_TRUE(hold.waitUntilHeld());
    app().cancelReading();
    EXPECT_FALSE(app().isReading());
    ASSERT_TRUE(opened.has_value());
    EXPECT_FALSE(*opened);
    ASSERT_TRUE(QTest::qWaitFor([&] { return hold.cancelledWhileHeld() == 1; }, 60000));
    hold.release();
    EXPECT_FALSE(app().openFile(path("plan.dxf"))) << "the question answered Άκυρο";
    EXPECT_EQ(answers.requests().size(), 1u) << "only the question; the cancel is not reported";

    EXPECT_EQ(app().activeDocument(), &open);
    EXPECT_EQ(app().fileName(), path("mine.dxf"));
    EXPECT_TRUE(open.isModified());
    EXPECT_EQ(open.generation(), generation);
    EXPECT_EQ(open.modelSpace().count(), 2u);
}

// Closing the drawing, or quitting, while a read runs cancels the read and returns
// without waiting for the rest of the file (the read here would never go on).
TEST_F(DrawingApplication, ClosingOrQuittingDuringAReadDoesNotWaitForIt)
{
    ASSERT_TRUE(writeLinesDrawing(path("plan.dxf"), 2000));
    app().setReadObserver(hold.observer());
    ScopedAnswers answers(app());
    app().newDrawing();
    app().startOpening(path("plan.dxf"));
    ASSERT_TRUE(hold.waitUntilHeld(1));
    EXPECT_TRUE(app().closeDrawing());
    EXPECT_FALSE(app().isRunning());
    EXPECT_FALSE(app().isReading());

    Start_Drawing_Application(app());
    app().startOpening(path("plan.dxf"));
    ASSERT_TRUE(hold.waitUntilHeld(2));
    EXPECT_TRUE(Ask_Save_Drawing_Before_Exit(app()));
    EXPECT_FALSE(app().isReading());
    End_Drawing_Application(app());
    EXPECT_EQ(hold.cancelledWhileHeld(), 2) << "each read let go by its cancel, none by the end of the wait";
    EXPECT_TRUE(answers.requests().empty());
    EXPECT_EQ(app().fileName(), "");
}

// A read that ends while a command holds the open drawing waits for the command to end:
// no question or message comes meanwhile, and the drawing stays; then it is taken over.
TEST_F(DrawingApplication, AReadThatEndsWhileACommandHoldsTheDrawingWaitsForIt)
{
    ASSERT_TRUE(writeLinesDrawing(path("plan.dxf"), 2000));
    app().setReadObserver(hold.observer());
    Drawing& open = app().newDrawing();
    open.modelSpace().addPoint({1, 2, 0});
    ScopedAnswers answers(app(), {1});  // "Όχι", once the command has ended
    std::optional<bool> opened;
    app().startOpening(path("plan.dxf"), [&](bool ok) { opened = ok; });
    ASSERT_TRUE(hold.waitUntilHeld());
    std::optional<CommandHold> command(std::in_place, app());
    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return app().readWaits(); }, 60000));
    QTest::qWait(100);
    EXPECT_FALSE(opened.has_value());
    EXPECT_TRUE(answers.requests().empty());
    EXPECT_EQ(app().activeDocument(), &open);

    command.reset();
    ASSERT_TRUE(QTest::qWaitFor([&] { return opened.has_value(); }, 60000));
    EXPECT_TRUE(*opened);
    EXPECT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(app().fileName(), path("plan.dxf"));
}

// A second open while one reads cancels the first: the newest choice is the one opened.
TEST_F(DrawingApplication, ASecondOpenDuringAReadReplacesIt)
{
    ASSERT_TRUE(writeLinesDrawing(path("first.dxf"), 2000));
    ASSERT_TRUE(writeLinesDrawing(path("second.dxf"), 3000));
    app().setReadObserver(hold.observer());
    app().newDrawing();
    std::optional<bool> first;
    app().startOpening(path("first.dxf"), [&](bool ok) { first = ok; });
    ASSERT_TRUE(hold.waitUntilHeld());
    QTimer::singleShot(0, zarmeti_test::scope(), [&] { hold.release(); });
    EXPECT_TRUE(app().openFile(path("second.dxf")));
    ASSERT_TRUE(first.has_value());
    EXPECT_FALSE(*first);
    EXPECT_EQ(app().fileName(), path("second.dxf"));
    EXPECT_EQ(app().activeDocument()->modelSpace().count(), 3000u);
}

// A recovery copy is read like a file and taken over as unsaved work; a copy that
// cannot be read is reported and leaves the open drawing.
TEST_F(DrawingApplication, ARecoveryCopyIsReadOffTheInterfaceThread)
{
    recovery::LeftCopy copy;
    copy.copyPath = dir.filePath("left.dxf");
    copy.description.originalPath = QString::fromStdString(path("survey.dxf"));
    ASSERT_TRUE(writeLinesDrawing(copy.copyPath.toStdString(), 2000));
    app().setReadObserver(hold.observer());
    Drawing& open = app().newDrawing();
    std::optional<bool> recovered;
    app().startRecovering(copy, [&](bool ok) { recovered = ok; });
    ASSERT_TRUE(hold.waitUntilHeld());
    EXPECT_EQ(app().activeDocument(), &open);
    hold.release();
    ASSERT_TRUE(QTest::qWaitFor([&] { return recovered.has_value(); }, 60000));
    EXPECT_TRUE(*recovered);
    EXPECT_EQ(app().activeDocument()->modelSpace().count(), 2000u);
    EXPECT_TRUE(app().activeDocument()->isModified());
    EXPECT_EQ(app().fileName(), path("survey.dxf"));

    copy.copyPath = dir.filePath("missing.dxf");
    ScopedAnswers messages(app(), {1});  // "Όχι" to the unsaved work's question, were it asked
    EXPECT_FALSE(app().recover(copy));
    ASSERT_EQ(messages.requests().size(), 1u);
    EXPECT_EQ(messages.requests()[0].strLabels.rfind("Το αντίγραφο ανάκτησης δεν διαβάστηκε", 0), 0u);
    EXPECT_EQ(app().fileName(), path("survey.dxf"));
}

}  // namespace drawing_application_test
