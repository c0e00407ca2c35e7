#pragma once

#include "GaugeLevels.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <optional>
#include <span>

namespace vortana::alerts {

// A watched reading as a frame leaves it: its level, and whether a critical
// level it stands at is a lower bound ("battery low critical").
struct Reading
{
    Level level = Level::Normal;
    bool low = false;
};

// What one step of the rules gives: the words to say now, if any, and
// whether the link was found lost in this step.
struct AlertStep
{
    std::optional<QString> say;
    bool linkLost = false;
};

// When alerts are said, on the session's own clock (seconds, never going
// back), without any I/O. A reading that reaches its critical level is said
// once; it is said again only after it was back inside its levels (normal) for
// 10 s. The stream stopping for 3 s says "link lost", once until frames come
// again. At most one alert is said every 2 s: one due sooner waits its turn
// (oldest first, one per reading) and is dropped if its reading is no longer
// critical when the turn comes, so the driver hears every reading that stays
// critical but nothing already over.
class AlertRules
{
public:
    static constexpr double kRearmSeconds = 10.0;
    static constexpr double kSpacingSeconds = 2.0;
    static constexpr double kLinkLostSeconds = 3.0;

    // The words of each watched reading at a critical upper bound, and at a
    // lower one; shiftWords empty leaves the shift light unsaid.
    AlertRules(QStringList words, QStringList lowWords, QString shiftWords = {});

    // One decoded frame: a reading per watched one (missing ones stay as they
    // were), and whether the shift light is lit.
    AlertStep frame(double seconds, std::span<const Reading> readings, bool shiftLit = false);
    // Time passing without a frame.
    AlertStep tick(double seconds);

    static inline const QString kLinkLost = QStringLiteral("link lost");

private:
    enum : int
    {
        kLinkLostId = -1,
        kShiftId = -2
    };
    struct Watched
    {
        bool armed = true;
        std::optional<double> normalSince;
        Reading now;
    };
    void enqueue(int id);
    bool stillDue(int id) const;
    std::optional<QString> wordsOf(int id) const;
    std::optional<QString> takeDue(double seconds);

    QStringList m_words;
    QStringList m_lowWords;
    QString m_shiftWords;
    QList<Watched> m_watched;
    std::deque<int> m_queue;
    std::optional<double> m_lastSaid;
    std::optional<double> m_lastFrame;
    bool m_linkLostSaid = false;
    bool m_shiftLit = false;
};

} // namespace vortana::alerts
