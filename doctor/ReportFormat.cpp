/*
 * Renders a DoctorReport in two forms: as plain text for a person, step by step, and as one JSON
 * object for a program. StepText() hands a step to its own helper, so its text can be had without
 * the others, while ReportJson() passes one object through a helper for each part and adds the
 * verdict at the end. Both sides take register names from RegisterName() and failure names from
 * FailureName(). Nothing here changes the report or talks to the unit.
 */
#include "ReportFormat.h"

#include "EngineGaugeTable.h"
#include "ProcessPids.h"
#include "WireProtocol.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace vortana::doctor {

namespace {

// Upper case pairs with a space between: the bytes 0x0A 0xF0 give "0A F0"; no bytes give an empty
// string.
QString hex(const QByteArray &bytes)
{
    return QString::fromLatin1(bytes.toHex(' ').toUpper());
}

// Two digits at least, padded with a zero: 10 gives "0A".
QString hexByte(int value)
{
    return QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}

// "1 byte", "2 bytes".
QString count(qint64 n, const char *one, const char *many)
{
    return QStringLiteral("%1 %2").arg(n).arg(QLatin1String(n == 1 ? one : many));
}

QString seconds(qint64 ms)
{
    return QString::number(double(ms) / 1000.0, 'f', 2) + QStringLiteral(" s");
}

// Gauges are numbered from 1 and the table from 0. A gauge of 0 means no gauge and would index
// before the table, so callers must sort it out first.
QString captionOf(int gauge)
{
    return QString::fromLatin1(decode::kEngineGauges[gauge - 1].caption);
}

// Null keeps a time that was never taken apart from a measured 0.
QJsonValue optionalInt(const std::optional<int> &value)
{
    return value ? QJsonValue(*value) : QJsonValue(QJsonValue::Null);
}

// The negative width pads the caption on the right to 24 characters, so the readings line up in a
// column; a longer caption is not cut.
QString gaugeLine(const GaugeReading &reading)
{
    const QString caption = reading.unit.isEmpty()
                                ? reading.caption
                                : reading.caption + QStringLiteral(" - ") + reading.unit;
    return QStringLiteral("    %1 %2\n").arg(caption, -24).arg(reading.text);
}

} // namespace

// Tells three results apart: not read, read with nothing stored, and read with a list. Identity
// and erase are reported by their own flags, so a failed code read does not hide them.
QString CodesText(const CodesStep &codes)
{
    QString text;
    if (!codes.read)
        text += QStringLiteral("Fault codes: not read: %1\n").arg(codes.problem);
    else if (codes.codes.isEmpty())
        text += QStringLiteral("Fault codes: none stored (code 55, no malfunction)\n");
    else
        text += QStringLiteral("Fault codes: %1 stored\n").arg(codes.codes.size());
    // codes and meanings run in parallel by index; value(i) gives an empty text where meanings is
    // shorter, rather than reading past its end.
    for (qsizetype i = 0; i < codes.codes.size(); ++i)
        text += QStringLiteral("  %1 %2, %3\n")
                    .arg(codes.codes[i].number(), codes.meanings.value(i),
                         NISSANRequestReceive::FaultCodeState(codes.codes[i]));
    if (codes.identityRead)
        text +=
            codes.partNumber.isEmpty()
                ? QStringLiteral("Identity: %1\n").arg(hex(codes.identity))
                : QStringLiteral("Identity: %1 (%2)\n").arg(codes.partNumber, hex(codes.identity));
    else if (!codes.identityProblem.isEmpty())
        text += QStringLiteral("Identity: not read: %1\n").arg(codes.identityProblem);
    // A question answered with no comes first. An erase confirmed without a question still reaches
    // the second branch, and a run with neither flag says nothing of erasing.
    if (codes.clearAsked && !codes.clearConfirmed)
        text += QStringLiteral("Erase: not confirmed, nothing erased\n");
    else if (codes.clearConfirmed)
        text += codes.cleared
                    ? QStringLiteral("Erase: done; the list above is what the unit now holds\n")
                    : QStringLiteral("Erase: failed: %1\n").arg(codes.clearProblem);
    return text;
}

