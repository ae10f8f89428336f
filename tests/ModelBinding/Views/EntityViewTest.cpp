/*
 * Gives one entity view three forms of the same hero and checks the instance it writes into the
 * context of its own object. Values go in through the screen's context and come out of the card's,
 * with several frames between. At the end the source key is cleared, which must empty the card
 * with a single change event.
 */
#include <gtest/gtest.h>

#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/Views/ModelFetchViews.h"
#include "ModelBinding/Views/ViewScreen.h"
#include "SharedLib/Entities/EntityInstance.h"

namespace
{

namespace Keys = ModelBinding::DisplayKeys;

std::optional<Core::Value> Read(EngineLib::ModelContext& context, const std::string& key)
{
    Core::Value value;
    return context.SearchWithKey(key, value) ? std::optional<Core::Value>(value) : std::nullopt;
}

} // namespace

TEST(EntityViewTest, AnEntityItsRowOrAnObtainableOfItFillsTheTargetAndNoValueClearsItOnce)
{
    Testing::ConversionWorld world;
    world.entities.world.StartNewPlayer();
    const Core::EntityPtr hero = world.entities.Hero();
    world.session->playerLoadout.SetValue(hero);
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Card"><ModelContext/><ModelContextEntityView m_key="Shown" isDebug="true"/></Object>
    </Object>)");
    auto* card = screen.Find<EngineLib::ModelContext>("Card");
    auto settle = [&]
    {
        for (int i = 0; i < 10; ++i)
        {
            world.frames.Frame();
            screen.Frame();
        }
    };

    const Core::InventoryRowList rows =
        world.entities.world.inventory.GetInstances(Testing::ENTITY, Core::GetID("Hero"));
    // The entity and its inventory row must yield the hero's own level. The obtainable is made
    // with 4 and must yield 4, whatever level the owned hero has.
    const struct
    {
        Core::Value shown;
        std::int32_t level;
    } cases[] = {
        {Core::Value(hero), hero->level},
        {Core::Value(rows->front()), hero->level},
        {Core::Value(std::make_shared<Core::Data::Obtainable>(Testing::ENTITY, Core::GetID("Hero"), 4)), 4},
    };
    for (const auto& c : cases)
    {
        screen.context->SetValue("Shown", c.shown);
        settle();
        const auto instance = Read(*card, std::string(Keys::INSTANCE));
        ASSERT_TRUE(instance.has_value());
        EXPECT_EQ(instance->GetObject<Core::EntityInstance>()->level, c.level);
        EXPECT_NE(Read(*card, "Debug/Boosts"), std::nullopt);
    }

    int cleared = 0;
    // Registered after the cases, so their writes are not counted. The ten frames of settle leave
    // time for a second change event to show up.
    card->RegisterForKeyChanged(std::string(Keys::INSTANCE),
                                {&cleared, 1, [&](const EngineLib::BlackboardValueEventData&) { ++cleared; }});
    screen.context->ClearValue("Shown");
    settle();
    EXPECT_TRUE(card->Empty());
    EXPECT_EQ(cleared, 1);
}
