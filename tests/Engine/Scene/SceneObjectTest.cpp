/*
 * Checks the life of scene objects and their components: when hooks run, when destroyed things
 * disappear, how look-ups walk the hierarchy and how transforms combine. Tests that depend on time
 * drive a SceneManager through ManualFrames, while the others act on the scene directly and need
 * no frame. Hook order is read from a journal of strings that JournalComponent fills. Destruction
 * is asked for in one call and carried out at the end of the next frame, so checks stand on both
 * sides of that frame.
 */
#include <gtest/gtest.h>

#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneTestSupport.h"

using Engine::SceneManager;
using Engine::SceneObject;
using Testing::JournalComponent;
using Testing::ManualFrames;

namespace
{
using Journal = std::vector<std::string>;

struct ILabelled
{
    // ILabelled has no tie to Component, so finding a Labelled through it tests look-up by
    // interface and not by component class.
    virtual ~ILabelled() = default;
};
struct Labelled : Engine::Component, ILabelled
{
};
} // namespace

TEST(SceneObjectTest, HooksRunInFrameOrderAndEnableHooksAtOnce)
{
    Journal journal; // outlives the manager, whose teardown still writes to it
    SceneManager manager;
    ManualFrames frames(manager);
    SceneObject& object = manager.ActiveScene().CreateObject("A");
    object.AddComponent<JournalComponent>(journal);
    // No frame has run yet: create and enable happen inside AddComponent, while start waits for
    // the first frame.
    EXPECT_EQ(journal, (Journal{"c:create", "c:enable"}));

    frames.Frame();
    object.SetActive(false);
    EXPECT_EQ(journal, (Journal{"c:create", "c:enable", "c:start", "c:update", "c:late", "c:disable"}));

    journal.clear();
    frames.Frame();
    // An inactive object gets neither update nor late update.
    EXPECT_TRUE(journal.empty());
    object.SetActive(true);
    manager.Destroy(object);
    EXPECT_EQ(journal, (Journal{"c:enable"}));
    frames.Frame();
    // The object asked to be destroyed still lives through the whole frame, and disable comes
    // before destroy. Start is absent because it ran before the object was first switched off.
    EXPECT_EQ(journal, (Journal{"c:enable", "c:update", "c:late", "c:disable", "c:destroy"}));
}

TEST(SceneObjectTest, HandlesReadNullOnlyAfterTheEndOfTheFrame)
{
    SceneManager manager;
    ManualFrames frames(manager);
    SceneObject& parent = manager.ActiveScene().CreateObject("Parent");
    SceneObject& child = parent.CreateChild("Child");
    auto& component = child.AddComponent<Labelled>();
    Engine::Handle<SceneObject> childHandle = child.GetHandle();
    Engine::Handle<Labelled> componentHandle = component.HandleAs<Labelled>();

    manager.Destroy(parent);
    // Destroying the parent dooms the child and its component too, yet both stay reachable until
    // the frame ends.
    EXPECT_TRUE(childHandle);
    EXPECT_TRUE(componentHandle);
    frames.Frame();
    EXPECT_FALSE(childHandle);
    EXPECT_FALSE(componentHandle);
    // Going through an empty handle throws instead of following a dead pointer.
    EXPECT_THROW((void)componentHandle->Enabled(), std::logic_error);
    EXPECT_EQ(manager.ComponentCount(), 0U);
}

TEST(SceneObjectTest, LooksUpComponentsByTypeOrInterfaceThroughTheHierarchy)
{
    SceneManager manager;
    SceneObject& top = manager.ActiveScene().CreateObject("Top");
    SceneObject& mid = top.CreateChild("Mid");
    SceneObject& leaf = mid.CreateChild("Leaf");
    auto& onMid = mid.AddComponent<Labelled>();
    leaf.AddComponent<Labelled>();

    // The search upwards begins at the leaf itself, so its own component wins over the one on Mid.
    EXPECT_EQ(leaf.GetComponentInParent<ILabelled>(), leaf.GetComponent<ILabelled>());
    EXPECT_EQ(top.GetComponentInChildren<ILabelled>(), static_cast<ILabelled*>(&onMid));
    mid.SetActive(false);
    // Switching Mid off hides its own component and the leaf's below it. Passing true brings
    // inactive objects back into the search.
    EXPECT_EQ(top.GetComponentInChildren<Labelled>(), nullptr);
    EXPECT_EQ(top.GetComponentInChildren<Labelled>(true), &onMid);
    EXPECT_FALSE(leaf.ActiveInHierarchy());
    // The leaf's own flag is untouched; only its place under an inactive parent makes it inactive
    // in the hierarchy.
    EXPECT_TRUE(leaf.ActiveSelf());
}

TEST(SceneObjectTest, ReparentingTellsBothSidesAndRefusesCycles)
{
    Journal journal;
    SceneManager manager;
    SceneObject& a = manager.ActiveScene().CreateObject("A");
    SceneObject& b = manager.ActiveScene().CreateObject("B");
    a.AddComponent<JournalComponent>(journal, "a");
    SceneObject& child = a.CreateChild("Child");
    child.AddComponent<JournalComponent>(journal, "child");
    b.AddComponent<JournalComponent>(journal, "b");
    journal.clear();

    child.SetParent(&b);
    // The moved child hears first, then the parent it left, then the one it joined.
    EXPECT_EQ(journal, (Journal{"child:parent", "a:children", "b:children"}));
    EXPECT_EQ(b.FindChild("Child"), &child);
    // B is now the parent of Child, so placing B under Child would close a loop.
    EXPECT_THROW(b.SetParent(&child), std::invalid_argument);
}

TEST(SceneObjectTest, WorldTransformFollowsParents)
{
    SceneManager manager;
    SceneObject& parent = manager.ActiveScene().CreateObject("P");
    SceneObject& child = parent.CreateChild("C");
    parent.GetTransform().SetLocalPosition({10, 0, 0});
    parent.GetTransform().SetLocalScale({2, 2, 2});
    child.GetTransform().SetLocalPosition({1, 1, 0});
    // The parent's scale applies before its position: 10 + 2 * 1 = 12 and 0 + 2 * 1 = 2.
    EXPECT_EQ(child.GetTransform().WorldPosition(), glm::vec3(12, 2, 0));
    parent.GetTransform().SetLocalEulerDegrees({0, 0, 90});
    const glm::vec3 rotated = child.GetTransform().WorldPosition();
    // The scaled offset (2, 2) turned by 90 degrees about z becomes (-2, 2), and adding (10, 0)
    // gives (8, 2). The tolerance absorbs rounding in the rotation.
    EXPECT_NEAR(rotated.x, 8.0F, 1e-5F);
    EXPECT_NEAR(rotated.y, 2.0F, 1e-5F);
}

TEST(SceneObjectTest, ScenesUnloadButKeptObjectsSurvive)
{
    SceneManager manager;
    ManualFrames frames(manager);
    Engine::Scene& first = manager.CreateScene("First");
    SceneObject& kept = first.CreateObject("Kept");
    SceneObject& dropped = first.CreateObject("Dropped");
    manager.KeepAcrossScenes(kept);
    auto keptHandle = kept.GetHandle();
    auto droppedHandle = dropped.GetHandle();

    manager.CreateScene("Second", false);
    // First is unloaded by the time this frame has ended, taking along the object that was not
    // marked to be kept.
    frames.Frame();
    EXPECT_TRUE(keptHandle);
    EXPECT_FALSE(droppedHandle);
    EXPECT_EQ(manager.FindScene("First"), nullptr);
    EXPECT_EQ(manager.ActiveScene().Name(), "Second");
}
