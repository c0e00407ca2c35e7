#pragma once

#include "Capture.h"
#include "EcuModel.h"
#include "FrameSource.h"

#include <array>

namespace vortana::ecusim {

// The simulator plays the captures the capture room reads.
using capture::Capture;
using capture::CapturedFrame;
using capture::CapturedFrames;
using capture::CapturedStream;
using capture::ReadCapture;
using capture::ReadCaptureFile;

struct ReplayOptions
{
    bool lineRate = false; // frames back to back, not at the captured pace
    bool loop = false;     // start again at the end rather than fall silent
    // The wake-up the unit answers; unset, the one the capture shows, else the default.
    std::optional<std::array<quint8, 3>> wakeBytes;
};

// The frames of a capture, played in order to whatever the program requests: each
// register takes its latest captured value, and a register the capture has not
// shown yet reads 0. The play goes on across stream requests, so closing and
// opening the stream resumes where it stopped. Frames of later captured streams
// follow the earlier ones without the pause the capture had between them.
class CaptureReplay final : public FrameSource
{
public:
    CaptureReplay(const Capture &capture, const ReplayOptions &options);

    std::optional<qint64> gapBeforeNextUs() override;
    QByteArray takeFrame(const QList<quint8> &registers) override;

private:
    bool atEnd() const { return m_stream >= m_streams.size(); }

    QList<CapturedStream> m_streams; // shares the capture's bytes
    qsizetype m_stream = 0;          // where the play is: this stream's
    qsizetype m_frame = 0;           // frame of this number
    std::array<quint8, 256> m_latest{};
    ReplayOptions m_options;
};

// The unit a capture shows: its wake-up, exactly the registers it offered, and its
// frames. Faults, reply latency and the like come from base.
EcuModel ReplayModel(const Capture &capture, const ReplayOptions &options, EcuOptions base = {});

} // namespace vortana::ecusim
