// The skin side on any input: a layout file's text through the layout pass of
// each screen's key table, its colours through LoadColors / SetColors, and any
// bytes as one of the scheme's pictures in LoadSkins, with odd scheme and
// resolution names among them.
#include "ColorsLayout.h"
#include "DataMenuLayout.h"
#include "EngineLayout.h"
#include "FuzzInput.h"
#include "MainMenuLayout.h"
#include "SkinFixture.h"
#include "SkinsAndColors.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <memory>

using namespace vortana;

namespace {

std::unique_ptr<test::SkinHome> g_home;

const QString kScheme = QStringLiteral("Fuzz");
const QString kOther = QStringLiteral("Other");
const QString kResolution = QStringLiteral("500x300");

const std::span<const layoutkeys::LayoutRow> kTables[] = {
    layoutkeys::kMainMenuLayout, layoutkeys::kDataMenuLayout, layoutkeys::kEngineLayout,
    layoutkeys::kColorsLayout};

QString folderFile(const QString &name)
{
    return test::TempHome::schemeFolder(kScheme, kResolution) + name;
}

QString pictureName(int slot)
{
    if (slot < 12)
        return QLatin1String(ui::kSlotFiles[slot]);
    if (slot == 12)
        return QLatin1String(ui::kGaugeFillFile);
    return slot == 13 ? kResolution + QStringLiteral(".jpg") : QStringLiteral("306x184.jpg");
}

// Paints once with whatever the skin set. A layout may size a screen up to the
// toolkit's 32767 pixels a side, whose picture alone would take 4 GiB; such
// screens are laid out and skinned above but not painted here.
void paintOnce(QWidget &screen)
{
    if (screen.width() <= 4096 && screen.height() <= 4096)
        screen.grab();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_skin";
    static char *argv[] = {name, nullptr};
    static QApplication app(argc, argv);
    g_home = std::make_unique<test::SkinHome>();
    g_home->writeScheme(kScheme, kResolution);
    g_home->writeScheme(kOther, kResolution, "[Colors]\r\nLabelForeColor=255\r\n");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    fuzz::FuzzInput in(data, size);
    AppContext &app = g_home->app;
    g_home->prompter.shown.clear();
    app.state.skin.UseSkins = true;
    app.state.skin.ColorsChanged = false;

    const quint8 mode = in.byte();
    const auto rows = kTables[mode & 3];
    const auto unit = (mode & 4) ? ui::Screen::Unit::Pixels : ui::Screen::Unit::Twips;
    QString scheme = kScheme;
    QString previous = kOther;
    switch ((mode >> 3) & 3) {
    case 1:
        scheme = in.text(24); // a name from a settings file: may hold "..", "/" or nothing
        break;
    case 2:
        previous = in.text(24);
        break;
    case 3:
        previous = QStringLiteral("Gone");
        break;
    default:
        break;
    }
    const QString resolution = (mode & 0x20) ? in.text(12) : kResolution;
    g_home->use(scheme, previous, resolution);

    const int slot = in.byte() % 16;
    const QByteArray picture = in.take(std::size_t(in.below(8192)));
    const QByteArray layout = in.rest();

    const QString layoutPath = folderFile(kScheme + QStringLiteral(".Ini"));
    g_home->write(layoutPath, layout);
    QByteArray saved;
    if (slot < 15) {
        saved = g_home->read(folderFile(pictureName(slot)));
        g_home->write(folderFile(pictureName(slot)), picture);
    }

    {
        test::TableScreen screen(app, rows, unit);
        skin::LayoutPass(screen, rows);
        SkinsAndColors::LoadSkins(app, screen, true);
        skin::LayoutPass(screen, rows);
        SkinsAndColors::LoadColors(app);
        SkinsAndColors::SetColors(app, screen);
        paintOnce(screen);
    }
    if (mode & 0x40) {
        test::TableScreen small(app, layoutkeys::kDataMenuLayout, ui::Screen::Unit::Pixels);
        SkinsAndColors::RunLoadSequence(app, small);
        paintOnce(small);
    }

    if (slot < 15)
        g_home->write(folderFile(pictureName(slot)), saved);
    g_home->remove(QStringLiteral("ErrorLog.Txt"));
    return 0;
}
