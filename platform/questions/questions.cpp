#include "platform/questions/questions.h"

#include <cstddef>

namespace questions {

int cancelAnswer(const Question& question)
{
    // The box shows at most three buttons; an empty caption is no button.
    int last = 0, index = 0;
    std::size_t start = 0;
    while (index < 3) {
        const std::size_t bar = question.strButtons.find('|', start);
        const std::size_t end = bar == std::string::npos ? question.strButtons.size() : bar;
        if (end > start)
            last = index;
        if (bar == std::string::npos)
            break;
        start = bar + 1;
        ++index;
    }
    return last;
}

int ask(const Answerer& answerer, const Question& question)
{
    return answerer ? answerer(question) : cancelAnswer(question);
}

}  // namespace questions
