/*
 * Checks the script variables that publish live state: a model context's blackboard, a scene
 * object, and a value from connection storage. A fresh variable database is installed for each
 * test, and the components and the manager work on the same variable objects that the fixture
 * holds, so a test writes on one side and reads on the other.
 */
#include <gtest/gtest.h>

#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Tasks/MainThreadContext.h"
#include "Engine/Scene/SceneTestSupport.h"
#include "EngineLib/Variables/ContextVariables.h"
#include "EngineLib/Variables/ScriptableVariableDatabase.h"
#include "EngineLib/Variables/ScriptableVariableManager.h"

using EngineLib::ScriptableVariableDatabase;

namespace
{

class ContextVariablesTest : public ::testing::Test
{
protected:
    ContextVariablesTest()
    {
        // Binds this thread as the main one, so writes made by the tests take effect at once.
        Core::MainThreadContext::BindCurrentThread();
        ScriptableVariableDatabase::LoadInstance(std::make_shared<ScriptableVariableDatabase>(
            ScriptableVariableDatabase::Variables{playerId, boxedPlayerId, selected, shown}));
    }
    // The database instance is static, so it's taken away before the next test can see these
    // variables.
    ~ContextVariablesTest() override { ScriptableVariableDatabase::LoadInstance(nullptr); }

    std::shared_ptr<EngineLib::LongScriptableVariable> playerId =
        std::make_shared<EngineLib::LongScriptableVariable>("playerId", 0, 0);
    // Same name as playerId but another kind; the database keeps both, and a lookup needs the name
    // and the kind.
    std::shared_ptr<EngineLib::ObjectScriptableVariable> boxedPlayerId =
        std::make_shared<EngineLib::ObjectScriptableVariable>("playerId");
    std::shared_ptr<EngineLib::ModelContextVariable> selected =
        std::make_shared<EngineLib::ModelContextVariable>("selected");
    std::shared_ptr<EngineLib::SceneObjectScriptableVariable> shown =
        std::make_shared<EngineLib::SceneObjectScriptableVariable>("shown");
};

} // namespace

TEST_F(ContextVariablesTest, AContextVariableHandsOnTheBlackboardOfItsContext)
{
    Engine::SceneManager manager;
    auto& context = manager.ActiveScene().CreateObject("Entry").AddComponent<EngineLib::ModelContext>();
    context.SetValue("Name", "Ember");

    EXPECT_TRUE(selected->GetVariableValue().Get().IsNone());
    selected->SetContext(&context);
    const Core::Value value = selected->GetVariableValue().Get();
    ASSERT_NE(value.GetMap(), nullptr);
    EXPECT_EQ((*value.GetMap())->at("Name"), Core::Value("Ember"));
    // The context's own blackboard: what the context holds later shows through it.
    context.SetValue("Level", 3);
    EXPECT_EQ((*value.GetMap())->at("Level"), Core::Value(3));

    // Switching this off hides the context, though it's still set.
    selected->m_modelContextFriendly = false;
    EXPECT_TRUE(selected->GetVariableValue().Get().IsNone());
}

TEST_F(ContextVariablesTest, APublishedSceneObjectStaysWhileDisabledAndGoesWithItsComponent)
{
    Engine::SceneManager manager;
    Testing::ManualFrames frames{manager};
    Engine::SceneObject& panel = manager.ActiveScene().CreateObject("Panel");
    auto& publisher = panel.AddComponent<EngineLib::SetScriptableSceneObject>();
    publisher.m_scriptableVariable = {"shown", shown};
    frames.Frame();
    EXPECT_EQ(shown->value().Get(), &panel);

    // Deactivating the panel doesn't withdraw the object. Destroying it does, and the variable
    // then gives null.
    panel.SetActive(false);
    frames.Frame();
    EXPECT_EQ(shown->value().Get(), &panel);

    manager.Destroy(panel);
    frames.Frame();
    EXPECT_EQ(shown->value().Get(), nullptr);
}

TEST_F(ContextVariablesTest, TheManagerBindsBothKindsOfOneNameAndDefaultsAreLookedUpByKind)
{
    struct Storage final : Core::IConnectionStorageData
    {
    } storage;
    storage.userId.SetValue(42);
    // One bind by name feeds both kinds: the typed variable and the boxed one, which gets the
    // number as a Core::Value.
    EngineLib::ScriptableVariableManager::BindScriptableVariable<std::int64_t>("playerId", storage.userId);
    EXPECT_EQ(playerId->value(), 42);
    EXPECT_EQ(boxedPlayerId->value(), Core::Value(std::int64_t{42}));

    storage.userId.SetValue(43);
    EXPECT_EQ(boxedPlayerId->value(), Core::Value(std::int64_t{43}));

    // Sets the default only. The current value stays at the 43 that came from the storage.
    EXPECT_TRUE(ScriptableVariableDatabase::TrySetDefaultVariable<std::int64_t>("playerId", 7));
    std::int64_t fallback = 0;
    EXPECT_TRUE(ScriptableVariableDatabase::TryGetDefaultVariable("playerId", fallback));
    EXPECT_EQ(fallback, 7);
    EXPECT_EQ(playerId->value(), 43);
    std::string text;
    EXPECT_FALSE(ScriptableVariableDatabase::TryGetDefaultVariable("playerId", text));
}
