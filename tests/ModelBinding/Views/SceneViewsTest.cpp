/*
 * Checks views that carry model values into the scene: copies of a template placed in a marker,
 * contexts filled from other values, scales, and a character's look. The tests write maps and
 * lists into the screen's context, step a frame and read the child contexts, transforms or
 * components. Second writes in the same test show what a view reuses, clears or keeps when its
 * input shrinks or goes bad.
 */
#include <gtest/gtest.h>

#include "EngineLib/Stages/CharacterRenderer.h"
#include "EngineLib/Stages/StagesTypes.h"
#include "ModelBinding/Views/ModelSceneViews.h"
#include "ModelBinding/Views/ViewScreen.h"
#include "Support/LogExpectations.h"

using EngineLib::ModelContext;

namespace
{

// Wraps the entries in a shared ValueMap, so that nested model data can be written inline; List
// does the same for sequences.
Core::Value Map(std::initializer_list<std::pair<std::string, Core::Value>> entries)
{
    return std::make_shared<Core::ValueMap>(entries);
}

Core::Value List(std::initializer_list<Core::Value> entries)
{
    return std::make_shared<Core::ValueList>(entries);
}

std::optional<Core::Value> Read(ModelContext& context, const std::string& key)
{
    Core::Value value;
    return context.SearchWithKey(key, value) ? std::optional<Core::Value>(value) : std::nullopt;
}

} // namespace

TEST(SceneViewsTest, AFittedCollectionReusesItsObjectsAndLeavesTheRestAsTheyWere)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Pen"><DesignerMarker squareSize="4 0 2"/>
        <ModelCollectionFitInMarkerView m_key="Monsters" template="#Pen/Monster" fitInType="Random"/>
        <Object name="Monster"><ModelContext/></Object>
      </Object>
    </Object>)");
    Engine::SceneObject* pen = screen.root->FindChild("Pen");
    screen.context->SetValue("Monsters", List({Map({{"Name", "A"}}), Map({{"Name", "B"}}), Map({{"Name", "C"}})}));
    screen.Frame();
    // Three rows give four children, because the template Monster is itself a child of the pen. It
    // stays at place 0, inactive, and the copies follow at 1 to 3.
    ASSERT_EQ(pen->ChildCount(), 4U);
    EXPECT_FALSE(pen->Child(0).ActiveSelf());
    for (std::size_t i = 1; i < 4; ++i)
    {
        const glm::vec3 at = pen->Child(i).GetTransform().LocalPosition();
        // The marker measures 4 by 2 around its centre, so a random place may lie up to 2 away in
        // x and 1 in z.
        EXPECT_LE(std::abs(at.x), 2.0F);
        EXPECT_LE(std::abs(at.z), 1.0F);
        // Index counts rows from zero while the copies start at child 1, so child 1 must hold 0
        // and child 3 must hold 2.
        EXPECT_EQ(Read(*pen->Child(i).GetComponent<ModelContext>(), "Index"), Core::Value(std::int32_t(i - 1)));
    }

    screen.context->SetValue("Monsters", List({Map({{"Name", "D"}}), Map({{"Name", "E"}})}));
    screen.Frame();
    // Two rows after three: children 1 and 2 are filled anew with D and E, nothing is created or
    // destroyed, and child 3 keeps C and stays active.
    ASSERT_EQ(pen->ChildCount(), 4U);
    EXPECT_EQ(Read(*pen->Child(1).GetComponent<ModelContext>(), "Name"), Core::Value("D"));
    EXPECT_EQ(Read(*pen->Child(3).GetComponent<ModelContext>(), "Name"), Core::Value("C"));
    EXPECT_TRUE(pen->Child(3).ActiveSelf());
}

