// Objects destroyed while something of theirs is under way: a routine, a tween, a load, an animation.
// Run under the address and undefined-behaviour sanitizers, these show that nothing touches them afterwards.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "Engine/Animation/AnimationAssets.h"
#include "Engine/Animation/Animator.h"
#include "Engine/Content/ContentCatalog.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "Engine/Templates/TemplateLibrary.h"
#include "Engine/Templates/TemplateTestComponents.h"
#include "Engine/Widgets/Tweens.h"

using Engine::SceneObject;

namespace
{

/// Walks a few frames, writing to its own members at every step.
class Walker final : public Engine::Component
{
public:
    // The counter belongs to the test, which goes on reading it after this component has been
    // destroyed.
    explicit Walker(int& steps, bool destroySelf = false) : m_steps(steps), m_destroySelf(destroySelf) {}

protected:
    void OnStart() override { StartRoutine(Walk()); }

private:
    Engine::Routine Walk()
    {
        for (int i = 0; i < 10; ++i)
        {
            // The trail is a member, so a step resumed after the component was freed would write
            // into freed memory, and the address sanitizer would report it.
            m_trail.push_back(i);
            ++m_steps;
            if (m_destroySelf && i == 1)
            {
                // Destruction waits for the end of the frame; the rest of this step still runs on a live object.
                Manager().Destroy(Object());
                // This write comes after the call to Destroy and would itself hit freed memory if
                // destruction took place at once.
                m_trail.push_back(-1);
            }
            co_yield Engine::Waits::NextFrame{};
        }
    }

    int& m_steps;
    bool m_destroySelf;
    std::vector<int> m_trail;
};

struct Pack
{
    // The process id keeps test processes that run side by side from writing into, or removing,
    // each other's folder.
    std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("quarrin-midway-" + std::to_string(::getpid()));
    Pack() { std::filesystem::create_directories(folder); }
    ~Pack() { std::filesystem::remove_all(folder); }
    void Write(const std::string& file, const std::string& text) const
    {
        // Binary mode keeps the line ends as given. The stream is a temporary that closes at the
        // end of the statement, so the file is complete before the next step reads it.
        std::ofstream(folder / file, std::ios::binary) << text;
    }
};

} // namespace

TEST(DestroyMidwayTest, ARoutineStopsWithItsObjectWhoeverDestroysIt)
{
    Engine::SceneManager manager;
    Testing::ManualFrames frames(manager);
    int outside = 0;
    int itself = 0;
    SceneObject& parent = manager.ActiveScene().CreateObject("Parent");
    parent.CreateChild("Child").AddComponent<Walker>(outside);
    manager.ActiveScene().CreateObject("Self").AddComponent<Walker>(itself, true);

    frames.Frames(3);
    // Only the parent is named; the child that carries the Walker has to go with it.
    manager.Destroy(parent);
    frames.Frames(3);
    // One step a frame gives 3 before the call to Destroy. The object lives until the end of the
    // fourth frame, and RunRoutines comes before RunEndOfFrame, so a fourth step still counts.
    EXPECT_EQ(outside, 4);
    // The second step, with i at 1, asks for destruction. That frame's end carries it out, and the
    // four frames that follow add nothing.
    EXPECT_EQ(itself, 2);
}

TEST(DestroyMidwayTest, ATweenStopsWithItsObjectAndMayDestroyItFromItsEnd)
{
    Engine::SceneManager manager;
    Testing::ManualFrames frames(manager);
    SceneObject& moving = manager.ActiveScene().CreateObject("Moving");
    SceneObject& child = moving.CreateChild("Child");
    // Three frames of 0.1 cover about 0.3 of the tween's 1.0 second, so it is still under way when
    // its object is destroyed.
    Engine::TweenPosition::Begin(child, 1.0F, glm::vec3(10.0F, 0.0F, 0.0F));
    frames.Frames(3);
    const float reached = child.GetTransform().LocalPosition().x;
    EXPECT_GT(reached, 0.0F);
    // After the next end of frame the reference to the child dangles; the handle can still be
    // asked.
    const Engine::Handle<SceneObject> childHandle = child.GetHandle();
    manager.Destroy(moving);
    frames.Frames(3);
    EXPECT_FALSE(childHandle);

    // A tween whose end destroys the tweened object and its parent.
    SceneObject& popup = manager.ActiveScene().CreateObject("Popup");
    SceneObject& box = popup.CreateChild("Box");
    auto& tween = Engine::TweenPosition::Begin(box, 0.2F, glm::vec3(0.0F, 5.0F, 0.0F));
    const Engine::Handle<SceneObject> popupHandle = popup.GetHandle();
    // The callback runs while the tween on the box is still finishing. Since Destroy waits for the
    // end of the frame, control returns to a live tween.
    tween.AddOnFinished([&] { manager.Destroy(popup); });
    // Five frames make 0.5 seconds, enough for the 0.2 second tween to end and for the frame after
    // its callback to complete.
    frames.Frames(5);
    EXPECT_FALSE(popupHandle);
}

