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

}  // namespace questions
