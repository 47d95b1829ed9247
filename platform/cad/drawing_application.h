#pragma once
// The embedded drawing application: the one open drawing, its file, its window and
// its recovery copies.
//
// "A running instance" is "a drawing is open": at start-up an empty drawing is opened;
// closing the drawing (after the question about unsaved changes) leaves none open
// until a new one is opened. Saving replaces the file in one step; while the program
// runs, a drawing with unsaved changes is copied through the recovery service that
// the application shares with the workbook at most a minute after each change (never
// while nothing changed), and the copy is removed once the drawing is saved or
// deliberately dropped. The copy is written off the interface thread from what the
// drawing was when the copy began; saving, closing or dropping the drawing gives up a
// copy still being written, without waiting for it.
//
// A command of the program that works on the drawing holds it (CommandHold) for as
// long as it runs, the questions it asks the user meanwhile included: the drawing is
// then neither closed nor replaced under it. Closing the window, "Νέο", opening a
// file and the end of the program are refused with a message until the command ends.
//
// Drawings are read on a thread of their own (a city's plan of a hundred megabytes
// takes seconds): the program goes on meanwhile, the window shows the progress of a
// long read and can cancel it, and the drawing read takes the open one's place only
// once it is whole, after the question about the open drawing's unsaved changes, and
// not while a command holds the open drawing. One read runs at a time: a newer open
// cancels it, and so do closing the drawing and quitting.

#include "platform/cad/drawing.h"
#include "platform/cad/drawing_read.h"
#include "platform/questions/questions.h"
#include "platform/recovery/recovery_service.h"

#include <QPointer>
#include <QTimer>

#include <cstdint>
#include <functional>
#include <future>
#include <memory>
#include <string>
#include <vector>

namespace cad {

class DrawingWindow;

class Application {
public:
    // Keeps its recovery copies through the service, which outlives the application.
    explicit Application(recovery::Service& recovery);
    // Closes the window; a recovery copy kept stays for the next start, one still
    // being written is given up.
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The version text; "14.0" selects the older member set.
    const std::string& version() const { return version_; }
    void setVersion(const std::string& version);

    // The open drawing, or nullptr when none is open.
    Drawing* activeDocument() { return drawing_.get(); }
    bool isRunning() const { return drawing_ != nullptr; }
    // Redraws the window.
    void update();

    // Who answers picks: the window unless a test installs its own (nullptr: the window).
    void setPickSource(PickSource* source);
    PickSource* pickSource();

    // ---- the drawing and its file
    // Opens a new empty drawing in place of the current one, which must have been
    // dealt with (see closeDrawing).
    Drawing& newDrawing();
    // Opens a file in place of the current drawing. The file is read on a thread of its
    // own while the program goes on (the open drawing may still be edited, saved or
    // closed); once it is read whole, the question about the open drawing's unsaved
    // changes is asked and the read drawing takes its place. A failure or entities left
    // out are reported through the program's message box; a cancelled read is not. A
    // read already running is cancelled: the newest open wins. Refused, with a message,
    // while a command holds the drawing. `done` is told whether the file was opened;
    // false also when the read was refused, cancelled or replaced.
    void startOpening(const std::string& path, std::function<void(bool opened)> done = {});
    // The same, waiting for its end in an event loop of its own, in which the windows
    // answer; without a Qt application the file is read on the calling thread.
    bool openFile(const std::string& path);
    // Saves to the drawing's file, or asks for a name when it has none or was loaded
    // with content left out (saving would lose it from that file); the name
    // suggested then is "<name> - αντίγραφο.dxf".
    bool save();
    // Refuses, with a message, the file the drawing was loaded from with content left out.
    bool saveAs(const std::string& path);
    // Asks about unsaved changes ("Ναι" saves, "Όχι" drops, "Άκυρο" keeps the drawing
    // open) and closes the drawing, cancelling a read in progress. False when the
    // drawing stays open.
    bool closeDrawing();
    // Asks about unsaved changes without closing; false when the user cancelled or the
    // save failed, and, without a question, while a command holds the drawing (the
    // user is told why).
    bool confirmUnsavedWork();
    const std::string& fileName() const { return fileName_; }
    bool needsNewName() const { return fileName_.empty() || !lostOnLoad_.empty(); }
    // The name a file dialog for saving starts with.
    std::string suggestedSaveName() const;
    // The drawing no longer belongs to its file: the next save asks for a name.
    void forgetFileName() { fileName_.clear(); }

    // Chooses a file name: for saving (true) or opening; "" when cancelled. The window
    // installs a file dialog; tests install their own.
    using FileChooser = std::function<std::string(bool forSave, const std::string& suggested)>;
    void setFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    // Who answers the application's questions and reads its messages (the program's
    // message box, installed by its owner); returns the previous one. Without one,
    // every question gets the cancel answer.
    questions::Answerer setAnswerer(questions::Answerer answerer);

    // ---- commands at work
    // True while a command holds the drawing (see CommandHold).
    bool heldByCommand() const { return commandHolds_ > 0; }
    // While a command holds the drawing: tells the user that the drawing cannot be
    // closed or replaced now and returns true; false otherwise.
    bool refusedWhileHeld() const;

