/*
 * Tests that bytes captured between the program and a unit are turned back into the registers
 * offered, the stream requests and their frames. Text goes through ParseCaptureText into timed,
 * directed chunks, which CaptureFromChunks interprets; ReadCapture takes text or bare received
 * bytes, and ReadCaptureFile does the same for a path. Most cases are tables: a _data slot fills
 * the rows and the slot of the same name fetches them by column name. Expected registers are
 * written as comma-separated hex, so a failed comparison prints something readable. The sample
 * conversation kDrive is shared by the tests that need a whole session.
 */
#include "Capture.h"

#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace vortana::capture;

namespace {

// QByteArray::fromHex skips characters that are not hex digits instead of failing, so a typo in an
// expected value gives other bytes, not an error.
QByteArray hex(const char *text)
{
    return QByteArray::fromHex(text);
}

// Walks all 256 possible register numbers upwards, so the text is always in ascending order,
// whatever order the unit was probed in.
QString registersOf(const RegisterSet &set)
{
    QStringList regs;
    for (int r = 0; r < 256; ++r) {
        if (set.test(r))
            regs << QString::number(r, 16).rightJustified(2, QLatin1Char('0')).toUpper();
    }
    return regs.join(QLatin1Char(','));
}

// Keeps the order of the list, unlike the overload for a set. For a stream that order matters,
// since it is the order of the data bytes in each frame.
QString registersOf(const QList<quint8> &list)
{
    QStringList regs;
    for (quint8 r : list)
        regs << QString::number(r, 16).rightJustified(2, QLatin1Char('0')).toUpper();
    return regs.join(QLatin1Char(','));
}

// Drops the times and keeps only the data bytes, without FF and the length, so frames compare as
// plain lists; times are checked separately.
QList<QByteArray> framesOf(const CapturedStream &stream)
{
    QList<QByteArray> frames;
    for (const CapturedFrame &f : stream.frames)
        frames << f.data;
    return frames;
}

// The conversation the program has with a unit offering 00, 01 and 0C: the stop
// byte of the main menu, the wake-up, a probe of 00 to 02 and 0C, a stream request,
// two frames, the stop. The stream channel reads the answers to its request only
// when it throws them away after the request, hence their place.
const char *const kDrive = R"(# vortana wire capture, started 2026-12-31 08:57:33 UTC
# seconds since the start, > sent to the unit, < received from it, bytes in hex
# 0.000 port 1 opened
0.000 > 30
2.000 > FF
2.101 > FF
2.202 > EF
2.304 < 10
2.305 > 5A
2.331 < A5
2.332 > 00
2.358 < 00
2.359 > 30
2.360 < CF
2.361 > 5A
2.387 < A5
2.388 > 01
2.414 < 01
2.415 > 30
2.416 < CF
2.417 > 5A
2.443 < A5
2.444 > 02
2.470 < FE
2.471 > 30
2.472 < CF
2.473 > 5A
2.499 < A5
2.500 > 0C
2.526 < 0C
2.527 > 30
2.528 < CF
# 2.530 port 1 closed
# 5.000 port 1 opened
5.000 > 5A
5.025 > 00
5.050 > 5A
5.075 > 01
5.100 > 5A
5.125 > 0C
5.150 > F0
5.175 < A5 00 A5 01 A5 0C FF 03 0F A0 8C FF 03 0F
5.180 < B4 8D
5.200 > 30
5.210 < FF 03 10 00 8E CF
# 5.300 port 1 closed
)";

} // namespace

// Qt Test runs each private slot as a test, in the order declared here, and calls a slot ending in
// _data first to fill the table for its namesake. A helper therefore must not be declared as a
// private slot.
class TestReader : public QObject
{
    Q_OBJECT

private slots:
    void textLines_data();
    void textLines();
    void badTextNamesTheLine_data();
    void badTextNamesTheLine();
    void drive();
    void streamLayout_data();
    void streamLayout();
    void rawStream_data();
    void rawStream();
    void filesOfEitherKind();
    void onlyRegularFiles();
    void cutInsideTheLastLine_data();
    void cutInsideTheLastLine();
    void requestsAsLongAsAUnitTakes_data();
    void requestsAsLongAsAUnitTakes();
    void oneLongLine();
};

