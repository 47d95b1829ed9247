#pragma once
// The program's one message box: a borderless, topmost, draggable box with a bold
// title, a text, one to three buttons stacked on its right and, when asked, a
// MorvexBox under the buttons for typing one value.
//
// Every caller goes through a message sink's Show_Assistant (core/messages.h);
// AssistantMessageBox::install(sink) makes the program's one box the sink's handler.
// The box is created on first use, hidden after each answer and laid out anew on
// every call.
//
// Sizes are kept in twips, as the callers and the design give them, and turned
// into pixels by controls/common/twips.h.

#include <QDialog>
#include <QPoint>
#include <QPointer>
#include <functional>
#include <string>

#include "core/messages.h"
#include "core/program_settings.h"
#include "shell/window_drag.h"

class QFrame;
class QLabel;
class QPushButton;
class MorvexBox;

class frmAssistantMessage : public QDialog {
    Q_OBJECT

public:
    explicit frmAssistantMessage(QWidget* parent = nullptr);

    // Shows the box modally and returns: without an input field the index of the
    // pressed button; with one the accepted text (first button or Enter) or ""
    // (second button). Closing the box otherwise (Esc, the window's close) gives the
    // cancel answer: the last button's index, or "" with an input field.
    messages::AssistantResult Assistant(const std::string& strButtons, const std::string& strLabels,
                                        int AssistantType, const std::string& strInputBox, double X, double Y);
    // Whether Assistant plays the sound of the message's type (Assistant_Sounds).
    void setAssistantSounds(bool on) { sounds_ = on; }

    // Lays the box out for a request without showing it (Assistant does this first).
    void layOut(const messages::AssistantRequest& request);

    // The box's size and place in twips after the last layout.
    QRectF twipsGeometry() const { return twipsGeometry_; }

    // What plays the sound of a message type; none plays nothing.
    using SoundPlayer = std::function<void(int type)>;
    void setSoundPlayer(SoundPlayer player) { soundPlayer_ = std::move(player); }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void pressButton(int index);
    double labelHeightTwips(QLabel* label) const;
    void placeTwips(QWidget* widget, double left, double top, double width, double height);

    QLabel* label_[2] = {};
    QPushButton* command_[3] = {};
    MorvexBox* morvexBox1_ = nullptr;
    QFrame* shape1_ = nullptr;

    bool inputShown_ = false;
    messages::AssistantResult result_;
    bool sounds_ = true;
    SoundPlayer soundPlayer_;
    QRectF twipsGeometry_;
    // Drag fallback where the platform cannot move the window itself.
    WindowDrag drag_;
};

// Turns a message text into what its label shows: "&&" is one "&", a single "&"
// underlines the character after it; line breaks and runs of blanks stay.
QString assistantLabelHtml(const QString& text);

// The program's one message box as a sink's handler: the shared frmAssistantMessage,
// the window it blocks and what plays its sounds.
class AssistantMessageBox {
public:
    // The box plays the sound of a message type through the player (none: silent).
    explicit AssistantMessageBox(frmAssistantMessage::SoundPlayer soundPlayer = {});
    // Unloads the box.
    ~AssistantMessageBox();
    AssistantMessageBox(const AssistantMessageBox&) = delete;
    AssistantMessageBox& operator=(const AssistantMessageBox&) = delete;

    // Makes the shared box the sink's message box; this object and the settings must
    // outlive the sink's use of it.
    void install(messages::MessageSink& sink, const ProgramSettingsRecord& settings);

    // The window that the box blocks while it is open (the main window). With an owner
    // the box is modal to that window only, so that the workbook and drawing windows
    // stay usable while it asks (the user opens a file there and presses "Ξανά");
    // without one it blocks the whole program. Applies to the next box shown.
    void setOwner(QWidget* owner) { owner_ = owner; }

    // The window that the next boxes are asked over in place of the owner (none: the
    // owner again); returns the previous one. The box is then that window's own and
    // blocks the whole program: the questions of the drawing about itself belong over
    // the drawing, and nothing may start on it while they are open.
    QWidget* askOver(QWidget* window);

    // Destroys the shared box (the main window's unload); a later message makes a new one.
    void unload();

private:
    messages::AssistantResult ask(const messages::AssistantRequest& request, const ProgramSettingsRecord& settings);
    // Asks in that box, owned, sounding and modal as this object says.
    messages::AssistantResult askIn(frmAssistantMessage& box, const messages::AssistantRequest& request,
                                    const ProgramSettingsRecord& settings) const;

    QPointer<frmAssistantMessage> box_;
    QPointer<QWidget> owner_;
    QPointer<QWidget> over_;
    frmAssistantMessage::SoundPlayer soundPlayer_;
};
