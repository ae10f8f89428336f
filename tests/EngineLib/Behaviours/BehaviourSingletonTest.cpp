/*
 * Checks the single-instance behaviour base and the helper whose functions and operations can be
 * called by name. Singletons are exercised by adding duplicates, destroying the instance and
 * creating it again, with and without a template. Destroyed objects disappear only when a frame
 * runs, so frames are stepped before the checks that rely on it. The helper is tested both
 * directly and through the component registry, as templates reach it.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/SceneTestSupport.h"
#include "Engine/Widgets/UISprite.h"
#include "Engine/Widgets/WidgetTestSupport.h"
#include "EngineLib/Behaviours/BehaviourHelper.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "EngineLib/Behaviours/BehavioursTypes.h"
#include "Support/LogExpectations.h"

using namespace EngineLib;

namespace
{
// Counts how often an instance is really set up. The counter is static and outlives a test, so a
// test that reads it must reset it first.
struct Only : BehaviourSingleton<Only>
{
    static inline int constructed = 0;
    void BehaviourConstructor() override { ++constructed; }
};

struct Toggle : Engine::Component
{
};
} // namespace

TEST(BehaviourSingletonTest, TheFirstInstanceStaysAndLaterOnesRemoveTheirObjects)
{
    Only::constructed = 0;
    Engine::SceneManager manager;
    Testing::ManualFrames frames(manager);
    Engine::SceneObject& first = manager.ActiveScene().CreateObject("First");
    Only& kept = first.AddComponent<Only>();
    Engine::SceneObject& second = manager.ActiveScene().CreateObject("Second");
    second.AddComponent<Only>();
    auto secondHandle = second.GetHandle();
    frames.Frame();

    // The later instance took its whole object with it, and the count of 1 below shows that it was
    // never set up.
    EXPECT_FALSE(secondHandle);
    EXPECT_EQ(Only::Instance().Get(), &kept);
    EXPECT_EQ(Only::constructed, 1);
    // With an instance alive this returns that one and adds no object, as the root count confirms.
    EXPECT_EQ(&Only::CreateInstance(manager), &kept);
    EXPECT_EQ(manager.ActiveScene().RootCount(), 1U);

    manager.Destroy(first);
    frames.Frame();
    EXPECT_FALSE(Only::Exists());
    Only& made = Only::CreateInstance(manager);
    // An object made on demand is named after the type.
    EXPECT_EQ(made.Object().Name(), "Only");
    EXPECT_EQ(Only::constructed, 2);
}

TEST(BehaviourSingletonTest, CreateInstanceFromATemplateNamesTheCopyAfterTheType)
{
    Engine::SceneManager manager;
    Testing::ManualFrames frames(manager);
    // The copy is called "Only", not "Systems/Only": the type's name replaces the template's.
    const Engine::Template source{"Systems/Only", [](Engine::SceneObject& o) { o.AddComponent<Only>(); }};
    Only& made = Only::CreateInstance(manager, &source);
    EXPECT_EQ(made.Object().Name(), "Only");
    EXPECT_EQ(Only::Instance().Get(), &made);
    const Engine::Template empty{"Empty", {}};
    // The live instance has to go first, and needs a frame to do so; otherwise CreateInstance
    // would return it and never look at the empty template.
    manager.Destroy(made.Object());
    frames.Frame();
    // A template that yields no such component is an error, not a reason to add one.
    EXPECT_THROW(Only::CreateInstance(manager, &empty), std::logic_error);
}

TEST(BehaviourHelperTest, FunctionsRunByNameAndChildWalksReachInactiveObjects)
{
    Engine::SceneManager manager;
    Engine::SceneObject& root = manager.ActiveScene().CreateObject("Root");
    auto& helper = root.AddComponent<BehaviourHelper>();
    ASSERT_NE(helper.functions, nullptr);
    const size_t before = Testing::LoggedEntries().size();
    helper.functions->RunFunction("HelloWorld");
    helper.functions->RunFunction("Missing");
    const auto entries = Testing::LoggedEntries();
    // Exactly one new entry: the known function logged its text, and the unknown name was passed
    // over silently.
    ASSERT_EQ(entries.size(), before + 1);
    EXPECT_EQ(entries.back().text, "Hello world");

    Engine::SceneObject& hidden = root.CreateChild("Hidden");
    Toggle& a = root.AddComponent<Toggle>();
    Toggle& b = hidden.AddComponent<Toggle>();
    hidden.SetActive(false);
    // The walk covers the root itself and also children that are inactive.
    BehaviourHelperFunctions::EnableComponentsInChildren<Toggle>(false, root);
    EXPECT_FALSE(a.Enabled());
    EXPECT_FALSE(b.Enabled());
    std::vector<Toggle*> visited;
    BehaviourHelperFunctions::RunActionOnChildren<Toggle>(root, [&](Toggle& t) { visited.push_back(&t); });
    // Children come before their parent, so the order is the hidden child, then the root.
    EXPECT_EQ(visited, (std::vector<Toggle*>{&b, &a}));
}

TEST(BehaviourHelperTest, TemplatesCallItsOperationsByName)
{
    Engine::ComponentRegistry registry;
    registry.Add(BehaviourComponentTypes());
    const Engine::ComponentType* type = registry.Find("BehaviourHelper");
    ASSERT_NE(type, nullptr);
    ASSERT_NE(type->create, nullptr);

    Testing::UiStage stage;
    auto& bar = stage.Add<Engine::UISprite>("Bar", {0, 0}, {100, 40});
    auto& badge = stage.Add<Engine::UISprite>("Badge", {0, 0}, {20, 20}, &bar.Object());
    badge.anchorTarget = bar.HandleAs<Engine::UIWidget>();
    // Left edge at 0 and right edge at 1 of the target, both without offset, make the badge
    // exactly as wide as the bar. That is why its width goes from 20 to 100 after the first frame.
    badge.leftAnchor = {true, 0.0F, 0.0F};
    badge.rightAnchor = {true, 1.0F, 0.0F};
    stage.root->AddComponent<BehaviourHelper>();
    badge.Object().AddComponent<BehaviourHelper>();
    stage.Frame();
    ASSERT_FLOAT_EQ(badge.Width(), 100.0F);

    // Between frames only the operations place the widget again: the panel's on the root, the widget's own.
    bar.SetDimensions(60.0F, 40.0F);
    registry.CallOnComponents(*stage.root, "test", "RebuildPanel", "");
    EXPECT_FLOAT_EQ(badge.Width(), 60.0F);
    // A different width from the step before, so the second operation has to do its own work to
    // pass.
    bar.SetDimensions(80.0F, 40.0F);
    registry.CallOnComponents(badge.Object(), "test", "SetWidgetDirty", "");
    EXPECT_FLOAT_EQ(badge.Width(), 80.0F);
}
