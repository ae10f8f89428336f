/*
 * Turns authored log preferences into calls on the running log. Apply pushes the line flags first,
 * then each option's header switch, and last the list of header colours, made by ToRGBHex.
 * EnableAll and DisableAll change only the options held here, so they show on the console after
 * the next Apply.
 */
#include "CoreLib/Log/DebugPreferences.h"

#include <algorithm>
#include <stdexcept>

#include "CoreLib/Log/Debug.h"
#include "CoreLib/Text/Format.h"

namespace Core::Debug
{
namespace
{
// Clamping comes first because converting a float outside the target's range is undefined. The
// fraction is cut off: 0.5 gives 127.5 and so 127.
std::uint32_t ToByte(float channel)
{
    const float clamped = std::clamp(channel, 0.0f, 1.0f);
    return static_cast<std::uint32_t>(clamped * 255.0f);
}
} // namespace

// The field numbers, like the names, are distinct within each of the three records.
QUARRIN_DEFINE_RECORD(DebugColor, "Core.DebugColor", void,
                      {Field<&DebugColor::r>("r", 1), Field<&DebugColor::g>("g", 2), Field<&DebugColor::b>("b", 3),
                       Field<&DebugColor::a>("a", 4)})
QUARRIN_DEFINE_RECORD(DebugOption, "Core.DebugOption", void,
                      {Field<&DebugOption::headerId>("headerId", 1), Field<&DebugOption::enabled>("enabled", 2),
                       Field<&DebugOption::color>("color", 3)})
QUARRIN_DEFINE_RECORD(DebugPreferences, "Core.DebugPreferences", void,
                      {Field<&DebugPreferences::enableTimestamp>("enableTimestamp", 1),
                       Field<&DebugPreferences::useUTC>("useUTC", 2),
                       Field<&DebugPreferences::enableThreadId>("enableThreadId", 3),
                       Field<&DebugPreferences::enableStackTrace>("enableStackTrace", 4),
                       Field<&DebugPreferences::debugOptions>("debugOptions", 5)})

std::string DebugColor::ToRGBHex() const
{
    // Channels 1, 0.5 and 0 become 255, 127 and 0, so "#FF7F00".
    return Format("#{0:X2}{1:X2}{2:X2}", ToByte(r), ToByte(g), ToByte(b));
}

void DebugPreferences::Apply() const
{
    // Must come before CurrentSettings: the copy taken there is written back whole by Configure
    // and would otherwise restore the old UTC flag. Working from a copy also keeps enableHeaders
    // and the timestamp format.
    UseUTC(useUTC);
    LogSettings settings = CurrentSettings();
    settings.enableThreadId = enableThreadId;
    settings.enableTimeStamp = enableTimestamp;
    settings.enableStackTrace = enableStackTrace;
    Configure(settings);

    std::vector<std::pair<std::string, std::string>> colours;
    for (const DebugOption& option : debugOptions)
    {
        const std::string& header = option.headerId.str();
        // `colours` gets an entry for each option handled so far, so it also serves as the list of
        // headers seen.
        const bool listed =
            std::any_of(colours.begin(), colours.end(), [&header](const auto& entry) { return entry.first == header; });
        if (listed)
        {
            // By now the flags and the earlier options' header switches are in force, while the
            // log's colours are still the previous ones.
            throw std::invalid_argument(Format("The header \"{0}\" is listed twice in the log preferences", header));
        }
        colours.emplace_back(header, option.color.ToRGBHex());
        EnableHeader(header, option.enabled);
    }
    // Replaces the whole list, so headers without an option lose their colour; their console
    // switch is left as it was.
    InputHeaderColors(std::move(colours));
}

void DebugPreferences::EnableAll()
{
    for (DebugOption& option : debugOptions)
    {
        option.enabled = true;
    }
}

void DebugPreferences::DisableAll()
{
    for (DebugOption& option : debugOptions)
    {
        option.enabled = false;
    }
}

} // namespace Core::Debug