void TestReader::textLines_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QList<CaptureChunk>>("chunks");

    using D = WireDirection;
    // A line gives one chunk however many bytes it holds, with its seconds turned into whole
    // milliseconds: 0.302 becomes 302. The comment line gives none.
    QTest::newRow("as the program writes it")
        << QByteArray("# a comment\n0.000 > FF FF EF\n0.302 < 10\n")
        << QList<CaptureChunk>{{0, D::ToUnit, hex("FFFFEF")}, {302, D::FromUnit, hex("10")}};
    QTest::newRow("pasted: CRLF, tabs, lower case, blank lines")
        << QByteArray("\r\n12.5\t<\tff 03 0a\r\n\r\n  13 > 30  \r\n")
        << QList<CaptureChunk>{{12500, D::FromUnit, hex("FF030A")}, {13000, D::ToUnit, hex("30")}};
    QTest::newRow("bytes run together or against the arrow")
        << QByteArray("1.000 >5A0C\n1.0005 < a50c") // half a millisecond rounds up
        << QList<CaptureChunk>{{1000, D::ToUnit, hex("5A0C")}, {1001, D::FromUnit, hex("A50C")}};
    // Chunk times must never decrease: the second line says 1.000 but comes out as 2000, the time
    // of the line before it.
    QTest::newRow("time going back is held at the last time")
        << QByteArray("2.000 > 30\n1.000 < CF\n")
        << QList<CaptureChunk>{{2000, D::ToUnit, hex("30")}, {2000, D::FromUnit, hex("CF")}};
    QTest::newRow("a line without bytes is nothing")
        << QByteArray("3.000 >\n") << QList<CaptureChunk>{};
}

void TestReader::textLines()
{
    QFETCH(QByteArray, text);
    QFETCH(QList<CaptureChunk>, chunks);
    QString error;
    const auto parsed = ParseCaptureText(text, &error);
    // On failure QVERIFY2 returns from the slot, so the dereference below is reached only with a
    // value.
    QVERIFY2(parsed, qPrintable(error));
    QCOMPARE(*parsed, chunks);
}

void TestReader::badTextNamesTheLine_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("error");
    QTest::newRow("no direction") << QByteArray("# ok\n0.000 FF\n") << "line 2:";
    QTest::newRow("time is not a number") << QByteArray("t=1 > FF\n") << "line 1:";
    QTest::newRow("negative time") << QByteArray("-1.0 > FF\n") << "line 1:";
    QTest::newRow("odd hex digit") << QByteArray("1.0 > FF\n2.0 < F\n") << "line 2:";
    QTest::newRow("not hex") << QByteArray("1.0 > GG\n") << "line 1:";
    QTest::newRow("seconds only") << QByteArray("\n\n1.0\n") << "line 3:";
}

void TestReader::badTextNamesTheLine()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, error);
    QString why;
    QVERIFY(!ParseCaptureText(text, &why));
    // Only the start of the message is fixed; the wording after the line number may change without
    // breaking the rows.
    QVERIFY2(why.startsWith(error), qPrintable(why));
}

