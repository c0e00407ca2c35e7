#pragma once

#include <QString>

namespace vortana::alerts {

// Where alerts are said: speech, a tone, or a test's record. say() hands the
// words on and returns at once; the display never waits for the voice.
class Speaker
{
public:
    virtual ~Speaker() = default;
    virtual void say(const QString &words) = 0;
    // Words are being said now (or are about to be), after say() returned.
    virtual bool speaking() const { return false; }
};

} // namespace vortana::alerts
