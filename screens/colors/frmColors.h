#pragma once

#include "ColorRows.h"
#include "ColorsControls.h"
#include "ColorsSave.h"
#include "Screen.h"
#include "SkinLists.h"

#include <QColor>

#include <QHash>

#include <functional>
#include <optional>

class QTimer;

namespace vortana::screens {

// The screen's own name, in its error reports and its Local.Ini section.
inline constexpr char kScreenName[] = "frmColors";

// The system colour chooser: shown with the initial colour selected, it gives
// back the chosen colour, the initial one when the user cancelled, or nothing
// when it could not be shown.
using ColorChooser = std::function<std::optional<QColor>(const QColor &initial, QWidget *parent)>;
ColorChooser SystemColorChooser();

// What the colour settings screen needs from the rest of the program. A screen
// reopened by a scheme choice takes the same services.
struct ColorsServices
{
    // Shows the main menu; may be called while it is already open, and must then
    // only bring it forward.
    std::function<void()> showMainMenu;
    ColorChooser chooseColor = SystemColorChooser();
    // The program's message dialog with one line of text, shown until closed;
    // unset, the skinned message dialog.
    std::function<void(const QString &text, QWidget *parent)> showMessage;
};

// The colour settings screen: edits the six scheme colours on its own samples,
// saves them into the scheme's layout file, applies them to every open screen,
// and switches the skin scheme and the display resolution. Its parts live in
// files of their own: the controls (ColorsControls), the scheme and resolution
// switch with the apply step (SchemeSwitch.cpp) and the saving (ColorsSave).
class frmColors : public ui::Screen
{
    Q_OBJECT
public:
    frmColors(AppContext &app, ColorsServices services, QWidget *parent = nullptr);
    ~frmColors() override;

    // The opening sequence; the screen is shown afterwards by the caller.
    void Open();

    // Radio marks and ColorTarget; index 0 to 6 as the rows number them.
    void selectRow(int index);
    QString ColorTarget() const { return m_colorTarget; }
    bool UnsavedChanges() const { return m_unsavedChanges; }
    bool Loading() const { return m_loading; }
    bool autoApply() const { return m_autoApply; }
    bool solidColorsShown() const { return m_solidShown; }
    QTimer *Timer1() const { return m_timer1; }

    // A colour for the current target, as a pick from the pictures or as the
    // chooser's answer (the two spread differently).
    void setTargetColor(const QColor &color, bool fromPicture);

    // Writes the six colours to the current layout file in one replacement.
    // False when they did not reach it: the edits then stay unsaved, the running
    // colours stay as they were, and the message dialog names the file.
    bool SaveChanges();
    // Reloads and reapplies colours and skins on every open screen as the flags
    // ask. A skin change closes and reopens this screen; the screen that is
    // current afterwards is returned (this one when the close was refused).
    frmColors *ApplyToOpenScreens();
    // SaveChanges, then ApplyToOpenScreens.
    frmColors *applyAction();

    // The layout pass: pictures, AUTO APPLY, the keys, row 0. False when it
    // ended early.
    bool runLayoutPass();
    void LoadINISettings() override { runLayoutPass(); }
    void SaveINISettings() override;

    void LoadAllResolution();
    // Rebuilds the scheme list for the picked resolution; true when a list file was read.
    bool CheckAvailableSkin();
    bool LoadAllSkinSchemes();
    // The scheme choice for an entry of cboSkinSchemes.
    void chooseScheme(int index);

    void toggleSolidColors();
    void toggleAutoApply();
    void moreColor();
    void tickTimer1();

protected:
    bool QueryUnload() override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // Fills cboSkinSchemes from the list of the picked resolution, nothing selected.
    ListFile refillSchemeList();
    // Screens of the old size class take the new one, FormResolution.
    void retagOtherScreens(const QString &oldResolution);
    // A scheme choice given up: the list shows the scheme in use again.
    void keepSchemeInUse();
    // Asks about unsaved colour edits before they would be lost: Yes saves them
    // into the scheme in use now, No drops them. False when they stay (Cancel,
    // or a Yes whose save failed).
    bool settleUnsavedEdits();

    void wireRows();
    void wirePictures();
    void wireButtons();
    void clearRadioMarks();
    void showSolidColors(bool shown, bool setLabel);
    void setAutoApplyMark(bool on);
    QPixmap slotPicture(ui::SkinSlot slot) const;
    void pickAt(PixelPicture *picture, const QPoint &pos);
    QColor sampleColor(const ColorRow &row) const;
    QList<ColorValue> sampleColors() const;
    void markSaved();
    // Tells the user that a save did not reach its file.
    void reportNotSaved(const QString &file);
    void afterClose();
    // When the colours changed: reloads them onto every open screen but skip.
    void reloadColors(const ui::Screen *skip);
    // The new scheme on every open screen: this one's pictures and colours, the
    // others' whole load sequence.
    void reskinOpenScreens();
    // Closes this screen and opens it afresh; the screen current afterwards.
    frmColors *reopen();

    ColorsServices m_services;
    ColorsControls m_c;
    // Controls that select a row by an event the filter sees, with the row's index.
    QHash<const QObject *, std::pair<SelectOn, int>> m_rowSelectors;
    QString m_colorTarget = QStringLiteral("Label");
    bool m_unsavedChanges = false;
    bool m_loading = false;
    bool m_autoApply = false;
    bool m_solidShown = false;
    bool m_closeAnswered = false; // the closing question was answered Yes or No
    QColor m_lastChooserColor = Qt::black;
    QTimer *m_timer1 = nullptr;
};

} // namespace vortana::screens
