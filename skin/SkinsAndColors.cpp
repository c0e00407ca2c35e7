/*
 * Loads a skin's JPEG pictures from its folder and puts them on a screen. LoadSkins runs
 * applyScheme, which fills the screen's image slots and then copies from them to the tagged
 * controls, stopping at the first required picture that fails; the previous scheme is then tried
 * once. The two sequence functions run LoadSkins between two layout passes and paint the colours
 * last. The scheme name lives in the shared app state, so a revert reaches beyond the screen being
 * loaded.
 */
#include "SkinsAndColors.h"

#include "AppContext.h"
#include "BarGauge.h"
#include "ControlTags.h"
#include "GlobalFunctions.h"
#include "ImageBox.h"
#include "IniFile.h"
#include "JpegFile.h"
#include "LayoutValues.h"
#include "Paths.h"
#include "Prompter.h"
#include "SafeFile.h"
#include "Screen.h"
#include "SkinPaths.h"
#include "Units.h"

#include <QFileInfo>

namespace vortana::SkinsAndColors {

namespace {

struct Failure
{
    qint32 number = 0;
    QString description;
};

constexpr qint32 kFileNotFound = 53;
constexpr qint32 kPathNotFound = 76;
constexpr qint32 kInvalidPicture = 481;

// A picture file of the skin folder: JPEG only, whatever its content claims.
bool loadPicture(const QString &path, QPixmap &out, Failure &failure)
{
    // Tested before decoding so that a missing file is reported as 53 and not as an invalid
    // picture.
    if (!IsRegularFile(path)) {
        failure = {kFileNotFound, QStringLiteral("File not found")};
        return false;
    }
    const QImage image = ui::ReadJpegFile(path);
    if (image.isNull()) {
        failure = {kInvalidPicture, QStringLiteral("Invalid picture")};
        return false;
    }
    // Written only on success; the optional gauge pictures rely on this to stay null when their
    // file does not load.
    out = QPixmap::fromImage(image);
    return true;
}

struct ChromeRow
{
    const char *leftKey;
    const char *topKey;
    const char *control;
};

constexpr std::array<ChromeRow, 4> kChrome{{
    {"CaptionLeft", "CaptionTop", "lblCaption"},
    {"CloseLeft", "CloseTop", "imgClose"},
    {"RestoreLeft", "RestoreTop", "imgRestore"},
    {"MinimizeLeft", "MinimizeTop", "imgMinimize"},
}};

// Chrome values are read leniently; one the toolkit cannot place counts as 0.
double chromeValue(const ui::Screen &screen, const QString &text)
{
    const double value = LeadingNumber(text);
    return ui::fitsPixels(screen.unitsToPixels(value)) ? value : 0.0;
}

void placeChromeControls(AppContext &app, ui::Screen &screen)
{
    QStringList keys;
    for (const ChromeRow &row : kChrome)
        keys << QLatin1String(row.leftKey) << QLatin1String(row.topKey);
    const IniSection chrome(skin::SkinIniPath(app), screen.Tag2(), keys);
    for (const ChromeRow &row : kChrome) {
        const double left = chromeValue(screen, chrome.read(QLatin1String(row.leftKey)));
        QWidget *target = screen.control(QLatin1String(row.control));
        // A left of 0 leaves the control where it is, its top included, and an unplaceable left
        // counts as 0 too. With CloseLeft 0 and CloseTop 120, imgClose does not move. A top of 0
        // beside a nonzero left is applied.
        if (left == 0.0 || !target)
            continue;
        const double top = chromeValue(screen, chrome.read(QLatin1String(row.topKey)));
        screen.setControlLeft(target, left);
        screen.setControlTop(target, top);
    }
}

// Each picture takes effect as soon as it loads, so a false return can leave some slots already
// filled from this scheme. The second attempt in LoadSkins starts again from the first slot and
// replaces them as it goes.
bool applyScheme(AppContext &app, ui::Screen &screen, bool placeChrome, Failure &failure)
{
    const QString dir = skin::SkinDir(app);
    // A missing folder only skips the image set here; the test after this block reports it as path
    // not found.
    if (!app.state.skin.SkinScheme.isEmpty() && !dir.isEmpty() && QFileInfo(dir).isDir()) {
        for (int slot = 0; slot < ui::kSkinSlotCount; ++slot) {
            QPixmap picture;
            if (!loadPicture(skin::SkinFile(app, QLatin1String(ui::kSlotFiles[slot])), picture,
                             failure))
                return false;
            screen.imgSkins(slot)->setPicture(picture);
        }
        QPixmap fill;
        if (!loadPicture(skin::SkinFile(app, QLatin1String(ui::kGaugeFillFile)), fill, failure))
            return false;
        screen.imgProgressBar()->setBarPicture(fill);
        // A failure to load one of these goes into a throwaway record, so a skin without them
        // still loads and a null pixmap is handed on instead.
        const auto optional = [&](const char *name) {
            QPixmap picture;
            Failure ignored;
            loadPicture(skin::SkinFile(app, QLatin1String(name)), picture, ignored);
            return picture;
        };
        screen.imgProgressBar()->setLevelPictures(optional(ui::kGaugeWarningFile),
                                                  optional(ui::kGaugeCriticalFile));
    }

    if (dir.isEmpty() || !QFileInfo(dir).isDir()) {
        failure = {kPathNotFound, QStringLiteral("Path not found")};
        return false;
    }
    QPixmap background;
    // The file name comes from Tag2, so the layout pass that sets Tag2 has to run before this.
    if (!loadPicture(skin::SkinFile(app, screen.Tag2() + QStringLiteral(".jpg")), background,
                     failure))
        return false;
    screen.setBackgroundPicture(background);

    // Has to follow the slot loading above, since the controls take their pictures from the slots
    // and the gauge, not from the files.
    for (QWidget *control : screen.controls()) {
        const QString tag = ui::tagOf(control);
        if (auto *image = qobject_cast<ui::ImageBox *>(control)) {
            if (const std::optional<ui::SkinSlot> slot = SlotForTag(tag))
                image->setPicture(screen.imgSkins(*slot)->picture());
        } else if (auto *gauge = qobject_cast<ui::BarGauge *>(control)) {
            if (tag == QLatin1String("ProgressBar")) {
                const ui::BarGauge *pictures = screen.imgProgressBar();
                gauge->setBarPicture(pictures->barPicture());
                gauge->setLevelPictures(pictures->warningPicture(), pictures->criticalPicture());
            }
        }
    }

    // Reached only when the required pictures have loaded, so a failed attempt moves no chrome.
    if (placeChrome)
        placeChromeControls(app, screen);
    return true;
}

} // namespace

std::optional<ui::SkinSlot> SlotForTag(const QString &tag)
{
    using ui::SkinSlot;
    // Maximize and Restore share one slot. A tag that is not listed, such as ButtonLabel, gives
    // nullopt, and applyScheme then leaves that image's picture alone.
    static constexpr std::array<std::pair<const char *, SkinSlot>, 7> kRoles{{
        {"Button", SkinSlot::ButtonUp},
        {"Minimize", SkinSlot::MinimizeUp},
        {"Maximize", SkinSlot::RestoreUp},
        {"Restore", SkinSlot::RestoreUp},
        {"Close", SkinSlot::CloseUp},
        {"Check", SkinSlot::CheckOn},
        {"Radio", SkinSlot::RadioOn},
    }};
    for (const auto &[name, slot] : kRoles) {
        if (tag == QLatin1String(name))
            return slot;
    }
    return std::nullopt;
}

void LoadSkins(AppContext &app, ui::Screen &screen, bool placeChrome)
{
    if (!app.state.skin.UseSkins)
        return;
    Failure failure;
    if (applyScheme(app, screen, placeChrome, failure))
        return;

    // Logged before the second attempt, because applyScheme writes a new failure into the same
    // record.
    LogError(app, QStringLiteral("SkinsAndColors"), QStringLiteral("LoadSkinsError"),
             failure.description, failure.number,
             QStringLiteral("Unable to load this skin. Reverting back to the previous skin."),
             MessageStyle::Information);
    // The name stays changed in the app state, so screens loaded later use the previous scheme as
    // well.
    app.state.skin.SkinScheme = app.state.skin.PreviousSkinScheme;
    if (applyScheme(app, screen, placeChrome, failure)) {
        // The colour values are not read again here; the flag only records that they no longer
        // match the scheme.
        app.state.skin.ColorsChanged = true;
        return;
    }
    LogError(app, QStringLiteral("SkinsAndColors"), QStringLiteral("LoadSkinsError"),
             failure.description, failure.number);
}

namespace {
// The first layout pass supplies Tag2, which LoadSkins needs for the background's file name and
// the chrome section. The second lays the screen out again because LoadSkins may have moved chrome
// controls or, on a revert, changed the scheme whose layout file applies.
void runSequence(AppContext &app, ui::Screen &screen, void (ui::Screen::*layoutPass)())
{
    (screen.*layoutPass)();
    LoadSkins(app, screen, true);
    (screen.*layoutPass)();
    SetColors(app, screen);
}
} // namespace

void RunLoadSequence(AppContext &app, ui::Screen &screen)
{
    runSequence(app, screen, &ui::Screen::LoadINISettings);
}

void RunReskinSequence(AppContext &app, ui::Screen &screen)
{
    runSequence(app, screen, &ui::Screen::LayOutAgain);
}

} // namespace vortana::SkinsAndColors
