#pragma once
// Scripted answers to the platform's questions, for tests.

#include "platform/questions/questions.h"

#include <utility>
#include <vector>

namespace questions {

// Answers each question with the next scripted answer (then with the cancel
// answer) and records every question; the answerer must not outlive it.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    Answerer answerer()
    {
        return [this](const Question& question) {
            requests_.push_back(question);
            if (requests_.size() <= answers_.size())
                return answers_[requests_.size() - 1];
            return cancelAnswer(question);
        };
    }
    const std::vector<Question>& requests() const { return requests_; }

private:
    std::vector<int> answers_;
    std::vector<Question> requests_;
};

// Scripted answers given to an application (anything with
// `Answerer setAnswerer(Answerer)`) for the lifetime of the object; the previous
// answerer comes back afterwards.
template <class Application>
class ScopedAnswers : public ScriptedAnswers {
public:
    explicit ScopedAnswers(Application& application, std::vector<int> answers = {})
        : ScriptedAnswers(std::move(answers)), application_(application),
          previous_(application.setAnswerer(answerer()))
    {
    }
    ~ScopedAnswers() { application_.setAnswerer(std::move(previous_)); }

private:
    Application& application_;
    Answerer previous_;
};

}  // namespace questions
