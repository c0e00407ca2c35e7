// The figures a tap on a gauge shows over its bar ([Gauges] PeakHold).
#include "frmEngine.h"

#include "BarGauge.h"
#include "GaugeDescription.h"
#include "ProcessPids.h"
#include "SkinLabel.h"

#include <QLabel>

namespace vortana::screens {

QString frmEngine::statsText(int gauge) const
{
    const GaugeState::Session &session = ProgressBar(gauge)->state()->session();
    if (session.count == 0)
        return QStringLiteral("NO READINGS");
    const ProcessPids::DecoderRow *row = ProcessPids::DecoderOfGauge(gauge);
    const int decimals = row ? row->decimals : 0;
    const decode::GaugeDescription *description = decode::DescribeGauge(gauge);
    const QString unit = description
                             ? description->unit(m_playback ? m_reviewUnits : app().state.choices)
                             : QString();
    return QStringLiteral("LO %1 AV %2 HI %3%4")
        .arg(ProcessPids::FormatNumber(session.lowest, decimals),
             ProcessPids::FormatNumber(session.average(), decimals),
             ProcessPids::FormatNumber(session.highest, decimals),
             unit.isEmpty() ? QString() : QLatin1Char(' ') + unit);
}

void frmEngine::showStats(int gauge, const QString &text)
{
    // Over the tapped bar for a few seconds, so its caption above stays readable and
    // tells whose figures these are; as wide as the text needs.
    const ui::BarGauge *bar = ProgressBar(gauge);
    const ui::SkinLabel *caption = Label1(gauge - 1);
    m_stats->setFont(caption->font());
    m_stats->setText(text);
    const int width = qMax(bar->width(), m_stats->sizeHint().width());
    const int height = qMax(bar->height(), m_stats->sizeHint().height());
    const int left =
        qBound(0, bar->x() + (bar->width() - width) / 2, qMax(0, this->width() - width));
    m_stats->setGeometry(left, qBound(0, bar->y(), qMax(0, this->height() - height)), width,
                         height);
    QPalette palette = m_stats->palette();
    palette.setColor(QPalette::Window, bar->palette().color(QPalette::Window));
    palette.setColor(QPalette::WindowText, bar->palette().color(QPalette::WindowText));
    m_stats->setPalette(palette);
    m_stats->show();
    m_stats->raise();
    m_statsTimer.start();
}

} // namespace vortana::screens
