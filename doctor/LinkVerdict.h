#pragma once

#include "DoctorReport.h"

namespace vortana::doctor {

// The failures of a run from what its steps found, into report.failures (none:
// the link works); report.interrupted is already set. codesOnly for --codes;
// paramsValid false when the link parameters could not be used.
void JudgeLink(DoctorReport &report, bool codesOnly, bool paramsValid);

} // namespace vortana::doctor
