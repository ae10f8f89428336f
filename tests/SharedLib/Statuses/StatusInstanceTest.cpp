/*
 * Checks how Use and Reset change an instance's cooldown and how GetData finds the definition by
 * the instance's name, with the definitions held in a MemoryGameData.
 */
#include <gtest/gtest.h>

#include "SharedLib/Statuses/StatusInstance.h"
#include "SharedLib/Statuses/StatusTestData.h"
#include "Support/LogExpectations.h"

namespace Core
{
namespace
{

TEST(StatusInstanceTest, UseStartsTheDefinitionsCooldownAndResetEndsIt)
{
    auto withCooldown = Testing::MemoryGameData::Named<Data::StatusDefinition>("Charged");
    withCooldown->cooldown = 3;
    auto without = Testing::MemoryGameData::Named<Data::StatusDefinition>("Plain");
    Testing::MemoryGameData data({withCooldown, without});

    StatusInstance charged("Charged", std::make_unique<ContextContainer>(), 7, *data.systems);
    EXPECT_EQ(charged.GetData(), withCooldown);
    EXPECT_EQ(charged.uniqueId, 7);
    charged.Use();
    EXPECT_EQ(charged.cooldown, 3);
    charged.Reset();
    EXPECT_EQ(charged.cooldown, 0);

    StatusInstance plain("Plain", std::make_unique<ContextContainer>(), 8, *data.systems);
    // A negative start tells an untouched count from one that was set to 0.
    plain.cooldown = -2;
    plain.Use();
    EXPECT_EQ(plain.cooldown, -2) << "a definition without a cooldown leaves the count alone";

    StatusInstance missing("Gone", std::make_unique<ContextContainer>(), 9, *data.systems);
    // Has to exist before the lookup below, whose log names the missing definition.
    Testing::ExpectLog scope("Gone");
    EXPECT_EQ(missing.GetData(), nullptr);
}

} // namespace
} // namespace Core
