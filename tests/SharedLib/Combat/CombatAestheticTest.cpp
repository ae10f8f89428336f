/*
 * Checks the presentation of a combat: an object stored under its concrete type is read back
 * through its interface, and the debugging variant turns played events into text. That variant
 * gathers its lines across calls, so the order of the Play calls decides what can be read.
 */
#include <gtest/gtest.h>

#include <memory>

#include "CoreLib/Context/Consts.h"
#include "SharedLib/Combat/DebugCombatAesthetic.h"
#include "SharedLib/Combat/FightWorld.h"
#include "SharedLib/Combat/ICombatAesthetic.h"

namespace Core
{
namespace
{

TEST(CombatAestheticTest, PresentationIsReadBackFromTheContext)
{
    ContextContainer context;
    auto aesthetic = std::make_shared<DummyCombatAesthetic>();
    context.Set(Data::Consts::Aesthetic, aesthetic);

    const std::shared_ptr<ICombatAesthetic> readBack =
        context.At(Data::Consts::Aesthetic).GetObject<ICombatAesthetic>();
    // Equal addresses show that the context hands back the very object that was stored.
    ASSERT_EQ(readBack.get(), aesthetic.get());
    readBack->Play("None", "PreCombat", context);
}

TEST(CombatAestheticTest, TheDebugPresentationWritesEachBlowBetweenTwoFightersUntilTheCombatEnds)
{
    Testing::FightWorld world;
    const EntityPtr knight = world.Party("KnightLoadout", 3);
    const EntityPtr goblin = world.Party("GoblinLoadout", 2);
    ContextContainer blow;
    blow.Set(Data::Consts::Source, Value(knight));
    blow.Set(Data::Consts::Target, Value(goblin));
    blow.Set(Data::Consts::Value, Value(7.5));
    ContextContainer noTarget;
    noTarget.Set(Data::Consts::Source, Value(knight));

    DebugCombatAesthetic aesthetic;
    aesthetic.Play("KnightSwing", "Action", blow);
    // A Hit leaves no line even with both fighters present; of these four events only the two
    // actions with a source and a target are written.
    aesthetic.Play("KnightHit", "Hit", blow);
    aesthetic.Play("KnightSwing", "Action", noTarget);
    aesthetic.Play("GoblinSwing", "Action", blow);
    EXPECT_EQ(aesthetic.Text(),
              "Combat Debug: Source[Knight(3)] performing[KnightSwing] vs. Target[Goblin(2)] at value[7.5]\n"
              "Combat Debug: Source[Knight(3)] performing[GoblinSwing] vs. Target[Goblin(2)] at value[7.5]\n");
    // The end of the combat empties the text.
    aesthetic.Play("CombatOver", "CombatOver", blow);
    EXPECT_EQ(aesthetic.Text(), "");
}

} // namespace
} // namespace Core
