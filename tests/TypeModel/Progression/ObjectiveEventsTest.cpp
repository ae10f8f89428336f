/*
 * Compares each listed event constant with the spelling of its own identifier, which a macro turns
 * into text.
 */
#include "TypeModel/Progression/ObjectiveEvents.h"

#include <gtest/gtest.h>

namespace
{
namespace Events = Core::Data::ObjectiveEvents;

// Rules raise these events by name, so each constant must be spelt as its own name.
#define QUARRIN_EVENT(Name) std::pair<std::string_view, std::string_view>(#Name, Events::Name)

TEST(ObjectiveEventsTest, EachEventIsItsOwnName)
{
    // QUARRIN_EVENT(Crafting) gives the pair "Crafting" and Events::Crafting. The list is kept by
    // hand, so a new constant is checked only once it is added here.
    const std::pair<std::string_view, std::string_view> EVENTS[] = {
        QUARRIN_EVENT(BuildingUpgrade), QUARRIN_EVENT(EntityExperience),  QUARRIN_EVENT(EntityLevel),
        QUARRIN_EVENT(DungeonComplete), QUARRIN_EVENT(Crafting),          QUARRIN_EVENT(StorePurchase),
        QUARRIN_EVENT(Acquire),         QUARRIN_EVENT(Consume),           QUARRIN_EVENT(RoomComplete),
        QUARRIN_EVENT(EntityDefeated),  QUARRIN_EVENT(ObjectiveComplete), QUARRIN_EVENT(ChoiceBoxOpened),
    };
    for (const auto& [name, value] : EVENTS)
    {
        // Both sides are string views, so the text is compared, not the address.
        EXPECT_EQ(value, name);
    }
}

#undef QUARRIN_EVENT

} // namespace
