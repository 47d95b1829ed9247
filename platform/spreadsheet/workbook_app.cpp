/*
 * Holds a single open workbook and passes each replacement of it through adopt(), which connects
 * change notices and recovery copying to the new book and then announces it. Opening, starting
 * anew and recovering first go through closeWorkbook(), whose question about unsaved work can stop
 * the operation. Saving runs from save() or saveAs() down to saveTo(), which alone writes the file
 * and resets the workbook's path, loss notes and modified flag. The free functions at the end
 * drive the same object when the program starts, recovers and ends.
 */
#include "platform/spreadsheet/workbook_app.h"

#include "platform/spreadsheet/recovery.h"
#include "platform/files/safe_save.h"
#include "platform/spreadsheet/workbook_files.h"
#include "platform/spreadsheet/workbook_window.h"

#include <QFileDialog>
#include <QFileInfo>
#include <QTimer>

namespace workbook_app {
namespace {

std::string utf8(const QString& text) { return text.toUtf8().toStdString(); }

QString bookTitle(const workbook::Workbook& book)
{
    return book.filePath().isEmpty() ? QStringLiteral("Βιβλίο1") : QFileInfo(book.filePath()).fileName();
}

// Canonical paths resolve links and ".." parts, so two spellings of one existing file compare
// equal. Qt gives an empty canonical path for a file that does not exist; the absolute paths are
// compared then, without resolving links.
bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo first(a), second(b);
    const QString canonicalFirst = first.canonicalFilePath(), canonicalSecond = second.canonicalFilePath();
    if (!canonicalFirst.isEmpty() && !canonicalSecond.isEmpty())
        return canonicalFirst == canonicalSecond;
    return first.absoluteFilePath() == second.absoluteFilePath();
}

// The file the workbook was opened from, when it held content the workbook could
// not keep: saving over it would lose that content.
bool isLossyOriginal(const workbook::Workbook& book, const QString& path)
{
    return !book.lostOnLoad().empty() && !book.filePath().isEmpty() && sameFile(book.filePath(), path);
}

// Keeps the folder and changes only the extension: "report.csv" suggests "report.xlsx". A lossy
// "report.xlsx" would suggest itself, which saveAs() refuses, so it gets the " - αντίγραφο" suffix
// instead.
QString suggestedXlsxPath(const workbook::Workbook& book)
{
    if (book.filePath().isEmpty())
        return QStringLiteral("Βιβλίο1.xlsx");
    const QFileInfo info(book.filePath());
    const QString same = info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(".xlsx"));
    if (!isLossyOriginal(book, same))
        return same;
    return info.absoluteDir().filePath(info.completeBaseName() + QStringLiteral(" - αντίγραφο.xlsx"));
}

}  // namespace

Application::Application(recovery::Service& recovery, QObject* parent)
    : QObject(parent), recovery_(std::make_unique<RecoveryKeeper>(recovery, this))
{
    // Unsaved work without a recovery copy is lost if the program ends abruptly: the
    // user is told, so that they save it.
    recovery_->setFailureHandler([this](const QString& reason) {
        showFailure(QStringLiteral("Το αντίγραφο ανάκτησης του βιβλίου εργασίας δεν γράφτηκε."),
                    (reason.isEmpty() ? QString() : reason + QStringLiteral("\n\n"))
                        + QStringLiteral("Αν το πρόγραμμα τερματιστεί απρόσμενα, οι αλλαγές που δεν αποθηκεύτηκαν "
                                         "θα χαθούν. Αποθηκεύστε το βιβλίο εργασίας σε αρχείο."));
    });
    changeTimer_ = new QTimer(this);
    changeTimer_->setSingleShot(true);
    // A zero interval fires when control returns to the event loop, so a command that changes many
    // cells causes one signal after it has finished.
    changeTimer_->setInterval(0);
    connect(changeTimer_, &QTimer::timeout, this, &Application::workbookChanged);
}

Application::~Application()
{
    // The window shows the workbook: it goes first.
    delete window_.data();
}

questions::Answerer Application::setAnswerer(questions::Answerer answerer)
{
    // After the swap the parameter holds the previous answerer, which the caller can keep and
    // install again later.
    std::swap(answerer_, answerer);
    return answerer;
}

int Application::ask(const std::string& buttons, const QString& labels, int type) const
{
    return questions::ask(answerer_, {buttons, utf8(labels), type});
}

void Application::showFailure(const QString& title, const QString& text) const
{
    // The button index is dropped, since a message leaves nothing to decide.
    ask("", title + QLatin1Char('|') + text, 5);
}

void Application::scheduleChangeSignal()
{
    if (!changeTimer_->isActive())
        changeTimer_->start();
}

