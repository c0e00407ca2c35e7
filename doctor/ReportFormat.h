#pragma once

#include "DoctorReport.h"
#include "LinkDoctor.h"

#include <QByteArray>
#include <QJsonObject>
#include <QString>

namespace vortana::doctor {

// What a register is to the program: the caption of the gauge it feeds, or
// why it feeds none ("second byte of RPM", "shown nowhere", "never requested").
QString RegisterName(int reg);

// The fault codes, their meanings and states, the identity and the erase.
QString CodesText(const CodesStep &codes);

// The lines a person reads for one step, as soon as the step is done.
QString StepText(Step step, const DoctorReport &report);

// The whole report as one JSON object; the field names are kept stable for
// scripts (the README lists them).
QJsonObject ReportJson(const DoctorReport &report);
QByteArray ReportJsonText(const DoctorReport &report);

} // namespace vortana::doctor
