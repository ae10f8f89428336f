#pragma once
/// Log settings authored as data: the line's flags and, per header, whether
/// its lines reach the console and in which colour.
///
/// The client runs the log with its defaults and never applies these; they
/// serve developer builds that want other console settings. Applying stops,
/// with std::invalid_argument, at an option that names a header twice.

#include <vector>

#include "CoreLib/Fields/FieldTable.h"

namespace Core::Debug
{

/// A colour as four channels from 0 to 1.
struct DebugColor : Record
{
    QUARRIN_RECORD(DebugColor)
    float r = 0.0f;
    float g = 0.0f;
    float b = 0.0f;
    float a = 1.0f;

    /// "#RRGGBB" of the channels clamped to 0..1, times 255, truncated; alpha is left out.
    std::string ToRGBHex() const;
};

struct DebugOption : Record
{
    QUARRIN_RECORD(DebugOption)
    RecordText headerId = std::string();
    bool enabled = true;
    DebugColor color;
};

struct DebugPreferences : Record
{
    QUARRIN_RECORD(DebugPreferences)
    bool enableTimestamp = true;
    bool useUTC = true;
    bool enableThreadId = false;
    bool enableStackTrace = false;
    std::vector<DebugOption> debugOptions;

    /// Copies the flags into the log, then enables or disables each option's header and installs the colours.
    void Apply() const;
    void EnableAll();
    void DisableAll();
};

} // namespace Core::Debug
