// The main program with its embedded workbook and drawing: what the start opens,
// the point reader's sources, the question at exit and which windows a question
// blocks.

#include "core/messages.h"
#include "core/point_text.h"
#include "exchange/spreadsheet/excel_commands.h"
#include "exchange/spreadsheet/excel_hooks.h"
#include "platform/cad/drawing.h"
#include "platform/cad/drawing_window.h"
#include "platform/cad/dxf_file.h"
#include "platform/recovery/recovery_service.h"
#include "platform/recovery/tests/crashed_session.h"
#include "platform/spreadsheet/workbook_files.h"
#include "platform/cad/pick_source.h"
#include "platform/spreadsheet/workbook_window.h"
#include "shell/assistant_message.h"
#include "shell/embedded_applications.h"
#include "shell/main_window.h"
#include "shell/pick_screen.h"
#include "shell/prompt_window.h"
#include "shell/splash_window.h"
#include "shell/startup.h"
#include "shell_test_support.h"
#include "exchange/cad/point_marking.h"
#include "platform/cad/entities.h"
#include "workbench/computation_window.h"
#include "controls/textbox/morvexbox.h"
#include "testing/test_scope.h"
#include "testing/scripted_messages.h"
#include "testing/scripted_picks.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QToolBar>
#include <QMenuBar>
#include <QPushButton>
#include <QWindow>
#include <csignal>
#include <optional>

namespace {

using messages::AssistantResult;

// Counts the key presses and mouse presses that reach a window.
class InputCounter : public QObject {
public:
    explicit InputCounter(QWindow* window) { window->installEventFilter(this); }
    int presses = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::KeyPress || event->type() == QEvent::MouseButtonPress)
            ++presses;
        return false;
    }
};

// Scripted picks that also note what the program's windows look like while the
// user would be picking.
class WatchedPicks : public cad::ScriptedPicks {
public:
    std::optional<std::vector<cad::Entity*>> selectOnScreen(cad::Drawing& drawing, const cad::EntityAcceptor& accept,
                                                            const std::string& prompt) override
    {
        mainVisible = mainWindow && mainWindow->isVisible();
        if (frmΜηνύματα* window = mainWindow ? mainWindow->pickScreen().prompt() : nullptr) {
            promptShown = window->isVisible();
            promptAt = window->pos();
            promptOkEnabled = window->cmdOk()->isEnabled();
            promptOnTop = window->windowFlags().testFlag(Qt::WindowStaysOnTopHint);
            promptText = window->text();
        }
        return ScriptedPicks::selectOnScreen(drawing, accept, prompt);
    }

    frmMain* mainWindow = nullptr;
    bool mainVisible = true;
    bool promptShown = false;
    QPoint promptAt{-1, -1};
    bool promptOkEnabled = true;
    bool promptOnTop = false;
    QString promptText;
};

// The program's message box open now (the innermost), or nullptr.
frmAssistantMessage* openMessageBox()
{
    return qobject_cast<frmAssistantMessage*>(QApplication::activeModalWidget());
}

// Runs `user` from the event loop of the next message box that opens over `outer`
// (nullptr: any box), looking a few hundred times a second; a box that never opens
// fails the test when it ends.
void whenAMessageBoxOpens(const QWidget* outer, std::function<void(frmAssistantMessage&)> user, int looksLeft = 6000)
{
    QTimer::singleShot(10, zarmeti_test::scope(), [outer, user = std::move(user), looksLeft]() mutable {
        frmAssistantMessage* box = openMessageBox();
        if (box && box != outer && box->isVisible())
            user(*box);
        else if (looksLeft > 0)
            whenAMessageBoxOpens(outer, std::move(user), looksLeft - 1);
        else
            ADD_FAILURE() << "no message box opened";
    });
}

void press(frmAssistantMessage& box, int button)
{
    box.findChild<QPushButton*>(QStringLiteral("Command(%1)").arg(button))->click();
}

class EmbeddedApplicationsTest : public ShellFixture {
protected:
    void SetUp() override
    {
        ShellFixture::SetUp();
        QDir().mkpath(recoveryFolder());
    }

    void start()
    {
        main = General::Start(*qApp, *store, workbench, desktop);
        main->setQuitOnUnload(false);
    }

    void startPastSplash()
    {
        start();
        closeSplashWindows();
    }

