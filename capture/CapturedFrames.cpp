/*
 * Packs frames into equal slots as wide as the first, so an index finds its bytes by
 * multiplication; in a stream 5 wide, a 3-byte frame gains two zeros.
 */
#include "CapturedFrames.h"

#include <algorithm>

namespace vortana::capture {

CapturedFrames::CapturedFrames(std::initializer_list<CapturedFrame> frames)
{
    for (const CapturedFrame &f : frames)
        append(f.atUs, f.data);
}

void CapturedFrames::append(qint64 atUs, QByteArrayView data)
{
    if (m_atUs.isEmpty())
        m_width = data.size();
    const qsizetype taken = std::min(data.size(), m_width);
    m_data.append(data.first(taken));
    m_data.append(m_width - taken, '\0');
    m_atUs.append(atUs);
}

} // namespace vortana::capture
