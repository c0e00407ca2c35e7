#pragma once

#include "EcuOptions.h"

#include <QCommandLineParser>
#include <QString>

#include <optional>

namespace vortana::ecusim {

// The unit's options as command-line flags, shared by the simulator executable and
// any program that starts a simulated unit of its own.
void AddEcuOptions(QCommandLineParser &parser);
// Reads the flags added by AddEcuOptions(); nothing, with a reason, on a bad value.
std::optional<EcuOptions> EcuOptionsFromParser(const QCommandLineParser &parser,
                                               QString *error = nullptr);

} // namespace vortana::ecusim