    void TearDown() override
    {
        if (main && !main->isUnloaded()) {
            messages::ScopedAssistant discard(workbench.messages(), {AssistantResult{1}, AssistantResult{1}});
            main->close();
        }
        main.reset();
        ShellFixture::TearDown();
    }

    workbook_app::Application& workbook() { return workbench.workbook(); }
    cad::Application& drawing() { return workbench.drawing(); }

    // What a run that crashed with both documents unsaved leaves: their recovery copies
    // under a lock that nobody holds. Returns the copies' paths; none when one could
    // not be made.
    QStringList leaveCrashedCopies(const cad::Drawing& lostDrawing, const workbook::Workbook& lostBook,
                                   const QString& bookOriginal = {})
    {
        recovery::Service run(recoveryFolder());
        QStringList crashed;
        if (run.keep(cad::kRecoveryApplication, QStringLiteral("dxf"), {},
                     [&](const QString& path) { return cad::dxf::saveDrawing(lostDrawing, path.toStdString()).ok; })
            && run.keep(workbook_app::kRecoveryApplication, QStringLiteral("xlsx"), {bookOriginal, {}},
                        [&](const QString& path) { return workbook::saveXlsx(lostBook, path).ok; })) {
            for (const QString& application : {cad::kRecoveryApplication, workbook_app::kRecoveryApplication})
                crashed << recovery_testing::leaveAsCrashed(run.ownCopy(application));
        }
        run.drop(cad::kRecoveryApplication);
        run.drop(workbook_app::kRecoveryApplication);
        return crashed.contains(QString()) ? QStringList() : crashed;
    }

    QStringList recoveryFiles() const
    {
        return QDir(recoveryFolder()).entryList(QDir::Files);
    }

    // The program's message box as the sink's handler, recording every request.
    class RecordedMessageBox {
    public:
        explicit RecordedMessageBox(EmbeddedApplicationsTest& test)
            : installed_(test.desktop.messageBox, test.workbench.messages())
        {
            messages::MessageSink& sink = test.workbench.messages();
            messages::AssistantHandler box = sink.setAssistantHandler({});
            sink.setAssistantHandler([this, box](const messages::AssistantRequest& request) {
                requests.push_back(request);
                return box(request);
            });
        }
        std::vector<messages::AssistantRequest> requests;

    private:
        ScopedAssistantMessageBox installed_;
    };

    std::unique_ptr<frmMain> main;
};

TEST_F(EmbeddedApplicationsTest, StartOpensAnEmptyWorkbookAndDrawingWithTheirWindowsShown)
{
    start();
    ASSERT_TRUE(workbook().hasWorkbook());
    EXPECT_FALSE(workbook().workbook()->isModified());
    ASSERT_TRUE(drawing().isRunning());
    EXPECT_FALSE(drawing().activeDocument()->isModified());
    EXPECT_EQ(drawing().activeDocument()->modelSpace().count(), 0);
    // Their windows are built once the main window has been drawn, not before.
    EXPECT_EQ(workbook().visibleWindow(), nullptr);
    EXPECT_FALSE(drawing().hasWindow());
    // The user reaches both windows from the desktop: they are shown behind the main
    // window soon after, while the splash is still up.
    EXPECT_TRUE(QTest::qWaitFor([&] { return workbook().visibleWindow() && drawing().window().isVisible(); }, 5000));
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(main->isEnabled()) << "the splash is still up";
}

TEST_F(EmbeddedApplicationsTest, TheDocumentWindowsAreShownWhenTheSplashClosesFirst)
{
    start();
    closeSplashWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);  // the splash goes
    EXPECT_NE(workbook().visibleWindow(), nullptr);
    EXPECT_TRUE(drawing().window().isVisible());
}

TEST_F(EmbeddedApplicationsTest, AProgramEndedBehindTheSplashShowsNoDocumentWindowAfterwards)
{
    start();
    main->close();  // as a termination signal does before the first paint
    ASSERT_TRUE(main->isUnloaded());
    closeSplashWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    EXPECT_EQ(workbook().visibleWindow(), nullptr);
    EXPECT_FALSE(drawing().hasWindow() && drawing().window().isVisible());
}

