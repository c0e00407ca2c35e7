#pragma once

#include <QString>

namespace vortana {

// The lenient reading of settings values (the stored port, chrome and colour
// values): the leading decimal number of the text, trailing text ignored; no
// number at all reads as 0.
double LeadingNumber(const QString &text);

} // namespace vortana