void TestReader::drive()
{
    const auto chunks = ParseCaptureText(kDrive);
    QVERIFY(chunks);
    const Capture capture = CaptureFromChunks(*chunks);

    // 02 was answered FE; the stop byte sent while asleep wakes nothing.
    QCOMPARE(registersOf(capture.offered), QStringLiteral("00,01,0C"));
    QVERIFY(capture.wakeBytes);
    QCOMPARE(*capture.wakeBytes, (std::array<quint8, 3>{0xFF, 0xFF, 0xEF}));
    // The probes also send 5A and a register number, but end in 30 rather than F0, so only the
    // request at 5.000 opens a stream.
    QCOMPARE(capture.streams.size(), 1);
    const CapturedStream &stream = capture.streams.first();
    QCOMPARE(registersOf(stream.registers), QStringLiteral("00,01,0C"));
    // The frame finished after the stop still counts; its answer CF does not.
    QCOMPARE(framesOf(stream), (QList<QByteArray>{hex("0FA08C"), hex("0FB48D"), hex("10008E")}));
    // The second frame is split over two lines, FF 03 0F at 5.175 and B4 8D at 5.180, so frames
    // must be assembled across chunks.
    QCOMPARE(capture.frameCount(), 3);
    // Times of the sync bytes: the line's time, one byte time further per byte.
    QCOMPARE(stream.frames[0].atUs, 5'175'000 + 6 * 1'041);
    QCOMPARE(stream.frames[2].atUs, 5'210'000);
}

void TestReader::streamLayout_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<int>("frames");

    QTest::newRow("answers read during the request")
        << QByteArray("0 > 5A\n0 < A5\n0 > 08\n0 < 08\n0 > 5A\n0 < A5\n0 > 0C\n0 < 0C\n"
                      "0 > F0\n0 < FF 02 50 8C FF 02 51 8C\n")
        << "08,0C" << 2;
    // 0E is answered FE instead of its own number, so the layout shrinks from three registers to
    // two and the frame is expected with length 02.
    QTest::newRow("a register the unit did not offer is left out of the frames")
        << QByteArray("0 > 5A 08 5A 0E 5A 0C F0\n0 < A5 08 A5 FE A5 0C FF 02 50 8C\n") << "08,0C"
        << 1;
    // With no answers to go by, the registers requested are taken as the layout. The third frame
    // has one of its two data bytes and is not counted.
    QTest::newRow("frames of the full request when the answers were not captured")
        << QByteArray("0 > 5A 08 5A 0C F0\n1 < FF 02 50 8C FF 02 51 8D FF 02 52\n") << "08,0C" << 2;
    // Once FF 01 is matched, the next byte is taken as data whatever its value. Looking for a new
    // start at every FF would lose the first frame here.
    QTest::newRow("a data byte FF is data")
        << QByteArray("0 > 5A 08 F0\n0 < A5 08 FF 01 FF FF 01 07\n") << "08" << 2;
    // The layout has one register, so FF 02 does not start a frame; the search moves on and finds
    // FF 01 51 after it.
    QTest::newRow("frames of a wrong length are skipped")
        << QByteArray("0 > 5A 08 F0\n0 < A5 08 FF 01 50 FF 02 00 00 FF 01 51\n") << "08" << 2;
    QTest::newRow("a request without registers streams nothing")
        << QByteArray("0 > F0\n0 < FF 00\n") << "" << 0;
    // Layouts are joined with a bar, one per stream, and the frame count is the total over both.
    QTest::newRow("two streams") << QByteArray("0 > 5A 08 F0\n0 < A5 08 FF 01 50\n1 > 30\n1 < CF\n"
                                               "2 > 5A 08 5A 0C F0\n2 < A5 08 A5 0C FF 02 51 8C\n")
                                 << "08|08,0C" << 2;
}

void TestReader::streamLayout()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, registers);
    QFETCH(int, frames);
    const Capture capture = CaptureFromChunks(*ParseCaptureText(text));
    QStringList layouts;
    for (const CapturedStream &s : capture.streams)
        layouts << registersOf(s.registers);
    QCOMPARE(layouts.join(QLatin1Char('|')), registers);
    QCOMPARE(capture.frameCount(), frames);
}

// Raw input holds received bytes only, with no directions or times, so the registers have to be
// worked out from the answers that precede the first frame.
void TestReader::rawStream_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("registers");
    QTest::addColumn<QList<QByteArray>>("frames");

    // The last FF 03 is followed by one data byte of three, so two frames remain.
    QTest::newRow("acknowledged answers, then frames, the last one cut")
        << hex("A500A501A50CFF030FA08CFF030FB48DFF0310") << "00,01,0C"
        << QList<QByteArray>{hex("0FA08C"), hex("0FB48D")};
    QTest::newRow("bare echoes") << hex("080CFF02508CFF02518D") << "08,0C"
                                 << QList<QByteArray>{hex("508C"), hex("518D")};
    // The stream keeps 0C before 08, and the frame's 8C is therefore the value of 0C and 50 that
    // of 08.
    QTest::newRow("requested out of order")
        << hex("A50CA508FF028C50") << "0C,08" << QList<QByteArray>{hex("8C50")};
}

