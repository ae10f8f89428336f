#include <gtest/gtest.h>

#include <memory>

#include "CoreLib/Context/Consts.h"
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
    ASSERT_EQ(readBack.get(), aesthetic.get());
    readBack->Play("None", "PreCombat", context);
}

} // namespace
} // namespace Core
