/*
 * Carries out picks on screen for callers that wait for an answer, and keeps the window around
 * them in step with the drawing and with any read in progress. A pick request sets the rubber band
 * and enters a nested event loop; clicks, drags, typed lines and keys then record their result in
 * the shared pick state and end that loop. The requester must afterwards take the result out and
 * empty the state, since a pick left there refuses the next one. File commands go to the
 * application object, which decides whether a drawing may be replaced or closed. Repaints and
 * titles follow the drawing's generation number, partly by its listener and partly by a timer.
 */
#include "platform/cad/drawing_window.h"

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_application.h"
#include "platform/cad/drawing_view.h"
#include "platform/cad/screen_selection.h"
#include "platform/numbers/number_reading.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QFileDialog>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>
#include <memory>

namespace cad {

namespace {

// How far from an entity a click may fall, in screen pixels, so the reach feels the same at every
// zoom.
constexpr double kClickPixels = 6.0;
// A read shows its progress once it has lasted this long; it is followed this often.
constexpr int kReadShownAfterMs = 1000;
constexpr int kReadFollowedEveryMs = 100;

// The frame assumed where no window of the program shows what the window manager adds:
// a title bar and thin borders.
constexpr QMargins kAssumedFrame(8, 32, 8, 8);

// What the window manager adds around the program's windows, read off one it framed
// (not a maximised one, whose borders the window manager may leave out).
QMargins frameOfShownWindows(const QWidget* except)
{
    for (const QWidget* w : QApplication::topLevelWidgets()) {
        // Hidden windows are passed over, as is the window about to be placed, whose own frame is
        // not known before it is shown.
        if (w == except || !w->isVisible() || w->windowType() != Qt::Window || w->isMaximized() ||
            w->isFullScreen())
            continue;
        // With a frame starting at x = 100 and the inside at x = 108, the left margin is 8. Equal
        // rectangles mean that no frame is known for this window, so the search goes on.
        const QRect frame = w->frameGeometry(), inner = w->geometry();
        if (frame != inner)
            return QMargins(inner.left() - frame.left(), inner.top() - frame.top(), frame.right() - inner.right(),
                            frame.bottom() - inner.bottom());
    }
    return kAssumedFrame;
}

}  // namespace

// With 1920x1040 available at (0, 0), margins of 8, 32, 8, 8 and a wanted size of 1000x700, the
// inside is 1904x1000 at (8, 32) and the window goes to (460, 182).
QRect firstPlaceWithin(const QRect& available, const QSize& wanted, const QMargins& frame)
{
    const QRect inside = available.marginsRemoved(frame);
    // Margins larger than the available area leave an empty or negative size; the lower bound of
    // 1x1 keeps the rectangle valid.
    const QSize size = wanted.boundedTo(inside.size()).expandedTo(QSize(1, 1));
    const QPoint centred(inside.left() + (inside.width() - size.width()) / 2,
                         inside.top() + (inside.height() - size.height()) / 2);
    return QRect(centred, size);
}

// Splits at the comma and reads both halves on their own: "4343.32,-6532.21" gives x = 4343.32, y
// = -6532.21 and z = 0.
std::optional<Point3> parseTypedPoint(const std::string& text)
{
    const auto comma = text.find(',');
    // Exactly one comma is accepted, so "1,2,3" is refused rather than cut short. A decimal comma
    // cannot be told apart: "3,5" is the point x = 3, y = 5.
    if (comma == std::string::npos || text.find(',', comma + 1) != std::string::npos)
        return std::nullopt;
    // Each coordinate as the program reads every number ("+5", "1e3", blanks around it).
    const auto x = number_reading::readNumber(std::string_view(text).substr(0, comma));
    const auto y = number_reading::readNumber(std::string_view(text).substr(comma + 1));
    if (!x || !y)
        return std::nullopt;
    return Point3{*x, *y, 0.0};
}

// The widgets are made before the signals are connected and the title is set, because those steps
// use them. The title asks the application for its file name, so the application must be able to
// answer that while this constructor runs.
DrawingWindow::DrawingWindow(Application& app, QWidget* parent) : QMainWindow(parent), app_(app)
{
    setObjectName("DrawingWindow");
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    view_ = new DrawingView(central);
    layout->addWidget(view_, 1);
    auto* line = new QHBoxLayout();
    prompt_ = new QLabel("Εντολή:", central);
    prompt_->setObjectName("CommandPrompt");
    commandLine_ = new QLineEdit(central);
    commandLine_->setObjectName("CommandLine");
    line->addWidget(prompt_);
    line->addWidget(commandLine_, 1);
    layout->addLayout(line);
    setCentralWidget(central);
    paintLimit_ = new QLabel(this);
    paintLimit_->setObjectName("PaintLimitNote");
    paintLimit_->setText("Η σχεδίαση περιορίστηκε: δεν σχεδιάστηκαν όλα τα στοιχεία· μεγεθύνετε για λεπτομέρειες");
    paintLimit_->setToolTip("Η προβολή ζητά περισσότερα απ' όσα σχεδιάζονται σε μία εικόνα (τοποθετήσεις block, "
                            "γραμμές, γεμίσματα). Τα block που περίσσεψαν φαίνονται ως πλαίσια· μια μεγέθυνση σε "
                            "μικρότερη περιοχή τα σχεδιάζει.");
    paintLimit_->hide();
    statusBar()->addPermanentWidget(paintLimit_);
    coordinates_ = new QLabel(this);
    coordinates_->setObjectName("CursorCoordinates");
    statusBar()->addPermanentWidget(coordinates_);
    buildReadProgress();
    buildMenus();
    resize(1000, 700);

    // The view's flag drives the note's visibility directly: true shows it, false hides it.
    connect(view_, &DrawingView::paintCutChanged, paintLimit_, &QLabel::setVisible);
    connect(view_, &DrawingView::pointClicked, this, &DrawingWindow::onClicked);
    connect(view_, &DrawingView::windowDragged, this, &DrawingWindow::onWindowDragged);
    connect(view_, &DrawingView::cursorMoved, this, [this](const Point3& at) {
        coordinates_->setText(QString::number(at.x, 'f', 3) + ", " + QString::number(at.y, 'f', 3));
    });
    connect(commandLine_, &QLineEdit::returnPressed, this, &DrawingWindow::onCommandEntered);
    watchForChanges();
    refreshTitle();
}

DrawingWindow::~DrawingWindow()
{
    if (pick_)
        finishPick(true);
    // Windows disabled for a pick would otherwise stay disabled after this one is gone.
    unblockOtherWindows();
}

void DrawingWindow::buildMenus()
{
    QMenu* file = menuBar()->addMenu("&Αρχείο");
    file->setObjectName("mnuFile");
    // Only actions of the File menu are gathered in fileActions_, which runPick disables as a
    // group; the zoom command stays usable during a pick.
    auto add = [&](QMenu* menu, const char* name, const QString& text, const QKeySequence& keys, auto slot) {
        QAction* action = menu->addAction(text);
        action->setObjectName(name);
        action->setShortcut(keys);
        connect(action, &QAction::triggered, this, slot);
        if (menu == file)
            fileActions_.push_back(action);
        return action;
    };
    add(file, "actNew", "&Νέο", QKeySequence::New, [this] {
        // Asked before the read is cancelled, so a user who declines keeps both the open drawing
        // and the read under way.
        if (!app_.confirmUnsavedWork())
            return;
        app_.cancelReading();  // a drawing being read would take the new one's place
        app_.newDrawing();
    });
    add(file, "actOpen", "Ά&νοιγμα...", QKeySequence::Open, [this] {
        // Told before the user looks for a file that would not be opened.
        if (app_.refusedWhileHeld())
            return;
        // An empty path means the dialog was cancelled, and nothing is opened.
        const std::string path = chooseFile(false, app_.fileName());
        if (!path.empty())
            app_.startOpening(path);
    });
    add(file, "actSave", "Α&ποθήκευση", QKeySequence::Save, [this] { app_.save(); });
    add(file, "actSaveAs", "Αποθήκευση &ως...", QKeySequence::SaveAs, [this] {
        const std::string path = chooseFile(true, app_.suggestedSaveName());
        if (!path.empty())
            app_.saveAs(path);
    });
    file->addSeparator();
    // Goes through closeEvent, where the application may still refuse and keep the window open.
    add(file, "actCloseDrawing", "&Κλείσιμο σχεδίου", QKeySequence(), [this] { close(); });
    QMenu* viewMenu = menuBar()->addMenu("&Προβολή");
    viewMenu->setObjectName("mnuView");
    add(viewMenu, "actZoomExtents", "Ό&λο το σχέδιο", QKeySequence(Qt::Key_Home), [this] { view_->zoomExtents(); });
}

void DrawingWindow::buildReadProgress()
{
    readBox_ = new QWidget(this);
    readBox_->setObjectName("ReadProgress");
    auto* layout = new QHBoxLayout(readBox_);
    layout->setContentsMargins(0, 0, 0, 0);
    readLabel_ = new QLabel(readBox_);
    readBar_ = new QProgressBar(readBox_);
    readBar_->setObjectName("ReadProgressBar");
    // The read's progress is a fraction that followRead multiplies by this maximum: 0.25 puts the
    // bar at 250.
    readBar_->setRange(0, 1000);
    readBar_->setTextVisible(false);
    readBar_->setMaximumWidth(200);
    auto* cancel = new QPushButton("Διακοπή", readBox_);
    cancel->setObjectName("CancelRead");
    cancel->setToolTip("Διακόπτει το άνοιγμα· το σχέδιο που είναι ανοιχτό μένει όπως είναι");
    layout->addWidget(readLabel_);
    layout->addWidget(readBar_);
    layout->addWidget(cancel);
    readBox_->hide();
    // Permanent, so that the prompts of the status line do not hide it.
    statusBar()->insertPermanentWidget(0, readBox_);
    connect(cancel, &QPushButton::clicked, this, [this] { app_.cancelReading(); });
    // Only set up here; showReadState starts it when a read begins and stops it when none is left.
    readTimer_ = new QTimer(this);
    readTimer_->setInterval(kReadFollowedEveryMs);
    connect(readTimer_, &QTimer::timeout, this, &DrawingWindow::followRead);
}

// May be called repeatedly for the same read: the clock restarts only when the path changes, so
// the delay before the progress appears is counted from the first call.
void DrawingWindow::showReadState()
{
    if (!app_.isReading()) {
        readTimer_->stop();
        readBox_->hide();
        // Forgotten at the end, so a later read of the same file counts as a new one and gets its
        // own delay.
        readPath_.clear();
        return;
    }
    if (app_.readingPath() != readPath_) {
        // Another read took the place of the one followed: its second starts anew.
        readPath_ = app_.readingPath();
        readClock_.start();
        readBox_->hide();
    }
    readTimer_->start();
    followRead();
}

void DrawingWindow::followRead()
{
    // The read ended between two ticks. showReadState tidies up and returns before it would call
    // back here, so the two do not recurse without end.
    if (!app_.isReading()) {
        showReadState();
        return;
    }
    const QString name = QFileInfo(QString::fromStdString(readPath_)).fileName();
    if (app_.readWaits()) {
        // Shown at once, however short the read: the user waits for the drawing.
        readLabel_->setText("Το " + name + " διαβάστηκε· ανοίγει μόλις τελειώσει η εντολή που περιμένει");
        readBar_->setValue(readBar_->maximum());
        readBox_->show();
        return;
    }
    // Until then the box stays as it is and the timer keeps asking, so short reads do not flash a
    // progress bar.
    if (readClock_.elapsed() < kReadShownAfterMs)
        return;
    readLabel_->setText("Άνοιγμα του " + name + "…");
    readBar_->setValue(static_cast<int>(app_.readProgress() * readBar_->maximum()));
    readBox_->show();
}

void DrawingWindow::setFileActionsEnabled(bool enabled)
{
    for (QAction* action : fileActions_)
        action->setEnabled(enabled);
}

void DrawingWindow::watchForChanges()
{
    // Callers change the model and ask for an update when they are done; the window
    // also catches changes made without one, a few times a second.
    auto* timer = new QTimer(this);
    timer->setInterval(300);
    connect(timer, &QTimer::timeout, this, [this] {
        // The listener set in attach records the generation too, so a change already announced is
        // not painted a second time here.
        if (drawing_ && drawing_->generation() != shownGeneration_) {
            shownGeneration_ = drawing_->generation();
            view_->update();
            refreshTitle();
        }
    });
    timer->start();
}

// Changes the drawing shown; nullptr leaves the window without one. The drawing shown until now
// must still exist when this is called, because its listener is removed through the old pointer.
void DrawingWindow::attach(Drawing* drawing)
{
    // A running pick refers to the old drawing, so it fails first. This only marks it and ends its
    // loop; the function that asked for the pick empties pick_ once control is back there.
    if (pick_)
        finishPick(true);
    if (drawing_)
        drawing_->setUpdateListener(nullptr);
    drawing_ = drawing;
    if (drawing_) {
        // The listener captures this window, which is why it is taken off the old drawing before
        // another is attached.
        drawing_->setUpdateListener([this] {
            shownGeneration_ = drawing_->generation();
            view_->update();
            refreshTitle();
        });
        shownGeneration_ = drawing_->generation();
    }
    view_->setDrawing(drawing);
    refreshTitle();
}

void DrawingWindow::setVisible(bool visible)
{
    // Only the first show places the window, and does so before it appears; later shows leave it
    // where the user put it.
    if (visible && !placed_ && !isVisible()) {
        placed_ = true;
        placeWithinScreen();
    }
    QMainWindow::setVisible(visible);
}

void DrawingWindow::placeWithinScreen()
{
    const QScreen* shownOn = screen() ? screen() : QGuiApplication::primaryScreen();
    if (!shownOn)
        return;
    // Both setGeometry and firstPlaceWithin deal in the rectangle without the frame, so the result
    // is passed on unchanged.
    setGeometry(firstPlaceWithin(shownOn->availableGeometry(), size(), frameOfShownWindows(this)));
}

void DrawingWindow::refreshTitle()
{
    QString name = app_.fileName().empty() ? QString("Χωρίς όνομα")
                                           : QFileInfo(QString::fromStdString(app_.fileName())).fileName();
    // Without a drawing the title says so, whatever file name the application still reports; the
    // asterisk marks unsaved changes.
    if (!drawing_)
        name = "κανένα σχέδιο";
    else if (drawing_->isModified())
        name += "*";
    setWindowTitle("Σχέδιο - " + name);
}

void DrawingWindow::showAndRaise()
{
    show();
    // Clears only the minimised bit, so a maximised window comes back maximised.
    setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
    raise();
    activateWindow();
}

// Returns an empty string when the user cancels the dialog; callers test for that before they act.
std::string DrawingWindow::chooseFile(bool forSave, const std::string& suggested)
{
    const QString filter = "Σχέδια DXF (*.dxf)";
    const QString start = QString::fromStdString(suggested);
    const QString path = forSave ? QFileDialog::getSaveFileName(this, "Αποθήκευση σχεδίου", start, filter)
                                 : QFileDialog::getOpenFileName(this, "Άνοιγμα σχεδίου", start, filter);
    return path.toStdString();
}

// ---------------------------------------------------------------- picks

bool DrawingWindow::runPick(Mode mode, const std::string& text, EntityAcceptor accept)
{
    // On true the pick has ended but pick_ still holds its result: the caller moves it out and
    // resets it. On false nothing was changed.
    if (pick_ || !drawing_)
        return false;  // one pick at a time, and only on an open drawing
    // Built whole and moved in: a default construction in place is refused by
    // Clang, which judges Pick's default constructor while DrawingWindow is incomplete.
    Pick pick;
    pick.mode = mode;
    // Only a selection has a ScreenSelection; in the other modes the pointer stays null, so
    // handlers check the mode before using it.
    if (mode == Mode::Select)
        pick.selection = std::make_shared<ScreenSelection>(*drawing_, std::move(accept));
    pick_ = std::move(pick);
    showAndRaise();
    prompt(text);
    view_->setProperty("picking", true);
    view_->setProperty("selecting", mode == Mode::Select);
    view_->setFocus();
    blockOtherWindows();
    // Installed on the application object, the filter sees events of every window, which is how
    // keys typed elsewhere reach eventFilter.
    qApp->installEventFilter(this);
    // Opening, creating or closing a drawing would pull the drawing from under the
    // caller that waits for the pick.
    setFileActionsEnabled(false);
    QEventLoop loop;
    pick_->loop = &loop;
    // The pick may have ended while the window was being shown, before finishPick had a loop to
    // quit. Entering the loop then would wait for a quit that no longer comes.
    if (!pick_->done)
        loop.exec();
    setFileActionsEnabled(true);
    qApp->removeEventFilter(this);
    unblockOtherWindows();
    view_->setProperty("picking", false);
    view_->setProperty("selecting", false);
    // The band is cleared here for all modes, so the functions that set it before the pick need
    // not do so afterwards.
    view_->setBand(DrawingView::Band::None);
    view_->clearHighlighted();
    // The pick's prompt goes with it: the command line waits for a command again and
    // the status line keeps no stale instruction.
    prompt_->setText("Εντολή:");
    statusBar()->clearMessage();
    commandLine_->clear();
    return true;
}

// The first outcome counts and later calls do nothing. The done flag also guards the loop pointer,
// which refers to a local of runPick and must not be used once that has returned. Quitting does
// not return to the caller at once: runPick goes on after the current event has been handled.
void DrawingWindow::finishPick(bool cancelled)
{
    if (!pick_ || pick_->done)
        return;
    pick_->done = true;
    pick_->cancelled = cancelled;
    if (pick_->loop)
        pick_->loop->quit();
}

std::optional<Point3> DrawingWindow::getPoint(const std::optional<Point3>& base, const std::string& text)
{
    // Tested here as well as in runPick, because setting the band first would disturb the pick
    // already running.
    if (pick_ || !drawing_)
        return std::nullopt;
    view_->setBand(base ? DrawingView::Band::Line : DrawingView::Band::None, base.value_or(Point3{}));
    if (!runPick(Mode::Point, text))
        return std::nullopt;
    // Taken out and emptied before returning, so that the caller can start its next pick at once.
    Pick done = std::move(*pick_);
    pick_.reset();
    return done.cancelled ? std::nullopt : done.point;
}

// Works as getPoint does, with a rectangle stretched from the first corner to the cursor; the
// result is the opposite corner alone.
std::optional<Point3> DrawingWindow::getCorner(const Point3& first, const std::string& text)
{
    if (pick_ || !drawing_)
        return std::nullopt;
    view_->setBand(DrawingView::Band::Rectangle, first);
    if (!runPick(Mode::Corner, text))
        return std::nullopt;
    Pick done = std::move(*pick_);
    pick_.reset();
    return done.cancelled ? std::nullopt : done.point;
}

// Gives nullopt when the pick is refused or cancelled; a selection ended with nothing picked still
// returns a list. The drawing must be the one attached, since clicks and windows are measured on
// what the view shows.
std::optional<std::vector<Entity*>> DrawingWindow::selectOnScreen(Drawing& drawing, const EntityAcceptor& accept,
                                                                  const std::string& text)
{
    if (pick_ || &drawing != drawing_)
        return std::nullopt;
    view_->setBand(DrawingView::Band::None);
    if (!runPick(Mode::Select, text, accept))
        return std::nullopt;
    Pick done = std::move(*pick_);
    pick_.reset();
    if (done.cancelled)
        return std::nullopt;
    return done.selection->entities();
}

// Written in two places: the count of a selection soon replaces the status line's copy, while the
// label keeps the instruction until the pick ends.
void DrawingWindow::prompt(const std::string& text)
{
    prompt_->setText(QString::fromStdString(text));
    statusBar()->showMessage(QString::fromStdString(text));
}

void DrawingWindow::onClicked(const Point3& at, Qt::MouseButton button)
{
    if (!pick_ || pick_->done)
        return;
    if (button == Qt::RightButton) {
        // A right click ends a selection with what was picked and fails a point pick.
        finishPick(pick_->mode != Mode::Select);
        return;
    }
    if (button != Qt::LeftButton)
        return;
    // Point and corner picks end with the first left click; a selection goes on collecting.
    if (pick_->mode != Mode::Select) {
        pick_->point = at;
        finishPick(false);
        return;
    }
    // Turns the pixel reach into drawing units: at a scale of 2 it is 3 units, at 0.5 it is 12.
    showAdded(pick_->selection->click(at, kClickPixels / view_->scale()));
}

void DrawingWindow::onWindowDragged(const Point3& from, const Point3& to, bool crossing)
{
    // Drags mean something only to a selection; during a point or corner pick they are ignored.
    if (pick_ && !pick_->done && pick_->mode == Mode::Select)
        showAdded(pick_->selection->window(from, to, crossing));
}

void DrawingWindow::showAdded(const EntityRuns& added)
{
    // What is new, and only that, goes on to the view, in the runs the selection keeps:
    // a selection grows at the cost of what it adds.
    view_->addHighlighted(added);
    // Counts the whole selection, not just what was added. Callers have checked that a selection
    // is running, so the pointer is set.
    statusBar()->showMessage(QString::number(pick_->selection->count()) + " επιλεγμένα");
}

void DrawingWindow::onCommandEntered()
{
    // The line edit passes Return on to the window as well; that copy is ignored.
    returnTakenByCommandLine_ = true;
    const std::string text = commandLine_->text().trimmed().toStdString();
    commandLine_->clear();
    // Text entered while no pick runs is dropped; the line has already been cleared.
    if (!pick_ || pick_->done)
        return;
    if (pick_->mode == Mode::Select) {
        finishPick(false);  // Enter ends the selection
        return;
    }
    // Blanks were trimmed, so a line of spaces counts as empty and fails the pick.
    if (text.empty()) {
        finishPick(true);
        return;
    }
    // A line that is no point leaves the pick running, and the user can type again or click.
    if (auto typed = parseTypedPoint(text)) {
        pick_->point = typed;
        finishPick(false);
    } else {
        statusBar()->showMessage("Δώστε συντεταγμένες X,Y με τελεία για υποδιαστολή, π.χ. 4343.32,-6532.21");
    }
}

void DrawingWindow::keyPressEvent(QKeyEvent* event)
{
    if (pick_ && !pick_->done) {
        if (event->key() == Qt::Key_Escape) {
            finishPick(true);
            return;
        }
        // Without the flag, the Return that entered an invalid point such as "12" would arrive
        // here next and cancel the pick that should go on.
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && !returnTakenByCommandLine_) {
            finishPick(pick_->mode != Mode::Select);
            return;
        }
    }
    // The flag covers one key press only; the next Return pressed in the window counts again.
    returnTakenByCommandLine_ = false;
    QMainWindow::keyPressEvent(event);
}

