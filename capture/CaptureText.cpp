/*
 * Turns capture text back into timed runs of bytes. ForEachCaptureLine walks the text once, checks
 * a line completely and only then hands it out as a view; ReadLineBytes decodes such a view, and
 * ParseCaptureText joins the two into a list that owns its bytes. The views point into the
 * caller's text, so that text must outlive their use.
 */
#include "CaptureText.h"

#include <algorithm>
#include <cmath>

namespace vortana::capture {

namespace {

bool fail(QString *error, const QString &why)
{
    if (error)
        *error = why;
    return false;
}

int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// Hex pairs, run together or not ("FF", "ff13"), handed to take one byte at a time.
template <typename Take> bool forEachHexByte(QByteArrayView token, Take take)
{
    // Pairs ahead of a bad one have already gone to take when this returns false, so a caller that
    // stores bytes must check the token beforehand or drop them.
    if (token.size() % 2 != 0)
        return false;
    for (qsizetype i = 0; i < token.size(); i += 2) {
        const int high = hexDigit(token[i]);
        const int low = hexDigit(token[i + 1]);
        if (high < 0 || low < 0)
            return false;
        take(static_cast<quint8>(high * 16 + low));
    }
    return true;
}

bool isBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f';
}

// The blank-separated fields of a line, without copying them.
class Fields
{
public:
    explicit Fields(QByteArrayView line) : m_rest(line) {}
    std::optional<QByteArrayView> next()
    {
        qsizetype at = 0;
        while (at < m_rest.size() && isBlank(m_rest[at]))
            ++at;
        qsizetype end = at;
        while (end < m_rest.size() && !isBlank(m_rest[end]))
            ++end;
        if (end == at)
            return std::nullopt;
        const QByteArrayView field = m_rest.sliced(at, end - at);
        // Later calls go on from the blank after this field; when only blanks are left, next
        // returns nothing.
        m_rest = m_rest.sliced(end);
        return field;
    }

private:
    QByteArrayView m_rest;
};

std::optional<qint64> parseSeconds(QByteArrayView token)
{
    if (token.isEmpty())
        return std::nullopt;
    int dots = 0;
    for (char c : token) {
        if (c == '.')
            ++dots;
        else if (c < '0' || c > '9')
            return std::nullopt;
    }
    if (dots > 1 || token == "." || token.size() > 32)
        return std::nullopt;
    bool ok = false;
    const double seconds = token.toByteArray().toDouble(&ok);
    // A year of seconds is far more than any drive; beyond it the text is not a time.
    if (!ok || !std::isfinite(seconds) || seconds > 366.0 * 24 * 3600)
        return std::nullopt;
    // Rounded to the nearest millisecond: 12.3456 becomes 12346.
    return std::llround(seconds * 1000.0);
}

} // namespace

bool ForEachCaptureLine(QByteArrayView text, QString *error,
                        const std::function<void(const CaptureLine &)> &take)
{
    qint64 lastMs = 0;
    int lineNumber = 0;
    qsizetype start = 0;
    while (start < text.size()) {
        qsizetype end = text.indexOf('\n', start);
        // Only the last line can lack a line end, and only there is bad text forgiven.
        const bool unended = end < 0;
        if (unended)
            end = text.size();
        const QByteArrayView line = text.sliced(start, end - start).trimmed();
        start = end + 1;
        // Comments and empty lines count too, so the number in an error matches what an editor
        // shows.
        ++lineNumber;
        if (line.isEmpty() || line.startsWith('#'))
            continue;

        auto bad = [&](const char *why) {
            // True ends the whole read as a success; the lines handed out so far stand.
            if (unended)
                return true;
            return fail(error,
                        QStringLiteral("line %1: %2").arg(lineNumber).arg(QLatin1String(why)));
        };
        Fields fields(line);
        const std::optional<QByteArrayView> time = fields.next();
        const std::optional<QByteArrayView> arrowed = fields.next();
        if (!time || !arrowed)
            return bad("expected seconds, > or <, then hex bytes");
        const std::optional<qint64> ms = parseSeconds(*time);
        if (!ms)
            return bad("the first field is not a number of seconds");
        const char arrow = arrowed->front();
        if (arrow != '>' && arrow != '<')
            return bad("the second field must be > (sent to the unit) or < (from the unit)");
        // The bytes begin right after the arrow, not at the next field, so "0.000 >30" reads the
        // same as "0.000 > 30".
        const QByteArrayView hex = line.sliced(arrowed->data() + 1 - line.data());
        Fields hexFields(hex);
        bool any = false;
        // This pass only checks and stores nothing: a line with a bad field near its end must not
        // reach take in part.
        while (const std::optional<QByteArrayView> field = hexFields.next()) {
            if (!forEachHexByte(*field, [](quint8) {}))
                return bad("not a byte in hex");
            any = true;
        }
        CaptureLine captured;
        // Pieces pasted out of order must not make time run backwards for the replay.
        captured.atMs = std::max(*ms, lastMs);
        // A line at 2.000 after one at 5.000 is handed out as 5000, and later lines are held to
        // that as well.
        lastMs = captured.atMs;
        captured.direction = arrow == '>' ? WireDirection::ToUnit : WireDirection::FromUnit;
        captured.hex = hex;
        if (any)
            take(captured);
    }
    return true;
}

void ReadLineBytes(const CaptureLine &line, QByteArray &bytes)
{
    bytes.clear();
    Fields fields(line.hex);
    // The result can be ignored because the hex was checked before the line was handed out.
    while (const std::optional<QByteArrayView> field = fields.next())
        forEachHexByte(*field, [&](quint8 b) { bytes.append(char(b)); });
}

std::optional<QList<CaptureChunk>> ParseCaptureText(QByteArrayView text, QString *error)
{
    QList<CaptureChunk> chunks;
    const bool read = ForEachCaptureLine(text, error, [&](const CaptureLine &line) {
        CaptureChunk chunk{line.atMs, line.direction, {}};
        ReadLineBytes(line, chunk.bytes);
        chunks.append(chunk);
    });
    // Lines collected before the bad one are dropped: the caller gets the entire capture or
    // nothing.
    if (!read)
        return std::nullopt;
    return chunks;
}

} // namespace vortana::capture
