#pragma once

#include <QString>

namespace vortana::alerts {

// What an alert of gauge 1 to 20 says, in the words a driver uses for the
// reading rather than its caption: "coolant critical" at a critical upper
// bound, "battery low critical" at a lower one.
QString GaugeAlertWords(int gauge, bool low);

// The words as the caption of an event capture's file name ("coolant-critical").
QString FileCaption(const QString &words);

} // namespace vortana::alerts