TEST(DestroyMidwayTest, ALoadThatEndsAfterItsObjectIsGoneFindsItGone)
{
    Pack pack;
    pack.Write("catalog.tsv", "Screens/Popup\tGameObject\tScreens\tpopup.xml\n"
                              "Data/Rooms\tTextAsset\tData\trooms.txt\n");
    pack.Write("popup.xml", "<Object name=\"Popup\"><Lamp brightness=\"0.8\"/><Object name=\"Inner\"/></Object>");
    pack.Write("rooms.txt", "rooms");
    Engine::ContentCatalog catalog(
        [](std::string_view id)
        {
            // The ids in catalog.tsv have capitals while the loads below ask in lower case.
            // Turning an id into a lower-case address lets "screens/popup" find "Screens/Popup".
            std::string address(id);
            for (char& c : address)
            {
                // Passing a negative char to tolower is undefined behaviour, so the character goes
                // through unsigned char first.
                c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
            }
            return address;
        });
    catalog.AddPack(pack.folder);
    Engine::ComponentRegistry registry;
    registry.Add(Testing::TestComponentTypes());
    Engine::TemplateLibrary library(registry);
    library.ServeCatalog(catalog);

    Engine::SceneManager manager;
    Testing::ManualFrames frames(manager);
    SceneObject& screen = manager.ActiveScene().CreateObject("Screen");
    // The callback below can run after the screen is gone, so it captures this handle and not the
    // reference.
    const Engine::Handle<SceneObject> screenHandle = screen.GetHandle();
    int made = 0;
    catalog.Load("screens/popup")
        ->OnCompleted(
            [&](Engine::LoadOperation& load)
            {
                auto asset = std::dynamic_pointer_cast<Engine::TemplateAsset>(load.Result());
                // Get gives null once the screen is destroyed, and the cast gives null for a
                // result of another type. In both cases nothing is made.
                if (SceneObject* parent = screenHandle.Get(); parent != nullptr && asset != nullptr)
                {
                    asset->source.Instantiate(*parent);
                    ++made;
                }
            });
    // A routine waiting on a load of its own.
    int waited = 0;
    struct Waiter final : Engine::Component
    {
        Engine::ContentCatalog* catalog = nullptr;
        int* waited = nullptr;
        void OnStart() override { StartRoutine(Wait()); }
        Engine::Routine Wait()
        {
            // The routine and its wait condition both share ownership of the load, so the
            // condition can be polled for as long as the routine waits.
            std::shared_ptr<Engine::LoadOperation> load = catalog->Load("data/rooms");
            co_yield Engine::Waits::Until{[load] { return load->IsDone(); }};
            // This writes through a pointer into the test's own counter, so a routine that
            // outlived its object would show up as a count of 1.
            ++*waited;
        }
    };
    auto& waiter = screen.CreateChild("Waiter").AddComponent<Waiter>();
    // OnStart reads both pointers, and it runs in the first frame, not inside AddComponent. They
    // must be set before that frame.
    waiter.catalog = &catalog;
    waiter.waited = &waited;

    // This frame runs OnStart, so the Waiter's load is already pending when the screen is
    // destroyed.
    frames.Frame();
    manager.Destroy(screen);
    frames.Frame();
    // The order matters: the frame before this has removed the screen, so the load ends with
    // nobody left to receive it. Stepping before that frame would find the handle live and make a
    // popup.
    catalog.Step();
    frames.Frames(2);
    EXPECT_EQ(made, 0);
    EXPECT_EQ(waited, 0);

    // The same load for a live parent makes the template, read once and kept.
    SceneObject& other = manager.ActiveScene().CreateObject("Other");
    std::shared_ptr<Engine::LoadOperation> again = catalog.Load("screens/popup");
    // The result is read only after this step has let the load finish.
    catalog.Step();
    auto asset = std::dynamic_pointer_cast<Engine::TemplateAsset>(again->Result());
    // The next lines dereference the asset, so the test has to stop here if the cast failed.
    ASSERT_NE(asset, nullptr);
    SceneObject& popup = asset->source.Instantiate(other);
    EXPECT_EQ(popup.GetComponent<Testing::Lamp>()->brightness, 0.8F);
    EXPECT_NE(popup.FindChild("Inner"), nullptr);
}

TEST(DestroyMidwayTest, AnAnimationEventMayDestroyItsOwnObject)
{
    Engine::SceneManager manager;
    Testing::ManualFrames frames(manager);
    SceneObject& slime = manager.ActiveScene().CreateObject("Slime");
    SceneObject& body = slime.CreateChild("Body");
    auto& animator = slime.AddComponent<Engine::Animator>();
    // The clip has two events, at 0.1 and 0.2 seconds. The listener destroys the object on the
    // first, so hearing the second would mean that the animator ran on after its object was gone.
    animator.SetController(Engine::ReadAnimatorController(R"(<AnimatorController name="pop">
  <state name="pop"><clip name="pop" length="0.3" loop="true">
    <track path="Body" property="Scale"><key time="0" value="1 1 1"/><key time="0.3" value="2 2 2"/></track>
    <event time="0.1" name="Pop"/><event time="0.2" name="After"/>
  </clip></state>
</AnimatorController>)",
                                                          "pop.xml", {}));
    const Engine::Handle<SceneObject> handle = slime.GetHandle();
    std::vector<std::string> heard;
    animator.AddEventListener(
        [&](const Engine::AnimationEvent& event)
        {
            heard.push_back(event.name);
            if (event.name == "Pop")
            {
                // The animator is in the middle of calling this listener, so its object has to
                // survive until the call has returned.
                manager.Destroy(slime);
            }
        });
    // Four frames of 0.1 would carry a live animator past both events and over the loop at 0.3.
    frames.Frames(4);
    EXPECT_FALSE(handle);
    EXPECT_EQ(heard, (std::vector<std::string>{"Pop"}));
    (void)body;
}
