/*
 * Checks an observer that copies values from one model context to another, for a single key or for
 * the whole context. PipeTo names the receiver, then ListenTo or ListenFrom names the source and
 * copies its present state at once. Later changes arrive when a frame is stepped. Disabling the
 * observer stops the copying, and enabling it copies the current state again. The last test reads
 * contexts through an inspector value.
 */
#include <gtest/gtest.h>

#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Model/ModelContext.h"
#include "EngineLib/Model/ModelContextObserver.h"

using EngineLib::BlackboardValueEventData;
using EngineLib::ModelContext;
using EngineLib::ModelContextInspectorValue;
using EngineLib::ModelContextObserver;

namespace
{

// Source, receiver and observer in one scene. Both contexts are on children of the object that
// carries the observer, so deactivating that object switches off all three.
struct Fixture
{
    Fixture() { Core::MainThreadContext::BindCurrentThread(); }

    void Frame()
    {
        // Work queued for the main thread runs before the frame is stepped, so that the frame
        // already sees its effects.
        Core::MainThreadContext::RunPending();
        frames.Frame();
    }

    Engine::SceneManager manager;
    Testing::ManualFrames frames{manager};
    Engine::SceneObject& screen = manager.ActiveScene().CreateObject("Screen");
    ModelContext& list = screen.CreateChild("Entry").AddComponent<ModelContext>();
    ModelContext& detail = screen.CreateChild("Detail").AddComponent<ModelContext>();
    ModelContextObserver& observer = screen.AddComponent<ModelContextObserver>();
};

// Returns no value for a missing key, which keeps an absent key apart from one that holds an empty
// value.
std::optional<Core::Value> Read(ModelContext& context, const std::string& key)
{
    Core::Value value;
    return context.SearchWithKey(key, value) ? std::optional<Core::Value>(value) : std::nullopt;
}

} // namespace

TEST(ModelContextObserverTest, AKeyIsPipedAtOnceThenOnEveryChangeAndItsRemovalClearsTheReceiver)
{
    Fixture f;
    f.list.SetValue("Name", "Ember");
    f.observer.PipeTo("Selected", &f.detail);
    f.observer.ListenTo("Name", &f.list);
    // No frame has been stepped yet: ListenTo itself copied the value, and stored it under the
    // receiver's key instead of the source's.
    EXPECT_EQ(Read(f.detail, "Selected"), Core::Value("Ember"));

    f.list.SetValue("Name", "Frost");
    f.Frame();
    EXPECT_EQ(Read(f.detail, "Selected"), Core::Value("Frost"));

    // The same context again keeps the key it follows.
    f.observer.ListenTo("Other", &f.list);
    EXPECT_EQ(f.observer.m_listenKey, "Name");

    f.list.ClearValue("Name");
    f.Frame();
    EXPECT_EQ(Read(f.detail, "Selected"), std::nullopt);

    // From here on the receiver must stay without the key, even though the source gets it again.
    f.observer.UnregisterFromListener();
    f.list.SetValue("Name", "Gale");
    f.Frame();
    EXPECT_EQ(Read(f.detail, "Selected"), std::nullopt);
}

TEST(ModelContextObserverTest, AWholeContextIsCopiedAfterEachFlushAndAnEmptyOneClearsTheReceiver)
{
    Fixture f;
    // The source is empty, so following it has to remove this value and tell whoever listens for
    // the key.
    f.detail.SetValue("Stale", 1);
    std::vector<EngineLib::UpdateValueEventType> heard;
    f.detail.RegisterForKeyChanged("Stale",
                                   {&f, 1, [&](const BlackboardValueEventData& e) { heard.push_back(e.eventType); }});
    f.observer.PipeTo("", &f.detail);
    f.observer.ListenFrom(&f.list);
    // Cleared with notification, before ListenFrom returns.
    EXPECT_EQ(heard, (std::vector{EngineLib::UpdateValueEventType::NonExistent}));
    EXPECT_TRUE(f.detail.Empty());

    f.list.SetValue("Level", 7);
    f.Frame();
    f.Frame();
    EXPECT_EQ(Read(f.detail, "Level"), Core::Value(7));

    // This also deactivates the observer, so the 8 set next must not reach the receiver, which
    // keeps 7.
    f.screen.SetActive(false);
    f.list.SetValue("Level", 8);
    f.Frame();
    EXPECT_EQ(Read(f.detail, "Level"), Core::Value(7));
}

// A stage hidden behind another keeps its observers off; shown again, they show what changed meanwhile.
TEST(ModelContextObserverTest, AnObserverEnabledAgainFollowsAgainAndCatchesUp)
{
    for (const bool wholeContext : {false, true})
    {
        SCOPED_TRACE(wholeContext ? "whole context" : "one key");
        Fixture f;
        f.list.SetValue("Level", 7);
        f.observer.PipeTo(wholeContext ? "" : "Level", &f.detail);
        if (wholeContext)
        {
            f.observer.ListenFrom(&f.list);
        }
        else
        {
            f.observer.ListenTo("Level", &f.list);
        }
        f.observer.SetEnabled(false);
        f.list.SetValue("Level", 8);
        f.Frame();
        EXPECT_EQ(Read(f.detail, "Level"), Core::Value(7));

        f.observer.SetEnabled(true);
        // Read without stepping a frame, so enabling itself must have copied the value missed
        // while disabled.
        EXPECT_EQ(Read(f.detail, "Level"), Core::Value(8));
        // One more change shows that the observer follows the source again and did not just copy
        // once.
        f.list.SetValue("Level", 9);
        f.Frame();
        EXPECT_EQ(Read(f.detail, "Level"), Core::Value(9));
    }
}

TEST(ModelContextObserverTest, AnInspectorValueReadsAKeyOrTheWholeContext)
{
    Fixture f;
    f.list.SetValue("Stats/Power", 12);
    Core::Value none;
    // Made without a context, the inspector value reports failure and does not need one to be
    // asked.
    EXPECT_FALSE(ModelContextInspectorValue().TryGetValue(none));

    Core::Value value;
    EXPECT_TRUE(ModelContextInspectorValue(&f.list, "Stats/Power").TryGetValue(value));
    EXPECT_EQ(value, Core::Value(12));
    // The key is a path from the top: Power is found under Stats and not by its last part alone.
    EXPECT_FALSE(ModelContextInspectorValue(&f.list, "Power").TryGetValue(value));

    // With no key given, the value is the whole context as a map, in which Stats is a top-level
    // entry.
    const Core::Value whole = ModelContextInspectorValue(&f.list).GetValue();
    ASSERT_NE(whole.GetMap(), nullptr);
    EXPECT_TRUE((*whole.GetMap())->contains("Stats"));
}
