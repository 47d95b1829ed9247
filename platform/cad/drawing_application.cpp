#include "platform/cad/drawing_application.h"

#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/drawing_window.h"
#include "platform/cad/dxf_file.h"
#include "platform/files/safe_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <future>
#include <optional>
#include <system_error>
#include <utility>

namespace cad {

namespace {

// The most a recovery copy lags behind the drawing's last change.
constexpr int kRecoveryDelayMs = 60 * 1000;

QStringList lostNotes(const dxf::LoadReport& report)
{
    QStringList notes;
    for (const std::string& line : dxf::droppedLines(report))
        notes << QString::fromStdString(line);
    return notes;
}

// How often the reads' threads are looked at while any runs.
constexpr int kReadFollowedEveryMs = 25;

// How deep the event loops of the interface thread are nested.
int eventLoopLevel()
{
    return QThread::currentThread()->loopLevel();
}

bool sameFile(const std::string& a, const std::string& b)
{
    const QFileInfo first(QString::fromStdString(a)), second(QString::fromStdString(b));
    const QString canonicalFirst = first.canonicalFilePath(), canonicalSecond = second.canonicalFilePath();
    if (!canonicalFirst.isEmpty() && !canonicalSecond.isEmpty())
        return canonicalFirst == canonicalSecond;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

}  // namespace

// A read of a file to open or of a recovery copy, and what is done once it has ended.
struct Application::PendingRead {
    std::string path;
    std::optional<recovery::LeftCopy> copy;  // set for a recovery copy
    std::unique_ptr<DrawingRead> read;
    // The event loop that was running when the read started (or the one that waits for
    // it): the read drawing is taken over only in it or in one it returns to. A nested
    // loop may run for a command that holds the open drawing while it waits (for a
    // pick, for an answer), which must not lose the drawing under its feet.
    int loopLevel = 0;
    bool waits = false;  // it has ended, and waits to be taken over
    std::function<void(bool)> done;
};

Application::Application(recovery::Service& recovery) : recovery_(recovery) {}

Application::~Application()
{
    // Its outcome would come to an application that is gone.
    recovery_.cancelKeeping(kRecoveryApplication);
    delete recoveryTimer_.data();
    delete readTimer_.data();
    deleteWindow();
    read_.reset();
    stopping_.clear();
}

questions::Answerer Application::setAnswerer(questions::Answerer answerer)
{
    std::swap(answerer_, answerer);
    return answerer;
}

int Application::ask(const std::string& buttons, const std::string& labels, int type) const
{
    return questions::ask(answerer_, {buttons, labels, type});
}

void Application::reportFileError(const std::string& title, const std::string& detail) const
{
    ask("", title + "|" + detail, 5);
}

void Application::setVersion(const std::string& version)
{
    version_ = version;
    if (drawing_)
        drawing_->setOlderMemberSet(version_ == "14.0");
}

void Application::update()
{
    if (drawing_)
        drawing_->update();
}

void Application::setPickSource(PickSource* source)
{
    picks_ = source;
    if (drawing_)
        drawing_->setPickSource(pickSource());
}

PickSource* Application::pickSource()
{
    if (picks_)
        return picks_;
    if (!QCoreApplication::instance())
        return nullptr;
    return &window();
}

void Application::adopt(std::unique_ptr<Drawing> drawing)
{
    removeRecoveryCopy();
    // The window lets go of the old drawing before it is destroyed.
    if (window_)
        window_->attach(nullptr);
    dropDrawing(std::exchange(drawing_, std::move(drawing)));
    drawing_->setOlderMemberSet(version_ == "14.0");
    drawing_->setPickSource(picks_ ? picks_ : (window_ ? static_cast<PickSource*>(window_) : nullptr));
    recoveredGeneration_ = drawing_->generation();
    drawing_->setChangeListener([this] { scheduleRecoveryCopy(); });
    if (window_)
        window_->attach(drawing_.get());
}

void Application::dropDrawing(std::unique_ptr<Drawing> drawing)
{
    if (!drawing)
        return;
    std::erase_if(drops_, [](const std::future<void>& drop) {
        return drop.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
    });
    try {
        drops_.push_back(std::async(std::launch::async, [gone = std::move(drawing)]() mutable { gone.reset(); }));
    } catch (const std::system_error&) {
        // No thread to be had: the drawing went here, with the task that held it.
    }
}

Drawing& Application::newDrawing()
{
    auto drawing = std::make_unique<Drawing>();
    drawing->setModified(false);
    // The window takes its title from the file name when it takes the new drawing:
    // the old file's name goes first.
    fileName_.clear();
    lostOnLoad_.clear();
    adopt(std::move(drawing));
    return *drawing_;
}

// ---------------------------------------------------------------- reading off the interface thread

void Application::startOpening(const std::string& path, std::function<void(bool)> done)
{
    auto read = std::make_unique<PendingRead>();
    read->path = path;
    read->done = std::move(done);
    startRead(std::move(read));
}

bool Application::openFile(const std::string& path)
{
    return waitForRead([&](std::function<void(bool)> done) { startOpening(path, std::move(done)); });
}

void Application::startRecovering(const recovery::LeftCopy& copy, std::function<void(bool)> done)
{
    auto read = std::make_unique<PendingRead>();
    read->path = copy.copyPath.toStdString();
    read->copy = copy;
    read->done = std::move(done);
    startRead(std::move(read));
}

bool Application::recover(const recovery::LeftCopy& copy)
{
    return waitForRead([&](std::function<void(bool)> done) { startRecovering(copy, std::move(done)); });
}

void Application::startRead(std::unique_ptr<PendingRead> read)
{
    // A command holds the open drawing: the user is told, nothing is read, and a read
    // already running goes on.
    if (refusedWhileHeld()) {
        if (read->done)
            read->done(false);
        return;
    }
    cancelReading();
    read->loopLevel = eventLoopLevel();
    read->read = std::make_unique<DrawingRead>(read->path, readObserver_);
    read_ = std::move(read);
    readStateChanged();
    if (!QCoreApplication::instance()) {
        // No event loop to follow the read in: it is waited for here.
        finishRead();
        return;
    }
    followReads();
}

// The reading threads are followed from the interface thread, a few times a second
// while any runs: word of a read's end through the event queue would pass between
// threads under the toolkit's own locks, which a thread checker cannot see.
void Application::followReads()
{
    std::erase_if(stopping_, [](const std::unique_ptr<DrawingRead>& read) { return read->ended(); });
    if (read_ && read_->read->ended())
        finishRead();
    const bool following = read_ || !stopping_.empty();
    if (following && !readTimer_) {
        readTimer_ = new QTimer(QCoreApplication::instance());
        readTimer_->setInterval(kReadFollowedEveryMs);
        QObject::connect(readTimer_.data(), &QTimer::timeout, [this] { followReads(); });
    }
    if (readTimer_ && following != readTimer_->isActive()) {
        if (following)
            readTimer_->start();
        else
            readTimer_->stop();
    }
}

bool Application::waitForRead(const std::function<void(std::function<void(bool)>)>& start)
{
    struct Wait {
        QEventLoop* loop = nullptr;
        std::optional<bool> result;
    };
    const auto wait = std::make_shared<Wait>();
    auto done = [wait](bool result) {
        wait->result = result;
        if (wait->loop)
            wait->loop->quit();
    };
    if (!QCoreApplication::instance()) {
        start(done);
        return wait->result.value_or(false);
    }
    // The read is taken over in the loop below, one level deeper than the caller's.
    QEventLoop loop;
    const int level = eventLoopLevel() + 1;
    start(done);
    if (read_ && !wait->result)
        read_->loopLevel = level;
    if (!wait->result) {
        wait->loop = &loop;
        loop.exec();
        wait->loop = nullptr;
    }
    if (!wait->result) {
        // The loop was ended from outside (the program quits): the read goes with it.
        cancelReading();
    }
    return wait->result.value_or(false);
}

std::string Application::readingPath() const
{
    return read_ ? read_->path : std::string();
}

double Application::readProgress() const
{
    return read_ ? read_->read->progress() : 0.0;
}

bool Application::readWaits() const
{
    return read_ && read_->waits;
}

void Application::cancelReading()
{
    if (!read_)
        return;
    std::unique_ptr<PendingRead> read = std::move(read_);
    read->read->cancel();
    // The thread stops at its next look and drops what it read; it is joined once it
    // has ended, so that nobody waits for it here. A drawing read whole that waited to
    // be taken over goes as a drawing let go does.
    if (read->read->ended())
        dropDrawing(read->read->takeResult().drawing);
    if (read->read->ended() || !QCoreApplication::instance())
        read->read.reset();
    else
        stopping_.push_back(std::move(read->read));
    readStateChanged();
    if (read->done)
        read->done(false);
}

void Application::finishRead()
{
    // Taken over only when no command holds the open drawing, neither one of the
    // command set (a CommandHold) nor anything else that waits in a nested event loop
    // (a pick), and not while another read is being taken over (its question is open);
    // followReads tries again.
    if (QCoreApplication::instance() &&
        (takingOver_ || heldByCommand() || eventLoopLevel() > read_->loopLevel)) {
        if (!read_->waits) {
            read_->waits = true;
            readStateChanged();
        }
        return;
    }
    std::unique_ptr<PendingRead> read = std::move(read_);
    DrawingRead::Result result = read->read->takeResult();
    read->read.reset();
    readStateChanged();
    takingOver_ = true;
    const bool taken = takeOver(*read, result);
    takingOver_ = false;
    if (read->done)
        read->done(taken);
}

bool Application::takeOver(const PendingRead& read, DrawingRead::Result& result)
{
    if (result.report.cancelled)
        return false;
    if (!result.drawing) {
        reportFileError(read.copy ? "Το αντίγραφο ανάκτησης δεν διαβάστηκε" : "Το σχέδιο δεν άνοιξε",
                        result.report.error);
        return false;
    }
    // Asked now, not before the read: changes made while it ran are asked about too.
    if (!confirmUnsavedWork())
        return false;
    return read.copy ? takeOverRecoveryCopy(*read.copy, result) : takeOverFile(read.path, result);
}

bool Application::takeOverFile(const std::string& path, DrawingRead::Result& result)
{
    const dxf::LoadReport& report = result.report;
    adopt(std::move(result.drawing));
    fileName_ = path;
    lostOnLoad_ = lostNotes(report);
    if (report.lossy())
        reportFileError("Το σχέδιο περιέχει στοιχεία που δεν διατηρούνται",
                        "Τα παρακάτω στοιχεία παραλείφθηκαν. Για να μη χαθούν από το αρχείο, η αποθήκευση "
                        "θα ζητήσει νέο όνομα.\r\n" +
                            dxf::droppedSummary(report));
    update();
    return true;
}

void Application::readStateChanged()
{
    if (window_)
        window_->showReadState();
}

bool Application::saveTo(const std::string& path)
{
    if (!drawing_)
        return false;
    const files::FileResult saved = dxf::saveDrawing(*drawing_, path);
    if (!saved.ok) {
        reportFileError("Η αποθήκευση του σχεδίου απέτυχε", path + "\r\n" + saved.error.toStdString());
        return false;
    }
    drawing_->setModified(false);
    fileName_ = path;
    lostOnLoad_.clear();
    removeRecoveryCopy();
    recoveredGeneration_ = drawing_->generation();
    if (window_)
        window_->refreshTitle();
    return true;
}

bool Application::save()
{
    if (!drawing_)
        return false;
    if (needsNewName()) {
        const std::string path = chooser_ ? chooser_(true, suggestedSaveName()) : std::string();
        if (path.empty())
            return false;
        return saveAs(path);
    }
    return saveTo(fileName_);
}

bool Application::isLossyOriginal(const std::string& path) const
{
    return !lostOnLoad_.isEmpty() && !fileName_.empty() && sameFile(fileName_, path);
}

std::string Application::suggestedSaveName() const
{
    if (fileName_.empty() || lostOnLoad_.isEmpty())
        return fileName_;
    const QFileInfo info(QString::fromStdString(fileName_));
    return info.absoluteDir().filePath(info.completeBaseName() + " - αντίγραφο.dxf").toStdString();
}

bool Application::saveAs(const std::string& path)
{
    if (path.empty())
        return false;
    std::string target = path;
    if (QFileInfo(QString::fromStdString(target)).suffix().isEmpty())
        target += ".dxf";
    if (isLossyOriginal(target)) {
        reportFileError("Η αποθήκευση δεν έγινε",
                        "Το αρχείο " + target + " έχει περιεχόμενο που το σχέδιο δεν κρατά. Επιλέξτε άλλο όνομα, "
                        "ώστε το αρχικό αρχείο να μείνει ανέπαφο.");
        return false;
    }
    if (target != path) {
        // The file dialog asked about replacing the name as typed, not this one.
        if (target != fileName_ && QFileInfo::exists(QString::fromStdString(target)) &&
            ask("Ναι|Όχι", "Το αρχείο υπάρχει ήδη|Το σχέδιο " + target + " υπάρχει ήδη. Θέλετε να αντικατασταθεί;",
                2) != 0)
            return false;
    }
    return saveTo(target);
}

bool Application::refusedWhileHeld() const
{
    if (!drawing_ || !heldByCommand())
        return false;
    ask("", "Το σχέδιο χρησιμοποιείται από μια εντολή|Μια εντολή του προγράμματος δουλεύει ακόμη στο σχέδιο "
            "(περιμένει, για παράδειγμα, την απάντησή σας σε μια ερώτηση). Ολοκληρώστε ή ακυρώστε πρώτα την "
            "εντολή και δοκιμάστε ξανά.",
        4);
    return true;
}

bool Application::confirmUnsavedWork()
{
    if (refusedWhileHeld())
        return false;
    if (!drawing_ || !drawing_->isModified())
        return true;
    const int answer = ask(
        "Ναι|Όχι|Άκυρο",
        "Το σχέδιο έχει αλλαγές που δεν αποθηκεύτηκαν|Θέλετε να αποθηκευτούν οι αλλαγές πριν κλείσει το σχέδιο;", 2);
    if (answer == 0)
        return save();
    if (answer == 1) {
        drawing_->setModified(false);
        removeRecoveryCopy();
        return true;
    }
    return false;
}

bool Application::closeDrawing()
{
    // While the question is open, a read that ends waits (it is taken over only in the
    // event loop it was started in); closing goes for it too.
    if (!confirmUnsavedWork())
        return false;
    cancelReading();
    removeRecoveryCopy();
    if (window_)
        window_->attach(nullptr);
    dropDrawing(std::move(drawing_));
    fileName_.clear();
    lostOnLoad_.clear();
    return true;
}

void Application::setRecoveryFolder(const std::string& folder)
{
    recovery_.setFolder(QString::fromStdString(folder));
}

std::string Application::recoveryFolder() const
{
    return recovery_.folder().toStdString();
}

std::string Application::recoveryCopyPath() const
{
    return recovery_.ownCopy(kRecoveryApplication).toStdString();
}

recovery::Description Application::recoveryDescription() const
{
    return {QString::fromStdString(fileName_), lostOnLoad_};
}

recovery::CopyJob Application::recoveryCopyJob()
{
    // The drawing's snapshot as it is now, which shares what did not change with the
    // last one; the writer thread makes the file's text from it.
    return [snapshot = drawing_->snapshot()](const QString& path, const std::atomic<bool>& cancel) {
        return dxf::saveRecoveryCopy(*snapshot, path.toStdString(), &cancel);
    };
}

bool Application::writeRecoveryCopy(bool force)
{
    if (!drawing_ || !drawing_->isModified())
        return false;
    const std::uint64_t generation = drawing_->generation();
    if (recovery_.isKeeping(kRecoveryApplication) && writingGeneration_ == generation) {
        recovery_.finishKeeping(kRecoveryApplication);
        if (!recoveryCopyBehind() && !recoveryCopyPath().empty())
            return true;
    }
    if (!force && !recoveryCopyBehind())
        return false;
    writingGeneration_ = generation;
    if (!recovery_.keepNow(kRecoveryApplication, "dxf", recoveryDescription(), recoveryCopyJob()).ok)
        return false;
    recoveredGeneration_ = generation;
    return true;
}

void Application::startRecoveryCopy()
{
    if (!recoveryCopyBehind() || recovery_.isKeeping(kRecoveryApplication))
        return;
    const std::uint64_t generation = drawing_->generation();
    writingGeneration_ = generation;
    const files::FileResult started = recovery_.startKeeping(
        kRecoveryApplication, "dxf", recoveryDescription(), recoveryCopyJob(),
        [this, generation](const files::FileResult& written) {
            if (written.ok)
                recoveredGeneration_ = generation;
            // Changes made meanwhile, or a copy that failed, are due after the delay.
            scheduleRecoveryCopy();
        });
    if (!started.ok)
        scheduleRecoveryCopy();
}

void Application::removeRecoveryCopy()
{
    recovery_.drop(kRecoveryApplication);
}

bool Application::takeOverRecoveryCopy(const recovery::LeftCopy& copy, DrawingRead::Result& result)
{
    adopt(std::move(result.drawing));
    // The recovered work is unsaved work of its original file again; a file that
    // held content the drawing could not keep is still saved only under a new name.
    fileName_ = copy.description.originalPath.toStdString();
    lostOnLoad_ = copy.description.lost + lostNotes(result.report);
    drawing_->setModified(true);
    if (window_)
        window_->refreshTitle();
    // It becomes this run's own copy before the old one is removed.
    return writeRecoveryCopy(true);
}

void Application::setRecoveryDelay(int delayMs)
{
    delete recoveryTimer_.data();
    if (delayMs <= 0 || !QCoreApplication::instance())
        return;
    recoveryTimer_ = new QTimer(QCoreApplication::instance());
    recoveryTimer_->setSingleShot(true);
    // A coarse timer may fire up to a twentieth of its delay late.
    recoveryTimer_->setTimerType(Qt::PreciseTimer);
    recoveryTimer_->setInterval(delayMs);
    // A failed copy is tried again after the delay; it never interrupts the user.
    QObject::connect(recoveryTimer_.data(), &QTimer::timeout, [this] { startRecoveryCopy(); });
    scheduleRecoveryCopy();
}

int Application::msUntilRecoveryCopy() const
{
    if (recovery_.isKeeping(kRecoveryApplication))
        return 0;  // being written
    return recoveryTimer_ && recoveryTimer_->isActive() ? recoveryTimer_->remainingTime() : -1;
}

bool Application::recoveryCopyBehind() const
{
    return drawing_ && drawing_->isModified() && drawing_->generation() != recoveredGeneration_;
}

// The first change after a copy starts the timer; later ones find it running, so
// that the copy follows the first of them by the delay at most. While a copy is being
// written, its outcome starts the timer.
void Application::scheduleRecoveryCopy()
{
    if (recoveryTimer_ && !recoveryTimer_->isActive() && recoveryCopyBehind()
        && !recovery_.isKeeping(kRecoveryApplication))
        recoveryTimer_->start();
}

DrawingWindow& Application::window()
{
    if (!window_) {
        window_ = new DrawingWindow(*this);
        if (!chooser_)
            chooser_ = [this](bool forSave, const std::string& suggested) {
                return window().chooseFile(forSave, suggested);
            };
        window_->attach(drawing_.get());
        if (drawing_ && !picks_)
            drawing_->setPickSource(window_);
        window_->showReadState();
    }
    return *window_;
}

void Application::showWindow()
{
    if (!drawing_)
        newDrawing();
    window().showAndRaise();
}

void Application::deleteWindow()
{
    if (!window_)
        return;
    window_->attach(nullptr);
    delete window_;
    window_ = nullptr;
}

void Application::shutDown()
{
    cancelReading();
    // A cancelled read stops within a few thousand pairs of its file.
    stopping_.clear();
    delete readTimer_.data();
    delete recoveryTimer_.data();
    deleteWindow();
    removeRecoveryCopy();
    dropDrawing(std::move(drawing_));
    fileName_.clear();
    lostOnLoad_.clear();
}

// ---------------------------------------------------------------- start-up and shut-down

void Start_Drawing_Application(Application& app)
{
    // Temporary files of saves that a crash or a kill cut short.
    files::removeStaleSaveFiles();
    if (!app.isRunning())
        app.newDrawing();
    app.setRecoveryDelay(kRecoveryDelayMs);
}

void Show_Drawing_Window(Application& app)
{
    app.showWindow();
}

bool Ask_Save_Drawing_Before_Exit(Application& app)
{
    // A command waits for a pick in the drawing: ending now would return it into a
    // destroyed drawing. The pick fails, the command ends, and the exit is called off.
    if (app.hasWindow() && app.window().isPicking()) {
        app.window().cancelPick();
        return false;
    }
    if (!app.confirmUnsavedWork())
        return false;
    // Quitting goes for a drawing being read too.
    app.cancelReading();
    return true;
}

void End_Drawing_Application(Application& app)
{
    app.shutDown();
}

}  // namespace cad
