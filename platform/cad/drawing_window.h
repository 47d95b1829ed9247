#pragma once
// The window of the embedded drawing application: the view, a command line that shows
// prompts and takes typed coordinates, and the File menu. It answers picks as nested
// event loops: a click gives the point, Esc, Enter on an empty line, a right click or
// closing the window fails a point pick; a selection ends with Enter or a right click
// and is cancelled by Esc or closing. While a pick runs the program's other windows
// are disabled, except windows kept on top (the prompt window). The status line shows
// the progress of a drawing being read, once the read has lasted a second.

#include "platform/cad/pick_source.h"

#include <QElapsedTimer>
#include <QMainWindow>
#include <QMargins>
#include <QPointer>
#include <QRect>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QLineEdit;
class QEventLoop;
class QProgressBar;
class QTimer;

namespace cad {

class Application;
class Drawing;
class DrawingView;
class ScreenSelection;

class DrawingWindow : public QMainWindow, public PickSource {
    Q_OBJECT
public:
    // The window of the application, whose file commands its menu runs.
    explicit DrawingWindow(Application& app, QWidget* parent = nullptr);
    ~DrawingWindow() override;

    void attach(Drawing* drawing);
    // The first show places the window within the screen's available area, its frame
    // included.
    void setVisible(bool visible) override;
    void refreshTitle();
    // A read of a drawing started or ended: a read that lasts over a second shows its
    // progress, with a button that cancels it.
    void showReadState();
    void showAndRaise();
    std::string chooseFile(bool forSave, const std::string& suggested);

    DrawingView& view() { return *view_; }
    QLineEdit& commandLine() { return *commandLine_; }
    QLabel& promptLabel() { return *prompt_; }
    QLabel& paintLimitNote() { return *paintLimit_; }
    QWidget& readProgressBox() { return *readBox_; }
    bool isPicking() const { return pick_.has_value(); }
    // Fails the running pick, as Esc does.
    void cancelPick() { finishPick(true); }

    // PickSource
    std::optional<Point3> getPoint(const std::optional<Point3>& base, const std::string& prompt) override;
    std::optional<Point3> getCorner(const Point3& first, const std::string& prompt) override;
    std::optional<std::vector<Entity*>> selectOnScreen(Drawing& drawing, const EntityAcceptor& accept,
                                                       const std::string& prompt) override;
    void prompt(const std::string& text) override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // While a pick runs, keys typed in another of the program's windows (the prompt
    // above the drawing, a window the user clicked) come to the drawing.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    enum class Mode { Point, Corner, Select };
    struct Pick {
        Mode mode = Mode::Point;
        std::optional<Point3> point;
        std::shared_ptr<ScreenSelection> selection;  // of a selection on screen
        bool done = false;
        bool cancelled = false;
        QEventLoop* loop = nullptr;
    };

    void buildMenus();
    bool runPick(Mode mode, const std::string& text, EntityAcceptor accept = {});
    void finishPick(bool cancelled);
    void onClicked(const Point3& at, Qt::MouseButton button);
    void onWindowDragged(const Point3& from, const Point3& to, bool crossing);
    void onCommandEntered();
    // Highlights what a click or a window added to the selection and tells its count.
    void showAdded(const EntityRuns& added);
    void blockOtherWindows();
    void unblockOtherWindows();
    void watchForChanges();
    void setFileActionsEnabled(bool enabled);
    void buildReadProgress();
    void followRead();
    void placeWithinScreen();

    Application& app_;
    DrawingView* view_ = nullptr;
    QLabel* prompt_ = nullptr;
    QLineEdit* commandLine_ = nullptr;
    QLabel* coordinates_ = nullptr;
    QLabel* paintLimit_ = nullptr;  // shown while the view paints the drawing in part
    Drawing* drawing_ = nullptr;
    std::optional<Pick> pick_;
    std::vector<QPointer<QWidget>> blocked_;
    std::uint64_t shownGeneration_ = 0;
    bool returnTakenByCommandLine_ = false;
    std::vector<QAction*> fileActions_;
    bool placed_ = false;
    // The progress of a read, in the status line.
    QWidget* readBox_ = nullptr;
    QLabel* readLabel_ = nullptr;
    QProgressBar* readBar_ = nullptr;
    QTimer* readTimer_ = nullptr;  // follows the read while it runs
    QElapsedTimer readClock_;
    std::string readPath_;  // of the read followed
};

// Where a window of the wanted size first goes: within the available area with its
// frame (the margins the window manager adds around it), centred, made smaller where
// it would not fit. The window's own rectangle, without the frame.
QRect firstPlaceWithin(const QRect& available, const QSize& wanted, const QMargins& frame);

// Reads "X,Y" typed on the command line, "." as decimal point; nullopt otherwise.
std::optional<Point3> parseTypedPoint(const std::string& text);

}  // namespace cad
