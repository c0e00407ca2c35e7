#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>

#include <initializer_list>

namespace vortana::capture {

struct CapturedFrame
{
    qint64 atUs = 0; // when its sync byte came, from the start of the capture
    QByteArray data; // one byte per register of its stream, in the stream's order
};

// The frames of one stream, their data bytes end to end: a frame costs its data and
// eight bytes of time, so a long capture stays within a few times its file's size.
// Every frame of a stream is as wide as the first; a wider one is cut, a narrower
// one filled with zeros.
class CapturedFrames
{
public:
    class Iterator
    {
    public:
        Iterator(const CapturedFrames *frames, qsizetype at) : m_frames(frames), m_at(at) {}
        CapturedFrame operator*() const { return (*m_frames)[m_at]; }
        Iterator &operator++()
        {
            ++m_at;
            return *this;
        }
        bool operator==(const Iterator &) const = default;

    private:
        const CapturedFrames *m_frames;
        qsizetype m_at;
    };

    CapturedFrames() = default;
    CapturedFrames(std::initializer_list<CapturedFrame> frames);

    void append(qint64 atUs, QByteArrayView data);
    qsizetype size() const { return m_atUs.size(); }
    bool isEmpty() const { return m_atUs.isEmpty(); }
    qint64 atUs(qsizetype i) const { return m_atUs[i]; }
    QByteArrayView data(qsizetype i) const
    {
        return QByteArrayView(m_data).sliced(i * m_width, m_width);
    }
    CapturedFrame operator[](qsizetype i) const { return {atUs(i), data(i).toByteArray()}; }
    CapturedFrame first() const { return (*this)[0]; }
    CapturedFrame last() const { return (*this)[size() - 1]; }
    Iterator begin() const { return {this, 0}; }
    Iterator end() const { return {this, size()}; }

private:
    qsizetype m_width = 0;
    QByteArray m_data;
    QList<qint64> m_atUs;
};

// One stream request and the frames that answered it.
struct CapturedStream
{
    QList<quint8> registers;
    CapturedFrames frames;
};

} // namespace vortana::capture