void TestReader::rawStream()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, registers);
    QFETCH(QList<QByteArray>, frames);
    QString error;
    const auto capture = ReadCapture(bytes, &error);
    QVERIFY2(capture, qPrintable(error));
    QStringList sorted = registers.split(QLatin1Char(','));
    // The offered set prints in ascending order, so the expected text is sorted for it, while the
    // stream is compared with the order as requested.
    sorted.sort();
    QCOMPARE(registersOf(capture->offered), sorted.join(QLatin1Char(',')));
    QCOMPARE(registersOf(capture->streams[0].registers), registers);
    QCOMPARE(framesOf(capture->streams[0]), frames);
    // Without times the frames come one after the other at the line rate.
    if (frames.size() > 1)
        QCOMPARE(capture->streams[0].frames[1].atUs - capture->streams[0].frames[0].atUs,
                 (registers.count(',') + 3) * (1'000'000 / 960));
}

void TestReader::filesOfEitherKind()
{
    QTemporaryDir dir;
    // The QFile is closed when the lambda returns, so the bytes are written out before the path is
    // handed to the reader.
    auto write = [&](const char *name, const QByteArray &bytes) {
        QFile file(dir.filePath(QLatin1String(name)));
        file.open(QIODevice::WriteOnly);
        file.write(bytes);
        return file.fileName();
    };
    QString error;
    // A UTF-8 byte order mark, as some editors put before the text, must neither spoil the first
    // line nor make the file pass for raw bytes.
    const auto text =
        ReadCaptureFile(write("drive.txt", "\xEF\xBB\xBF" + QByteArray(kDrive)), &error);
    QVERIFY2(text, qPrintable(error));
    QCOMPARE(text->frameCount(), 3);
    const auto raw = ReadCaptureFile(write("drive.bin", hex("A508FF0150")), &error);
    QVERIFY2(raw, qPrintable(error));
    QCOMPARE(raw->frameCount(), 1);

    // Each refusal names the file and why.
    const QString empty = write("empty.txt", "# nothing\n");
    QVERIFY(!ReadCaptureFile(empty, &error));
    QVERIFY2(error.startsWith(empty) && error.contains("no register"), qPrintable(error));
    // These are well-formed frames, but no register answers come before them, so there is no
    // layout to read them by.
    QVERIFY(!ReadCaptureFile(write("frames.bin", hex("FF0150FF0151")), &error));
    QVERIFY2(error.contains("no stream frames"), qPrintable(error));
    QVERIFY(!ReadCaptureFile(dir.filePath("missing.txt"), &error));
    QVERIFY2(error.startsWith(dir.filePath("missing.txt")), qPrintable(error));
}

void TestReader::onlyRegularFiles()
{
    // A device or a pipe never ends (or never opens): each is refused at once, by name.
    QTemporaryDir dir;
    const QString pipe = dir.filePath(QStringLiteral("pipe"));
    // Nothing ever opens this pipe for writing, so a plain blocking open for reading would hang
    // the test; the file type has to be checked without one.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    const QString link = dir.filePath(QStringLiteral("zero"));
    // The link is followed to judge the type, yet the error must name the path that was passed in,
    // not its target.
    QVERIFY(QFile::link(QStringLiteral("/dev/zero"), link));
    for (const QString &path :
         {QStringLiteral("/dev/zero"), QStringLiteral("/dev/null"), link, pipe}) {
        QString error;
        QVERIFY2(!ReadCaptureFile(path, &error), qPrintable(path));
        QVERIFY2(error.startsWith(path) && error.contains("not a regular file"), qPrintable(error));
    }
}

void TestReader::cutInsideTheLastLine_data()
{
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<int>("frames");
    // A last line that does not read is dropped only when it has no line end, leaving the two
    // frames of the lines before it.
    QTest::newRow("inside a byte") << QByteArray("5.210 < FF 03 10 0") << 2;
    QTest::newRow("after the time") << QByteArray("5.210") << 2;
    QTest::newRow("inside the arrow's field") << QByteArray("5.210 <F") << 2;
    QTest::newRow("a whole last line without its line end")
        << QByteArray("5.210 < FF 03 10 00 8E CF") << 3;
}

