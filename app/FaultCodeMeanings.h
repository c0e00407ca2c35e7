#pragma once

#include <QString>

namespace vortana {

// The home's FaultCodes.ini: one line per code under [Codes], "13=engine
// coolant temperature sensor". Some engines differ from the typical table,
// so the file is the driver's to change; it is read each time it is needed.
inline constexpr const char *kFaultCodesFile = "FaultCodes.ini";

// The contents a new home gets: the meanings commonly published for the units
// of this era.
QString DefaultFaultCodesIni();

// The meaning of a code written as its two digits ("13") in the home's file;
// empty where the file has no line for it (or there is no file).
QString FaultCodeDescription(const QString &home, const QString &code);
// The description, or "CODE 13" where there is none.
QString FaultCodeMeaning(const QString &home, const QString &code);

} // namespace vortana
