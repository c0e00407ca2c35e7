#pragma once

#include "CarComputer.h"

#include <QList>
#include <QStringList>

#include <optional>

namespace vortana::car {

// What the link doctor prints of the car: each key of [Car] as read (its value,
// "not set", or why it cannot be read) with the readings it serves, then each
// computed reading on or off and why. Without the stream's registers (the
// stream did not run) the readings are judged on the facts alone.
QStringList CarFactsReport(const CarFacts &facts, std::optional<StreamedInputs> streamed);

// Which inputs a request of these register numbers carries.
StreamedInputs StreamedOfRegisters(const QList<int> &requested);

} // namespace vortana::car