TEST(SceneViewsTest, ContextsAreFilledByIndexByKeyByValueAndWhole)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Picked"><ModelContext/></Object>
      <Object name="Views">
        <ModelContextIndexView m_key="Pick" m_collectionKey="Rows" m_dataTarget="#Picked"/>
        <ModelContextKeyView m_key="Which" m_dataTarget="#Named"/>
        <ModelCollectionByValueView m_key="Rows" keyedBy="Name" targetContext="#ByName"/>
      </Object>
      <Object name="ByName"><ModelContext/></Object>
      <Object name="Named"><ModelContext/></Object>
      <Object name="Whole"><ModelContext/><ModelContextObjectView m_key="Detail" targetModelContext="#Whole"/></Object>
    </Object>)");
    auto* picked = screen.Find<ModelContext>("Picked");
    auto* named = screen.Find<ModelContext>("Named");
    auto* byName = screen.Find<ModelContext>("ByName");
    auto* whole = screen.Find<ModelContext>("Whole");
    screen.context->SetValue("Rows", List({Map({{"Name", "Ember"}}), Map({{"Name", "Frost"}})}));
    // Indexes count from zero, so 1 picks the second row, Frost.
    screen.context->SetValue("Pick", 1);
    // The value of Which is itself the name of a key. The view looks up Rows and hands its list to
    // the target, where it is read as Collection.
    screen.context->SetValue("Which", "Rows");
    screen.context->SetValue("Detail", Map({{"Level", 3}}));
    screen.Frame();
    EXPECT_EQ(Read(*picked, "Name"), Core::Value("Frost"));
    EXPECT_NE(Read(*named, "Collection"), std::nullopt);
    EXPECT_NE(Read(*byName, "Ember/Name"), std::nullopt);
    EXPECT_NE(Read(*byName, "Frost"), std::nullopt);
    EXPECT_EQ(Read(*whole, "Level"), Core::Value(3));

    {
        // The expectation lives for this block, which holds the writes and the one frame that must
        // log the bad keyedBy.
        Testing::ExpectLog bad("CollectionByValueView has a bad keyedBy [Name]");
        // Index 2 is past the end of the old list of two rows and of the new list of one, so it
        // does not matter which change is heard first.
        screen.context->SetValue("Pick", 2);
        screen.context->SetValue("Which", "Missing");
        screen.context->SetValue("Rows", List({Map({{"Title", "x"}})}));
        screen.context->ClearValue("Detail");
        screen.Frame();
    }
    // An index past the end and a name nobody holds clear their targets; a list with nothing to key clears too.
    EXPECT_TRUE(picked->Empty());
    EXPECT_TRUE(named->Empty());
    EXPECT_TRUE(byName->Empty());
    EXPECT_TRUE(whole->Empty());
}

TEST(SceneViewsTest, SizesScaleByTheirAssetOrBaselineAndAMissingDivisorKeepsTheScale)
{
    Testing::ViewScreen screen;
    screen.Make(R"(<Object name="Screen"><ModelContext/>
      <Object name="Plain"><ModelSizeView m_key="Aesthetic"/></Object>
      <Object name="Sprite"><SpriteRenderer/><ModelSizeView m_key="Aesthetic"/></Object>
    </Object>)");
    screen.context->SetValue("Aesthetic", Map({{"size", 3.0F}, {"baselineSize", 2.0F}, {"assetSize", 6.0F}}));
    screen.Frame();
    // The object without a sprite is scaled by size over baselineSize, 3 / 2 = 1.5. The one with a
    // SpriteRenderer is scaled by size over assetSize, 3 / 6 = 0.5.
    EXPECT_FLOAT_EQ(screen.root->FindChild("Plain")->GetTransform().LocalScale().x, 1.5F);
    EXPECT_FLOAT_EQ(screen.root->FindChild("Sprite")->GetTransform().LocalScale().y, 0.5F);

    Testing::ExpectLog missing("ModelSizeView of Sprite has no size to scale from; its scale is kept");
    // The new map has no assetSize. Plain still has a divisor and goes to 3 / 1 = 3, while Sprite
    // logs the message and stays at 0.5.
    screen.context->SetValue("Aesthetic", Map({{"size", 3.0F}, {"baselineSize", 1.0F}}));
    screen.Frame();
    EXPECT_FLOAT_EQ(screen.root->FindChild("Plain")->GetTransform().LocalScale().x, 3.0F);
    EXPECT_FLOAT_EQ(screen.root->FindChild("Sprite")->GetTransform().LocalScale().y, 0.5F);
}

TEST(SceneViewsTest, ACharacterShowsOnlyALookWithASpriteUnderItsOwnSpriteKey)
{
    struct Case
    {
        const char* name;
        const char* spriteKey;
        const char* lookKey;
        bool shown;
    };
    // A character is shown when the look has an entry under the very key the character reads. In
    // the last row the look fills "sprite" but the character reads "icon", so it stays hidden.
    static constexpr Case CASES[] = {
        {"no sprite in the look", "sprite", "colorPalette", false},
        {"the default key", "sprite", "sprite", true},
        {"a key of its own", "icon", "icon", true},
        {"the default key where the character reads its own", "icon", "sprite", false},
    };
    for (const Case& c : CASES)
    {
        SCOPED_TRACE(c.name);
        Testing::ViewScreen screen;
        // The screen does not register the stage types itself. They must be added before Make,
        // since the template names CharacterRenderer.
        screen.registry.Add(EngineLib::StageComponentTypes());
        screen.Make(std::string(R"(<Object name="Screen"><ModelContext/>
          <Object name="Hero"><CharacterRenderer m_spriteKey=")") +
                    c.spriteKey + R"("/><ModelCharacterRendererView/></Object>
        </Object>)");
        auto* character = screen.Find<EngineLib::CharacterRenderer>("Hero");
        // The view has no key in the template and still follows Aesthetic, which is therefore its
        // default.
        screen.context->SetValue("Aesthetic", Map({{c.lookKey, "art/characters/critter"}}));
        screen.Frame();
        EXPECT_EQ(character->Enabled(), c.shown);
    }
}
