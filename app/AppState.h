#pragma once

#include <QString>

#include <array>

namespace vortana {

inline constexpr int kRegisterTableSize = 72;

// Skin settings read at start-up, and the flags that make the colour settings
// screen reapply colours or skins to every open screen.
struct SkinSettings
{
    QString LocalIniPath;
    bool UseSkins = false;
    QString SkinScheme;
    QString PreviousSkinScheme;
    QString FormResolution;
    bool ColorsChanged = false;
    bool SkinChanged = false;
};

// Colour values: packed red + 256 * green + 65536 * blue, except
// ButtonDownForeColor, an index into the 16-colour palette.
struct ColorValues
{
    qint32 LabelForeColor = 0;
    qint32 TitleColor = 0;
    qint32 ButtonForeColor = 0;
    qint32 TextBoxBackColor = 0;
    qint32 TextBoxForeColor = 0;
    qint32 ListBoxBackColor = 0;
    qint32 ButtonDownForeColor = 0;
};

// What the user chose on the main menu: the port and the units.
struct UserChoices
{
    qint16 ComPort = 0;
    QString TypeUnits;
    QString SpeedUnit;
    QString TemperatureUnit;
};

// One byte of the initialisation sequence per field, each as two hex digits.
struct InitByteTexts
{
    QString Byte1;
    QString Byte2;
    QString Byte3;
};

// The stored link parameters as texts: the wake-up bytes and the pauses in
// whole milliseconds.
struct LinkParameterTexts
{
    InitByteTexts InitBytes;
    QString D1, D2, D3, D4, D5, D6;
};

// Where the link stands.
struct LinkFlags
{
    bool Connecting = false;
    bool LinkActive = false;
    QString ActiveDataScreen;
};

// Register tables, indexed by register number.
struct RegisterTables
{
    std::array<bool, kRegisterTableSize> AvailableRegisters{};
    std::array<bool, kRegisterTableSize> RequestedRegisters{};
    // [Stream] Choose=Gauges: the request asks for what the gauges show, not
    // for the first registers offered.
    bool ChooseGauges = false;
};

// The stream receiver: the last reply as hex text and the framing state.
struct StreamReceiverState
{
    QString ReplyText;
    qint16 ExpectedLength = 0;
    bool SyncSeen = false;
    bool Collecting = false;
    qint32 FrameLength = 0;
    qint32 FrameByteCount = 0;
    QString FrameText;
};

// The bytes of one register, as hex and as decimal text.
struct RegisterBytes
{
    QString High;
    QString Low;
};

// The register handed to its decoder.
struct RegisterUnderDecoding
{
    RegisterBytes RegisterHex;
    RegisterBytes RegisterDec;
};

// Program-wide state, created empty at start and touched only by the UI
// thread, grouped by concern so a function can take just the part it works on.
struct AppState
{
    SkinSettings skin;
    ColorValues colors;
    UserChoices choices;
    LinkParameterTexts params;
    LinkFlags link;
    RegisterTables registers;
    StreamReceiverState rx;
    RegisterUnderDecoding decoding;
};

} // namespace vortana