TEST_F(EmbeddedApplicationsTest, RecoveryCopiesAreOfferedOnceTheSplashHasClosed)
{
    QString copy;
    {
        recovery::Service ended(recoveryFolder());  // a run that ended with unsaved work
        ASSERT_TRUE(ended.keep(cad::kRecoveryApplication, QStringLiteral("dxf"), {}, [](const QString& path) {
            QFile file(path);
            return file.open(QIODevice::WriteOnly) && file.write("0\nEOF\n") == 6;
        }));
        copy = ended.ownCopy(cad::kRecoveryApplication);
    }
    QFile leftover(copy);
    messages::ScopedAssistant answers(workbench.messages(), {AssistantResult{1}});  // "Διαγραφή"
    start();
    QCoreApplication::processEvents();
    EXPECT_TRUE(answers.requests().empty()) << "nothing is asked behind the splash";
    closeSplashWindows();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !answers.requests().empty(); }, 5000));
    ASSERT_EQ(answers.requests().size(), 1u);
    EXPECT_EQ(answers.requests()[0].strButtons, "Ανάκτηση|Διαγραφή|Αργότερα");
    EXPECT_FALSE(leftover.exists());
    EXPECT_TRUE(recoveryFiles().isEmpty()) << recoveryFiles().join(' ').toStdString();
}

// A run that crashed leaves copies of both documents, under a lock file that names this
// very process (a restarted program in a container gets the crashed run's id); another
// instance that runs meanwhile keeps a copy of its own.
TEST_F(EmbeddedApplicationsTest, ACrashedRunsCopiesOfBothApplicationsAreOfferedButNotThoseOfALiveOne)
{
    cad::Drawing lostDrawing;
    lostDrawing.modelSpace().addPoint({7.0, 8.0, 0.0});
    workbook::Workbook lostBook;
    lostBook.activeSheet().setValue(1, 1, QStringLiteral("Σ7"));
    const QStringList crashed =
        leaveCrashedCopies(lostDrawing, lostBook, folder.filePath(QStringLiteral("σημεία.xlsx")));
    ASSERT_EQ(crashed.size(), 2);
    recovery::Service live(recoveryFolder());
    ASSERT_TRUE(live.keep(cad::kRecoveryApplication, QStringLiteral("dxf"), {}, [](const QString& path) {
        QFile file(path);
        return file.open(QIODevice::WriteOnly) && file.write("0\nEOF\n") == 6;
    }));

    messages::ScopedAssistant answers(workbench.messages(), {AssistantResult{0}, AssistantResult{0}});  // "Ανάκτηση" twice
    startPastSplash();
    EXPECT_TRUE(QTest::qWaitFor([&] { return answers.requests().size() >= 2; }, 60000));
    QCoreApplication::processEvents();
    ASSERT_EQ(answers.requests().size(), 2u) << "one question for each document, none for the live instance";
    std::string asked = answers.requests()[0].strLabels + answers.requests()[1].strLabels;
    EXPECT_NE(asked.find("του σχεδίου"), std::string::npos) << asked;
    EXPECT_NE(asked.find("του βιβλίου εργασίας"), std::string::npos) << asked;
    EXPECT_NE(asked.find("σημεία.xlsx"), std::string::npos) << asked;

    ASSERT_EQ(drawing().activeDocument()->modelSpace().count(), 1u);
    EXPECT_TRUE(drawing().activeDocument()->isModified());
    EXPECT_EQ(workbook().workbook()->activeSheet().text(1, 1), QStringLiteral("Σ7"));
    EXPECT_TRUE(workbook().workbook()->isModified());
    EXPECT_EQ(workbook().workbook()->filePath(), folder.filePath(QStringLiteral("σημεία.xlsx")));
    for (const QString& copy : crashed)
        EXPECT_FALSE(QFile::exists(copy)) << copy.toStdString();
    EXPECT_TRUE(QFile::exists(live.ownCopy(cad::kRecoveryApplication)));
    live.drop(cad::kRecoveryApplication);
}

TEST_F(EmbeddedApplicationsTest, HashCodeIsLookedUpInTheActiveSheetOfTheWorkbook)
{
    startPastSplash();
    workbook::Sheet& sheet = workbook().workbook()->activeSheet();
    sheet.setValue(1, 1, QStringLiteral("Σ1"));
    sheet.setValue(1, 2, 4343.32);
    sheet.setValue(1, 3, -6532.21);
    sheet.setValue(2, 1, QStringLiteral("Σ2"));
    sheet.setValue(2, 2, 12.5);
    sheet.setValue(2, 3, 0.0);

    const PointRecord second = point_text::Parse_Point("#Σ2", false, workbench.coreContext()).point;
    EXPECT_EQ(second.Code, "Σ2");
    EXPECT_DOUBLE_EQ(second.X, 12.5);
    EXPECT_DOUBLE_EQ(second.Y, 0.0);
    const PointRecord first = point_text::Parse_Point("#Σ1", false, workbench.coreContext()).point;
    EXPECT_DOUBLE_EQ(first.X, 4343.32);
    EXPECT_DOUBLE_EQ(first.Y, -6532.21);
    EXPECT_TRUE(point_text::Parse_Point("#Σ3", false, workbench.coreContext()).missing());
}

