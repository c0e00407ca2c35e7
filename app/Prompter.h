#pragma once

#include <QString>

namespace vortana {

// Message box styles as the program numbers them: an OK box with an icon, or
// the question with Yes, No and Cancel.
namespace MessageStyle {
inline constexpr int Error = 16;
inline constexpr int Warning = 48;
inline constexpr int Information = 64;
inline constexpr int YesNoCancel = 3;
inline constexpr int YesNo = 4;
inline constexpr int Question = 32;
// With a question: No is the default button, for one whose Yes destroys something.
inline constexpr int DefaultNo = 256;
} // namespace MessageStyle

enum class Answer
{
    Ok,
    Yes,
    No,
    Cancel
};

// Every message box and question of the program goes through here, so tests can
// read what would be shown and answer it.
class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual Answer prompt(const QString &text, const QString &title, int style) = 0;
};

} // namespace vortana