bool DrawingWindow::eventFilter(QObject* watched, QEvent* event)
{
    const bool key = event->type() == QEvent::KeyPress || event->type() == QEvent::KeyRelease;
    // A modal dialog keeps its keys even during a pick, and so does every window when no pick is
    // running.
    if (!key || !pick_ || pick_->done || QApplication::activeModalWidget())
        return QMainWindow::eventFilter(watched, event);
    auto* widget = qobject_cast<QWidget*>(watched);
    // Keys already meant for this window pass, which also stops the copy sent below from being
    // redirected again. Objects that are not widgets pass too.
    if (!widget || widget->window() == this)
        return QMainWindow::eventFilter(watched, event);
    // The key goes where the user would have typed it in the drawing.
    QWidget* target = focusWidget() ? focusWidget() : this;
    // The original event still belongs to its sender, and sendEvent does not take ownership, so a
    // copy is sent and freed here.
    const std::unique_ptr<QEvent> copy(event->clone());
    QCoreApplication::sendEvent(target, copy.get());
    // Stops the event from also reaching the widget it was first sent to.
    return true;
}

void DrawingWindow::closeEvent(QCloseEvent* event)
{
    if (pick_ && !pick_->done) {
        // Closing during a pick fails the pick; the drawing stays open.
        finishPick(true);
        event->accept();
        return;
    }
    // The application can refuse, and then both the window and the drawing stay.
    if (!app_.closeDrawing()) {
        event->ignore();
        return;
    }
    event->accept();
}

void DrawingWindow::blockOtherWindows()
{
    for (QWidget* w : QApplication::topLevelWidgets()) {
        // Windows already disabled are left out of the list, so that unblocking does not enable
        // what something else had disabled.
        if (w == this || !w->isVisible() || !w->isEnabled() || w->windowFlags().testFlag(Qt::WindowStaysOnTopHint))
            continue;
        w->setEnabled(false);
        blocked_.emplace_back(w);
    }
}

void DrawingWindow::unblockOtherWindows()
{
    // The guarded pointers turn null when a window is destroyed during the pick, and such entries
    // are skipped.
    for (const auto& w : blocked_)
        if (w)
            w->setEnabled(true);
    blocked_.clear();
}

}  // namespace cad