namespace {

// The keys go straight into the top level of the report, not under a key of their own as the wake
// or scan results do, so their names must differ from the others there: a repeated key would
// overwrite the first.
QJsonObject codesJson(const CodesStep &codes, QJsonObject json)
{
    QJsonArray list;
    for (qsizetype i = 0; i < codes.codes.size(); ++i)
        list.append(QJsonObject{{QStringLiteral("code"), codes.codes[i].number()},
                                {QStringLiteral("starts"), codes.codes[i].starts},
                                {QStringLiteral("presentNow"), codes.codes[i].presentNow()},
                                {QStringLiteral("meaning"), codes.meanings.value(i)}});
    // Null means the codes were not read, an empty array that they were read and none is stored.
    json[QStringLiteral("codes")] = codes.read ? QJsonValue(list) : QJsonValue(QJsonValue::Null);
    json[QStringLiteral("codesRead")] = codes.read;
    json[QStringLiteral("codesOffered")] =
        codes.ran ? QJsonValue(codes.offered) : QJsonValue(QJsonValue::Null);
    json[QStringLiteral("codesProblem")] = codes.problem;
    json[QStringLiteral("identity")] =
        codes.identityRead
            ? QJsonValue(QJsonObject{{QStringLiteral("hex"), hex(codes.identity)},
                                     {QStringLiteral("partNumber"),
                                      codes.partNumber.isEmpty() ? QJsonValue(QJsonValue::Null)
                                                                 : QJsonValue(codes.partNumber)}})
            : QJsonValue(QJsonValue::Null);
    // The key is there only when the question was asked, so its absence is not the same as false.
    if (codes.clearAsked)
        json[QStringLiteral("cleared")] = codes.cleared;
    return json;
}

} // namespace

// Names a register for both the scan text and the JSON. The range check must come first, as the
// casts to quint8 below would turn 0x100 into register 0.
QString RegisterName(int reg)
{
    using namespace ProcessPids;
    if (reg < 0 || reg > 0xFF)
        return {};
    if (NISSANRequestReceive::IsNeverRequested(reg))
        return QStringLiteral("never requested");
    // A second byte is named after its first byte, which sits one register lower: if 0x05 is a
    // second byte, the row of 0x04 supplies the gauge.
    if (IsSecondByteRegister(quint8(reg))) {
        const DecoderRow *first = FindDecoder(quint8(reg - 1));
        if (first && first->gauge > 0)
            return QStringLiteral("second byte of ") + captionOf(first->gauge);
        return QStringLiteral("second byte, shown nowhere");
    }
    const DecoderRow *row = FindDecoder(quint8(reg));
    if (!row)
        return QStringLiteral("unknown");
    // A row without a gauge must leave here, before captionOf() subtracts 1 from it. "unknown"
    // above means there is no row at all.
    if (row->gauge == 0)
        return QStringLiteral("shown nowhere");
    return captionOf(row->gauge);
}

