#pragma once

#include <QString>

#include <array>

namespace vortana {

// One byte of the initialisation sequence per field, each as two hex digits.
struct InitByteTexts {
    QString Byte1;
    QString Byte2;
    QString Byte3;
};

// The bytes of the register being decoded, as hex and as decimal text.
struct RegisterBytes {
    QString High;
    QString Low;
};

inline constexpr int kRegisterTableSize = 72;

// Program-wide state, created empty at start and touched only by the UI thread.
// Member names are the program's own names for these values.
struct AppState {
    // Skin settings read at start-up.
    QString LocalIniPath;
    bool UseSkins = false;
    QString SkinScheme;
    QString PreviousSkinScheme;
    QString FormResolution;
    bool ColorsChanged = false;
    bool SkinChanged = false;

    // Colour values: packed red + 256 * green + 65536 * blue, except
    // ButtonDownForeColor, an index into the 16-colour palette.
    qint32 LabelForeColor = 0;
    qint32 TitleColor = 0;
    qint32 ButtonForeColor = 0;
    qint32 TextBoxBackColor = 0;
    qint32 TextBoxForeColor = 0;
    qint32 ListBoxBackColor = 0;
    qint32 ButtonDownForeColor = 0;

    // User choices and link parameters.
    qint16 ComPort = 0;
    QString TypeUnits;
    QString SpeedUnit;
    QString TemperatureUnit;
    InitByteTexts InitBytes;
    QString D1, D2, D3, D4, D5, D6;

    // Link flags and texts.
    bool Connecting = false;
    bool LinkActive = false;
    QString ActiveDataScreen;
    QString ReplyText;

    // Register tables, indexed by register number.
    std::array<bool, kRegisterTableSize> AvailableRegisters{};
    std::array<bool, kRegisterTableSize> RequestedRegisters{};

    // Stream receiver state.
    qint16 ExpectedLength = 0;
    bool SyncSeen = false;
    bool Collecting = false;
    qint32 FrameLength = 0;
    qint32 FrameByteCount = 0;
    QString FrameText;

    // The register handed to its decoder.
    RegisterBytes RegisterHex;
    RegisterBytes RegisterDec;
};

} // namespace vortana
