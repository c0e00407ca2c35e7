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
};

} // namespace vortana::alerts
