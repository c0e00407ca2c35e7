#pragma once

#include "CarLayout.h"
#include "CodesLayout.h"
#include "ReviewLayout.h"

#include <QList>
#include <QSize>
#include <QString>

namespace vortana::assets {

struct SkinScheme;

// Geometry is designed in screen pixels and written as twips (15 per pixel); fonts in points.
struct Box
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct Spot
{
    int x = 0;
    int y = 0;
};

struct PictureSizes
{
    QSize button;
    QSize mark; // check and radio marks
    QSize close;
    QSize minimise;
    QSize restore;
    QSize gauge;
};

// Title and chrome boxes sit in the header band that the background paints.
struct ChromeGeometry
{
    int headerHeight;
    Spot caption;
    Spot close;
    Spot minimise;
};

struct MainMenuGeometry
{
    Box progress;
    Box portFrame;
    Box unitFrame;
    int frameBorder;
    Box portImage;
    Box buttons[6]; // CONNECT, ADVANCE, SKINS, EXIT, MEDIA, ABOUT
    Box portMarks[4];
    Box unitMarks[2];
    int labelGap; // from a radio mark to its label
    double labelFont;
    double buttonFont;
    double titleFont;
};

struct DataMenuGeometry
{
    Box buttons[4]; // DATA 1, DATA 2, DTC, MAIN MENU
    double buttonFont;
    double titleFont;
};

// Twenty gauges in four columns of five, each with its caption above it.
struct EngineGeometry
{
    Box frame;
    int frameBorder;
    Box close;
    int gridLeft;
    int columnPitch;
    int gridTop;
    int rowPitch;
    int gaugeWidth;
    int gaugeHeight;
    int captionRise; // caption top above the gauge top
    double captionFont;
    double readingFont;
    double titleFont;
    double closeFont;
};

// The play bar of the engine data screen when it plays a drive: play and speed
// left of CLOSE, the seek bar right of it.
struct ReviewBarGeometry
{
    Box play;
    Box speed;
    Box seek;
    double barFont;
};

struct ColorsGeometry
{
    Spot palette;
    Spot square; // pixels inside the palette
    Spot displayList;
    Box buttons[4]; // MORE COLOR..., OK, CANCEL, APPLY
    int markX;
    int sampleX;
    int rowTop;
    int rowPitch;
    int markSize;
    QSize buttonSample; // Image1
    int toggleTop;
    int solidX;
    int autoApplyX;
    int labelGap;
    double buttonFont;
    double labelFont;
    double boxFont;
    // The list box sample keeps its design width of 200 px, and its drop-down
    // arrow takes part of it, so its text may need a smaller size than the text boxes.
    double listFont;
    double displayFont;
};

// The car page of the engine data screen: its CAR button beside CLOSE and
// its sizes of text; its parts stand in the gauges' frame (EngineGeometry).
struct CarGeometry
{
    Box button;
    layoutkeys::CarFonts fonts;
};

struct Resolution
{
    QLatin1StringView name; // folder, section and background picture name
    QSize screen;
    PictureSizes pictures;
    ChromeGeometry chrome;
    MainMenuGeometry main;
    DataMenuGeometry menu;
    EngineGeometry engine;
    ColorsGeometry colors;
    // The drive review: its list (the graph and the summary take the same place) over a
    // row of four buttons.
    layoutkeys::ReviewPlaces review;
    ReviewBarGeometry reviewBar;
    // The fault code screen: its list over the unit's identity and a row of three buttons.
    layoutkeys::CodesPlaces codes;
    CarGeometry car;
};

const QList<Resolution> &DefaultResolutions();

// The fixed size of the advanced settings screen and the dialogs (size class kDialogSizeClass).
inline constexpr QSize kDialogSize{306, 184};

struct IniEntry
{
    QString key;
    QString value;
};

struct IniSection
{
    QString name;
    QList<IniEntry> entries;
};

// The whole layout file of one scheme at one resolution. Needs a QGuiApplication: captions are
// centred with the metrics of the screens' font.
QList<IniSection> LayoutFile(const Resolution &resolution, const SkinScheme &scheme);

} // namespace vortana::assets
