#pragma once

#include <QString>

#include <functional>

class QObject;
class QWidget;

namespace vortana {
struct AppContext;
} // namespace vortana

namespace vortana::link {
class SerialLink;
} // namespace vortana::link

namespace vortana::ui {
class Screen;
}

namespace vortana::alerts {
class Speaker;
}

namespace vortana::screens {

// A YES / NO question asked over a screen; true for YES.
using Confirm = std::function<bool(AppContext &app, const QString &text, ui::Screen &over)>;

// What the placeholder buttons show in the message dialog.
inline const QString kNotImplemented = QStringLiteral("NOT IMPLEMENTED AT THIS TIME");

// What the screens take from the program beyond the shared context: their
// serial channels and the modal dialogs they open. The program fills these
// with the real port and the skinned dialogs; tests put in their own.
struct ScreenServices
{
    // A new closed channel owned by parent; the port number picks the device.
    std::function<link::SerialLink *(QObject *parent)> makeLink;
    // The skinned message dialog with one line of text, shown until closed.
    std::function<void(AppContext &app, const QString &text, QWidget *parent)> showMessage;
    // The about dialog, shown until closed.
    std::function<void(AppContext &app, QWidget *parent)> showAbout;
    // The skinned question, NO its default.
    Confirm confirm;
    // Drive logs for every streaming session, whatever Local.Ini says.
    bool logDrives = false;
    // Where alerts are said; null (or no function) says them on standard error alone.
    std::function<alerts::Speaker *()> speaker;
};

} // namespace vortana::screens