// The assignment destroys the previous workbook, so a pointer taken earlier from workbook() must
// not be used after this call. A null book means that none is open: no listener is set and the
// keeper is given nullptr. The signal comes last, so that its receivers find the new state
// complete.
void Application::adopt(std::unique_ptr<workbook::Workbook> book)
{
    book_ = std::move(book);
    if (book_)
        book_->setChangeListener([this] { scheduleChangeSignal(); });
    recovery_->watch(book_.get());
    emit workbookReplaced();
}

bool Application::askAboutUnsavedWork()
{
    // This has to come before isModified(): the text still being typed may be the only change
    // there is.
    commitPendingEdit();
    if (!book_ || !book_->isModified())
        return true;
    const int button = ask("Αποθήκευση|Απόρριψη|Άκυρο",
                           QStringLiteral("Το βιβλίο εργασίας '%1' έχει αλλαγές που δεν αποθηκεύτηκαν.|"
                                          "Θέλετε να αποθηκεύσετε τις αλλαγές πριν κλείσει;")
                               .arg(bookTitle(*book_)),
                           2);
    // Save is button 0, and the close goes on only if the save succeeds. A failed save, or a
    // cancelled file dialog inside it, therefore keeps the workbook open.
    if (button == 0)
        return save();
    // Discard is button 1; any other answer counts as cancel.
    return button == 1;
}

bool Application::closeWorkbook()
{
    if (!book_)
        return true;
    if (!askAboutUnsavedWork())
        return false;
    adopt(nullptr);
    return true;
}

bool Application::newWorkbook()
{
    if (!closeWorkbook())
        return false;
    adopt(std::make_unique<workbook::Workbook>());
    return true;
}

bool Application::openFile(const QString& path)
{
    // The file is read before the open workbook is closed, so an unreadable file costs the user
    // neither the current work nor a needless question. Both workbooks are in memory for a while.
    workbook::LoadResult loaded = workbook::loadWorkbook(path);
    if (!loaded.book) {
        showFailure(QStringLiteral("Το αρχείο δεν άνοιξε."), loaded.error);
        return false;
    }
    if (!closeWorkbook())
        return false;
    adopt(std::move(loaded.book));
    // Only loaded.book was moved away above, so the notes in loaded are still there to show.
    if (!loaded.lost.empty()) {
        QStringList lost;
        for (const QString& note : loaded.lost)
            lost << QStringLiteral("- ") + note;
        ask("",
            QStringLiteral("Το βιβλίο εργασίας δεν κρατά όλο το περιεχόμενο του αρχείου.|"
                           "Δεν κρατήθηκαν:\n%1\n\nΗ αποθήκευση θα γίνει σε νέο αρχείο, ώστε "
                           "το αρχικό να μείνει ανέπαφο.")
                .arg(lost.join(QLatin1Char('\n'))),
            5);
    }
    return true;
}

bool Application::openWithChooser()
{
    const QString path = chooseFile(false, book_ ? book_->filePath() : QString());
    return !path.isEmpty() && openFile(path);
}

void Application::commitPendingEdit()
{
    if (window_)
        window_->commitPendingEdit();
}

bool Application::save()
{
    if (!book_)
        return false;
    commitPendingEdit();
    // Checked after the pending edit is committed, so both ways of saving include the typed text.
    if (book_->mustSaveUnderNewName())
        return saveAs();
    return saveTo(book_->filePath());
}

bool Application::saveAs()
{
    if (!book_)
        return false;
    commitPendingEdit();
    QString path = chooseFile(true, suggestedXlsxPath(*book_));
    if (path.isEmpty())
        return false;
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive)) {
        // The extension is added, not exchanged: "report" becomes "report.xlsx" and "report.ods"
        // becomes "report.ods.xlsx".
        path += QStringLiteral(".xlsx");
        // The file dialog asked about replacing the name as typed, not this one.
        if (QFileInfo::exists(path) && !sameFile(book_->filePath(), path)) {
            const int answer = ask("Ναι|Όχι",
                                   QStringLiteral("Το αρχείο υπάρχει ήδη|Το βιβλίο εργασίας '%1' υπάρχει ήδη. "
                                                  "Θέλετε να αντικατασταθεί;")
                                       .arg(path),
                                   2);
            if (answer != 0)
                return false;
        }
    }
    // This test needs the final path. For a lossy "data.xlsx", typing "data" turns into the
    // original only once the extension is added, and the replace question above is skipped for the
    // workbook's own file.
    if (isLossyOriginal(*book_, path)) {
        showFailure(QStringLiteral("Η αποθήκευση δεν έγινε."),
                    QStringLiteral("Το αρχείο '%1' έχει περιεχόμενο που το βιβλίο εργασίας δεν κρατά. Επιλέξτε άλλο "
                                   "όνομα, ώστε το αρχικό αρχείο να μείνει ανέπαφο.")
                        .arg(path));
        return false;
    }
    return saveTo(path);
}