TEST_F(EmbeddedApplicationsTest, AmpersandCodesArePickedInTheDrawingWithThePromptAtTheCorner)
{
    startPastSplash();
    drawing().activeDocument()->modelSpace().addPoint({10.0, 20.0, 0.0});
    drawing().activeDocument()->modelSpace().addPoint({-5.5, 7.25, 0.0});
    WatchedPicks picks;
    picks.mainWindow = main.get();
    picks.addClicks({{-5.5, 7.25, 0.0}, {10.0, 20.0, 0.0}});
    drawing().setPickSource(&picks);

    std::vector<std::string> codes;
    for (const char* typed : {"&Α", "&Β"}) {
        const point_text::PointReading reading = point_text::Parse_Point(typed, false, workbench.coreContext());
        ASSERT_TRUE(reading.toPick()) << typed;
        codes.push_back(reading.point.Code);
    }
    const std::vector<PointRecord> points =
        point_text::Pick_AutoCAD_Points(codes, workbench.coreContext()).value_or(std::vector<PointRecord>{});

    ASSERT_EQ(points.size(), 2u);
    EXPECT_EQ(points[0].Code, "Α");
    EXPECT_DOUBLE_EQ(points[0].X, -5.5);
    EXPECT_DOUBLE_EQ(points[0].Y, 7.25);
    EXPECT_EQ(points[1].Code, "Β");
    EXPECT_DOUBLE_EQ(points[1].X, 10.0);
    EXPECT_DOUBLE_EQ(points[1].Y, 20.0);
    // While the user picked: the main window hidden, the prompt on top at (0,0) without Ok.
    EXPECT_FALSE(picks.mainVisible);
    EXPECT_TRUE(picks.promptShown);
    EXPECT_EQ(picks.promptAt, QPoint(0, 0));
    EXPECT_FALSE(picks.promptOkEnabled);
    EXPECT_TRUE(picks.promptOnTop);
    EXPECT_FALSE(picks.promptText.isEmpty());
    // Afterwards the prompt is gone and the main window is back.
    EXPECT_EQ(main->pickScreen().prompt(), nullptr);
    EXPECT_TRUE(main->isVisible());
}

const std::string kWorkbookQuestion = "Αποθήκευση|Απόρριψη|Άκυρο";
const std::string kDrawingQuestion = "Ναι|Όχι|Άκυρο";

struct UnsavedCase {
    const char* name;
    bool workbookChanged;
    bool drawingChanged;
    // The buttons of each question when the user cancels at the last one, and when
    // the user then discards everything.
    std::vector<std::string> cancelQuestions;
    std::vector<std::string> discardQuestions;
};

// The case's name stands for it in test names and messages (and in ctest's list).
void PrintTo(const UnsavedCase& c, std::ostream* os) { *os << c.name; }

class UnsavedWorkAtExit : public EmbeddedApplicationsTest, public ::testing::WithParamInterface<UnsavedCase> {};

std::vector<std::string> buttonsAsked(const messages::ScopedAssistant& answers)
{
    std::vector<std::string> asked;
    for (const auto& request : answers.requests())
        asked.push_back(request.strButtons);
    return asked;
}

