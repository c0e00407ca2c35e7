#pragma once

#include "Screen.h"

namespace vortana::ui {
class SkinLabel;
}

namespace vortana::screens {

// A YES / NO question asked over a screen, in that screen's skin: the scheme's
// dialog background and button pictures, its colours, and the size, buttons and
// fonts of the screen it is asked over, so a finger finds its buttons as large as
// that screen's own. NO is the default: Return, Escape and closing it say no.
class frmQuestion : public ui::Screen
{
    Q_OBJECT
public:
    frmQuestion(AppContext &app, const QString &text, const ui::Screen &over);

    // Shows the question modally over `over`; true when YES was pressed.
    static bool Ask(AppContext &app, const QString &text, const ui::Screen &over);

    void LoadINISettings() override;
    bool answeredYes() const { return m_yes; }
    ui::SkinLabel *lblMessage() const { return m_message; }

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void layOut(const ui::Screen &over);

    ui::SkinLabel *m_message = nullptr;
    bool m_yes = false;
};

} // namespace vortana::screens
