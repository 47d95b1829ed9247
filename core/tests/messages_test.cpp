/*
 * Checks how a MessageSink answers and records dialogs when no user is present. ScopedAssistant
 * and ScopedInputBox attach a handler to one sink, play back scripted answers in order, answer as
 * a cancel once the script runs out, and put the previous handler back on leaving scope. Error
 * reports travel the same route as ordinary messages, as requests of type 7, so the same recorder
 * sees both.
 */
#include "core/messages.h"
#include "testing/scripted_messages.h"

#include <stdexcept>

#include <gtest/gtest.h>

using messages::AssistantResult;

TEST(Messages, CancelAnswerIsLastButtonOrEmptyText)
{
    struct Case { const char* buttons; const char* input; AssistantResult expected; };
    // Without an input box the answer is the index of the last button that has text: "Ναι||" gives
    // 0 because the two trailing entries are empty. With an input box it is an empty string,
    // whatever the buttons are.
    const Case cases[] = {
        {"", "", 0},
        {"Ξανά|Άκυρο", "", 1},
        {"Ναι|Όχι|Άκυρο", "", 2},
        {"Ναι||", "", 0},
        {"Ok|Ακύρωση", "1|0|1", std::string()},
    };
    for (const auto& c : cases) {
        messages::AssistantRequest request{c.buttons, "t|x", 2, c.input};
        EXPECT_EQ(messages::cancelAnswer(request), c.expected) << c.buttons;
    }
}

TEST(Messages, ScriptedAnswersAndRecordedRequests)
{
    messages::MessageSink sink;
    messages::ScopedAssistant scripted(sink, {AssistantResult(0), AssistantResult(std::string("12"))});
    EXPECT_EQ(sink.Show_Assistant("Ξανά|Άκυρο", "a|b", 2), AssistantResult(0));
    EXPECT_EQ(sink.Show_Assistant("Ok|Ακύρωση", "a|b", 2, "1|0|1"), AssistantResult(std::string("12")));
    // Both scripted answers are used up, so this call gets the cancel answer, index 1 for two
    // buttons.
    EXPECT_EQ(sink.Show_Assistant("Ξανά|Άκυρο", "a|b", 2), AssistantResult(1));
    ASSERT_EQ(scripted.requests().size(), 3u);
    EXPECT_EQ(scripted.requests()[1].strInputBox, "1|0|1");
}

TEST(Messages, InputBoxIsScriptedAndCancelsWithoutAHandler)
{
    messages::MessageSink sink;
    EXPECT_EQ(sink.Input_Box("Κωδικός :", "Τίτλος", "1"), std::nullopt);
    {
        messages::ScopedInputBox scripted(sink, {std::string("Σ1"), std::nullopt});
        EXPECT_EQ(sink.Input_Box("Κωδικός :", "Τίτλος", "1"), std::optional<std::string>("Σ1"));
        EXPECT_EQ(sink.Input_Box("a", "b"), std::nullopt);
        EXPECT_EQ(sink.Input_Box("a", "b"), std::nullopt);  // past the script: a cancel
        ASSERT_EQ(scripted.requests().size(), 3u);
        EXPECT_EQ(scripted.requests()[0].prompt, "Κωδικός :");
        EXPECT_EQ(scripted.requests()[0].title, "Τίτλος");
        EXPECT_EQ(scripted.requests()[0].defaultText, "1");
    }
    EXPECT_EQ(sink.Input_Box("a", "b"), std::nullopt);  // the handler before is back
}