TEST_P(UnsavedWorkAtExit, CancelKeepsTheProgramRunningAndDiscardEndsIt)
{
    const UnsavedCase& c = GetParam();
    startPastSplash();
    if (c.workbookChanged)
        workbook().workbook()->activeSheet().setValue(1, 1, 1.5);
    if (c.drawingChanged)
        drawing().activeDocument()->modelSpace().addPoint({1.0, 2.0, 0.0});

    {
        std::vector<AssistantResult> answers(c.cancelQuestions.size(), AssistantResult{1});
        if (!answers.empty())
            answers.back() = AssistantResult{2};  // "Άκυρο"
        messages::ScopedAssistant cancel(workbench.messages(), answers);
        EXPECT_EQ(main->close(), c.cancelQuestions.empty());
        EXPECT_EQ(buttonsAsked(cancel), c.cancelQuestions);
    }
    if (c.cancelQuestions.empty()) {
        EXPECT_TRUE(main->isUnloaded());
        return;
    }
    EXPECT_FALSE(main->isUnloaded());
    EXPECT_TRUE(main->isVisible());
    ASSERT_TRUE(workbook().hasWorkbook()) << "the program goes on with a workbook open";
    ASSERT_TRUE(drawing().isRunning());
    EXPECT_EQ(drawing().activeDocument()->isModified(), c.drawingChanged);

    {
        messages::ScopedAssistant discard(workbench.messages(), std::vector<AssistantResult>(c.discardQuestions.size(), AssistantResult{1}));
        EXPECT_TRUE(main->close());
        EXPECT_EQ(buttonsAsked(discard), c.discardQuestions);
    }
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_EQ(workbench.excel().EXCEL_App(), nullptr);
    EXPECT_TRUE(recoveryFiles().isEmpty()) << recoveryFiles().join(' ').toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Exit, UnsavedWorkAtExit,
    ::testing::Values(UnsavedCase{"NothingUnsaved", false, false, {}, {}},
                      UnsavedCase{"Workbook", true, false, {kWorkbookQuestion}, {kWorkbookQuestion}},
                      UnsavedCase{"Drawing", false, true, {kDrawingQuestion}, {kDrawingQuestion}},
                      // The workbook discarded, then a cancel at the drawing: still asked about the drawing.
                      UnsavedCase{"Both", true, true, {kWorkbookQuestion, kDrawingQuestion}, {kDrawingQuestion}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(EmbeddedApplicationsTest, CancelAtTheDrawingOpensTheWorkbooksFileAgain)
{
    startPastSplash();
    const QString file = folder.filePath(QStringLiteral("σημεία.xlsx"));
    workbook().workbook()->activeSheet().setValue(1, 1, QStringLiteral("Σ1"));
    ASSERT_TRUE(workbook().saveTo(file));
    workbook().workbook()->activeSheet().setValue(1, 1, QStringLiteral("αλλαγή"));
    drawing().activeDocument()->modelSpace().addPoint({1.0, 2.0, 0.0});

    messages::ScopedAssistant answers(workbench.messages(), {AssistantResult{1}, AssistantResult{2}});  // discard, then cancel
    EXPECT_FALSE(main->close());
    ASSERT_TRUE(workbook().hasWorkbook());
    EXPECT_EQ(workbook().workbook()->filePath(), file);
    EXPECT_EQ(workbook().workbook()->activeSheet().text(1, 1), "Σ1") << "the file as last saved";
    EXPECT_FALSE(workbook().workbook()->isModified());
}

TEST_F(EmbeddedApplicationsTest, CommandSetsReachTheProgramsWindowsThroughTheInstalledHooks)
{
    startPastSplash();
    EXPECT_EQ(workbench.excel().Main_Window(), main.get());
    workbench.excel().Hide_Main_Window();
    EXPECT_FALSE(main->isVisible());
    workbench.excel().Show_Return_Window();
    QWidget* returnWindow = platform_api::Find_Window(QStringLiteral("frmOK"));
    ASSERT_TRUE(returnWindow);
    EXPECT_EQ(returnWindow->windowTitle(), "Αποθήκευση");
    EXPECT_FALSE(main->isVisible()) << "the main window waits for the return window";
    QTest::keyClick(returnWindow, Qt::Key_Return);
    EXPECT_TRUE(main->isVisible());
    EXPECT_FALSE(platform_api::Find_Window(QStringLiteral("frmOK")));
}

TEST_F(EmbeddedApplicationsTest, AnEndWithoutTheQuestionKeepsRecoveryCopiesOfUnsavedWork)
{
    startPastSplash();
    workbook().workbook()->activeSheet().setValue(1, 1, QStringLiteral("κρατήστε με"));
    drawing().activeDocument()->modelSpace().addPoint({1.0, 2.0, 0.0});
    main->MDIForm_Unload();  // as at the end of the session or on a termination signal
    EXPECT_FALSE(recoveryFiles().filter(QStringLiteral(".drawing.dxf")).isEmpty())
        << recoveryFiles().join(' ').toStdString();
    EXPECT_FALSE(recoveryFiles().filter(QStringLiteral(".workbook.xlsx")).isEmpty())
        << recoveryFiles().join(' ').toStdString();
    EXPECT_TRUE(store->contains("Version", "Serial")) << "the settings are still written";
}

TEST_F(EmbeddedApplicationsTest, ATerminationSignalEndsWithoutQuestionsAndKeepsRecoveryCopies)
{
    startPastSplash();
    workbook().workbook()->activeSheet().setValue(1, 1, 2.5);
    drawing().activeDocument()->modelSpace().addPoint({1.0, 2.0, 0.0});
    messages::ScopedAssistant nobodyAnswers(workbench.messages());  // a question would get "Άκυρο" and keep the program running
    bool timedOut = false;
    QTimer guard;
    guard.setSingleShot(true);
    QObject::connect(&guard, &QTimer::timeout, [&] {
        timedOut = true;
        QCoreApplication::exit(99);
    });
    guard.start(10000);
    QTimer::singleShot(0, zarmeti_test::scope(), [] { std::raise(SIGTERM); });
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_FALSE(timedOut);
    EXPECT_TRUE(nobodyAnswers.requests().empty());
    EXPECT_TRUE(main->isUnloaded());
    EXPECT_GE(recoveryFiles().size(), 2) << recoveryFiles().join(' ').toStdString();
}

TEST_F(EmbeddedApplicationsTest, QuestionsAndTheSelectionPromptBlockOnlyTheProgramsOwnWindows)
{
    startPastSplash();
    ScopedAssistantMessageBox installed(desktop.messageBox, workbench.messages());
    QWidget* workbookWindow = workbook().window();
    workbookWindow->show();
    QWidget* drawingWindow = &drawing().window();
    QCoreApplication::processEvents();
    ASSERT_TRUE(workbookWindow->windowHandle() && drawingWindow->windowHandle() && main->windowHandle());
    InputCounter toWorkbook(workbookWindow->windowHandle());
    InputCounter toDrawing(drawingWindow->windowHandle());
    InputCounter toMain(main->windowHandle());

    // Types into each window and clicks it while the modal window is open, then
    // closes the modal window by the given button.
    auto tryEveryWindowThenPress = [&](const QString& modalName, const QString& button) {
        QTimer::singleShot(0, zarmeti_test::scope(), [&, modalName, button] {
            QWidget* modal = platform_api::Find_Window(modalName);
            if (!modal) {
                ADD_FAILURE() << modalName.toStdString() << " is not shown";
                return;
            }
            EXPECT_EQ(QApplication::activeModalWidget(), modal);
            for (QWidget* w : {workbookWindow, drawingWindow, static_cast<QWidget*>(main.get())}) {
                QTest::keyClick(w->windowHandle(), Qt::Key_A);
                QTest::mouseClick(w->windowHandle(), Qt::LeftButton, {}, QPoint(w->width() / 2, w->height() / 2));
            }
            modal->findChild<QPushButton*>(button)->click();
        });
    };

    tryEveryWindowThenPress(QStringLiteral("frmAssistantMessage"), QStringLiteral("Command(1)"));
    const AssistantResult answer = workbench.messages().Show_Assistant("Ξανά|Άκυρο", "Ανοίξτε ένα βιβλίο|και πατήστε Ξανά", 4);
    EXPECT_EQ(std::get<int>(answer), 1);
    EXPECT_EQ(toWorkbook.presses, 2);
    EXPECT_EQ(toDrawing.presses, 2);
    EXPECT_EQ(toMain.presses, 0);

    tryEveryWindowThenPress(QStringLiteral("frmΜηνύματα"), QStringLiteral("cmdOk"));
    embedded_applications::Show_Selection_Prompt(main.get(), "Παρακαλώ επιλέξτε σημεία στο Excel\r\n(3 στήλες)");
    EXPECT_EQ(toWorkbook.presses, 4);
    EXPECT_EQ(toDrawing.presses, 4);
    EXPECT_EQ(toMain.presses, 0);
}

TEST_F(EmbeddedApplicationsTest, WhileAskedToStartTheWorkbookTheUserStartsOneInItsWindow)
{
    startPastSplash();
    ScopedAssistantMessageBox installed(desktop.messageBox, workbench.messages());
    workbook().adopt(nullptr);  // the user closed the workbook earlier
    bool workbookStartedMeanwhile = false;
    QTimer::singleShot(0, zarmeti_test::scope(), [&] {
        QWidget* box = platform_api::Find_Window(QStringLiteral("frmAssistantMessage"));
        // File > New with the mouse, through the window system as a user's clicks come.
        if (auto* window = qobject_cast<QMainWindow*>(workbook().visibleWindow())) {
            QMenuBar* bar = window->menuBar();
            auto* file = window->findChild<QMenu*>(QStringLiteral("mnuFile"));
            const QPoint title = bar->mapTo(window, bar->actionGeometry(file->menuAction()).center());
            QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, title);
            auto* item = window->findChild<QAction*>(QStringLiteral("actNew"));
            if (file->isVisible() && file->windowHandle())
                QTest::mouseClick(file->windowHandle(), Qt::LeftButton, {}, file->actionGeometry(item).center());
        }
        workbookStartedMeanwhile = workbook().hasWorkbook();
        if (!box)
            return;
        // "Ξανά" when the workbook is there, "Άκυρο" otherwise (the test then fails).
        const QString button = workbookStartedMeanwhile ? QStringLiteral("Command(0)") : QStringLiteral("Command(1)");
        box->findChild<QPushButton*>(button)->click();
    });
    EXPECT_TRUE(workbench.excel().EXCEL_Connect());
    EXPECT_TRUE(workbookStartedMeanwhile);}

}  // namespace

// Nothing else stands beside the program's own windows while the start asks about the
// recovery copies of both documents: no empty or stray top-level window, widget or
// not, shows under either question.
TEST_F(EmbeddedApplicationsTest, WhileTheStartAsksAboutCopiesOnlyTheProgramsWindowsAreShown)
{
    cad::Drawing lostDrawing;
    lostDrawing.modelSpace().addPoint({1.0, 2.0, 0.0});
    workbook::Workbook lostBook;
    lostBook.activeSheet().setValue(1, 1, 5.0);
    ASSERT_EQ(leaveCrashedCopies(lostDrawing, lostBook).size(), 2);
    std::vector<QStringList> shownWidgets, shownWindows;
    auto previous = workbench.messages().setAssistantHandler([&](const messages::AssistantRequest&) -> AssistantResult {
        QStringList widgets, windows;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible())
                widgets.append(w->objectName());
        for (const QWindow* w : QGuiApplication::topLevelWindows())
            if (w->isVisible())
                windows.append(w->title());
        widgets.sort();
        windows.sort();
        shownWidgets.push_back(widgets);
        shownWindows.push_back(windows);
        return AssistantResult{2};  // "Αργότερα"
    });
    startPastSplash();
    EXPECT_TRUE(QTest::qWaitFor([&] { return shownWidgets.size() >= 2; }, 60000));
    QCoreApplication::processEvents();
    workbench.messages().setAssistantHandler(std::move(previous));
    ASSERT_EQ(shownWidgets.size(), 2u);
    for (std::size_t question = 0; question < 2; ++question) {
        EXPECT_EQ(shownWidgets[question], (QStringList{"DrawingWindow", "frmMain", "frmWorkbook"})) << question;
        EXPECT_EQ(shownWindows[question].size(), 3) << shownWindows[question].join(" | ").toStdString();
    }
}

