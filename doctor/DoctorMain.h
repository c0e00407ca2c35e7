#pragma once

#include "DoctorOptions.h"

namespace vortana::doctor {

inline constexpr int kUsageExit = 2;
// Ctrl+C at the erase question: the run ends there, nothing sent.
inline constexpr int kInterruptedExit = 1;

// Checks the link as the options say and prints the report to standard
// output: text step by step, or one JSON object at the end. Ctrl+C ends the
// run early; the unit is stopped and the port closed all the same. Needs a
// QCoreApplication. Returns the exit code: 0 the link works, 1 a link fault,
// 2 a capture file that cannot be written.
//
// With codes set, reads the stored fault codes and the identity instead and
// prints them (erasing them first when asked): 0 they were read, 1 not (or
// Ctrl+C at the question), 2 an erase that cannot be asked about (no terminal
// and no --yes).
int RunDiagnosis(const DoctorOptions &options);

} // namespace vortana::doctor
