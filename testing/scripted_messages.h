#pragma once
// Scripted message and input boxes for tests: each installs a handler in a message
// sink for its lifetime, answers from a script and records every request, and gives
// the sink its previous handler back at its end.

#include "core/messages.h"

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace messages {

class ScopedAssistant {
public:
    ScopedAssistant(MessageSink& sink, AssistantHandler handler)
        : sink_(sink), previous_(sink_.setAssistantHandler(std::move(handler)))
    {
    }
    // Answers each request with the next scripted answer (then with the cancel answer)
    // and records every request.
    explicit ScopedAssistant(MessageSink& sink, std::vector<AssistantResult> answers = {})
        : sink_(sink), answers_(std::move(answers))
    {
        previous_ = sink_.setAssistantHandler([this](const AssistantRequest& request) -> AssistantResult {
            requests_.push_back(request);
            if (requests_.size() <= answers_.size())
                return answers_[requests_.size() - 1];
            return cancelAnswer(request);
        });
    }
    ~ScopedAssistant() { sink_.setAssistantHandler(std::move(previous_)); }
    ScopedAssistant(const ScopedAssistant&) = delete;
    ScopedAssistant& operator=(const ScopedAssistant&) = delete;

    const std::vector<AssistantRequest>& requests() const { return requests_; }

private:
    MessageSink& sink_;
    AssistantHandler previous_;
    std::vector<AssistantResult> answers_;
    std::vector<AssistantRequest> requests_;
};

// Each input-box request gets the next answer (then a cancel) and is recorded.
class ScopedInputBox {
public:
    explicit ScopedInputBox(MessageSink& sink, std::vector<std::optional<std::string>> answers = {})
        : sink_(sink), answers_(std::move(answers))
    {
        previous_ = sink_.setInputBoxHandler([this](const InputBoxRequest& request) -> std::optional<std::string> {
            requests_.push_back(request);
            if (requests_.size() <= answers_.size())
                return answers_[requests_.size() - 1];
            return std::nullopt;
        });
    }
    ~ScopedInputBox() { sink_.setInputBoxHandler(std::move(previous_)); }
    ScopedInputBox(const ScopedInputBox&) = delete;
    ScopedInputBox& operator=(const ScopedInputBox&) = delete;

    const std::vector<InputBoxRequest>& requests() const { return requests_; }

private:
    MessageSink& sink_;
    InputBoxHandler previous_;
    std::vector<std::optional<std::string>> answers_;
    std::vector<InputBoxRequest> requests_;
};

}  // namespace messages
