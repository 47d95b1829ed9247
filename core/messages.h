#pragma once
// Messages, questions and one-line input requests for code without widgets.
//
// Every message, question and one-line input request goes through a MessageSink: the
// program's message box through Show_Assistant, the platform's input box through
// Input_Box, and the platform's message box with the critical or the information icon
// through Show_Critical and Show_Information. Code is handed the sink it reports to:
// the workbench's, in which the shell installs the real message box at start. Tests
// install a scripted handler in the sink they hand over (ScopedAssistant,
// testing/scripted_messages.h; ScopedCriticalBox, testing/scoped_critical_box.h), so
// no test has to click a modal box.
// Report_Error is the one uniform report of an unexpected failure and is shown through
// Show_Assistant as well.

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace messages {

// Without an input field: the zero-based index of the pressed button.
// With an input field: the typed text (first button or Enter) or "" (second button).
using AssistantResult = std::variant<int, std::string>;

struct AssistantRequest {
    std::string strButtons;   // up to three captions separated by "|"; "" gives one "Ok"
    std::string strLabels;    // "title|text"
    int AssistantType = 0;    // kind of message, also the number of its sound
    std::string strInputBox;  // "Enter_Type|negatives|whole|initial text"; "" hides the field
    double X = -1;            // twips; negative centres on that axis
    double Y = -1;
};

using AssistantHandler = std::function<AssistantResult(const AssistantRequest&)>;

// The cancel answer for a request: what closing the box without a button gives.
AssistantResult cancelAnswer(const AssistantRequest& request);

// ---- The platform's one-line input box

// A prompt, a title and a proposed answer; the answer is the typed text, or nothing
// when the user cancelled.
struct InputBoxRequest {
    std::string prompt;
    std::string title;
    std::string defaultText;
};
using InputBoxHandler = std::function<std::optional<std::string>(const InputBoxRequest&)>;

// ---- The platform's message box with an icon, a title and an OK button

// The icon the box shows.
enum class PlatformBoxIcon { Critical, Information };

struct CriticalBoxRequest {
    std::string title;
    std::string text;
    PlatformBoxIcon icon = PlatformBoxIcon::Critical;

    friend bool operator==(const CriticalBoxRequest&, const CriticalBoxRequest&) = default;
};
// Shows the box and returns when the user has closed it.
using CriticalBoxHandler = std::function<void(const CriticalBoxRequest&)>;

// Where messages, questions and input requests go: the message box, the input box and
// the platform's box installed as handlers. A sink without a handler answers every
// request with its cancel answer, and shows no platform box.
class MessageSink {
public:
    // Install a handler and return the previous one.
    AssistantHandler setAssistantHandler(AssistantHandler handler);
    InputBoxHandler setInputBoxHandler(InputBoxHandler handler);
    CriticalBoxHandler setCriticalBoxHandler(CriticalBoxHandler handler);

    // Shows a message through the handler. Without a handler the answer is the
    // cancel answer: the last button's index, or "" when there is an input field.
    AssistantResult Show_Assistant(const std::string& strButtons, const std::string& strLabels,
                                   int AssistantType, const std::string& strInputBox = {},
                                   double X = -1, double Y = -1) const;

    // Reports an unexpected failure: one "Ok" box of type 7 whose title names the
    // caller's sentence, the procedure, the module and the failure's own description
    // (`cause`, read by the caller from the failure it is handling, e.g. what()).
    // The kind is accepted and not shown. Never throws.
    void Report_Error(const std::string& sentence, const std::string& procedure,
                      const std::string& kind, const std::string& module,
                      const std::string& cause) const;
    // The same, with the description of the exception being handled (what() of a
    // std::exception, empty for any other or outside a handler) as the cause: call it
    // from inside the catch block, while that failure is still the current one.
    void Report_Error(const std::string& sentence, const std::string& procedure,
                      const std::string& kind, const std::string& module) const;

    // Asks through the input box handler; without one the answer is a cancel.
    std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                         const std::string& defaultText = {}) const;

    // The platform's box with the critical (error) icon, the title and the text, and
    // the same box with the information icon; they return when the user has closed it.
    void Show_Critical(const std::string& title, const std::string& text) const;
    void Show_Information(const std::string& title, const std::string& text) const;

private:
    AssistantHandler assistant_;
    InputBoxHandler inputBox_;
    CriticalBoxHandler criticalBox_;
};

// A user's text for a label of the message box or the prompt window, whose labels
// take "&" as the access-key marker: every "&" is doubled so that it shows as typed.
std::string Escape_Ampersands(const std::string& text);

// A user's text as part of the message box's title or text: "&" doubled as above,
// and "|", which would split the labels, replaced by the look-alike broken bar.
std::string Label_Item(const std::string& text);

// The title and text that Report_Error shows, "title|text".
std::string errorReportLabels(const std::string& sentence, const std::string& procedure,
                              const std::string& module, const std::string& cause);

}  // namespace messages
