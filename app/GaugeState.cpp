#include "GaugeState.h"

namespace vortana {

void GaugeState::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    emit changed();
}

void GaugeState::setValue(qint32 value)
{
    if (value == m_value)
        return;
    m_value = value;
    emit changed();
}

void GaugeState::setMin(qint32 min)
{
    if (min == m_min)
        return;
    m_min = min;
    emit changed();
}

void GaugeState::setMax(qint32 max)
{
    if (max == m_max)
        return;
    m_max = max;
    emit changed();
}

} // namespace vortana
