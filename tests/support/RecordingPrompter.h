#pragma once

#include "Prompter.h"

#include <QList>

#include <deque>
#include <functional>

namespace vortana::test {

// Records every message box; answers questions from a script (Ok otherwise).
class RecordingPrompter final : public Prompter
{
public:
    struct Shown
    {
        QString text;
        QString title;
        int style;
    };

    Answer prompt(const QString &text, const QString &title, int style) override
    {
        shown.append({text, title, style});
        if (whileShown)
            whileShown();
        if (answers.empty())
            return Answer::Ok;
        const Answer a = answers.front();
        answers.pop_front();
        return a;
    }

    QList<Shown> shown;
    std::function<void()> whileShown; // runs while a box would be up
    std::deque<Answer> answers;
};

} // namespace vortana::test