void TestReader::cutInsideTheLastLine()
{
    // A copy of a capture taken while it was written: every whole line replays.
    QFETCH(QByteArray, tail);
    QFETCH(int, frames);
    QByteArray text(kDrive);
    // Cuts off the whole line at 5.210 and the closing comment, so each row's tail becomes the end
    // of the text.
    text.truncate(text.indexOf("5.210 <"));
    QString error;
    const auto capture = ReadCapture(text + tail, &error);
    QVERIFY2(capture, qPrintable(error));
    QCOMPARE(capture->frameCount(), frames);
    // Inside the capture a line that does not read still refuses the whole file.
    QVERIFY(!ReadCapture(text + tail + "\n" + "5.300 > 30\n", &error) || frames == 3);
}

void TestReader::requestsAsLongAsAUnitTakes_data()
{
    QTest::addColumn<QByteArray>("capture");
    QTest::addColumn<int>("registers");
    QTest::addColumn<int>("frames");

    // Builds one sent line asking for registers 0 to n - 1: request(2) gives "0 > 5A 00 5A 01 F0".
    auto request = [](int n) {
        QByteArray text("0 >");
        for (int r = 0; r < n; ++r)
            text += " 5A " + QByteArray::number(r, 16).rightJustified(2, '0');
        return text + " F0\n";
    };
    // Builds count lines of one frame each. The run of width × 3 spaces turns into width times "
    // 11", so a width of 20 gives FF 14 and twenty data bytes.
    auto frames = [](int width, int count) {
        QByteArray text;
        for (int i = 0; i < count; ++i)
            text += "1 < FF " + QByteArray::number(width, 16).rightJustified(2, '0') +
                    QByteArray(width * 3, ' ').replace("   ", " 11") + "\n";
        return text;
    };
    QTest::newRow("20 registers stream") << request(20) + frames(20, 3) << 20 << 3;
    QTest::newRow("the 21st register and after are not taken")
        << request(30) + frames(20, 3) << 20 << 3;
    // Only 20 of the 30 registers are taken, so length 1E never matches the layout.
    QTest::newRow("so frames of all 30 are no stream") << request(30) + frames(30, 3) << 0 << 0;
    QByteArray answers;
    for (int r = 0; r < 21; ++r)
        answers += "A5" + QByteArray::number(r, 16).rightJustified(2, '0').toUpper();
    // Each answer is four hex digits, so left(80) keeps 20 of the 21, and the 40 digits after FF14
    // make 20 data bytes.
    QTest::newRow("raw: 20 answers stream")
        << hex(answers.left(80) + "FF14" + QByteArray(40, '1')) << 20 << 1;
    QTest::newRow("raw: 21 answers are no stream")
        << hex(answers + "FF15" + QByteArray(42, '1')) << 0 << 0;
}

void TestReader::requestsAsLongAsAUnitTakes()
{
    QFETCH(QByteArray, capture);
    QFETCH(int, registers);
    QFETCH(int, frames);
    const auto read = ReadCapture(capture);
    // A refused capture counts as zero frames and registers, so the rows expecting 0 hold whether
    // reading fails or finds no stream.
    QCOMPARE(read ? read->frameCount() : 0, frames);
    QCOMPARE(read && !read->streams.isEmpty() ? read->streams[0].registers.size() : 0, registers);
}

void TestReader::oneLongLine()
{
    // A paste that lost its line ends: one line of 100,000 frames reads whole.
    QByteArray line("0 > 5A 08 F0\n0 < A5 08");
    for (int i = 0; i < 100'000; ++i)
        line += " FF 01 " + QByteArray::number(i % 200, 16).rightJustified(2, '0');
    const auto capture = ReadCapture(line);
    QVERIFY(capture);
    QCOMPARE(capture->frameCount(), 100'000);
    QCOMPARE(capture->streams[0].frames[99'999].data, QByteArray::fromHex("C7"));
    // Two answer bytes come first and each frame takes three, so the last sync byte has index 2 +
    // 3 × 99,999 = 299,999. Its time is that many byte times of 1,041 µs, as the line starts at 0.
    QCOMPARE(capture->streams[0].frames[99'999].atUs, (2 + 3 * 99'999) * (1'000'000 / 960));
}

// Runs the tests under a QCoreApplication, so no display is needed. The moc include that follows
// supplies the meta-object code for a Q_OBJECT class defined in a .cpp file.
QTEST_GUILESS_MAIN(TestReader)
#include "tst_reader.moc"
