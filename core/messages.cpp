#include "core/messages.h"

#include <algorithm>
#include <exception>

namespace messages {
namespace {

AssistantHandler& installedHandler()
{
    static AssistantHandler handler;
    return handler;
}

InputBoxHandler& installedInputBox()
{
    static InputBoxHandler handler;
    return handler;
}

std::vector<std::string> splitItems(const std::string& text)
{
    std::vector<std::string> items;
    std::string::size_type start = 0;
    for (;;) {
        const auto bar = text.find('|', start);
        items.push_back(text.substr(start, bar == std::string::npos ? std::string::npos : bar - start));
        if (bar == std::string::npos)
            return items;
        start = bar + 1;
    }
}

}  // namespace

AssistantHandler setAssistantHandler(AssistantHandler handler)
{
    std::swap(installedHandler(), handler);
    return handler;
}

AssistantResult cancelAnswer(const AssistantRequest& request)
{
    if (!request.strInputBox.empty())
        return std::string();
    auto captions = splitItems(request.strButtons);
    captions.resize(std::min<std::size_t>(captions.size(), 3));
    int last = 0;
    for (int i = 0; i < static_cast<int>(captions.size()); ++i)
        if (!captions[i].empty())
            last = i;
    return last;
}

AssistantResult Show_Assistant(const std::string& strButtons, const std::string& strLabels,
                               int AssistantType, const std::string& strInputBox, double X, double Y)
{
    const AssistantRequest request{strButtons, strLabels, AssistantType, strInputBox, X, Y};
    if (const auto& handler = installedHandler())
        return handler(request);
    return cancelAnswer(request);
}

std::string Escape_Ampersands(const std::string& text)
{
    std::string escaped;
    escaped.reserve(text.size());
    for (const char c : text) {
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
    for (const char c : Escape_Ampersands(text))
        item += c == '|' ? std::string("\u00A6") : std::string(1, c);
    return item;
}

std::string errorReportLabels(const std::string& sentence, const std::string& procedure,
                              const std::string& module, const std::string& cause)
{
    // The caller's texts and the failure's description are shown as they stand.
    const std::string newline = "\r\n";
    return "Συγνώμη! Προέκυψε ένα μη αναμενόμενο σφάλμα :" + newline
         + "'" + Label_Item(sentence) + "'" + newline
         + "Procedure : " + Label_Item(procedure) + newline
         + "Module : " + Label_Item(module) + newline
         + "Αρχ. Σφάλμα : " + Label_Item(cause)
         + "|Παρακαλώ αναφέρετε αυτό το σφάλμα στη διεύθυνση e-mail που υπάρχει στο μενού Βοήθεια";
}

void Report_Error(const std::string& sentence, const std::string& procedure,
                  const std::string& /*kind*/, const std::string& module, const std::string& cause)
{
    // A failure inside the report itself must never reach the caller.
    try {
        Show_Assistant("", errorReportLabels(sentence, procedure, module, cause), 7, "", -1, -1);
    } catch (...) {
    }
}

void Report_Error(const std::string& sentence, const std::string& procedure,
                  const std::string& kind, const std::string& module)
{
    // Read the failure's own description first, before anything can replace it.
    std::string cause;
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

ScopedAssistant::ScopedAssistant(AssistantHandler handler)
    : previous_(setAssistantHandler(std::move(handler)))
{
}

ScopedAssistant::ScopedAssistant(std::vector<AssistantResult> answers)
    : answers_(std::move(answers))
{
    previous_ = setAssistantHandler([this](const AssistantRequest& request) -> AssistantResult {
        requests_.push_back(request);
        if (requests_.size() <= answers_.size())
            return answers_[requests_.size() - 1];
        return cancelAnswer(request);
    });
}

ScopedAssistant::~ScopedAssistant()
{
    setAssistantHandler(std::move(previous_));
}

InputBoxHandler setInputBoxHandler(InputBoxHandler handler)
{
    std::swap(installedInputBox(), handler);
    return handler;
}

std::optional<std::string> Input_Box(const std::string& prompt, const std::string& title,
                                     const std::string& defaultText)
{
    if (const auto& handler = installedInputBox())
        return handler({prompt, title, defaultText});
    return std::nullopt;
}

ScopedInputBox::ScopedInputBox(std::vector<std::optional<std::string>> answers)
    : answers_(std::move(answers))
{
    previous_ = setInputBoxHandler([this](const InputBoxRequest& request) -> std::optional<std::string> {
        requests_.push_back(request);
        if (requests_.size() <= answers_.size())
            return answers_[requests_.size() - 1];
        return std::nullopt;
    });
}

ScopedInputBox::~ScopedInputBox()
{
    setInputBoxHandler(std::move(previous_));
}

}  // namespace messages