// Marking the point of the first fundamental problem in the drawing, the user closes
// the drawing window while the question of the marking's way is up: the close is
// refused with a plain message over the drawing window, the drawing stays, and the
// answer "1" marks the point, with no failure reported.
TEST_F(EmbeddedApplicationsTest, TheDrawingIsNotClosedUnderAPointBeingMarked)
{
    startPastSplash();
    RecordedMessageBox box(*this);
    messages::ScopedInputBox code(workbench.messages(), {std::string("S1")});
    cad::DrawingWindow& drawingWindow = drawing().window();
    drawingWindow.show();
    main->m_Menus_Click(15);
    ASSERT_EQ(main->workspace()->subWindowList().size(), 1);
    auto* window = qobject_cast<ComputationWindow*>(main->workspace()->subWindowList().front()->widget());
    ASSERT_NE(window, nullptr);
    const char* typed[] = {"5000,5000", "50", "100"};
    for (int i = 0; i < 3; ++i)
        QTest::keyClicks(window->txtInput(i)->textBox(), typed[i]);
    QTest::mouseClick(window->Toolbar1()->widgetForAction(window->Toolbar1()->findChild<QAction*>("calc")),
                      Qt::LeftButton);

    workbook().workbook()->activeSheet().setValue(1, 1, 5.0);
    bool heldWhileAsked = false, drawingStayed = false, exitAllowed = true, workbookKept = false;
    QWidget* refusalOver = nullptr;
    whenAMessageBoxOpens(nullptr, [&](frmAssistantMessage& question) {
        heldWhileAsked = drawing().heldByCommand();
        whenAMessageBoxOpens(&question, [&](frmAssistantMessage& refusal) {
            refusalOver = refusal.parentWidget();
            refusal.reject();  // the cancel answer, whatever the box asks
        });
        drawingWindow.close();  // what the window manager's close (Alt+F4) asks for
        drawingStayed = drawingWindow.isVisible() && drawing().isRunning();
        // The end of the program (the tools window's tray menu) is refused before the
        // workbook is asked about or closed.
        whenAMessageBoxOpens(&question, [](frmAssistantMessage& refusal) { refusal.reject(); });
        exitAllowed = embedded_applications::Ask_About_Unsaved_Work(workbook(), drawing());
        workbookKept = workbook().hasWorkbook() && workbook().workbook()->isModified();
        press(question, 0);  // "1": as a point block
    });
    chooseInNextPopUp(1);  // "Ραπορτάρισμα σημείου στο AutoCAD"
    QTest::mouseClick(window->lblOutPut(0), Qt::LeftButton, {}, QPoint(3, 3));

    ASSERT_EQ(box.requests.size(), 3u);
    EXPECT_EQ(box.requests[0].strButtons, "1|2");
    for (const std::size_t refusal : {1u, 2u})
        EXPECT_EQ(box.requests[refusal].strLabels.rfind("Το σχέδιο χρησιμοποιείται", 0), 0u)
            << box.requests[refusal].strLabels;
    EXPECT_TRUE(heldWhileAsked);
    EXPECT_EQ(refusalOver, &drawingWindow);
    EXPECT_TRUE(drawingStayed);
    EXPECT_FALSE(exitAllowed);
    EXPECT_TRUE(workbookKept);
    ASSERT_TRUE(drawing().isRunning());
    std::vector<std::string> marked;
    for (const cad::Entity* e : drawing().activeDocument()->modelSpace().entities())
        marked.push_back(ΕντολέςACAD::ACAD_Point_Block_Code(*e));
    EXPECT_EQ(marked, std::vector<std::string>{"S1"});
}

