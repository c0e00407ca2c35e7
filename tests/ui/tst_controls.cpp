/*
 * Drives the gauge, picture, label and frame widgets, the JPEG reader, the paint-holding yield and
 * the message boxes, and checks their pixels, paint counts, signals or answers. Several gauge
 * tests produce the same state twice, once through the widget and once by a reference route such
 * as a plain QPainter or a full grab, and demand equal images. CountingGauge supplies the paint
 * counts, while GaugeInWindow and showsWholePaint() look at what partial repaints left on the
 * screen. A count means something only after the window is exposed and its pending events have
 * run, so the tests wait for that before they take a baseline.
 */
#include "BarGauge.h"
#include "CentredText.h"
#include "ControlTags.h"
#include "ImageBox.h"
#include "JpegFile.h"
#include "MessageBoxPrompter.h"
#include "PaintHoldingYield.h"
#include "ShapeFrame.h"
#include "SkinLabel.h"

#include <QEventLoop>
#include <QMessageBox>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <limits>
#include <sys/stat.h>

using namespace vortana;
using namespace vortana::ui;

namespace {
// Records how often, and over which region, the gauge really paints. A grab() goes through
// paintEvent() as well, so a test that grabs between two readings of the counter must allow for
// that paint.
class CountingGauge : public BarGauge
{
public:
    int paints = 0;
    // Holds the latest paint only; its width shows whether a small change stayed small.
    QRegion lastRegion;

protected:
    void paintEvent(QPaintEvent *e) override
    {
        ++paints;
        lastRegion = e->region();
        BarGauge::paintEvent(e);
    }
};

// A gauge of 0 to 100 in a window of its own, as on a screen.
struct GaugeInWindow
{
    QWidget window;
    // Has no parent until the constructor body runs; from then on the window deletes it.
    CountingGauge *gauge = new CountingGauge;
    GaugeInWindow(const QFont &font, bool segments)
    {
        window.resize(140, 30);
        gauge->setParent(&window);
        // The width of 120 less one outline column on each side leaves a bar of 118 columns, the
        // figure the peak tests compute their mark positions with.
        gauge->setGeometry(10, 3, 120, 24);
        gauge->setFont(font);
        gauge->setSegments(segments);
        gauge->setMax(100);
    }
    bool show()
    {
        window.show();
        // The result is handed back so that the test function itself can fail on it. The first
        // paints come with the exposure, so pending events are run before a caller starts to count
        // or compare.
        const bool exposed = QTest::qWaitForWindowExposed(&window);
        QCoreApplication::processEvents();
        return exposed;
    }
};

// Whether the window's own pixels where the gauge stands, as its last
// (partial) paints left them, are those of a whole paint of it.
bool showsWholePaint(QWidget &window, CountingGauge &gauge)
{
    // The second round is for whatever the first sets off; a repaint still waiting would leave old
    // pixels on the screen to be read.
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
    // The screen is read instead of the widget, because a grab repaints the gauge in full and
    // would hide a spot that a partial paint missed. Cutting by geometry() relies on the gauge
    // being a direct child of the window and on a device pixel ratio of 1.
    const QImage shown = window.screen()
                             ->grabWindow(window.winId())
                             .toImage()
                             .copy(gauge.geometry())
                             .convertToFormat(QImage::Format_RGB32);
    const int paints = gauge.paints;
    // QImage compares formats as well as pixels, so both pictures are converted to the same one.
    const QImage whole = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
    gauge.paints = paints; // not the grab's own paint
    return shown == whole;
}

// A flat colour stays the same when stretched, so a test can judge a picture by single pixels.
QPixmap solid(QColor c, QSize s)
{
    QPixmap pm(s);
    pm.fill(c);
    return pm;
}
} // namespace

