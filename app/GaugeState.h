#pragma once

#include "GaugeLevels.h"

#include <QObject>
#include <QString>

#include <optional>

namespace vortana {

// What a gauge shows before its first reading, and what a reading that cannot be
// shown leaves on it.
inline const QString kNoReadingText = QStringLiteral("N/A");

// What a bar gauge shows: its text and its value within Min..Max, the level
// its last reading stands at and the session's lowest, average and highest
// readings. The link and the decoders write this; the gauge widget paints it.
class GaugeState : public QObject
{
    Q_OBJECT
public:
    explicit GaugeState(QObject *parent = nullptr) : QObject(parent) {}

    QString Text() const { return m_text; }
    qint32 Value() const { return m_value; }
    qint32 Min() const { return m_min; }
    qint32 Max() const { return m_max; }

    void setText(const QString &text);
    void setValue(qint32 value);
    void setMin(qint32 min);
    void setMax(qint32 max);

    // The levels readings are measured against; a reading already taken
    // keeps the level it had until the next one.
    void setLevels(const GaugeLevels &levels) { m_levels = levels; }
    const GaugeLevels &levels() const { return m_levels; }
    Level level() const { return m_level; }

    // A reading as shown (the number of the text), after the text and, when
    // it moved the bar, the value were set: sets the level at once and counts
    // it into the session. The bar's highest value is kept for readings that
    // moved it.
    void noteReading(double shown, bool movedBar);
    // A decoder's whole reading at once: the text, the value when the reading
    // moves the bar, then noteReading(); one change signalled for all of it.
    void takeReading(const QString &text, std::optional<qint32> value, double shown);

    struct Session
    {
        double lowest = 0;
        double highest = 0;
        double sum = 0;
        qint64 count = 0; // 0: no reading yet
        double average() const { return count > 0 ? sum / double(count) : 0.0; }
    };
    const Session &session() const { return m_session; }
    // The last reading noted; nothing before the first.
    std::optional<double> Reading() const { return m_reading; }
    std::optional<qint32> PeakValue() const { return m_peak; }
    // Forgets the session's readings (the level stays as the last reading set it).
    void resetSession();

signals:
    void changed();
    // The level moved (also signalled as a change).
    void levelChanged(vortana::Level level);
    // Every reading noted, after the level and the session took it.
    void readingNoted(double shown);

private:
    // noteReading() without its change signal; true when it changed what shows.
    bool noteQuietly(double shown, bool movedBar, bool *levelMoved);
    void signalReading(double shown, bool levelMoved);

    QString m_text;
    qint32 m_value = 0;
    qint32 m_min = 0;
    qint32 m_max = 100;
    GaugeLevels m_levels;
    Level m_level = Level::Normal;
    Session m_session;
    std::optional<qint32> m_peak;
    std::optional<double> m_reading;
};

} // namespace vortana
