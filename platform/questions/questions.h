#pragma once
// The questions and messages of the embedded applications.
//
// An application asks through the answerer its owner gives it (the program routes
// it into its message box; tests give a scripted one). Without an answerer the
// answer is the one closing the box gives: the last button, so that nothing is
// saved, dropped or replaced that the user was not asked about.

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace questions {

struct Question {
    std::string strButtons;  // up to three captions separated by "|"; "" gives one "Ok"
    std::string strLabels;   // "title|text"
    int AssistantType = 0;   // kind of message, also the number of its sound
};

// The zero-based index of the button the user pressed.
using Answerer = std::function<int(const Question&)>;

// What closing the box without a button gives: the last button's index.
int cancelAnswer(const Question& question);

// The answerer's answer, or the cancel answer without one.
int ask(const Answerer& answerer, const Question& question);

// Answers each question with the next scripted answer (then with the cancel
// answer) and records every question; the answerer must not outlive it.
class ScriptedAnswers {
public:
    explicit ScriptedAnswers(std::vector<int> answers = {}) : answers_(std::move(answers)) {}
    ScriptedAnswers(const ScriptedAnswers&) = delete;
    ScriptedAnswers& operator=(const ScriptedAnswers&) = delete;

    Answerer answerer();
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
