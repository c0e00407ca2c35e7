#pragma once

namespace vortana {

// Nearest whole number with halves to the even neighbour (2.5 -> 2, 3.5 -> 4).
// Halves are taken exactly; infinities and NaN come back as they are, so the
// caller's range check sees them.
double RoundHalfEven(double value);

} // namespace vortana