namespace {

QString openText(const DoctorReport &report)
{
    QString text;
    const OpenStep &open = report.open;
    text += QStringLiteral("Device: %1")
                .arg(open.device.isEmpty() ? QStringLiteral("(none)") : open.device);
    if (open.comPort > 0)
        text += QStringLiteral(" (COM %1)").arg(open.comPort);
    text += u'\n';
    text += open.opened ? QStringLiteral("  opened, 9600 baud 8N1\n")
                        : QStringLiteral("  did not open: %1\n").arg(open.reason);
    if (!open.otherHolders.isEmpty())
        text += QStringLiteral("  open in another program too, which may take its bytes: %1\n")
                    .arg(open.otherHolders.join(QStringLiteral(", ")));
    return text;
}

QString wakeText(const DoctorReport &report)
{
    QString text;
    const WakeStep &wake = report.wake;
    text += QStringLiteral("Wake-up: sent %1, expecting %2\n")
                .arg(wake.sent.isEmpty() ? QStringLiteral("nothing") : hex(wake.sent),
                     hexByte(wake.expected));
    if (wake.reply.isEmpty()) {
        text += QStringLiteral("  nothing came back within the pauses (D1 to D3)\n");
    } else {
        text += QStringLiteral("  answer %1").arg(hex(wake.reply));
        if (wake.answerMs)
            text +=
                QStringLiteral(", first byte %1 ms after the last byte sent").arg(*wake.answerMs);
        text += u'\n';
        // The echo test comes first: a mere echo is no answer at all, and JudgeLink() files it
        // under NoAnswer rather than WrongAnswer. back() needs the non-empty reply that this
        // branch guarantees.
        if (wake.echoOnly)
            text += QStringLiteral("  that is only the echo of the bytes sent\n");
        else if (!wake.ok)
            text += QStringLiteral("  the last byte %1 is not the answer %2\n")
                        .arg(hexByte(quint8(wake.reply.back())), hexByte(wake.expected));
    }
    // pausesMs counts from 0, so index 2 is the pause D3; value() yields 0 if the list is shorter.
    // With no late byte, the other line appears only if there was extra listening.
    if (wake.lateMs)
        text += QStringLiteral("  %1 came late, %2 ms after the last byte sent (the pause D3 "
                               "waits %3 ms)\n")
                    .arg(hex(wake.lateReply))
                    .arg(*wake.lateMs)
                    .arg(report.pausesMs.value(2));
    else if (wake.listenedMs > 0)
        text += QStringLiteral("  nor in %1 ms more\n").arg(wake.listenedMs);
    if (wake.ok)
        text += QStringLiteral("  the unit is awake\n");
    return text;
}

// The measured time stands beside the part the pauses take by themselves, so the difference shows
// what the traffic cost: 5000 and 4200 ms read "5.00 s" and "4.20 s".
QString scanText(const DoctorReport &report)
{
    QString text;
    const ScanStep &scan = report.scan;
    text += QStringLiteral("Scan: %1 offered in %2 (the pauses alone take %3)\n")
                .arg(count(scan.offered.size(), "register", "registers"), seconds(scan.ms),
                     seconds(scan.floorMs));
    for (const int reg : scan.offered)
        text += QStringLiteral("  %1 %2\n").arg(hexByte(reg), RegisterName(reg));
    if (!scan.completed)
        text += report.interrupted ? QStringLiteral("  interrupted before the scan was done\n")
                                   : QStringLiteral("  the line failed before the scan was done\n");
    return text;
}

QString streamText(const DoctorReport &report)
{
    QString text;
    const StreamStep &stream = report.stream;
    // A frame size of 0 stands for a request that was not made, so the counts below would mean
    // nothing and are left out. A failed reopen is named ahead of an interrupt, and the lost port
    // is what remains.
    if (stream.frameBytes == 0) {
        text +=
            QStringLiteral("Stream: not requested: %1\n")
                .arg(stream.reopenFailure
                         ? QStringLiteral("the stream channel did not open: ") + stream.reopenReason
                     : report.interrupted ? QStringLiteral("interrupted")
                                          : QStringLiteral("the port is gone"));
        return text;
    }
    text += QStringLiteral("Stream: %1 requested, %2 a frame, watched %3 s\n")
                .arg(count(stream.requested.size(), "register", "registers"),
                     count(stream.frameBytes, "byte", "bytes"),
                     QString::number(stream.seconds, 'f', 1));
    // These gauge numbers go to captionOf() unchecked, so the list must hold numbers from 1 up.
    if (!stream.gaugesWithoutData.isEmpty()) {
        QStringList names;
        for (const int gauge : stream.gaugesWithoutData)
            names << captionOf(gauge);
        text += QStringLiteral("  the request leaves %1 without data: %2\n")
                    .arg(count(names.size(), "gauge", "gauges"), names.join(QStringLiteral(", ")));
        // The hint would be pointless where the request was already made from the gauges.
        if (!stream.choseGauges)
            text += QStringLiteral("  Choose=Gauges in the [Stream] section of Local.Ini asks "
                                   "for the registers the gauges show instead\n");
    }
    // JudgeLink() compares the same two rates: more than 1.10 times the line's rate counts as
    // garbled, less than half as a sign of lost bytes. For a line that carries 20 a second, that
    // is above 22 and below 10.
    text += QStringLiteral("  %1, %2 a second (the line carries %3)\n")
                .arg(count(stream.frames, "frame", "frames"),
                     QString::number(stream.framesPerSecond, 'f', 1),
                     QString::number(stream.lineFramesPerSecond, 'f', 1));
    text +=
        QStringLiteral("  %1 before the first frame, %2 discarded while hunting, "
                       "%3 of the wrong length\n")
            .arg(count(stream.leadInBytes, "byte", "bytes"), QString::number(stream.discardedBytes),
                 count(stream.wrongLengthFrames, "frame", "frames"));

    // A dropped line already explains the silence, so only one of the two is said. The 1000 ms
    // matches kSilenceLimitMs in LinkVerdict.cpp and must change with it, or text and verdict part
    // ways: 1000 is passed over, 1001 is reported.
    if (stream.lineDropped)
        text += QStringLiteral("  the line dropped\n");
    else if (stream.frames > 0 && stream.silentMs > 1000)
        text += QStringLiteral("  no frame for the last %1\n").arg(seconds(stream.silentMs));
    if (stream.frames > 0) {
        text += QStringLiteral("  last frame, as the gauges show it:\n");
        for (const GaugeReading &reading : stream.values)
            text += gaugeLine(reading);
    }
    return text;
}

QString verdictText(const DoctorReport &report)
{
    QString text;
    if (report.linkWorks()) {
        text += QStringLiteral("Verdict: the link works.\n");
    } else {
        text += QStringLiteral("Verdict: the link does not work.\n");
        for (const Failure failure : report.failures)
            text += QStringLiteral("  %1: %2\n").arg(FailureName(failure), FailureAdvice(failure));
    }
    // Only a port that opened needed the stop byte, so a failed open does not bring up this line.
    if (!report.stopSent && report.open.opened)
        text += QStringLiteral("  (the stop byte could not be sent: the port was gone)\n");
    return text;
}

QJsonObject openJson(const DoctorReport &report, QJsonObject json)
{
    const OpenStep &open = report.open;
    json[QStringLiteral("open")] = QJsonObject{
        {QStringLiteral("opened"), open.opened},
        {QStringLiteral("failure"),
         open.failure ? QJsonValue(FailureName(*open.failure)) : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("reason"), open.reason},
        {QStringLiteral("otherHolders"), QJsonArray::fromStringList(open.otherHolders)},
    };
    return json;
}

// answer is the last byte of reply alone, the one the text sets against expected: a reply of FF FF
// 10 gives "10". It is null for an empty reply, where back() must not be called.
QJsonObject wakeJson(const DoctorReport &report, QJsonObject json)
{
    const WakeStep &wake = report.wake;
    // The keys are written even if the step did not run, with whatever the fields hold then; ran
    // tells a reader whether they count.
    json[QStringLiteral("wake")] = QJsonObject{
        {QStringLiteral("ran"), wake.ran},
        {QStringLiteral("sent"), hex(wake.sent)},
        {QStringLiteral("expected"), hexByte(wake.expected)},
        {QStringLiteral("reply"), hex(wake.reply)},
        {QStringLiteral("answer"), wake.reply.isEmpty()
                                       ? QJsonValue(QJsonValue::Null)
                                       : QJsonValue(hexByte(quint8(wake.reply.back())))},
        {QStringLiteral("answerMs"), optionalInt(wake.answerMs)},
        {QStringLiteral("echoOnly"), wake.echoOnly},
        {QStringLiteral("lateReply"), hex(wake.lateReply)},
        {QStringLiteral("lateMs"), optionalInt(wake.lateMs)},
        {QStringLiteral("listenedMs"), wake.listenedMs},
        {QStringLiteral("ok"), wake.ok},
    };
    return json;
}

QJsonObject scanJson(const DoctorReport &report, QJsonObject json)
{
    const ScanStep &scan = report.scan;
    QJsonArray registers;
    for (const int reg : scan.offered)
        registers.append(QJsonObject{{QStringLiteral("number"), reg},
                                     {QStringLiteral("hex"), hexByte(reg)},
                                     {QStringLiteral("name"), RegisterName(reg)}});
    json[QStringLiteral("scan")] = QJsonObject{
        {QStringLiteral("ran"), scan.ran},
        {QStringLiteral("completed"), scan.completed},
        {QStringLiteral("registers"), registers},
        {QStringLiteral("count"), int(scan.offered.size())},
        {QStringLiteral("ms"), scan.ms},
        {QStringLiteral("floorMs"), scan.floorMs},
    };
    return json;
}

QJsonObject streamJson(const DoctorReport &report, QJsonObject json)
{
    const StreamStep &stream = report.stream;
    QJsonArray requested;
    for (const int reg : stream.requested)
        requested.append(reg);
    QJsonArray withoutData;
    for (const int gauge : stream.gaugesWithoutData)
        withoutData.append(gauge);
    QJsonArray values;
    for (const GaugeReading &reading : stream.values)
        values.append(QJsonObject{{QStringLiteral("gauge"), reading.gauge},
                                  {QStringLiteral("caption"), reading.caption},
                                  {QStringLiteral("text"), reading.text},
                                  {QStringLiteral("unit"), reading.unit}});
    json[QStringLiteral("stream")] = QJsonObject{
        {QStringLiteral("ran"), stream.ran},
        {QStringLiteral("requested"), requested},
        {QStringLiteral("choseGauges"), stream.choseGauges},
        {QStringLiteral("gaugesWithoutData"), withoutData},
        {QStringLiteral("frameBytes"), stream.frameBytes},
        {QStringLiteral("seconds"), stream.seconds},
        {QStringLiteral("frames"), stream.frames},
        {QStringLiteral("framesPerSecond"), stream.framesPerSecond},
        {QStringLiteral("lineFramesPerSecond"), stream.lineFramesPerSecond},
        {QStringLiteral("leadInBytes"), stream.leadInBytes},
        {QStringLiteral("discardedBytes"), stream.discardedBytes},
        {QStringLiteral("wrongLengthFrames"), stream.wrongLengthFrames},
        {QStringLiteral("lineDropped"), stream.lineDropped},
        {QStringLiteral("reopenFailure"), stream.reopenFailure
                                              ? QJsonValue(FailureName(*stream.reopenFailure))
                                              : QJsonValue(QJsonValue::Null)},
        {QStringLiteral("reopenReason"), stream.reopenReason},
        {QStringLiteral("silentMs"), stream.silentMs},

        {QStringLiteral("values"), values},
    };
    return json;
}

// The car, GPS, speech and web checks, each only when it ran.
QJsonObject servicesJson(const DoctorReport &report, QJsonObject json)
{
    // car has no ran flag; an empty list stands for a check that did not run.
    if (!report.car.isEmpty())
        json[QStringLiteral("car")] = QJsonArray::fromStringList(report.car);
    if (report.gps.ran)
        json[QStringLiteral("gps")] = QJsonObject{{QStringLiteral("status"), report.gps.status},
                                                  {QStringLiteral("text"), report.gps.text}};
    // An empty engine name becomes null; the other texts go out as they are, even if empty.
    if (report.speech.ran)
        json[QStringLiteral("speech")] =
            QJsonObject{{QStringLiteral("works"), report.speech.works},
                        {QStringLiteral("engine"), report.speech.engine.isEmpty()
                                                       ? QJsonValue(QJsonValue::Null)
                                                       : QJsonValue(report.speech.engine)},
                        {QStringLiteral("soundDevice"), report.speech.soundDevice},
                        {QStringLiteral("text"), report.speech.text}};
    if (report.web.ran)
        json[QStringLiteral("web")] = QJsonObject{
            {QStringLiteral("on"), report.web.on},
            {QStringLiteral("addresses"), QJsonArray::fromStringList(report.web.addresses)},
            {QStringLiteral("text"), report.web.text}};
    return json;
}

} // namespace