// Holds no fields: each test builds the widgets it needs and passes nothing on to the next through
// this object. A slot with a _data partner runs once for each of its rows.
class TestControls : public QObject
{
    Q_OBJECT

private slots:
    // The program's yield runs pending events but holds the paints asked for
    // meanwhile until it returns; what must paint at once still does.
    void yieldHoldsPaintsUntilItReturns()
    {
        QWidget window;
        window.resize(200, 60);
        // The two gauges differ just in setRepaintsAtOnce(), so comparing their counts tells held
        // paints from immediate ones.
        auto *held = new CountingGauge;
        auto *atOnce = new CountingGauge;
        held->setParent(&window);
        atOnce->setParent(&window);
        held->setGeometry(0, 0, 100, 30);
        atOnce->setGeometry(100, 0, 100, 30);
        atOnce->setRepaintsAtOnce(true);
        for (CountingGauge *g : {held, atOnce})
            g->setMax(100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Lets the first paints finish before the counters go back to zero.
        QCoreApplication::processEvents();
        held->paints = atOnce->paints = 0;

        // A second window, deleted inside the yield after its request was held.
        auto *doomed = new QWidget;
        doomed->resize(50, 50);
        auto *doomedGauge = new CountingGauge;
        doomedGauge->setParent(doomed);
        doomedGauge->setGeometry(0, 0, 50, 30);
        doomed->show();
        QVERIFY(QTest::qWaitForWindowExposed(doomed));
        QCoreApplication::processEvents();
        // Turns null when the window is deleted, which later proves that the timer's work ran
        // inside the yield.
        QPointer<QWidget> doomedAlive(doomed);

        // No events run between these changes and the yield, so it starts with two waiting
        // requests: one for a window that survives and one for a window that is deleted while its
        // request is held.
        held->setValue(40);
        doomedGauge->setValue(40);
        // No real count is -1, so a callback that did not run fails the comparisons below.
        int atOnceRightAfter = -1;
        int heldInNestedLoop = -1;
        // A zero timer fires when events are next processed, which here is inside
        // YieldHoldingPaints().
        QTimer::singleShot(0, [&] {
            delete doomed;
            atOnce->setValue(60); // the blocking work's progress
            atOnceRightAfter = atOnce->paints;
            // A modal loop opened from here paints as usual.
            QEventLoop nested;
            // Read just before the new value, so the difference leaves out paints made before the
            // nested loop.
            const int heldBefore = held->paints;
            held->setValue(41);
            // The outer timer fires only once the nested loop runs, and the 20 ms start from
            // there. That gives the loop time to deliver the paint before it quits.
            QTimer::singleShot(0, &nested,
                               [&] { QTimer::singleShot(20, &nested, &QEventLoop::quit); });
            nested.exec();
            heldInNestedLoop = held->paints - heldBefore;
        });
        held->paints = 0;
        YieldHoldingPaints();
        QVERIFY(!doomedAlive);
        // The counter was zeroed after the first exposure and the 60 is this gauge's only change
        // since, so 1 means that it painted within setValue().
        QCOMPARE(atOnceRightAfter, 1);
        QCOMPARE(heldInNestedLoop, 1);

        // Held without a nested loop: painted once, after the yield.
        held->paints = atOnce->paints = 0;
        atOnce->setValue(80);
        QCOMPARE(atOnce->paints, 1);
        held->setValue(70);
        YieldHoldingPaints();
        // Nothing yet when the yield returns, then exactly one paint once QTRY_COMPARE runs
        // events: the request was put off, neither lost nor doubled.
        QCOMPARE(held->paints, 0);
        QTRY_COMPARE(held->paints, 1);
        QCOMPARE(atOnce->paints, 1);
    }

    // Pictures are read as JPEG whatever the file's content would let a
    // guessing reader take it for.
    void picturesAreJpegOnly_data()
    {
        QTest::addColumn<QByteArray>("format"); // "fifo": a named pipe
        QTest::addColumn<bool>("read");
        QTest::newRow("JPEG") << QByteArray("JPEG") << true;
        QTest::newRow("PNG named .jpg") << QByteArray("PNG") << false;
        QTest::newRow("BMP named .jpg") << QByteArray("BMP") << false;
        QTest::newRow("SVG named .jpg") << QByteArray("SVG") << false;
        QTest::newRow("named pipe") << QByteArray("fifo") << false;
    }
    void picturesAreJpegOnly()
    {
        QFETCH(QByteArray, format);
        QFETCH(bool, read);
        QTemporaryDir dir;
        const QString path = dir.filePath("ColorPicker.Jpg");
        if (format == "fifo") {
            // Opening a pipe for reading normally blocks until somebody opens it for writing, so a
            // reader that opened it like a plain file would hang here.
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0644), 0);
        } else if (format == "SVG") {
            // QImage has no SVG writer, so this picture is written out as text, at the same 40 by
            // 20 as the others.
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("<svg xmlns='http://www.w3.org/2000/svg' "
                    "xmlns:xlink='http://www.w3.org/1999/xlink' width='40' height='20'>"
                    "<rect width='40' height='20' fill='red'/></svg>");
        } else {
            QImage image(40, 20, QImage::Format_RGB32);
            image.fill(Qt::red);
            // The format is named explicitly, because save() would otherwise go by the file's
            // ending and write a JPEG in the PNG and BMP rows too.
            QVERIFY(image.save(path, format.constData()));
        }
        const QImage image = ui::ReadJpegFile(path);
        QCOMPARE(!image.isNull(), read);
        if (read)
            QCOMPARE(image.size(), QSize(40, 20));
    }

    void fillFraction_data()
    {
        constexpr qint32 lo = std::numeric_limits<qint32>::min();
        constexpr qint32 hi = std::numeric_limits<qint32>::max();
        QTest::addColumn<qint32>("value");
        QTest::addColumn<qint32>("min");
        QTest::addColumn<qint32>("max");
        QTest::addColumn<double>("fraction");
        QTest::newRow("half way") << 4000 << 0 << 8000 << 0.5;
        // The plain quotient would be (0 - 600) / 1200 = -0.5; it has to stop at 0. In the next
        // row 9000 / 8000 = 1.125 has to stop at 1.
        QTest::newRow("below Min is empty") << 0 << 600 << 1800 << 0.0;
        QTest::newRow("above Max is full") << 9000 << 0 << 8000 << 1.0;
        QTest::newRow("negative Min") << -60 << -60 << 150 << 0.0;
        // Without a span there is nothing to divide by, so the result is a step: 4 is below 5 and
        // gives an empty bar, 5 reaches it and gives a full one.
        QTest::newRow("Min equals Max below") << 4 << 5 << 5 << 0.0;
        QTest::newRow("Min equals Max at") << 5 << 5 << 5 << 1.0;
        // The span of 4294967295 does not fit in a qint32, so this row catches a subtraction done
        // in 32 bits. The exact answer is 2147483648 / 4294967295, a hair above one half and
        // within the tolerance.
        QTest::newRow("full 32-bit span") << 0 << lo << hi << 0.5;
        QTest::newRow("extremes") << hi << lo << hi << 1.0;
    }
    void fillFraction()
    {
        QFETCH(qint32, value);
        QFETCH(qint32, min);
        QFETCH(qint32, max);
        QFETCH(double, fraction);
        // An absolute tolerance, since a relative one such as qFuzzyCompare() is of no use against
        // an expected 0.
        QVERIFY(qAbs(BarGauge::fillFraction(value, min, max) - fraction) < 1e-6);
    }

    void gaugePaintsFillAndText()
    {
        BarGauge gauge;
        // Less the outline this leaves a bar of 100 by 20, so a value of 50 fills columns 1 to 50.
        // Column 10 is then inside the fill and column 90 beyond it.
        gauge.resize(102, 22);
        gauge.setMin(0);
        gauge.setMax(100);
        gauge.setValue(50);
        gauge.setBarPicture(solid(Qt::red, {10, 10}));
        const QImage image = gauge.grab().toImage();
        QCOMPARE(image.pixelColor(10, 3), QColor(Qt::red));
        QCOMPARE(image.pixelColor(90, 3), QColor(Qt::white));

        gauge.setSegments(true);
        const QImage segmented = gauge.grab().toImage();
        // segmentWidth() takes the height of the bar, 22 less two outline rows. A block and its
        // gap make one step, so the last column of the first step, 1 + step - 1, lies in the gap.
        const int step = BarGauge::segmentWidth(20) + BarGauge::kSegmentGap;
        QCOMPARE(segmented.pixelColor(1 + step - 1, 3), QColor(Qt::white)); // the gap
        QCOMPARE(segmented.pixelColor(1, 3), QColor(Qt::red));
    }

    // Without a bar picture the fill is plain navy: the text over it must
    // stand out from it, the text beside it from the back colour.
    void gaugeTextReadsOverThePlainFill_data()
    {
        QTest::addColumn<int>("value");
        QTest::addColumn<bool>("segments");
        QTest::newRow("empty") << 0 << false;
        QTest::newRow("half") << 50 << false;
        QTest::newRow("full") << 100 << false;
        QTest::newRow("full, blocks") << 100 << true;
        QTest::newRow("half, blocks") << 50 << true;
    }
    void gaugeTextReadsOverThePlainFill()
    {
        QFETCH(int, value);
        QFETCH(bool, segments);
        BarGauge gauge;
        gauge.resize(160, 30);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(22);
        font.setBold(true);
        gauge.setFont(font);
        gauge.setSegments(segments);
        gauge.setMax(100);
        gauge.setValue(value);
        // A wide row of dense digits crosses the middle of the bar, so at 50 there is text on both
        // sides of the fill's end.
        gauge.setText(QStringLiteral("88888888"));
        const QImage withText = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);
        // The same gauge without its text serves as a map of what lies under each pixel: fill,
        // back colour or outline.
        gauge.setTextVisible(false);
        const QImage bare = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);

        // No pixel of the text is darker than the fill beneath it, and its
        // body is bright there.
        int overFill = 0;
        int beside = 0;
        for (int y = 0; y < bare.height(); ++y)
            for (int x = 0; x < bare.width(); ++x) {
                const QColor under = bare.pixelColor(x, y);
                const QColor ink = withText.pixelColor(x, y);
                // A pixel that did not change carries no visible ink. The rest are sorted by the
                // surface beneath them, and what lies on neither the fill nor the back colour is
                // not counted.
                if (ink == under)
                    continue;
                if (under == QColor(0, 0, 128)) {
                    // The navy fill has a gray of 128 * 5 / 32 = 20 by qGray(). Smoothed glyph
                    // edges lie between that and the text's own brightness, so just the bright
                    // body of the digits is counted here.
                    overFill += qGray(ink.rgb()) > 128 ? 1 : 0;
                    QVERIFY2(qGray(ink.rgb()) >= qGray(under.rgb()),
                             qPrintable(QStringLiteral("dark text on the fill at %1, %2: %3")
                                            .arg(x)
                                            .arg(y)
                                            .arg(ink.name())));
                } else if (under == QColor(Qt::white)) {
                    ++beside;
                }
            }
        // The text lies over the fill as far as the fill goes (blocks leave gaps).
        QCOMPARE(overFill > 100, value > 0);
        // At 0 the text stands wholly on the back colour, and on a full bar without blocks wholly
        // on the fill. The rows with half a bar or with blocks must show a good share of both.
        QCOMPARE(beside > 100, value < 100 || segments);
        // Where it is whole, the text over the fill is in the back colour.
        if (value == 100 && !segments) {
            // The bare gauge has no back colour inside its outline in this case, so the white
            // found here comes from the digits.
            int white = 0;
            for (int y = 0; y < bare.height(); ++y)
                for (int x = 0; x < bare.width(); ++x)
                    white += withText.pixelColor(x, y) == QColor(Qt::white) ? 1 : 0;
            QVERIFY(white > 100);
        }
    }

    // The gauges' cached centred text draws what the painter's own centred
    // text draws, to the pixel, the first time and from the cache, wherever
    // the box lies and however its size halves.
    void centredTextMatchesThePainters_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<QRect>("box");
        QTest::addColumn<Qt::LayoutDirection>("direction");
        // Where this family is not installed Qt substitutes another one; both ways of drawing then
        // get the same substitute, so the comparison still holds.
        QFont design(QStringLiteral("Times New Roman"));
        design.setPixelSize(21);
        QFont small = design;
        small.setPixelSize(11);
        QFont decorated = design;
        decorated.setBold(true);
        decorated.setItalic(true);
        decorated.setUnderline(true);
        QFont sans(QStringLiteral("Liberation Sans"));
        sans.setPointSizeF(9.75);
        // Even and odd boxes leave different halves. For a text 35 wide, a box of 100 leaves 65 to
        // share out and a box of 101 leaves 66, and only the second divides evenly.
        QTest::newRow("design font, even box") << design << QRect(3, 4, 100, 22) << Qt::LeftToRight;
        QTest::newRow("design font, odd box") << design << QRect(2, 7, 101, 21) << Qt::LeftToRight;
        QTest::newRow("small, odd box") << small << QRect(5, 1, 67, 13) << Qt::LeftToRight;
        QTest::newRow("bold italic underlined")
            << decorated << QRect(1, 2, 99, 23) << Qt::LeftToRight;
        QTest::newRow("point-sized sans") << sans << QRect(0, 0, 80, 17) << Qt::LeftToRight;
        QTest::newRow("right to left") << design << QRect(3, 3, 90, 21) << Qt::RightToLeft;
        // A font of 21 pixels does not fit into a height of 9, so the spare space is negative,
        // where ways of halving part: -3 / 2 gives -1, but -3 >> 1 gives -2.
        QTest::newRow("box smaller than the text")
            << design << QRect(10, 9, 18, 9) << Qt::LeftToRight;
    }
    void centredTextMatchesThePainters()
    {
        QFETCH(QFont, font);
        QFETCH(QRect, box);
        QFETCH(Qt::LayoutDirection, direction);
        // Besides ordinary readings the list has a line break and a lone space, which a shortcut
        // made for one line of visible ink could get wrong.
        const QStringList texts = {QStringLiteral("N/A"),        QStringLiteral("0"),
                                   QStringLiteral("-12.5"),      QStringLiteral("2350"),
                                   QStringLiteral("14.08"),      QStringLiteral("AVV 1 Wide text"),
                                   QStringLiteral("two\nlines"), QStringLiteral(" ")};
        // Both ways share this setup, so the painter's state is the same and a difference can come
        // only from the drawing call.
        const auto draw = [&](bool cached, const QString &text) {
            QImage image(120, 40, QImage::Format_RGB32);
            image.fill(Qt::white);
            QPainter p(&image);
            p.translate(7, 5); // as a gauge inside its screen
            p.setLayoutDirection(direction);
            p.setFont(font);
            p.setPen(QColor(20, 40, 200));
            if (cached)
                DrawCentredText(p, box, text);
            else
                p.drawText(box, Qt::AlignCenter, text);
            return image;
        };
        for (const QString &text : texts) {
            // Drawn by QPainter alone, so the expected picture owes nothing to the code under
            // test.
            const QImage expected = draw(false, text);
            QVERIFY2(draw(true, text) == expected, qPrintable(text));
            QVERIFY2(draw(true, text) == expected, qPrintable(text + QStringLiteral(" (cached)")));
        }
    }

    // The outline is filled edge by edge; it must be the stroked rectangle's
    // pixels at any size, down to a single pixel.
    void gaugeOutlineIsTheStrokedRectangle_data()
    {
        QTest::addColumn<QSize>("size");
        for (const QSize size :
             {QSize(102, 22), QSize(5, 3), QSize(2, 2), QSize(1, 7), QSize(9, 1), QSize(1, 1)})
            QTest::addRow("%dx%d", size.width(), size.height()) << size;
    }
    void gaugeOutlineIsTheStrokedRectangle()
    {
        QFETCH(QSize, size);
        BarGauge gauge;
        gauge.resize(size);
        // With the text off, the picture is down to the outline and what it encloses, which the
        // reference below can draw in one call.
        gauge.setTextVisible(false);
        QPalette palette = gauge.palette();
        // A colour unlike the back colour and the plain fill, so outline pixels cannot be mistaken
        // for either.
        palette.setColor(QPalette::Mid, QColor(200, 30, 60));
        gauge.setPalette(palette);
        const QImage painted = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);

        QImage stroked(size, QImage::Format_RGB32);
        stroked.fill(Qt::white);
        QPainter p(&stroked);
        p.setPen(QColor(200, 30, 60));
        // A one-pixel pen covers one column and one row more than the rectangle measures, hence
        // the -1. For 102 by 22 the rectangle is 101 by 21 and its stroke ends on column 101 and
        // row 21.
        p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
        p.end();
        QCOMPARE(painted, stroked);
    }

    // The bar is its picture stretched along the whole bar and shown up to
    // the fill, whole or in blocks: the gauge copies the filled pieces of a
    // stretched copy, which must give the pixels of drawing the picture
    // stretched and clipped to them.
    void gaugeBarIsThePictureStretchedAndClipped_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<bool>("segments");
        QTest::addColumn<bool>("alpha");
        QTest::newRow("bar") << QSize(102, 22) << false << false;
        QTest::newRow("blocks") << QSize(102, 22) << true << false;
        QTest::newRow("odd size, blocks") << QSize(67, 13) << true << false;
        QTest::newRow("see-through picture") << QSize(90, 17) << false << true;
        QTest::newRow("see-through blocks") << QSize(90, 17) << true << true;
    }
    void gaugeBarIsThePictureStretchedAndClipped()
    {
        QFETCH(QSize, size);
        QFETCH(bool, segments);
        QFETCH(bool, alpha);
        QImage picture(37, 9, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // Colours change from column to column and from row to row, so a shift or a wrong stretch
        // shows. The factors keep the channels in range up to the last pixel: 36 * 7 = 252, 255 -
        // 8 * 20 = 95 and 60 + 36 * 5 = 240.
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                picture.setPixelColor(
                    x, y, QColor(x * 7, 255 - y * 20, (x * y) % 256, alpha ? 60 + x * 5 : 255));
        const QPixmap pixmap = QPixmap::fromImage(picture);
        BarGauge gauge;
        gauge.resize(size);
        gauge.setTextVisible(false);
        gauge.setSegments(segments);
        gauge.setBarPicture(pixmap);
        gauge.setMin(0);
        gauge.setMax(100);
        // One gauge goes through the values in turn, from an empty bar over its first and last
        // steps to a full one, so a copy it keeps of the stretched picture is used again at
        // several lengths.
        for (const int value : {0, 1, 33, 50, 99, 100}) {
            gauge.setValue(value);
            const QImage painted = gauge.grab().toImage().convertToFormat(QImage::Format_RGB32);

            // The reference is built in order: back colour, outline, then the picture, clipped so
            // that it cannot touch the outline.
            QImage expected(size, QImage::Format_RGB32);
            expected.fill(Qt::white);
            QPainter p(&expected);
            p.setPen(gauge.palette().color(QPalette::Mid));
            p.drawRect(QRect(QPoint(0, 0), size).adjusted(0, 0, -1, -1));
            const QRect bar = QRect(QPoint(0, 0), size).adjusted(1, 1, -1, -1);
            // A gauge 67 wide has a bar of 65, so a value of 33 gives 0.33 * 65 = 21.45 and fills
            // 21 columns.
            const int filled = int(std::lround(value / 100.0 * bar.width()));
            QRegion clip;
            const int step = BarGauge::segmentWidth(bar.height()) + BarGauge::kSegmentGap;
            // Without blocks the step is the fill itself and the loop runs once. With blocks it
            // jumps over each gap and cuts the last block down to filled - x. An empty fill does
            // not enter the loop, so a step of 0 is never taken.
            for (int x = 0; x < filled; x += segments ? step : filled)
                clip += QRect(bar.left() + x, bar.top(),
                              segments ? qMin(BarGauge::segmentWidth(bar.height()), filled - x)
                                       : filled,
                              bar.height());
            if (filled > 0) {
                p.setClipRegion(clip);
                p.drawPixmap(bar, pixmap);
            }
            p.end();
            QVERIFY2(painted == expected, qPrintable(QString::number(value)));
        }
    }

    void gaugeSurvivesOddSizes_data()
    {
        QTest::addColumn<QSize>("size");
        QTest::newRow("empty") << QSize(0, 0);
        QTest::newRow("one pixel") << QSize(1, 1);
        QTest::newRow("flat") << QSize(300, 2);
        QTest::newRow("tall and thin") << QSize(3, 200);
    }
    void gaugeSurvivesOddSizes()
    {
        QFETCH(QSize, size);
        BarGauge gauge;
        gauge.setSegments(true);
        gauge.setValue(100);
        gauge.setText("N/A");
        gauge.resize(size);
        // This only has to complete; the picture is not looked at.
        gauge.grab();
        // Heights of 0, 1 and 2 are where a width derived from the height could round down to
        // nothing, yet a block must keep at least one column.
        QVERIFY(BarGauge::segmentWidth(size.height()) > 0);
    }

    // Long blocking work never returns to the event loop, so the gauge paints at once.
    void gaugeRepaintsSynchronouslyFromItsState()
    {
        // Declared before the gauge and so destroyed after it, since the gauge is given its
        // address.
        GaugeState state;
        CountingGauge gauge;
        gauge.setRepaintsAtOnce(true);
        gauge.setState(&state);
        gauge.resize(100, 20);
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        const int before = gauge.paints;
        state.setValue(30);
        // No events have run since the change, so the count can only have risen by a paint made
        // within the call itself.
        QCOMPARE(gauge.paints, before + 1);
        state.setText("1200");
        QCOMPARE(gauge.paints, before + 2);
        QCOMPARE(gauge.Text(), QStringLiteral("1200"));
        {
            // Ends while the gauge is still showing it. The gauge has to notice that and fall back
            // to a state of its own, or its pointer would be left dangling.
            GaugeState shortLived;
            gauge.setState(&shortLived);
            QCOMPARE(gauge.state(), &shortLived);
        }
        QVERIFY(gauge.state() != nullptr);
        gauge.setValue(7); // back on its own state, still usable
        QCOMPARE(gauge.Value(), 7);
    }

    // Elsewhere changes wait for the event loop and share one paint.
    void gaugeCoalescesChangesByDefault()
    {
        GaugeState state;
        CountingGauge gauge;
        gauge.setState(&state);
        gauge.resize(100, 20);
        gauge.show();
        QVERIFY(QTest::qWaitForWindowExposed(&gauge));
        QCoreApplication::processEvents();
        const int before = gauge.paints;
        state.setText("1200");
        state.setValue(30);
        // Neither change may have painted yet, as no events have been processed since.
        QCOMPARE(gauge.paints, before);
        QTRY_COMPARE(gauge.paints, before + 1);
        // QTRY_COMPARE stops at the first match and would miss a second paint still on its way;
        // another round of events brings it out.
        QCoreApplication::processEvents();
        QCOMPARE(gauge.paints, before + 1);
        // The attribute tells Qt not to paint the parent underneath first, which holds only while
        // the gauge covers all of its own pixels.
        QVERIFY(gauge.testAttribute(Qt::WA_OpaquePaintEvent));
        // A see-through back colour lets the parent show, so it is painted again.
        QPalette p = gauge.palette();
        p.setColor(QPalette::Window, QColor(255, 255, 255, 128));
        gauge.setPalette(p);
        QVERIFY(!gauge.testAttribute(Qt::WA_OpaquePaintEvent));
    }

    // A change repaints only the pixels it moves; what the window shows
    // afterwards must still be the whole gauge painted afresh, whatever the
    // font's glyphs reach and however the bar is drawn.
    void gaugeRepaintsOnlyWhatMovesAndShowsTheWhole_data()
    {
        QTest::addColumn<QFont>("font");
        QTest::addColumn<bool>("segments");
        QFont plain(QStringLiteral("Liberation Sans"));
        plain.setPixelSize(14);
        // Slanted glyphs can reach beyond their advance width, so a repaint region worked out from
        // widths alone would leave traces of the old text.
        QFont slanted(QStringLiteral("Liberation Serif"));
        slanted.setPixelSize(19);
        slanted.setItalic(true);
        slanted.setBold(true);
        // The underline adds ink below the digits, outside a region measured on the digits alone.
        QFont underlined = plain;
        underlined.setUnderline(true);
        QTest::newRow("plain") << plain << false;
        QTest::newRow("plain, blocks") << plain << true;
        QTest::newRow("bold italic") << slanted << false;
        QTest::newRow("underlined, blocks") << underlined << true;
    }
    void gaugeRepaintsOnlyWhatMovesAndShowsTheWhole()
    {
        QFETCH(QFont, font);
        QFETCH(bool, segments);
        GaugeInWindow shown(font, segments);
        QVERIFY(shown.show());
        QWidget &window = shown.window;
        CountingGauge *gauge = shown.gauge;

        struct Step
        {
            const char *text;
            int value;
        };
        // Text and value change together and apart: going from 40 to 41 moves just the bar, from
        // 1234 to 1235 just the text. The empty text must wipe the number before it, the long row
        // of j gives way to a single digit while the bar falls from 100 to 2, and the repeated
        // pair changes nothing.
        const Step steps[] = {{"0", 0},     {"1234", 40}, {"1234", 41}, {"1235", 41},
                              {"-7.5", 41}, {"", 90},     {"W/fj", 90}, {"jjjjjjjjjjjjjjjj", 100},
                              {"1", 2},     {"1", 2},     {"11", 3}};
        const auto showsTheWhole = [&] { return showsWholePaint(window, *gauge); };
        for (const Step &step : steps) {
            gauge->setText(QString::fromLatin1(step.text));
            gauge->setValue(step.value);
            QVERIFY2(showsTheWhole(), step.text);
        }
        // The text's place is found again at another font or size.
        QFont larger = font;
        // pixelSize() is -1 for a font set in points. The rows here use pixel sizes, so 14 becomes
        // 20 and 19 becomes 25.
        larger.setPixelSize(font.pixelSize() + 6);
        gauge->setText(QStringLiteral("4321"));
        QVERIFY(showsTheWhole());
        gauge->setFont(larger);
        QVERIFY2(showsTheWhole(), "larger font");
        gauge->setText(QStringLiteral("-2"));
        QVERIFY2(showsTheWhole(), "larger font, new text");
        // A width of 62 leaves a bar of 60 columns instead of 118, so places worked out for the
        // old size no longer hold.
        gauge->setGeometry(40, 1, 62, 28);
        QVERIFY2(showsTheWhole(), "resized");
        gauge->setText(QStringLiteral("8"));
        gauge->setValue(64);
        QVERIFY2(showsTheWhole(), "resized, new text");

        // A value moved by one step is a thin stretch of the bar; the text,
        // unchanged, is not repainted; a change that moves nothing paints nothing.
        gauge->setText(QStringLiteral("50"));
        gauge->setValue(50);
        // Settles the change to 50 before the baseline is taken.
        QCoreApplication::processEvents();
        const int before = gauge->paints;
        gauge->setValue(51);
        QTRY_COMPARE(gauge->paints, before + 1);
        // On this bar of 60 columns 50 ends at column 30 and 51 at 30.6, rounded to 31, so one
        // column moves. The limit of 3 leaves room for one more on each side.
        QVERIFY2(gauge->lastRegion.boundingRect().width() <= 3,
                 qPrintable(QString::number(gauge->lastRegion.boundingRect().width())));
        // Value and text are set again to what they already are, so the count must stand still.
        gauge->setValue(51);
        gauge->setText(QStringLiteral("50"));
        QCoreApplication::processEvents();
        QCOMPARE(gauge->paints, before + 1);
    }

    // A reading seen before is copied from what the gauge kept of it, and must
    // still be the whole paint of it; a new colour, font, size or picture is
    // never shown from what was kept before it.
    void gaugeKeptTextLooksAsPaintedAfresh()
    {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        GaugeInWindow shown(font, false);
        QVERIFY(shown.show());
        CountingGauge *gauge = shown.gauge;
        const auto showsTheWhole = [&] { return showsWholePaint(shown.window, *gauge); };
        // Called after each change of look, so a picture kept from the look before shows up as a
        // difference. A failing check leaves only this lambda: the test is marked as failed, but
        // the later cycles still run.
        const auto cycle = [&](const char *why) {
            // The second round meets the same texts again, after the first has had its chance to
            // keep them.
            for (int round = 0; round < 2; ++round) {
                // 48 and 52 come back after other readings in between, which is when a kept
                // picture would be used. The text is the value times 25, so 48 reads 1200 and 95
                // reads 2375.
                for (const int value : {48, 52, 48, 10, 95, 52}) {
                    gauge->setText(QString::number(value * 25));
                    gauge->setValue(value);
                    QVERIFY2(showsTheWhole(),
                             qPrintable(QStringLiteral("%1 %2").arg(why).arg(value)));
                }
                // One text while the fill ends before it, at every column
                // across it, and beyond it.
                gauge->setText(QStringLiteral("77"));
                for (int value = 0; value <= 100; ++value) {
                    gauge->setValue(value);
                    QVERIFY2(showsTheWhole(),
                             qPrintable(QStringLiteral("%1 77 at %2").arg(why).arg(value)));
                }
            }
        };
        cycle("first");
        QPalette palette = gauge->palette();
        // Smoothed glyph edges mix the text colour with the one beneath, so a number kept from
        // before would be wrong in its body and along its edges.
        palette.setColor(QPalette::WindowText, QColor(200, 0, 90));
        palette.setColor(QPalette::Window, QColor(250, 240, 200));
        gauge->setPalette(palette);
        cycle("new colours");
        QFont larger = font;
        larger.setPixelSize(19);
        gauge->setFont(larger);
        cycle("new font");
        gauge->setBarPicture(solid(QColor(240, 150, 0), {20, 8}));
        cycle("new picture");
        // The bar grows from 118 to 124 columns, which moves both the centre of the text and the
        // end of the fill.
        gauge->setGeometry(8, 2, 126, 26);
        cycle("new size");
    }

    // Levels, their flash and the peak mark change what a gauge shows; each
    // change repaints exactly what it moves, with and without pictures.
    void gaugeLevelsAndPeakRepaintAsTheWhole_data()
    {
        QTest::addColumn<bool>("pictures");
        QTest::addColumn<bool>("segments");
        QTest::newRow("plain colours") << false << false;
        QTest::newRow("plain colours, blocks") << false << true;
        QTest::newRow("pictures") << true << false;
    }
    void gaugeLevelsAndPeakRepaintAsTheWhole()
    {
        QFETCH(bool, pictures);
        QFETCH(bool, segments);
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        GaugeInWindow shown(font, segments);
        QWidget &window = shown.window;
        CountingGauge *gauge = shown.gauge;
        gauge->setPeakHold(true);
        if (pictures) {
            gauge->setBarPicture(solid(QColor(240, 150, 0), {20, 8}));
            gauge->setLevelPictures(solid(QColor(255, 220, 60), {20, 8}),
                                    solid(QColor(170, 0, 0), {20, 8}));
        }
        // From 80 upwards the test expects the critical fill that flashes. The readings below fall
        // on both sides of 60 and of 80, so the fill changes in both directions.
        gauge->state()->setLevels({60.0, 80.0, std::nullopt, std::nullopt});
        QVERIFY(shown.show());
        const auto showsTheWhole = [&] { return showsWholePaint(window, *gauge); };
        // Text and value go to the gauge, but the peak comes from noteReading() on its state, so
        // one reading takes all three calls.
        const auto reading = [&](int value) {
            gauge->setText(QString::number(value));
            gauge->setValue(value);
            gauge->state()->noteReading(value, true);
        };
        const QColor plainCritical = BarGauge::plainFill(Level::Critical);
        // The readings rise and fall: 40 after 65 and 20 after 90 leave the peak mark standing
        // beyond the end of the fill. The last one, 95, is both critical and the highest, which
        // the checks after the loop rely on.
        for (const int value : {30, 50, 65, 40, 85, 90, 20, 70, 95}) {
            reading(value);
            QVERIFY2(showsTheWhole(), qPrintable(QString::number(value)));
            // Both phases of the flash are compared, and the loop leaves it lit for the colour
            // check that follows.
            if (value >= 80) {
                gauge->setFlashPhase(false);
                QVERIFY2(showsTheWhole(), qPrintable(QString::number(value) + " dark"));
                gauge->setFlashPhase(true);
                QVERIFY2(showsTheWhole(), qPrintable(QString::number(value) + " lit"));
            }
        }
        // Critical, lit: the fill is the critical one, and the peak mark stands at 95.
        const QImage image = gauge->grab().toImage();
        // Just inside the outline at the far left, in the fill and away from the centred number.
        const QColor fill = image.pixelColor(3, 3);
        // The critical picture is 170, 0, 0. The ordinary one has a green of 150 and the other
        // level's picture one of 220, so a green below 40 rules both out.
        if (!pictures)
            QCOMPARE(fill, plainCritical);
        else
            QVERIFY(fill.red() > 120 && fill.green() < 40);
        // The bar starts at column 1 and 0.95 * 118 = 112.1 rounds to 112 columns, so the last
        // filled one is 1 + 112 - 1 = 112.
        const int markX = 1 + qRound(0.95 * 118) - 1;
        QCOMPARE(image.pixelColor(markX, 2), QColor(Qt::black));
        // Drops the peak but not the value, so the column under the mark must show the bar again.
        gauge->state()->resetSession();
        QVERIFY(showsTheWhole());
        QVERIFY(gauge->grab().toImage().pixelColor(markX, 2) != QColor(Qt::black));
    }

    // A peak the number covers still shows, above and below its digits; the
    // number's pixels kept for a reading that comes back carry the mark with them.
    void gaugePeakShowsWhereTheNumberStands()
    {
        QFont font(QStringLiteral("Liberation Sans"));
        font.setPixelSize(16);
        GaugeInWindow shown(font, false);
        CountingGauge *gauge = shown.gauge;
        gauge->setPeakHold(true);
        QVERIFY(shown.show());
        // The text is given apart from the value, so that "50" can come back while the bar stands
        // at 20.
        const auto reading = [&](int value, const char *text) {
            gauge->setText(QString::fromLatin1(text));
            gauge->setValue(value);
            gauge->state()->noteReading(value, true);
            QVERIFY2(showsWholePaint(shown.window, *gauge), text);
        };
        // A peak at half the bar, under the centred "50"; then readings that come and go.
        reading(50, "50");
        // 0.5 * 118 = 59 columns, the last of them being column 59. That is the middle of a gauge
        // 120 wide, right under the centred digits.
        const int markX = 1 + qRound(0.5 * 118) - 1;
        const QImage peaked = gauge->grab().toImage();
        QCOMPARE(peaked.pixelColor(markX, 2), QColor(Qt::black));
        // Row 21 of 24, the counterpart of row 2 at the top: both are clear of the digits of a 16
        // pixel font.
        QCOMPARE(peaked.pixelColor(markX, gauge->height() - 3), QColor(Qt::black));
        // The bar drops to 20 while the peak stays at 50. The same "50" is then painted, replaced
        // by "20" and shown again, so a copy kept of it must include the mark.
        reading(20, "50");
        reading(20, "20");
        reading(20, "50");
        QCOMPARE(gauge->grab().toImage().pixelColor(markX, 2), QColor(Qt::black));
        gauge->state()->resetSession();
        // Same text and same bar as before the reset, but the peak is now 20. A copy kept with the
        // old mark in it must not come back.
        reading(20, "50");
        QVERIFY(gauge->grab().toImage().pixelColor(markX, 2) != QColor(Qt::black));
    }

    void imageBoxSizesOrStretches()
    {
        ImageBox box;
        box.resize(50, 50);
        // Without stretch the box gives up its 50 by 50 and takes the size of the picture.
        box.setPicture(solid(Qt::blue, {18, 13}));
        QCOMPARE(box.size(), QSize(18, 13));
        box.setStretch(true);
        box.resize(80, 20);
        box.setPicture(solid(Qt::green, {18, 13}));
        QCOMPARE(box.size(), QSize(80, 20));
        // Column 70, row 15 lies outside the picture's own 18 by 13, so green there shows that it
        // was stretched over the box.
        QCOMPARE(box.grab().toImage().pixelColor(70, 15), QColor(Qt::green));
    }

    void imageBoxReportsItsButtons_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<QPoint>("releaseAt");
        QTest::addColumn<int>("clicks");
        QTest::newRow("left inside clicks") << Qt::LeftButton << QPoint(5, 5) << 1;
        QTest::newRow("left released outside") << Qt::LeftButton << QPoint(50, 50) << 0;
        QTest::newRow("right never clicks") << Qt::RightButton << QPoint(5, 5) << 0;
    }
    void imageBoxReportsItsButtons()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(QPoint, releaseAt);
        QFETCH(int, clicks);
        ImageBox box;
        box.resize(20, 20);
        // In all three rows the press and the release are reported once each with their button;
        // just the click depends on the button and on where it was let go.
        QSignalSpy pressed(&box, &ImageBox::pressed);
        QSignalSpy released(&box, &ImageBox::released);
        QSignalSpy clicked(&box, &ImageBox::clicked);
        QTest::mousePress(&box, button, {}, QPoint(5, 5));
        // In the second row the release at 50, 50 falls outside the box of 20 by 20. It is still
        // delivered to the box, which has to judge the place itself.
        QTest::mouseRelease(&box, button, {}, releaseAt);
        QCOMPARE(pressed.count(), 1);
        QCOMPARE(pressed[0][0].value<Qt::MouseButton>(), button);
        QCOMPARE(released.count(), 1);
        QCOMPARE(released[0][0].value<Qt::MouseButton>(), button);
        QCOMPARE(clicked.count(), clicks);
    }

    void labelSizesItselfAboutItsCentre()
    {
        SkinLabel label("-");
        label.setKeepCentre(true);
        label.move(150, 55);
        // Fits the label to the dash first, so that the centre noted next belongs to a fitted
        // label and not to its starting size.
        label.fitToText();
        const int centre = label.geometry().center().x();
        label.setText("NOT IMPLEMENTED AT THIS TIME");
        QCOMPARE(label.width(), label.fontMetrics().horizontalAdvance(label.text()));
        // QRect gives its centre in whole pixels and the width may change by an odd number, so one
        // pixel of drift is allowed.
        QVERIFY(qAbs(label.geometry().center().x() - centre) <= 1);
        QFont f = label.font();
        f.setPixelSize(30);
        label.setFont(f);
        // A new font must refit the label by itself; fitToText() is not called again.
        QCOMPARE(label.height(), label.fontMetrics().height());
        QVERIFY(label.testAttribute(Qt::WA_TranslucentBackground));
    }

    // An unavailable button must not look like one that takes a touch: its
    // picture and caption fade into the screen, and come back when enabled.
    void disabledButtonFadesIntoItsBackground()
    {
        QWidget screen;
        screen.resize(120, 40);
        QPalette back = screen.palette();
        // White on black gives the widest range: a control at full strength measures 255, and
        // fading towards the screen lowers it.
        back.setColor(QPalette::Window, Qt::black);
        screen.setPalette(back);
        screen.setAutoFillBackground(true);
        auto *picture = new ImageBox(&screen);
        picture->setStretch(true);
        picture->setPicture(solid(Qt::white, {4, 4}));
        // The picture ends at column 49 and the caption starts at 60, so each can be measured
        // without the other.
        picture->setGeometry(0, 0, 50, 40);
        auto *caption = new SkinLabel("OK", &screen);
        QFont f = caption->font();
        f.setPixelSize(30);
        caption->setFont(f);
        caption->move(60, 0);
        SetForeColor(caption, Qt::white);

        // Returns the gray at the middle of the picture and the brightest gray from column 60 on,
        // where the caption stands. The caption needs the maximum, as a fixed pixel could miss its
        // strokes.
        auto brightest = [&] {
            const QImage image = screen.grab().toImage();
            int text = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 60; x < image.width(); ++x)
                    text = qMax(text, qGray(image.pixel(x, y)));
            return std::pair(qGray(image.pixel(25, 20)), text);
        };
        // Also shows that strokes at 30 pixels are thick enough to reach full white, so a lower
        // maximum later comes from the fading and not from thin glyphs.
        QCOMPARE(brightest(), std::pair(255, 255));
        picture->setEnabled(false);
        caption->setEnabled(false);
        const auto [dimPicture, dimText] = brightest();
        // An upper bound well under 255, not the exact strength of the fade.
        QVERIFY2(dimPicture < 160, qPrintable(QString::number(dimPicture)));
        QVERIFY2(dimText < 160, qPrintable(QString::number(dimText)));
        QCOMPARE(ForeColor(caption), QColor(Qt::white)); // the colour itself is kept
        picture->setEnabled(true);
        caption->setEnabled(true);
        QCOMPARE(brightest(), std::pair(255, 255));
    }

    void frameDrawsItsBorderAndLetsPressesThrough()
    {
        ShapeFrame frame;
        frame.resize(40, 30);
        frame.setBorderWidth(3);
        const QImage image = frame.grab().toImage();
        // Column 1 lies in the border of 3 pixels; column 20 is the middle of the 40 and must not
        // be covered by it.
        QCOMPARE(image.pixelColor(1, 15), QColor(Qt::black));
        QVERIFY(image.pixelColor(20, 15) != QColor(Qt::black));
        QVERIFY(frame.testAttribute(Qt::WA_TransparentForMouseEvents));
        // A negative width is taken as 0, not kept as given.
        frame.setBorderWidth(-4);
        QCOMPARE(frame.borderWidth(), 0);
        frame.setShape(ShapeFrame::Shape::Circle);
        // The circle is drawn with a border of 0 and only has to complete; its pixels are not
        // checked.
        frame.grab();
    }

    void messageBoxStyles_data()
    {
        QTest::addColumn<int>("style");
        QTest::addColumn<int>("icon");
        QTest::addColumn<int>("buttons");
        QTest::addColumn<int>("press");
        QTest::addColumn<int>("answer");
        QTest::newRow("16 error") << 16 << int(QMessageBox::Critical) << int(QMessageBox::Ok)
                                  << int(QMessageBox::Ok) << int(Answer::Ok);
        QTest::newRow("48 warning") << 48 << int(QMessageBox::Warning) << int(QMessageBox::Ok)
                                    << int(QMessageBox::Ok) << int(Answer::Ok);
        QTest::newRow("64 information")
            << 64 << int(QMessageBox::Information) << int(QMessageBox::Ok) << int(QMessageBox::Ok)
            << int(Answer::Ok);
        // 35 is 32 for the question plus 3 for Yes, No and Cancel. The rows above carry an icon
        // number alone, which gives a single Ok.
        QTest::newRow("question answered No")
            << 35 << int(QMessageBox::Question)
            << int(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel) << int(QMessageBox::No)
            << int(Answer::No);
    }
    void messageBoxStyles()
    {
        QFETCH(int, style);
        QFETCH(int, icon);
        QFETCH(int, buttons);
        QFETCH(int, press);
        QFETCH(int, answer);
        int shownIcon = -1;
        int shownButtons = -1;
        // prompt() blocks until the box is answered, so the press is queued beforehand. The timer
        // fires in the box's own modal loop, where the box is the active modal widget.
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            QCOMPARE(box->windowTitle(), QStringLiteral("Error..."));
            // Icon and buttons are noted before the click, since the click ends the box and they
            // are compared only after prompt() has returned.
            shownIcon = box->icon();
            shownButtons = int(box->standardButtons());
            box->button(QMessageBox::StandardButton(press))->click();
        });
        MessageBoxPrompter prompter;
        QCOMPARE(int(prompter.prompt("text", "Error...", style)), answer);
        QCOMPARE(shownIcon, icon);
        QCOMPARE(shownButtons, buttons);
    }

    // Enter at a question that destroys takes No; a file's name in it stays text.
    void aDestroyingQuestionTakesNoOnEnter()
    {
        // Starts on a value the last check does not accept, so a callback that did not run cannot
        // pass.
        Qt::TextFormat format = Qt::AutoText;
        QTimer::singleShot(0, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            QVERIFY(box);
            format = box->textFormat();
            // The key goes to the box itself, which answers Return with its default button, so the
            // answer shows which button that is.
            QTest::keyClick(box, Qt::Key_Return);
        });
        MessageBoxPrompter prompter;
        const int style = MessageStyle::YesNo | MessageStyle::Question | MessageStyle::DefaultNo;
        // The name carries markup on purpose: read as rich text, the question would lose its tags
        // and show a different name.
        QCOMPARE(prompter.prompt("Erase <b>x.txt</b>?", "VORTANA", style), Answer::No);
        QCOMPARE(format, Qt::PlainText);
    }

    // A caption made from a file's name shows the name, never its markup.
    void aCaptionIsPlainText()
    {
        const QString name = QStringLiteral("<h1><u>x.txt");
        SkinLabel label(name);
        label.setAutoSize(true);
        // Taken as markup, the tags would vanish and the hint would cover x.txt alone, which falls
        // short of the width of the whole string.
        QVERIFY2(label.sizeHint().width() >= label.fontMetrics().horizontalAdvance(name),
                 qPrintable(QString::number(label.sizeHint().width())));
    }
};

// Supplies a main() with the QApplication that widgets need. The moc output is included below
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestControls)
#include "tst_controls.moc"
