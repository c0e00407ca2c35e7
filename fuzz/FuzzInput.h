#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

namespace vortana::fuzz {

// Takes decisions and texts off the front of a fuzz input; an exhausted input
// keeps answering 0 and empty, so every target runs to its end on any input.
class FuzzInput
{
public:
    FuzzInput(const std::uint8_t *data, std::size_t size) : m_data(data), m_size(size) {}

    bool empty() const { return m_pos >= m_size; }
    std::size_t remaining() const { return m_size - m_pos; }

    quint8 byte() { return empty() ? 0 : m_data[m_pos++]; }
    bool flag() { return byte() & 1; }
    // 0 to bound - 1; 0 for a bound not above 0.
    int below(int bound)
    {
        if (bound <= 0)
            return 0;
        const quint32 v = quint32(byte()) << 8 | byte();
        return int(v % quint32(bound));
    }
    // A length byte, then that many bytes.
    QByteArray bytes(int maxLength = 255)
    {
        const int n = below(maxLength + 1);
        return take(n);
    }
    QByteArray take(std::size_t n)
    {
        if (n > remaining())
            n = remaining();
        QByteArray out(reinterpret_cast<const char *>(m_data + m_pos), qsizetype(n));
        m_pos += n;
        return out;
    }
    QByteArray rest() { return take(remaining()); }
    // Bytes read as Latin-1 text, so every byte value reaches the code under test.
    QString text(int maxLength = 32) { return QString::fromLatin1(bytes(maxLength)); }

private:
    const std::uint8_t *m_data;
    std::size_t m_size;
    std::size_t m_pos = 0;
};

} // namespace vortana::fuzz
