/*
 * Turns a diagnosed link failure into the two texts a report can show for it: a short identifier
 * and a line of advice. Both public functions go through one lookup, which walks a constant table
 * for the row with the given failure, and each converts a different column of that row to a
 * QString. Nothing here changes at run time, so calls may come in any order.
 */
#include "DoctorReport.h"

#include <array>

namespace vortana::doctor {

namespace {
// Ties one failure class to its texts, so a new class gets both in one place. The pointers refer
// to string literals, which live as long as the program.
struct FailureRow
{
    Failure failure;
    const char *name;
    // Adjacent literals are joined with nothing between them, so each piece but the last carries
    // its own trailing space.
    const char *advice;
};

// The size is written out: an eighteenth row will not compile until it is raised, while a size
// above the number of rows compiles and fills the rest with NoDevice and null texts. Each
// enumerator of Failure has one row here.
constexpr std::array<FailureRow, 17> kFailureRows{{
    {Failure::NoDevice, "no-device",
     "No such device: plug the cable in, then name its port (ls /dev/serial/by-id/ "
     "/dev/ttyUSB*) in Local.Ini [Ports] or with --port DEVICE."},
    {Failure::NoPermission, "no-permission",
     "No permission to open the port: do as the reason above says (usually join the dialout "
     "group: sudo usermod -aG dialout $USER, then log out and in again)."},
    {Failure::PortBusy, "port-busy",
     "The port is in use: end the other program that holds it (the display itself, a "
     "terminal program, a logger) and try again."},
    {Failure::OpenFailed, "open-failed",
     "The port would not open: unplug the adapter and plug it in again, then try once more."},
    {Failure::NotSerial, "not-serial",
     "This is no serial device: name the cable's port (ls /dev/serial/by-id/ /dev/ttyUSB*) "
     "in Local.Ini [Ports] or with --port DEVICE."},
    {Failure::BadParameters, "bad-parameters",
     "The stored wake-up bytes are not three hex bytes: set them again on the advanced "
     "settings screen (FF FF EF by default)."},
    {Failure::NoAnswer, "no-answer",
     "No answer to the wake-up: switch the ignition on, check that this is the diagnostic "
     "cable's port, and check the cable and its plugs."},
    {Failure::LateAnswer, "late-answer",
     "The unit answered the wake-up, but only after the pauses were over: raise D3 on the "
     "ADVANCE screen above the time the answer took, then connect again."},
    {Failure::WrongAnswer, "wrong-answer",
     "A wrong answer to the wake-up: the unit does not speak this protocol, or another "
     "device answers on this port."},
    {Failure::NoRegisters, "no-registers",
     "The unit woke but offered no register the program reads: check the wake-up bytes and the "
     "pauses on the "
     "advanced settings screen, then switch the ignition off and on and try again."},
    {Failure::NoStream, "no-stream",
     "The unit offered registers but sent no frame: switch the ignition off and on and try "
     "again, or raise the pause D6 on the advanced settings screen."},
    {Failure::GarbledStream, "garbled-stream",
     "The stream is garbled: check that the adapter runs at 9600 baud, that the cable's "
     "ground is good, and that no second program reads the port."},
    {Failure::LineDropped, "line-dropped",
     "The line dropped or fell silent mid-way: check the cable and its plugs, the unit's "
     "power, and that the USB adapter did not reset (dmesg)."},
    {Failure::Interrupted, "interrupted",
     "Interrupted before the link could be judged: run again and let it finish."},
    {Failure::NoCodes, "no-codes",
     "The unit woke but its fault codes could not be read: switch the ignition off and on "
     "and try again; a unit that never answers 0xD1 does not offer them."},
    {Failure::SecondReader, "second-reader",
     "Another program has the port open and takes bytes of the stream (it holds no lock, so "
     "the port opened): end it, then try again."},
    {Failure::CodesKept, "codes-kept",
     "The unit took the erase but still holds its codes: erase with the engine off and the "
     "ignition on; a fault that is present now comes back at once."},
}};

// Matches on the failure field, not the position, so rows may be reordered without changing a
// found result. PortBusy, for example, passes two rows and returns the third, "port-busy".
const FailureRow &rowOf(Failure failure)
{
    for (const FailureRow &row : kFailureRows) {
        if (row.failure == failure)
            return row;
    }
    // Reached only for a value with no row; the caller then gets the last row's texts, so which
    // row stands last matters here.
    return kFailureRows.back();
}
} // namespace

QString FailureName(Failure failure)
{
    // Latin-1 suffices while the names stay plain ASCII.
    return QString::fromLatin1(rowOf(failure).name);
}

QString FailureAdvice(Failure failure)
{
    // Decoded as UTF-8, so advice may hold characters beyond ASCII if the source is saved that
    // way.
    return QString::fromUtf8(rowOf(failure).advice);
}

} // namespace vortana::doctor
