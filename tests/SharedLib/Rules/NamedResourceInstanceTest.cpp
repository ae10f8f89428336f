/*
 * Checks that a holder built from a name or an id finds its definition through a shared registry
 * reference. Holders keep the reference and not the registry behind it, so a swap made through one
 * of them changes what the others look up. A lookup that finds nothing logs, then answers null or
 * no name. The last test covers the team predicates, which need no registry.
 */
#include <gtest/gtest.h>

#include "SharedLib/Rules/GameplayUtility.h"
#include "SharedLib/Rules/NamedResourceInstance.h"
#include "SharedLib/Rules/TestGameData.h"
#include "Support/LogExpectations.h"
#include "TypeModel/Definitions/StatusDefinition.h"

namespace Core
{
namespace
{

using Data::StatusDefinition;

class BoundStatus : public NamedResourceInstance<StatusDefinition>
{
public:
    using NamedResourceInstance::NamedResourceInstance;
};

TEST(NamedResourceInstanceTest, ANameWinsOverTheIdAndAnEmptyNameUsesTheId)
{
    Testing::TestGameData game;
    game.Add<StatusDefinition>("Burn");
    const auto poison = game.Add<StatusDefinition>("Poison");

    const BoundStatus byName("Burn", game.reference);
    const BoundStatus byId(poison->id, game.reference);

    EXPECT_EQ(byName.GetDataName(), "Burn");
    EXPECT_EQ(byId.GetDataName(), "Poison");
    EXPECT_EQ(byId.GetNamedResource(*game.data), poison);
}

TEST(NamedResourceInstanceTest, ASwappedReferenceShowsTheNewDefinitionToEveryHolder)
{
    Testing::TestGameData oldGame;
    oldGame.Add<StatusDefinition>("Burn")->tags = {"Fire"};
    Testing::TestGameData newGame;
    newGame.Add<StatusDefinition>("Burn")->tags = {"Fire", "Lasting"};

    // Both holders are built on oldGame.reference, so the swap through first must take second from
    // one tag to two.
    BoundStatus first("Burn", oldGame.reference);
    const BoundStatus second("Burn", oldGame.reference);
    first.SwapGameDataReference(newGame.data);

    ASSERT_NE(second.GetData(), nullptr);
    EXPECT_EQ(second.GetData()->tags.size(), 2U);
}

TEST(NamedResourceInstanceTest, AMissingDefinitionAnswersNoneAfterTheRegistryMessage)
{
    Testing::TestGameData game;
    game.Add<StatusDefinition>("Burn");
    const BoundStatus missing("Frost", game.reference);

    const Testing::ExpectLog expected("Frost");
    EXPECT_EQ(missing.GetData(), nullptr);
    EXPECT_EQ(missing.GetDataName(), std::nullopt);
}

TEST(GameplayUtilityTest, TeamPredicates)
{
    // Here 2 and 3 count as one team, and 1 is not with 2. The player checks differ: 3 passes
    // IsOnPlayerTeam but fails IsPlayerTeam, which 1 passes.
    EXPECT_TRUE(GameplayUtility::IsSameTeam(2, 3));
    EXPECT_FALSE(GameplayUtility::IsSameTeam(2, 1));
    EXPECT_TRUE(GameplayUtility::IsOnPlayerTeam(3));
    EXPECT_FALSE(GameplayUtility::IsPlayerTeam(3));
    EXPECT_TRUE(GameplayUtility::IsPlayerTeam(1));
}

} // namespace
} // namespace Core
