#include "LiveBoard.h"

#include <chrono>

namespace vortana {

LiveBoard::LiveBoard() = default;

qint64 LiveBoard::nowMs() const
{
    using namespace std::chrono;
    return duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count();
}

void LiveBoard::publishFrame(std::shared_ptr<const LiveFrame> frame)
{
    // The old frame is released outside the lock: a reader's copy may be its last owner.
    std::lock_guard lock(m_mutex);
    m_frame.swap(frame);
    ++m_serial;
}

std::shared_ptr<const LiveFrame> LiveBoard::frame() const
{
    std::lock_guard lock(m_mutex);
    return m_frame;
}

quint64 LiveBoard::frameSerial() const
{
    std::lock_guard lock(m_mutex);
    return m_serial;
}

void LiveBoard::publishCodes(std::shared_ptr<const LiveCodes> codes)
{
    std::lock_guard lock(m_mutex);
    m_codes.swap(codes);
}

std::shared_ptr<const LiveCodes> LiveBoard::codes() const
{
    std::lock_guard lock(m_mutex);
    return m_codes;
}

} // namespace vortana
