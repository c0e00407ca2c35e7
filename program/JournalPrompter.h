#pragma once

#include "Prompter.h"

#include <cstdio>

namespace vortana::program {

// Writes text to a standard stream at once, in the locale's encoding.
void PrintTo(FILE *stream, const QString &text);

// Every message also goes to standard error: a car computer started at boot has no one
// watching its screen, and its journal is where a fault is looked for afterwards. Once the
// program is ending no box is shown, so none can hold up the end.
class JournalPrompter final : public Prompter
{
public:
    explicit JournalPrompter(Prompter &shown) : m_shown(shown) {}

    Answer prompt(const QString &text, const QString &title, int style) override;
    void setEnding() { m_ending = true; }

private:
    Prompter &m_shown;
    bool m_ending = false;
};

} // namespace vortana::program
