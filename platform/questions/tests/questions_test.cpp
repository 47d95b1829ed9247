#include "platform/questions/questions.h"
#include "testing/scripted_answers.h"

#include <gtest/gtest.h>

namespace {

using questions::Question;

// Without an answerer the answer is what closing the box gives: its last button.
TEST(Questions, WithoutAnAnswererTheLastButtonAnswers)
{
    const struct {
        std::string buttons;
        int answer;
    } cases[] = {
        {"", 0},                      // one "Ok"
        {"Ναι|Όχι", 1},
        {"Ναι|Όχι|Άκυρο", 2},
        {"Ένα|Δύο|Τρία|Τέσσερα", 2},  // the box shows three
        {"Ναι||", 0},                 // empty captions are no buttons
        {"|Όχι", 1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(questions::ask(nullptr, Question{c.buttons, "Τίτλος|Κείμενο", 2}), c.answer) << c.buttons;
}

TEST(Questions, ScriptedAnswersAnswerInTurnThenCancel)
{
    questions::ScriptedAnswers scripted({1});
    const questions::Answerer answerer = scripted.answerer();
    EXPECT_EQ(questions::ask(answerer, Question{"Ναι|Όχι|Άκυρο", "α|β", 2}), 1);
    EXPECT_EQ(questions::ask(answerer, Question{"Ναι|Όχι|Άκυρο", "γ|δ", 2}), 2);
    ASSERT_EQ(scripted.requests().size(), 2u);
    EXPECT_EQ(scripted.requests()[1].strLabels, "γ|δ");
}

}  // namespace
