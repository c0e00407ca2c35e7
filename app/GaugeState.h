#pragma once

#include <QObject>
#include <QString>

namespace vortana {

// What a bar gauge shows: its text and its value within Min..Max. The link and
// the decoders write this; the gauge widget paints it.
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

signals:
    void changed();

private:
    QString m_text;
    qint32 m_value = 0;
    qint32 m_min = 0;
    qint32 m_max = 100;
};

} // namespace vortana