QString StepText(Step step, const DoctorReport &report)
{
    switch (step) {
    case Step::Open:
        return openText(report);
    case Step::Wake:
        return wakeText(report);
    case Step::Scan:
        return scanText(report);
    case Step::Codes:
        return CodesText(report.codes);
    case Step::Stream:
        return streamText(report);
    case Step::Verdict:
        return verdictText(report);
    }
    // Reached only by a value outside the enum, since every case above returns.
    return QString();
}

// Puts the settings and the verdict at the top level and the open, wake, scan and stream results
// under a key each. QJsonObject keeps its keys sorted, so the order of the calls does not show in
// the output.
QJsonObject ReportJson(const DoctorReport &report)
{
    QJsonObject json;
    json[QStringLiteral("device")] = report.open.device;
    json[QStringLiteral("comPort")] =
        report.open.comPort > 0 ? QJsonValue(report.open.comPort) : QJsonValue(QJsonValue::Null);
    json[QStringLiteral("units")] = report.units;
    json[QStringLiteral("initBytes")] = report.initBytes;
    QJsonArray pauses;
    for (const int ms : report.pausesMs)
        pauses.append(ms);
    json[QStringLiteral("pausesMs")] = pauses;

    // Each helper works on its own copy and returns it extended; a call whose result is not
    // assigned back would lose its keys without an error.
    json = openJson(report, json);
    json = wakeJson(report, json);
    json = scanJson(report, json);
    json = streamJson(report, json);

    json = codesJson(report.codes, json);

    QJsonArray failures;
    for (const Failure failure : report.failures)
        failures.append(QJsonObject{{QStringLiteral("class"), FailureName(failure)},
                                    {QStringLiteral("advice"), FailureAdvice(failure)}});
    json = servicesJson(report, json);
    json[QStringLiteral("stopSent")] = report.stopSent;
    json[QStringLiteral("interrupted")] = report.interrupted;
    json[QStringLiteral("verdict")] =
        report.linkWorks() ? QStringLiteral("ok") : QStringLiteral("fault");
    json[QStringLiteral("failures")] = failures;
    json[QStringLiteral("exitCode")] = report.exitCode();
    return json;
}

QByteArray ReportJsonText(const DoctorReport &report)
{
    return QJsonDocument(ReportJson(report)).toJson(QJsonDocument::Indented);
}

} // namespace vortana::doctor