TEST(Messages, ErrorReportHasFiveTitleLinesAndFixedText)
{
    messages::MessageSink sink;
    messages::ScopedAssistant scripted(sink);
    // An empty last argument still produces the cause line, with nothing after its colon.
    sink.Report_Error("Η ανάγνωση των sheet του Excel απέτυχε", " EXCEL_Sheets", "Function",
                           "ΕντολέςEXCEL", "");
    ASSERT_EQ(scripted.requests().size(), 1u);
    const auto& r = scripted.requests()[0];
    EXPECT_EQ(r.AssistantType, 7);
    EXPECT_EQ(r.strButtons, "");
    EXPECT_EQ(r.strLabels,
              "Συγνώμη! Προέκυψε ένα μη αναμενόμενο σφάλμα :\r\n"
              "'Η ανάγνωση των sheet του Excel απέτυχε'\r\n"
              "Procedure :  EXCEL_Sheets\r\n"
              "Module : ΕντολέςEXCEL\r\n"
              "Αρχ. Σφάλμα : "
              "|Παρακαλώ αναφέρετε αυτό το σφάλμα στη διεύθυνση e-mail που υπάρχει στο μενού Βοήθεια");
}

TEST(Messages, ErrorReportShowsTheCallersTextsAsTyped)
{
    messages::MessageSink sink;
    messages::ScopedAssistant scripted(sink);
    // The '|' separates title from message in the labels, so one inside the caller's text is
    // replaced by a broken bar to keep the split intact. Each '&' is doubled.
    sink.Report_Error("Σφάλμα Α&Β", "", "", "", "bad | value & more");
    ASSERT_EQ(scripted.requests().size(), 1u);
    EXPECT_EQ(scripted.requests()[0].strLabels,
              "Συγνώμη! Προέκυψε ένα μη αναμενόμενο σφάλμα :\r\n"
              "'Σφάλμα Α&&Β'\r\n"
              "Procedure : \r\n"
              "Module : \r\n"
              "Αρχ. Σφάλμα : bad \u00A6 value && more"
              "|Παρακαλώ αναφέρετε αυτό το σφάλμα στη διεύθυνση e-mail που υπάρχει στο μενού Βοήθεια");
}

TEST(Messages, ErrorReportReadsTheFailureBeingHandled)
{
    messages::MessageSink sink;
    messages::ScopedAssistant scripted(sink);
    try {
        throw std::runtime_error("division by zero");
    } catch (...) {
        // The cause argument is left out here, so the report takes its text from the exception in
        // flight. The call has to stay inside the catch block for that text to be available.
        sink.Report_Error("Δεν είναι δυνατή η συνόρθωση του κύκλου", "Circular_Fit", "Function",
                               "mthΣυνορθώσεις");
    }
    // No exception is being handled any more, so the cause stays empty and the earlier failure
    // does not leak into this report.
    sink.Report_Error("Η αυτόματη αναζήτηση δεν είναι διαθέσιμη", "", "", "");
    ASSERT_EQ(scripted.requests().size(), 2u);
    const auto title = [&](std::size_t i) {
        const auto& labels = scripted.requests()[i].strLabels;
        return labels.substr(0, labels.find('|'));
    };
    EXPECT_TRUE(title(0).ends_with("\r\nΑρχ. Σφάλμα : division by zero")) << title(0);
    EXPECT_TRUE(title(1).ends_with("\r\nΑρχ. Σφάλμα : ")) << title(1);
}

TEST(Messages, ASinkLeavesAnotherSinkAlone)
{
    messages::MessageSink program;
    // This recorder must stay empty to the end: it proves that neither the answers nor the error
    // report below reach the other sink.
    messages::ScopedAssistant programBox(program);
    messages::MessageSink sink;
    EXPECT_EQ(sink.Show_Assistant("Ναι|Όχι", "a|b", 2), AssistantResult(1));  // no handler: the cancel answer
    {
        messages::ScopedAssistant own(sink, {AssistantResult(0)});
        EXPECT_EQ(sink.Show_Assistant("Ναι|Όχι", "a|b", 2), AssistantResult(0));
        sink.Report_Error("Σφάλμα", "Διαδικασία", "Function", "Ενότητα", "αιτία");
        ASSERT_EQ(own.requests().size(), 2u);
        EXPECT_EQ(own.requests()[1].AssistantType, 7);
    }
    EXPECT_TRUE(programBox.requests().empty());
    EXPECT_EQ(sink.Show_Assistant("Ναι|Όχι", "a|b", 2), AssistantResult(1));  // the handler before is back
}
