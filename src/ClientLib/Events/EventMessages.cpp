/*
 * Turns event kinds into text. Each NameOf overload hands its own table to one shared lookup,
 * which uses the enum's number as the position, so table order must follow the numbering in the
 * header. A value appended there without an entry here reads as "Unknown".
 */
#include "ClientLib/Events/EventMessages.h"

#include <array>

namespace Core::EventBus::Messages
{

namespace
{

// The tables are temporaries, but their views point at string literals, so the result outlives the
// call.
template <std::size_t N, typename Enum>
std::string_view Lookup(const std::array<std::string_view, N>& names, Enum value)
{
    // A negative value becomes a huge unsigned one, so one comparison covers both ends:
    // DungeonMessageType 2 gives "Exited", while 3 and -1 give entry 0.
    const auto index = static_cast<std::size_t>(static_cast<std::int32_t>(value));
    return index < N ? names[index] : names[0];
}

} // namespace

std::string_view NameOf(ApplicationMessageType type)
{
    return Lookup(std::array<std::string_view, 5>{"Unknown", "Pause", "Resume", "Start", "Quit"}, type);
}

std::string_view NameOf(SystemMessageType type)
{
    return Lookup(std::array<std::string_view, 4>{"Unknown", "Start", "Reset", "Stop"}, type);
}

std::string_view NameOf(PurchaseMessageType type)
{
    return Lookup(std::array<std::string_view, 4>{"Unknown", "Intent", "Confirmed", "Cancelled"}, type);
}

std::string_view NameOf(PurchaseStoreType type)
{
    return Lookup(std::array<std::string_view, 3>{"Unknown", "RealMoney", "InGame"}, type);
}

std::string_view NameOf(PurchaseItemType type)
{
    return Lookup(std::array<std::string_view, 3>{"Unknown", "Static", "Dynamic"}, type);
}

std::string_view NameOf(TutorialMessageType type)
{
    return Lookup(std::array<std::string_view, 4>{"Unknown", "ButtonPressed", "Started", "Ended"}, type);
}

std::string_view NameOf(DungeonMessageType type)
{
    return Lookup(std::array<std::string_view, 3>{"Unknown", "Entered", "Exited"}, type);
}

std::string_view NameOf(CombatMessageType type)
{
    return Lookup(std::array<std::string_view, 3>{"Unknown", "Started", "Finished"}, type);
}

} // namespace Core::EventBus::Messages
