#pragma once

#include <array>
#include <string_view>

namespace vortana::program {

// The run an option belongs to; outside it the option is a usage error.
enum class OptionMode
{
    Any,             // every run
    Report,          // with --report
    ReportOrExport,  // with --report or --export
    Export,          // with --export
    Codes,           // with --codes
    Clear,           // with --codes --clear
    Diagnose,        // with --diagnose
    DiagnoseOrCodes, // with --diagnose or --codes
};

// One option of the command line: the parser, its usage errors, --help and the
// check of the manual page all read this table.
struct OptionRow
{
    std::string_view names; // comma-separated, as --help lists them: "o,output"
    std::string_view value; // the value's name in the help ("FILE"); empty for a flag
    OptionMode mode;
    std::string_view help; // empty: hidden from --help
    // The usage error when given outside its mode; empty: "--X goes with ..."
    std::string_view outsideMode = {};

    // The first long name, as a script spells it: "output".
    constexpr std::string_view name() const
    {
        for (std::string_view rest = names;;) {
            const std::size_t comma = rest.find(',');
            const std::string_view one = rest.substr(0, comma);
            if (one.size() > 1 || comma == std::string_view::npos)
                return one;
            rest.remove_prefix(comma + 1);
        }
    }
};

inline constexpr std::array kOptions{
    OptionRow{"h,help,?", "", OptionMode::Any, "Shows this help and ends."},
    OptionRow{"v,version", "", OptionMode::Any, "Shows the version and ends."},
    OptionRow{"home", "DIR", OptionMode::Any,
              "Home folder holding Local.Ini, Skins, Bitmaps and DisplayList.ini (see below)."},
    OptionRow{"demo", "", OptionMode::Any,
              "Run against a simulated engine control unit on every port."},
    OptionRow{"auto-connect", "", OptionMode::Any,
              "Press CONNECT after start and DATA 1 once the data menu is shown; while the unit "
              "does not answer (ignition off), try again every few seconds, one line on "
              "standard error per failed attempt and no dialog."},
    OptionRow{"fullscreen", "", OptionMode::Any,
              "Fill the display: every screen centred on black over the whole display."},
    OptionRow{"hide-cursor", "", OptionMode::Any, "Hide the mouse cursor (for a touch screen)."},
    OptionRow{"record", "FILE", OptionMode::Any,
              "Write every byte to and from the engine control unit, with its time, to FILE "
              "(text; vortana-ecusim --replay FILE plays it back)."},
    OptionRow{"log", "", OptionMode::Any,
              "Write a drive log (CSV) of every engine data session to the home's Logs folder "
              "(also [Log] Enabled=True in Local.Ini)."},
    OptionRow{"diagnose", "", OptionMode::Any,
              "Check the link to the engine control unit without a display: open the port, "
              "wake the unit, scan its registers, watch the stream, and report. Exit code 0 "
              "when the link works, 1 when it does not."},
    OptionRow{"port", "DEVICE", OptionMode::Any,
              "Use this serial device for the chosen port, for this run only (Local.Ini keeps "
              "its [Ports]); a stable name such as /dev/serial/by-id/... works."},
    OptionRow{"com", "N", OptionMode::DiagnoseOrCodes,
              "With --diagnose or --codes: use port N (1 to 4) instead of the one stored in "
              "Local.Ini."},
    OptionRow{"seconds", "S", OptionMode::Diagnose,
              "With --diagnose: watch the stream this long (default 10)."},
    OptionRow{"json", "", OptionMode::DiagnoseOrCodes,
              "With --diagnose or --codes: print one JSON object."},
    OptionRow{"report", "LOG", OptionMode::Any,
              "Write the drive log LOG as one self-contained HTML page (summary and a graph per "
              "gauge), without a display; see -o."},
    OptionRow{"o,output", "FILE", OptionMode::ReportOrExport,
              "With --report: the page to write (default: the log's name with .html); with "
              "--export: the file (default: the log's name with .msl or .export.csv).",
              "-o names the page of --report or the file of --export; give --report LOG or "
              "--export LOG."},
    OptionRow{"export", "LOG", OptionMode::Any,
              "Write the drive log LOG in the format of --format, without a display; see -o."},
    OptionRow{"format", "msl|csv", OptionMode::Export,
              "With --export: msl (tab-separated names, units and rows, as log viewers open) or "
              "csv (one header row, no comment line).",
              "--format names the format of --export; give --export LOG."},
    OptionRow{"calibrate-speed", "LOG", OptionMode::Any,
              "Measure the speed gauge against GPS in the drive log LOG (steady stretches above "
              "30 km/h) and print the [Car] SpeedFactor line."},
    OptionRow{"replay", "FILE", OptionMode::Any,
              "Play a wire capture written with --record on the gauges, decoded as the stream "
              "was; no port is opened. Closing the screen ends the program."},
    OptionRow{"codes", "", OptionMode::Any,
              "Read the fault codes stored in the engine control unit and its identity without "
              "a display, print them and end. Exit code 0 when they were read, 1 when not."},
    OptionRow{"clear", "", OptionMode::Codes,
              "With --codes: erase the stored codes, after asking (the engine off, the ignition "
              "on), and print what the unit holds afterwards.",
              "--clear erases the codes read with --codes; give both."},
    OptionRow{"yes", "", OptionMode::Clear, "With --codes --clear: erase without asking.",
              "--yes answers the question of --clear; give both."},
    // For the process benchmark: what reached the screen, counted from inside.
    OptionRow{"paint-report", "", OptionMode::Any, ""},
};

} // namespace vortana::program
