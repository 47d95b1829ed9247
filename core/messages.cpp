/*
 * Routes messages, questions and input requests to whichever handlers are installed, and supplies
 * the answer itself when one is absent. Error reports build on this: the form without a cause
 * reads it from the current exception and passes it to the form with one, which composes the
 * labels and shows them through Show_Assistant. The report's texts go through Label_Item, because
 * the box gives "&" and "|" a meaning of their own.
 */
#include "core/messages.h"

#include "platform/questions/questions.h"

#include <exception>

namespace messages {
AssistantHandler MessageSink::setAssistantHandler(AssistantHandler handler)
{
    // After the swap the parameter holds the previous handler, so a caller can put it back later
    // by passing the returned value in again.
    std::swap(assistant_, handler);
    return handler;
}

InputBoxHandler MessageSink::setInputBoxHandler(InputBoxHandler handler)
{
    std::swap(inputBox_, handler);
    return handler;
}

CriticalBoxHandler MessageSink::setCriticalBoxHandler(CriticalBoxHandler handler)
{
    std::swap(criticalBox_, handler);
    return handler;
}

void MessageSink::Show_Critical(const std::string& title, const std::string& text) const
{
    if (criticalBox_)
        criticalBox_({title, text, PlatformBoxIcon::Critical});
}

void MessageSink::Show_Information(const std::string& title, const std::string& text) const
{
    if (criticalBox_)
        criticalBox_({title, text, PlatformBoxIcon::Information});
}

AssistantResult cancelAnswer(const AssistantRequest& request)
{
    // The input field decides which alternative of the variant the caller gets: empty text here, a
    // button index otherwise.
    if (!request.strInputBox.empty())
        return std::string();
    return questions::cancelAnswer({request.strButtons, request.strLabels, request.AssistantType});
}

AssistantResult MessageSink::Show_Assistant(const std::string& strButtons, const std::string& strLabels,
                                            int AssistantType, const std::string& strInputBox, double X,
                                            double Y) const
{
    const AssistantRequest request{strButtons, strLabels, AssistantType, strInputBox, X, Y};
    if (assistant_)
        return assistant_(request);
    return cancelAnswer(request);
}

std::string Escape_Ampersands(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
        // Going byte by byte leaves Greek text whole, since in UTF-8 a multi-byte character
        // contains no byte equal to "&".
        escaped += c;
        if (c == '&')
            escaped += '&';
    }
    return escaped;
}

std::string Label_Item(const std::string& text)
{
    std::string item;
    item.reserve(text.size());
    // For example, "A|B & C" becomes "A¦B && C".
    for (const char c : Escape_Ampersands(text))
        item += c == '|' ? std::string("\u00A6") : std::string(1, c);
    return item;
}

std::string errorReportLabels(const std::string& sentence, const std::string& procedure,
                              const std::string& module, const std::string& cause)
{
    // The caller's texts and the failure's description are shown as they stand.
    const std::string newline = "\r\n";
    // The one bare "|" below separates title from text; the inserted parts have theirs replaced by
    // Label_Item and cannot shift that split.
    return "Συγνώμη! Προέκυψε ένα μη αναμενόμενο σφάλμα :" + newline
         + "'" + Label_Item(sentence) + "'" + newline
         + "Procedure : " + Label_Item(procedure) + newline
         + "Module : " + Label_Item(module) + newline
         + "Αρχ. Σφάλμα : " + Label_Item(cause)
         + "|Παρακαλώ αναφέρετε αυτό το σφάλμα στη διεύθυνση e-mail που υπάρχει στο μενού Βοήθεια";
}

void MessageSink::Report_Error(const std::string& sentence, const std::string& procedure,
                               const std::string& /*kind*/, const std::string& module,
                               const std::string& cause) const
{
    // A failure inside the report itself must never reach the caller.
    try {
        Show_Assistant("", errorReportLabels(sentence, procedure, module, cause), 7, "", -1, -1);
    } catch (...) {
    }
}

void MessageSink::Report_Error(const std::string& sentence, const std::string& procedure,
                               const std::string& kind, const std::string& module) const
{
    // Read the failure's own description first, before anything can replace it.
    std::string cause;
    // Null outside a catch block, which leaves the cause empty. Rethrowing is the way to reach
    // what(), and the two catches keep the rethrown exception inside this function.
    if (const auto current = std::current_exception()) {
        try {
            std::rethrow_exception(current);
        } catch (const std::exception& failure) {
            cause = failure.what();
        } catch (...) {
        }
    }
    Report_Error(sentence, procedure, kind, module, cause);
}

std::optional<std::string> MessageSink::Input_Box(const std::string& prompt, const std::string& title,
                                                  const std::string& defaultText) const
{
    if (inputBox_)
        return inputBox_({prompt, title, defaultText});
    return std::nullopt;
}

}  // namespace messages
