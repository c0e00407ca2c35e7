#pragma once

#include "Screen.h"

namespace vortana::ui {
class ImageBox;
class SkinLabel;
} // namespace vortana::ui

namespace vortana::screens {

// The skinned message dialog: one centred line of text and OK. It loads
// (layout, skin, colours) when created, so the text set afterwards stays.
class frmMessageBox : public ui::Screen
{
    Q_OBJECT
public:
    explicit frmMessageBox(AppContext &app, QWidget *parent = nullptr);

    QString message() const;
    void setMessage(const QString &text);

    // Creates the dialog, sets the text and shows it modally until OK; the
    // text goes to standard error too, as every message of the program does.
    static void ShowMessage(AppContext &app, const QString &text, QWidget *parent = nullptr);

    void LoadINISettings() override;

    ui::SkinLabel *lblMessage = nullptr;
    ui::ImageBox *Image1 = nullptr;
};

} // namespace vortana::screens