// Expects the caller to have committed a pending edit and ruled out a lossy original, as save()
// and saveAs() do; it checks neither itself.
bool Application::saveTo(const QString& path)
{
    if (!book_)
        return false;
    const files::FileResult result = workbook::saveXlsx(*book_, path);
    if (!result.ok) {
        showFailure(QStringLiteral("Η αποθήκευση απέτυχε· το προηγούμενο αρχείο έμεινε όπως ήταν."), result.error);
        return false;
    }
    // Reached only after a successful write, so a failed save leaves the path, the notes and the
    // modified flag as they were.
    book_->setFilePath(QFileInfo(path).absoluteFilePath());
    // The file now holds just what the workbook keeps. With the old notes left in place,
    // isLossyOriginal() would treat this new file as one that must not be overwritten.
    book_->setLostOnLoad({});
    book_->setModified(false);
    // Runs after the modified flag is cleared, so the keeper finds a workbook without unsaved
    // changes.
    recovery_->update();
    scheduleChangeSignal();
    return true;
}

void Application::setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

QString Application::chooseFile(bool save, const QString& suggestedPath)
{
    // An installed chooser replaces both dialogs, and its path goes through the same checks as one
    // the user picked.
    if (chooser_)
        return chooser_(save, suggestedPath);
    if (save)
        return QFileDialog::getSaveFileName(visibleWindow(), QStringLiteral("Αποθήκευση βιβλίου εργασίας"),
                                            suggestedPath, QStringLiteral("Βιβλίο εργασίας (*.xlsx)"));
    return QFileDialog::getOpenFileName(visibleWindow(), QStringLiteral("Άνοιγμα βιβλίου εργασίας"), suggestedPath,
                                        QStringLiteral("Βιβλία εργασίας (*.xlsx *.ods *.csv);;Όλα τα αρχεία (*)"));
}

WorkbookWindow* Application::window()
{
    // The QPointer turns null when the window is destroyed, so the next call builds a new one
    // instead of returning a dead pointer.
    if (!window_)
        window_ = new WorkbookWindow(*this);
    return window_;
}

QWidget* Application::visibleWindow() const
{
    // A hidden window counts as none, so file dialogs then open without a parent.
    return window_ && window_->isVisible() ? window_.data() : nullptr;
}

void Application::showWindowMaximized()
{
    WorkbookWindow* w = window();
    w->showMaximized();
    // Showing a window that is already visible need not bring it forward, hence the raise and the
    // activation.
    w->raise();
    w->activateWindow();
}

// ---- start and end

void Open_Empty_Workbook(Application& app)
{
    // Temporary files of saves that a crash or a kill cut short.
    files::removeStaleSaveFiles();
    // A workbook already open stays, because adopt() would replace it without asking.
    if (!app.hasWorkbook())
        app.adopt(std::make_unique<workbook::Workbook>());
}

bool Recover_Workbook(Application& app, const recovery::LeftCopy& copy)
{
    workbook::LoadResult loaded = workbook::loadWorkbook(copy.copyPath);
    if (!loaded.book) {
        app.showFailure(QStringLiteral("Το αντίγραφο ανάκτησης δεν διαβάστηκε."), loaded.error);
        return false;
    }
    if (!app.closeWorkbook())
        return false;
    // The recovered work is unsaved work again: it is saved to its original file (or
    // asks for a name) only when the user saves, and only under a new name when
    // that file held content the workbook could not keep.
    loaded.book->setFilePath(copy.description.originalPath);
    // Loading set the path and notes of the copy itself. Both are replaced by those recorded for
    // the original, so that the rule against overwriting a lossy original still holds after
    // recovery.
    loaded.book->setLostOnLoad({copy.description.lost.begin(), copy.description.lost.end()});
    // loadWorkbook() returns an unmodified book; without this, closing it would drop the recovered
    // work without a question.
    loaded.book->setModified(true);
    app.adopt(std::move(loaded.book));
    // It becomes this run's own copy before the old one is removed.
    return app.recovery().update();
}

bool Close_Workbook_On_Exit(Application& app) { return app.closeWorkbook(); }

void Shut_Down_Workbook(Application& app)
{
    if (QWidget* w = app.visibleWindow())
        w->hide();
    // The keeper lets go of the workbook first, so the copy is discarded when there is nothing
    // left to make another from. The window is only hidden here; ~Application deletes it.
    app.recovery().watch(nullptr);
    app.recovery().discard();
}

}  // namespace workbook_app
