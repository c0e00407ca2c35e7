#pragma once

#include <QString>

#include <array>
#include <optional>

namespace vortana {
struct LinkParameterTexts;
}

namespace vortana::screens {

// The nine texts of the advanced settings screen, in the order of its boxes.
struct LinkEntries
{
    std::array<QString, 3> bytes;  // txtEngine1 to txtEngine3
    std::array<QString, 6> delays; // txtD1 to txtD6
};

// The boxes hold the link parameters in order: the three bytes, then D1 to D6.
LinkEntries ToEntries(const LinkParameterTexts &params);
LinkParameterTexts ToParameters(const LinkEntries &entries);

// The defaults DEFAULT puts back: FF FF EF and 100 100 100 25 25 25.
LinkEntries DefaultLinkEntries();

// Why the entries cannot be used, naming the first field at fault; nothing when
// every byte is exactly two hex digits and every delay a whole number 0 to 999.
// The link splits the stored bytes by position, so a one-digit byte would shift
// the others at the next start.
std::optional<QString> LinkEntriesProblem(const LinkEntries &entries);

} // namespace vortana::screens
