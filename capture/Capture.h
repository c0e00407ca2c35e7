#pragma once

#include "EcuOptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>

#include <array>
#include <initializer_list>
#include <optional>

namespace vortana::ecusim {

// Reads what a unit said on the wire, from either of two kinds of file.
//
// The text capture the program writes with --record, one line per run of bytes in
// one direction:
//
//     # vortana wire capture
//     0.000 > 30
//     0.013 > FF
//     0.114 > FF
//     0.215 > EF
//     0.317 < 10
//     0.318 > 5A
//     0.345 < A5
//
// Seconds since the capture began (any number of decimals), `>` for bytes sent to
// the unit or `<` for bytes received from it, then the bytes as hex pairs separated
// by blanks. Lines starting with `#` and empty lines are comments. Lower-case hex,
// tabs, Windows line ends and a byte-order mark, as a pasted copy may have them,
// are all taken.
//
// The raw capture a simple logging script saves: the bytes a unit sent from a
// stream request on, the answers to the request (A5 and the register number, or the
// number alone, for each register) and then the `FF L data...` frames, without times.
//
// A file holding a 0xFF byte or a control character other than a tab or a line end
// is raw; any other file is text. A text capture that ends inside a line it cannot
// read (a copy taken while the capture was being written) replays its whole lines.
//
// A unit takes at most 20 registers in one stream request: registers asked after the
// 20th are not part of the stream, and a raw capture with more answers than that
// before its first frame holds no stream.

enum class WireDirection
{
    ToUnit,
    FromUnit,
};

// One line of a text capture.
struct CaptureChunk
{
    qint64 atMs = 0;
    WireDirection direction = WireDirection::ToUnit;
    QByteArray bytes;

    bool operator==(const CaptureChunk &) const = default;
};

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

struct Capture
{
    RegisterSet offered; // echoed when probed or requested, or carried by a stream
    std::optional<std::array<quint8, 3>> wakeBytes; // the wake-up the unit answered
    QList<CapturedStream> streams;
    // The frames the unit answered 0xD1 and 0xD0 with, the latest of each, where
    // the capture holds them: the stored codes and the identity.
    std::optional<StoredCodes> codes;
    std::optional<QByteArray> identity;

    qsizetype frameCount() const;
};

// The lines of a text capture; nothing, with the line number and the reason, when
// a line is not of the form above.
std::optional<QList<CaptureChunk>> ParseCaptureText(QByteArrayView text, QString *error = nullptr);

// What a conversation shows of the unit: the wake-up it answered, the registers it
// echoed, and every stream with its frames cut out by the registers requested.
Capture CaptureFromChunks(const QList<CaptureChunk> &chunks);

// A raw capture: the stream's registers are the answers before the first frame.
std::optional<Capture> CaptureFromRawStream(QByteArrayView bytes, QString *error = nullptr);

// Either kind, told apart by its contents; nothing, with a reason, when the file is
// neither or holds nothing a unit could replay.
std::optional<Capture> ReadCapture(QByteArrayView contents, QString *error = nullptr);
// Only a regular file of at most 512 MB is read: a device or a pipe is refused
// without waiting for it, and the read stops at the limit whatever the file claims.
std::optional<Capture> ReadCaptureFile(const QString &path, QString *error = nullptr);

} // namespace vortana::ecusim
