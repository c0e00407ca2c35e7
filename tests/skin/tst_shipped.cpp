/*
 * Loads each scheme the build has laid out, at each of its resolutions, and expects no message
 * from any step. The pictures are first decoded on their own; then each layout table fills a
 * screen that LoadSkins dresses, and last come the colours and two dialogs. A further test asks
 * for the expected folders by name.
 */
#include "CodesLayout.h"
#include "ColorsLayout.h"
#include "DataMenuLayout.h"
#include "EngineLayout.h"
#include "MainMenuLayout.h"
#include "SkinFixture.h"
#include "SkinsAndColors.h"
#include "frmAbout.h"
#include "frmMessageBox.h"

#include <QDir>
#include <QImageReader>
#include <QtTest>

using namespace vortana;
using namespace vortana::screens;

// The schemes the build lays out beside the program, checked as the program reads them.
class TestShipped : public QObject
{
    Q_OBJECT

    static QString home() { return QStringLiteral(VORTANA_HOME_DIR); }

    // Pairs a name for the failure message with a view of the rows; the span owns nothing, so the
    // table behind it has to outlive it.
    struct Table
    {
        const char *screen;
        std::span<const layoutkeys::LayoutRow> rows;
    };

private slots:
    void everySchemeAtEveryResolution_data()
    {
        QTest::addColumn<QString>("scheme");
        QTest::addColumn<QString>("resolution");
        const QDir skins(home() + QStringLiteral("/Skins"));
        if (!skins.exists())
            QSKIP("the runtime home has not been laid out");
        for (const QString &scheme : skins.entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            for (const QString &res :
                 QDir(skins.filePath(scheme)).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
                QTest::newRow(qPrintable(scheme + u' ' + res)) << scheme << res;
    }
    void everySchemeAtEveryResolution()
    {
        QFETCH(QString, scheme);
        QFETCH(QString, resolution);
        const QDir folder(home() + QStringLiteral("/Skins/") + scheme + u'/' + resolution);

        QStringList pictures;
        for (const char *name : ui::kSlotFiles)
            pictures << QLatin1String(name);
        pictures << QLatin1String(ui::kGaugeFillFile) << resolution + ".jpg"
                 << "306x184.jpg";
        // Decoding each file here puts its name and the reader's own reason into the failure.
        for (const QString &name : pictures) {
            QImageReader reader(folder.filePath(name));
            QVERIFY2(!reader.read().isNull(), qPrintable(name + ": " + reader.errorString()));
        }

        // Declared before app and so destroyed after it, which keeps what wire() connects alive
        // for as long as app is.
        test::TestServices services;
        AppContext app;
        services.wire(app);
        app.home = home();
        const auto &prompter = services.prompter;
        app.state.skin.UseSkins = true;
        // With the scheme as its own predecessor, a broken one can't pass by falling back to
        // another.
        app.state.skin.SkinScheme = app.state.skin.PreviousSkinScheme = scheme;
        app.state.skin.FormResolution = resolution;

        const Table tables[] = {{"main menu", layoutkeys::kMainMenuLayout},
                                {"data menu", layoutkeys::kDataMenuLayout},
                                {"engine data", layoutkeys::kEngineLayout},
                                {"engine readings", layoutkeys::kEngineReadingLayout},
                                {"fault codes", layoutkeys::kCodesLayout},
                                {"colour settings", layoutkeys::kColorsLayout}};
        for (const Table &table : tables) {
            test::TableScreen screen(app, table.rows);
            const skin::LayoutResult result = skin::LayoutPass(screen, table.rows);
            QVERIFY2(result.complete,
                     qPrintable(QString("%1: stops at %2").arg(table.screen, result.failedKey)));
            SkinsAndColors::LoadSkins(app, screen, true);
            QVERIFY(!screen.backgroundPicture().isNull());
        }

        SkinsAndColors::LoadColors(app);
        frmMessageBox message(app);
        frmAbout about(app);
        QVERIFY(!message.backgroundPicture().isNull());
        // prompter is a reference, so it holds the messages of all the calls above. value(0) gives
        // an empty entry when there are none, where an index would be out of range.
        QVERIFY2(prompter.shown.isEmpty(), qPrintable(prompter.shown.value(0).text));
        QCOMPARE(app.state.skin.SkinScheme, scheme);
        QVERIFY(!app.state.skin.ColorsChanged);
    }

    void bothSchemesAtBothResolutionsShip()
    {
        // The test above runs over the folders it finds, so an absent scheme gives no row and no
        // failure there; these four have to exist.
        for (const char *path : {"Night/500x300", "Night/800x480", "Day/500x300", "Day/800x480"})
            QVERIFY2(QDir(home() + "/Skins/" + path).exists(), path);
    }
};

QTEST_MAIN(TestShipped)
#include "tst_shipped.moc"
