#pragma once

#include "EcuOptions.h"
#include "EngineModel.h"
#include "FrameSource.h"
#include "WireProtocol.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <deque>
#include <memory>
#include <optional>

namespace vortana::ecusim {

// One byte the unit puts on the wire and the moment (microseconds on the caller's
// clock) its start bit goes out.
struct WireByte
{
    quint8 value = 0;
    qint64 atUs = 0;
};

// The unit's side of the wire, without any I/O: bytes go in with the time they
// arrived, answers come out when the caller's clock says they are on the wire.
// Answers and stream frames are paced at the line rate, 9600 baud 8N1.
// Time is in milliseconds on any monotonic clock the caller likes; it must not go back.
// The frames carry the engine model's readings, or those of a frame source (a replayed
// capture) given to the constructor.
class EcuModel
{
public:
    static constexpr int kBytesPerSecond = 960;
    // The protocol's bytes, as the program's side of the link names them.
    static constexpr quint8 kReadRegister = NISSANRequestReceive::kRegisterCommand;
    static constexpr quint8 kStartStream = NISSANRequestReceive::kEndOfRequest;
    static constexpr quint8 kStop = NISSANRequestReceive::kStopByte;
    static constexpr quint8 kNotOffered = NISSANRequestReceive::kNotOfferedByte;
    static constexpr quint8 kFrameSync = NISSANRequestReceive::kSyncByte;
    static constexpr quint8 kReadCodes = NISSANRequestReceive::kReadCodesByte;
    static constexpr quint8 kEraseCodes = NISSANRequestReceive::kEraseCodesByte;
    static constexpr quint8 kReadIdentity = NISSANRequestReceive::kReadIdentityByte;

    explicit EcuModel(const EcuOptions &options = {});
    EcuModel(const EcuOptions &options, std::unique_ptr<FrameSource> frames);

    void receive(quint8 byte, qint64 nowMs);
    void receive(QByteArrayView bytes, qint64 nowMs);

    // Removes and returns the bytes whose time has come.
    QByteArray takeDue(qint64 nowMs);
    QList<WireByte> takeDueTimed(qint64 nowMs);
    // When the next byte goes out, or nothing when the unit has nothing more to say
    // until it hears something.
    std::optional<qint64> nextDueMs() const;

    bool isAwake() const { return m_awake; }
    bool isStreaming() const { return m_streaming; }
    // The unit has dropped the line (Fault::HangUp) and its last byte has been taken.
    bool hasHungUp() const { return m_dead && m_queue.empty(); }
    // The answer a good unit gives to the wake-up: 255 minus its third byte.
    const EcuOptions &options() const { return m_options; }
    quint8 wakeReply() const { return static_cast<quint8>(0xFF - m_options.wakeBytes[2]); }
    const EngineModel &engine() const { return m_engine; }
    // The fault codes stored now (an erase leaves code 55 alone).
    const StoredCodes &codes() const { return m_codes; }

private:
    struct Queued
    {
        qint64 ticks;
        quint8 value;
    };

    void catchUp(qint64 nowTicks);
    void handle(quint8 byte, qint64 nowTicks);
    bool hearWakeUp(quint8 byte);
    void command(quint8 byte, qint64 nowTicks);
    qint64 answerStart(qint64 nowTicks) const;
    void answer(std::initializer_list<quint8> bytes, qint64 nowTicks);
    void startStream(qint64 nowTicks);
    void stopStream(qint64 nowTicks);
    QByteArray frame();
    // Puts the courses' bytes over the frame's data, at the frame's time.
    void followCourses(QByteArray &frame) const;
    QByteArray commandFrame() const;
    void emitFrame();
    quint8 randomGarbage();
    quint8 randomByte();

    EcuOptions m_options;
    EngineModel m_engine;
    std::unique_ptr<FrameSource> m_frames; // null: the engine model's readings
    std::deque<Queued> m_queue;
    qint64 m_lastTicks = 0;
    qint64 m_lineFreeTicks = 0; // the line is busy with earlier bytes until then
    std::array<quint8, 3> m_window{};
    int m_windowFill = 0;
    bool m_awake = false;
    bool m_expectRegister = false;
    bool m_streaming = false;
    bool m_dead = false;
    bool m_flooded = false;
    QList<quint8> m_pending;
    QList<quint8> m_streamRegisters;
    StoredCodes m_codes;
    quint8 m_command = 0;         // the command acknowledged and awaiting 0xF0; 0: none
    bool m_commandStream = false; // the stream is the answer to m_command
    qint64 m_nextFrameTicks = 0;
    qint64 m_paceTicks = 0;  // when the source wants the frame under way, line aside
    bool m_frameDue = false; // the source has a next frame
    int m_framesInStream = 0;
    quint64 m_random = 0;
};

} // namespace vortana::ecusim