// The drawing's questions about itself are asked over the drawing window, which is in
// front after them; the program's other questions stay over the main window.
TEST_F(EmbeddedApplicationsTest, TheDrawingsOwnQuestionsAreAskedOverTheDrawingWindow)
{
    startPastSplash();
    RecordedMessageBox box(*this);
    cad::DrawingWindow& drawingWindow = drawing().window();
    drawingWindow.show();
    drawing().activeDocument()->modelSpace().addPoint({1, 2, 0});
    struct Asked {
        QWidget* over = nullptr;
        Qt::WindowModality modality = Qt::NonModal;
    };
    const auto askedAndPressed = [](Asked& asked, int button) {
        whenAMessageBoxOpens(nullptr, [&asked, button](frmAssistantMessage& shown) {
            asked = {shown.parentWidget(), shown.windowModality()};
            press(shown, button);
        });
    };

    Asked unsaved;
    askedAndPressed(unsaved, 2);  // "Άκυρο"
    drawingWindow.close();
    EXPECT_EQ(unsaved.over, &drawingWindow);
    EXPECT_EQ(unsaved.modality, Qt::ApplicationModal);
    EXPECT_TRUE(drawingWindow.isVisible());

    // A file that loses content when read, opened while the main window is active.
    const QString lossy = folder.filePath(QStringLiteral("foreign.dxf"));
    {
        QFile file(lossy);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\nSECTION\n2\nENTITIES\n0\nSPLINE\n8\n0\n0\nENDSEC\n0\nEOF\n");
    }
    drawing().activeDocument()->setModified(false);
    main->activateWindow();
    Asked lost;
    askedAndPressed(lost, 0);
    ASSERT_TRUE(drawing().openFile(lossy.toStdString()));
    EXPECT_EQ(lost.over, &drawingWindow);
    EXPECT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == &drawingWindow; }));

    Asked programs;
    askedAndPressed(programs, 0);
    workbench.messages().Show_Assistant("", "Μήνυμα|του προγράμματος", 4);
    EXPECT_EQ(programs.over, main.get());
    EXPECT_EQ(programs.modality, Qt::WindowModal);
    EXPECT_EQ(box.requests.size(), 3u);
}