    // ---- recovery copies
    // The recovery service's folder, which the workbook's copies share.
    void setRecoveryFolder(const std::string& folder);
    std::string recoveryFolder() const;
    // Writes the recovery copy when the drawing changed since the last one (or
    // whenever it has unsaved changes, when forced) and waits for it; a copy of the
    // same changes already being written is waited for instead. True when the copy
    // holds the drawing as it is now.
    bool writeRecoveryCopy(bool force = false);
    // This run's copy; "" while there is none.
    std::string recoveryCopyPath() const;
    void removeRecoveryCopy();
    // Opens a copy that an earlier run left, in place of the open drawing, as unsaved
    // work of its original file; false when it cannot be read (reported), the read
    // was cancelled or the user kept the open drawing. It is read as startOpening
    // reads a file, and waited for as openFile waits.
    bool recover(const recovery::LeftCopy& copy);
    void startRecovering(const recovery::LeftCopy& copy, std::function<void(bool recovered)> done = {});
    // The most a recovery copy lags behind a change: the first change after a copy
    // starts a timer of this delay, which writes the next one (needs a Qt event loop).
    // A copy that fails is tried again after the same delay; 0 writes none.
    void setRecoveryDelay(int delayMs);
    // How long until the next copy is written; 0 while one is being written, -1 when
    // none is due.
    int msUntilRecoveryCopy() const;

    // ---- a read in progress
    bool isReading() const { return read_ != nullptr; }
    // The file being read; "" when none.
    std::string readingPath() const;
    // The share of it read so far, from 0 to 1.
    double readProgress() const;
    // The read is whole but waits to take the open drawing's place until the command
    // that holds the drawing (waiting for a pick or an answer) is done with it.
    bool readWaits() const;
    // Stops the read in progress at once; the open drawing stays as it was.
    void cancelReading();
    // Told on the reading thread of each read's progress (tests hold a read there).
    void setReadObserver(DrawingRead::Observer observer) { readObserver_ = std::move(observer); }

    // ---- window
    // The drawing window, made on first use (needs a QApplication).
    DrawingWindow& window();
    bool hasWindow() const { return window_ != nullptr; }
    void showWindow();

    // Drops the drawing, its window and recovery copy without asking (end of program,
    // tests).
    void shutDown();

private:
    friend class CommandHold;

    struct PendingRead;
    void startRead(std::unique_ptr<PendingRead> read);
    void followReads();
    // Takes the read that has ended over, when nothing holds the open drawing.
    void finishRead();
    bool takeOver(const PendingRead& read, DrawingRead::Result& result);
    bool takeOverFile(const std::string& path, DrawingRead::Result& result);
    bool takeOverRecoveryCopy(const recovery::LeftCopy& copy, DrawingRead::Result& result);
    // Runs `start` with a `done` that ends an event loop of its own, and returns what
    // `done` was told; false when the loop ended first (the program is quitting).
    bool waitForRead(const std::function<void(std::function<void(bool)>)>& start);
    void readStateChanged();
    void adopt(std::unique_ptr<Drawing> drawing);
    // Destroys a drawing let go on a thread of its own: freeing a million entities
    // would hold the interface thread for a fifth of a second.
    void dropDrawing(std::unique_ptr<Drawing> drawing);
    // The drawing has changes that its recovery copy lacks.
    bool recoveryCopyBehind() const;
    void scheduleRecoveryCopy();
    // Starts writing the copy off the interface thread; its outcome schedules the next.
    void startRecoveryCopy();
    // What the writer thread writes as the copy: the drawing as it is now.
    recovery::CopyJob recoveryCopyJob();
    recovery::Description recoveryDescription() const;
    bool saveTo(const std::string& path);
    bool isLossyOriginal(const std::string& path) const;
    // The index of the button pressed.
    int ask(const std::string& buttons, const std::string& labels, int type) const;
    void reportFileError(const std::string& title, const std::string& detail) const;

    void deleteWindow();

    recovery::Service& recovery_;
    std::unique_ptr<Drawing> drawing_;
    std::string version_ = "15.0";
    std::string fileName_;
    // What the drawing's file held that the drawing could not keep, one note a line.
    QStringList lostOnLoad_;
    PickSource* picks_ = nullptr;
    FileChooser chooser_;
    questions::Answerer answerer_;
    std::uint64_t recoveredGeneration_ = 0;
    std::uint64_t writingGeneration_ = 0;  // of the copy being written
    DrawingWindow* window_ = nullptr;
    int commandHolds_ = 0;
    // Owned by the Qt application object, so that it goes before the event loop does.
    QPointer<QTimer> recoveryTimer_;

    DrawingRead::Observer readObserver_;
    std::unique_ptr<PendingRead> read_;
    // Reads cancelled whose threads have not ended yet: they end on their own, and
    // are joined then (or when the application goes).
    std::vector<std::unique_ptr<DrawingRead>> stopping_;
    // Follows the reads' threads while any runs; owned as the recovery timer is.
    QPointer<QTimer> readTimer_;
    bool takingOver_ = false;
    std::vector<std::future<void>> drops_;  // drawings being destroyed
};

// Holds the application's drawing while it lives: a command that works on the
// drawing keeps one from its start to its end. Holds nest.
class CommandHold {
public:
    explicit CommandHold(Application& app) : app_(app) { ++app_.commandHolds_; }
    ~CommandHold() { --app_.commandHolds_; }
    CommandHold(const CommandHold&) = delete;
    CommandHold& operator=(const CommandHold&) = delete;

private:
    Application& app_;
};

// What the shell calls at start-up and shut-down.
// Opens the empty drawing (the drawing application "runs" from then on).
void Start_Drawing_Application(Application& app);
// The name under which the recovery service keeps the drawing's copies.
inline const QString kRecoveryApplication = QStringLiteral("drawing");
// Shows the drawing window (opening an empty drawing when none is open).
void Show_Drawing_Window(Application& app);
// Before the program ends: asks about unsaved changes and cancels a read in progress;
// false when the user cancelled, when a command was waiting for a pick in the drawing
// (the pick is failed) or when a command holds the drawing (the user is told).
bool Ask_Save_Drawing_Before_Exit(Application& app);
// At the end of the program: closes the window, drops the drawing and its recovery copy.
void End_Drawing_Application(Application& app);

}  // namespace cad
