#pragma once

#include "FaultCodes.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace vortana::doctor {

// Why the link does not work, one class per kind of remedy.
enum class Failure
{
    NoDevice,      // the device file is not there
    NoPermission,  // the device is there and this user may not open it
    PortBusy,      // another program holds the port
    OpenFailed,    // the port would not open for another reason
    NotSerial,     // the path named is no serial device (a file, a pipe, /dev/zero)
    BadParameters, // the stored wake-up bytes are no bytes
    NoAnswer,      // nothing came back to the wake-up
    LateAnswer,    // the right answer came, after the pauses were over
    WrongAnswer,   // something else came back
    NoRegisters,   // the unit woke and offered nothing
    NoStream,      // registers offered, no frame came
    GarbledStream, // frames came mixed with bytes that belong to none
    LineDropped,   // the line went away or fell silent mid-way
    Interrupted,   // stopped by the user before the link could be judged
    NoCodes,       // --codes: the unit woke, its fault codes could not be read
    SecondReader,  // another program reads the port and takes bytes of the stream
    CodesKept,     // --codes --clear: the unit took the erase and still holds its codes
};

// The stable name of a class in the JSON report ("no-device", ...).
QString FailureName(Failure failure);
// One line of advice for the class.
QString FailureAdvice(Failure failure);

struct OpenStep
{
    QString device;
    int comPort = 0;  // 1 to 4; 0 when the device was named with --port
    bool ran = false; // false: no device could be chosen
    bool opened = false;
    std::optional<Failure> failure;
    QString reason; // why it did not open, for people
    // Programs that had the port open beside the doctor when it opened: without
    // a lock nothing stops them, and each byte goes to whichever reads first.
    QStringList otherHolders;
};

struct WakeStep
{
    bool ran = false;
    QByteArray sent;             // what went to the unit, in order
    quint8 expected = 0;         // 255 minus the third wake-up byte
    QByteArray reply;            // what came back within the pauses
    std::optional<int> answerMs; // from the last byte sent to the first byte back
    QByteArray lateReply;        // what came after the pauses, while the doctor listened on
    std::optional<int> lateMs;   // from the last byte sent to the first late byte
    int listenedMs = 0;          // how long the doctor listened on after the pauses
    bool ok = false;
    bool echoOnly = false; // the reply was the bytes sent, nothing more
};

struct ScanStep
{
    bool ran = false;
    bool completed = false; // false: the line failed mid-way
    QList<int> offered;     // register numbers echoed by the unit, ascending
    qint64 ms = 0;
    qint64 floorMs = 0; // the pauses it asked for, the least it can take
};

// One gauge as the engine data screen would show it after the last frame.
struct GaugeReading
{
    int gauge = 0; // 1 to 20
    QString caption;
    QString text;
    QString unit; // "KPH", "MPH", "C", "F" or empty
};

struct StreamStep
{
    bool ran = false;
    QList<int> requested; // the registers the request asked for
    int frameBytes = 0;   // 2 + registers requested
    double seconds = 0;   // how long the doctor listened
    int frames = 0;
    double framesPerSecond = 0;
    double lineFramesPerSecond = 0; // what 9600 baud 8N1 carries for this request
    qint64 leadInBytes = 0;         // before the first whole frame (the request's answers)
    qint64 discardedBytes = 0;      // after it, in no whole frame
    int wrongLengthFrames = 0;
    bool lineDropped = false;
    std::optional<Failure> reopenFailure; // the stream channel did not open again
    QString reopenReason;
    qint64 silentMs = 0; // from the last whole frame to the end
    QList<GaugeReading> values;
    bool choseGauges = false;     // [Stream] Choose=Gauges
    QList<int> gaugesWithoutData; // offered, but left out of the request
};

// The unit's stored fault codes and its identity, read after the scan.
struct CodesStep
{
    bool ran = false;
    bool read = false;                            // a whole list of codes came
    bool offered = true;                          // false: the unit did not answer 0xD1 at all
    QString problem;                              // why they were not read, for people
    QList<NISSANRequestReceive::FaultCode> codes; // without the "no malfunction" code
    QStringList meanings;                         // one per code, from the home's FaultCodes.ini
    bool identityRead = false;
    QByteArray identity; // the bytes of the identity frame, where one came
    QString partNumber;  // empty where the bytes read as none
    QString identityProblem;
    // --clear: asked and answered, erased, and the codes read again afterwards.
    bool clearAsked = false;
    bool clearConfirmed = false;
    bool cleared = false;
    QString clearProblem;
};

// Whether alerts can be spoken on this machine, and with which engine.
struct SpeechStep
{
    bool ran = false;
    QString engine; // empty: none loads
    bool soundDevice = false;
    bool works = false;
    QString text; // "speech works (engine flite)", "no speech: no sound device (engine flite)"
};

// With [GPS] Enabled: whether gpsd answers and has a fix.
struct GpsStep
{
    bool ran = false;
    QString status; // "no gpsd", "no fix" or "fix"
    QString text;
};

// Whether the phone page is on, and where a phone finds it.
struct WebStep
{
    bool ran = false;
    bool on = false;
    QStringList addresses; // "http://192.168.4.1:8080/", while on
    QString text;          // "Phone page: on at http://192.168.4.1:8080/", "Phone page: off ..."
};

struct DoctorReport
{
    QString units; // "metric" or "english"
    QString initBytes;
    QList<int> pausesMs; // D1 to D6 as used
    OpenStep open;
    WakeStep wake;
    ScanStep scan;
    CodesStep codes;
    StreamStep stream;
    SpeechStep speech;
    WebStep web;
    QStringList car; // the car's facts as read and what each turns on, line by line
    GpsStep gps;
    bool stopSent = false; // the last byte the unit was sent is the stop byte
    bool interrupted = false;
    QList<Failure> failures;

    bool linkWorks() const { return failures.isEmpty(); }
    int exitCode() const { return linkWorks() ? 0 : 1; }
};

} // namespace vortana::doctor
