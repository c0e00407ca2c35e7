#pragma once

#include "AlertSettings.h"
#include "Speaker.h"

#include <QString>

#include <memory>

namespace vortana::alerts {

// What this machine can say alerts with.
struct SpeechCheck
{
    QString engine;           // the speech engine that loads (without a sound device: the
                              // one installed, not loaded), empty for none
    bool soundDevice = false; // an audio output the sound system offers
    bool speechWorks() const { return !engine.isEmpty() && soundDevice; }
    // "speech works (engine flite)", "no speech: no sound device (engine flite)", ...
    QString text() const;
};
SpeechCheck CheckSpeech();

// The speaker alerts go to, by Voice: speech where it works, else a tone
// through the sound device; null where there is no sound device, and then
// silentWhy says why ("no sound device").
std::unique_ptr<Speaker> MakeSpeaker(const AlertSettings &settings, QString *silentWhy);

} // namespace vortana::alerts
