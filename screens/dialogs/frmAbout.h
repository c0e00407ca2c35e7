#pragma once

#include "Screen.h"

#include <array>

namespace vortana::ui {
class SkinLabel;
}

namespace vortana::screens {

// The about dialog: the product name, three information lines and OK.
class frmAbout : public ui::Screen
{
    Q_OBJECT
public:
    explicit frmAbout(AppContext &app, QWidget *parent = nullptr);

    static void ShowAbout(AppContext &app, QWidget *parent = nullptr);
    // Version, build date and credit, as the three small lines show them.
    static std::array<QString, 3> InformationLines();

    void LoadINISettings() override;

    ui::SkinLabel *lblMessage = nullptr;
    std::array<ui::SkinLabel *, 3> lblInfo{};
};

} // namespace vortana::screens
