#include "platform/cad/drawing_application.h"

#include "platform/cad/drawing_snapshot.h"
#include "platform/cad/drawing_window.h"
#include "platform/cad/dxf_file.h"
#include "platform/files/safe_save.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QTimer>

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

bool sameFile(const std::string& a, const std::string& b)
{
    const QFileInfo first(QString::fromStdString(a)), second(QString::fromStdString(b));
    const QString canonicalFirst = first.canonicalFilePath(), canonicalSecond = second.canonicalFilePath();
    if (!canonicalFirst.isEmpty() && !canonicalSecond.isEmpty())
        return canonicalFirst == canonicalSecond;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

}  // namespace

Application::Application(recovery::Service& recovery) : recovery_(recovery) {}

Application::~Application()
{
    // Its outcome would come to an application that is gone.
    recovery_.cancelKeeping(kRecoveryApplication);
    delete recoveryTimer_.data();
    deleteWindow();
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
    drawing_ = std::move(drawing);
    drawing_->setOlderMemberSet(version_ == "14.0");
    drawing_->setPickSource(picks_ ? picks_ : (window_ ? static_cast<PickSource*>(window_) : nullptr));
    recoveredGeneration_ = drawing_->generation();
    drawing_->setChangeListener([this] { scheduleRecoveryCopy(); });
    if (window_)
        window_->attach(drawing_.get());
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

bool Application::openFile(const std::string& path)
{
    if (!confirmUnsavedWork())
        return false;
    auto drawing = std::make_unique<Drawing>();
    dxf::LoadReport report;
    if (!dxf::loadDrawing(*drawing, path, report)) {
        reportFileError("Το σχέδιο δεν άνοιξε", report.error);
        return false;
    }
    adopt(std::move(drawing));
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
    if (!confirmUnsavedWork())
        return false;
    removeRecoveryCopy();
    if (window_)
        window_->attach(nullptr);
    drawing_.reset();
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

bool Application::recover(const recovery::LeftCopy& copy)
{
    auto drawing = std::make_unique<Drawing>();
    dxf::LoadReport report;
    if (!dxf::loadDrawing(*drawing, copy.copyPath.toStdString(), report)) {
        reportFileError("Το αντίγραφο ανάκτησης δεν διαβάστηκε", report.error);
        return false;
    }
    if (!confirmUnsavedWork())
        return false;
    adopt(std::move(drawing));
    // The recovered work is unsaved work of its original file again; a file that
    // held content the drawing could not keep is still saved only under a new name.
    fileName_ = copy.description.originalPath.toStdString();
    lostOnLoad_ = copy.description.lost + lostNotes(report);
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
    delete recoveryTimer_.data();
    deleteWindow();
    removeRecoveryCopy();
    drawing_.reset();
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
    return app.confirmUnsavedWork();
}

void End_Drawing_Application(Application& app)
{
    app.shutDown();
}

}  // namespace cad
