/*
 * Runs a display package named in a view's template through loading and checks where its values
 * land. One view puts them under its own key, the other spreads them over the whole context. World
 * and screen are stepped side by side, then the context is read by path.
 */
#include <gtest/gtest.h>

#include "ModelBinding/Conversions/ConversionWorld.h"
#include "ModelBinding/Views/ModelDisplayPackageView.h"
#include "ModelBinding/Views/ViewScreen.h"

namespace
{

// An optional keeps a missing key apart from a key that holds a default value.
std::optional<Core::Value> Read(EngineLib::ModelContext& context, const std::string& key)
{
    Core::Value value;
    return context.SearchWithKey(key, value) ? std::optional<Core::Value>(value) : std::nullopt;
}

} // namespace

TEST(DisplayPackageViewTest, APackageFillsItsKeyOrTheWholeContextAndGoesWithTheView)
{
    Testing::ConversionWorld world;
    world.Package("Chest", {{"aesthetic", "Coin"}});
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Keyed"><ModelDisplayPackageView m_key="Loot" displayPackageName="Chest"/></Object>
      <Object name="Spread"><ModelDisplayPackageView m_key="SetValues" displayPackageName="Chest"/></Object>
    </Object>)");
    // Loading may take several frames; the bound of 20 turns a package that never arrives into
    // failed expectations instead of a hang.
    for (int i = 0; i < 20 && !Read(*screen.context, "DataName").has_value(); ++i)
    {
        world.frames.Frame();
        screen.Frame();
    }
    EXPECT_EQ(Read(*screen.context, "Loot/DataName"), Core::Value("Chest"));
    EXPECT_EQ(Read(*screen.context, "DataName"), Core::Value("Chest"));
    EXPECT_EQ(Read(*screen.context, "Aesthetic/icon"), Core::Value("coin"));

    screen.root->FindChild("Keyed")->SetActive(false);
    EXPECT_EQ(Read(*screen.context, "Loot"), std::nullopt);
}
