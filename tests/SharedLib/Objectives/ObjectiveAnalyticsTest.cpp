/*
 * These tests check which analytics fields are derived from the context of an objective event.
 * Each case fills a fresh context, converts it with ToAnalyticsPayload and compares the result as
 * one line of text. The text keeps the payload's order, so the order of the fields is tested along
 * with their values.
 */
#include <gtest/gtest.h>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "SharedLib/Objectives/ObjectiveAnalytics.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/DisplayPackageData.h"
#include "TypeModel/Definitions/EntityDefinition.h"
#include "TypeModel/Definitions/Obtainable.h"
#include "TypeModel/Dungeons/Dungeon.h"

namespace Core
{
namespace
{

namespace Consts = Data::Consts;

/// The payload as "key=value" pairs in the order written.
std::string Describe(const ValueMap& payload)
{
    std::string text;
    for (const auto& [key, value] : payload)
    {
        // A value without text shows its type name, which makes an unexpected type visible in a
        // failure. Of the numbers only std::int32_t is printed, so one left as std::int64_t would
        // appear as a type name.
        std::string shown = value.GetText() != nullptr ? *value.GetText() : value.TypeName();
        if (const auto* level = value.Get<std::int32_t>())
        {
            shown = std::to_string(*level);
        }
        text += (text.empty() ? "" : " ") + key + "=" + shown;
    }
    return text;
}

TEST(ObjectiveAnalyticsTest, ThePayloadNamesWhatTheEventsContextHolds)
{
    Testing::TestGameData data;
    // The definitions are registered so that ids can be turned back into names. An id without one,
    // like 77 below, becomes "MissingName[77]".
    data.Add<Data::EntityDefinition>("Wolf");
    data.Add<Data::DisplayPackageData>("Gold");
    auto wolf = std::make_shared<EntityInstance>(GetID("Wolf"), data.reference);
    wolf->level = 4;
    auto cave = std::make_shared<Data::Dungeon>();
    cave->dungeonDefinitionName = RecordText("Cave");

    struct Case
    {
        const char* name;
        std::function<void(ContextContainer&)> fill;
        const char* payload;
    };
    // An entity gives its name and its level, an obtainable its name without the amount. A dungeon
    // adds "expedition", and if there is no source it also supplies "source=Dungeon", written
    // after the expedition. With a source of its own, as with "Portal", that fallback is not used
    // and the source comes first.
    const Case cases[] = {
        {"empty", [](ContextContainer&) {}, ""},
        {"an entity target and origin",
         [&](ContextContainer& c)
         {
             c.Set(Consts::Target, Value(wolf));
             c.Set(Consts::Origin, Value(wolf));
         },
         "target=Wolf targetLevel=4 origin=Wolf originLevel=4"},
        {"an obtainable target", [](ContextContainer& c)
         { c.Set(Consts::Target, Value(std::make_shared<Data::Obtainable>(0, GetID("Gold"), 5))); }, "target=Gold"},
        {"a number as the source", [](ContextContainer& c) { c.Set(Consts::Source, Value(std::int32_t{12})); },
         "source=12"},
        {"a dungeon and a text source",
         [&](ContextContainer& c)
         {
             c.Set(Consts::Source, Value("Portal"));
             c.Set(Consts::Dungeon, Value(cave));
         },
         "source=Portal expedition=Cave"},
        {"a dungeon alone", [&](ContextContainer& c) { c.Set(Consts::Dungeon, Value(cave)); },
         "expedition=Cave source=Dungeon"},
        {"a level and a token",
         [](ContextContainer& c)
         {
             c.Set(Consts::Level, Value(std::int64_t{3}));
             c.Set(Consts::Token, Value("ad"));
         },
         "level=3 token=ad"},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // A new container per case keeps one case's entries from leaking into the next payload.
        ContextContainer context;
        c.fill(context);
        EXPECT_EQ(Describe(*ObjectiveAnalytics::ToAnalyticsPayload(context, *data.data)), c.payload);
    }

    ContextContainer unnamed;
    unnamed.Set(Consts::Target, Value(std::make_shared<Data::Obtainable>(0, 77, 1)));
    // Declared after the loop, so it covers only the lookup of the unregistered id.
    Testing::ExpectLog missing("Could not find resource");
    EXPECT_EQ(Describe(*ObjectiveAnalytics::ToAnalyticsPayload(unnamed, *data.data)), "target=MissingName[77]");
    // The lambdas in the cases capture wolf by reference, so it is released only after the last of
    // them has run.
    wolf->Release();
}

} // namespace
} // namespace Core
