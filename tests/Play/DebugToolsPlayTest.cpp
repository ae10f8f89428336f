/*
 * Runs the debug widgets in a booted offline client and checks their effect on the session, the
 * stored blob and the player's holdings. The fixture boots first, because the session it then
 * looks up belongs to the running systems, and sets the secret code for the length of one test.
 * Widgets are made in the active scene and mostly called directly, with frames run only where a
 * component has to start, be enabled or hide itself.
 */
#include <gtest/gtest.h>

#include "ClientLib/Blobs/BlobManager.h"
#include "ClientLib/Connection/IConnectionManager.h"
#include "CoreLib/Context/ContextHandle.h"
#include "CoreLib/Systems/GameSystems.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Widgets/UILabel.h"
#include "Engine/Widgets/UIProgressBar.h"
#include "ModelBinding/Session/SessionData.h"
#include "Play/PlayClient.h"
#include "Scripts/Boot/GameLoader.h"
#include "Scripts/Debug/DebugAddToInventory.h"
#include "Scripts/Debug/DebugWidgets.h"
#include "SharedLib/Entities/EntityInstance.h"
#include "Support/LogExpectations.h"
#include "Support/TempFolder.h"

namespace
{

using Testing::PlayClient;

// In lower case, so that the same word in capitals can serve as a near miss.
constexpr const char* CODE = "quince";

/// A booted offline client with the developers' code set, and the switch as its player has it stored.
class DebugToolsPlayTest : public ::testing::Test
{
protected:
    // A fatal failure here makes GoogleTest skip the test's body, so the tests can use `session`
    // without checking it.
    void SetUp() override
    {
        ASSERT_TRUE(client.BootToVillage());
        Scripts::GameLoader::Environment().settings.debugCode = CODE;
        session = Core::Systems::GameSystems::Get<ModelBinding::SessionData>();
    }

    // The environment is reached by a static call and not through the fixture, so the code is
    // cleared to keep it from reaching a later test in the same process.
    void TearDown() override { Scripts::GameLoader::Environment().settings.debugCode.clear(); }

    template <typename T>
    T& Make(const char* name)
    {
        // Every call makes an object of its own, so two widgets made here never share one.
        Engine::SceneObject& object = client.App().Scenes().ActiveScene().CreateObject(name);
        return object.AddComponent<T>();
    }

    /// The switch as the player's blob holds it; none when it was never saved.
    std::optional<bool> StoredSwitch() const
    {
        auto blobs = Core::Systems::GameSystems::Get<Core::IBlobManager>();
        auto connection = Core::Systems::GameSystems::Get<Core::IConnectionManager>();
        auto loaded = blobs->LoadValue(connection->storageData().userId.Value(),
                                       std::string(ModelBinding::SessionData::SKIP_COMBAT_ANIMATIONS_BLOB),
                                       Core::LoadRequestOptions::FetchFromStorage);
        // The value is read at once, without running frames, so the load has to be complete
        // already.
        EXPECT_TRUE(loaded.IsCompleted());
        // Kept in a local because the pointer taken from it below points into it.
        const auto value = loaded.Get();
        const bool* flag = value.Get<bool>();
        return flag != nullptr ? std::optional<bool>(*flag) : std::nullopt;
    }

    // The order of these members matters: the client is built from the folder's path, so the
    // folder must come first, and destruction in reverse order releases the session, then the
    // client, and removes the folder last.
    Testing::TempFolder data;
    PlayClient client{data.Path()};
    std::shared_ptr<ModelBinding::SessionData> session;
};

TEST_F(DebugToolsPlayTest, TheCodeFlipsTheSkipSwitchAndOnlyTheExactCodeDoes)
{
    auto& interpreter = Make<Scripts::SecretCodeInterpreter>("Code");
    auto& label = interpreter.Object().AddComponent<Engine::UILabel>();
    interpreter.outputLabel = label.HandleAs<Engine::UILabel>();
    // The starting value is read, not assumed, and the table is written relative to it.
    const bool before = session->skipCombatAnimations;

    // With `before` false the switch goes false, false, true, true, false: only the two exact
    // entries flip it. The empty entry between them clears the label and leaves the switch alone,
    // which also shows that the label follows the latest input.
    const struct
    {
        const char* input;
        bool skipping;
        const char* shown;
    } STEPS[] = {
        {"QUINCE", before, ""},
        {"quinc", before, ""},
        {CODE, !before, before ? Scripts::SecretCodeInterpreter::RESTORED : Scripts::SecretCodeInterpreter::SKIPPED},
        {"", !before, ""},
        {CODE, before, before ? Scripts::SecretCodeInterpreter::SKIPPED : Scripts::SecretCodeInterpreter::RESTORED},
    };
    for (const auto& step : STEPS)
    {
        SCOPED_TRACE(step.input);
        interpreter.SetCode(step.input);
        EXPECT_EQ(session->skipCombatAnimations, step.skipping);
        EXPECT_EQ(label.Text(), step.shown);
    }
    // Two flips lead back to the start, yet an unsaved switch would give none here and fail, so
    // this also proves that the flips were stored.
    EXPECT_EQ(StoredSwitch(), before);
}

// With the code cleared, an empty input equals it, so a plain comparison would match; the first
// call covers that case and the second the code that used to be valid.
TEST_F(DebugToolsPlayTest, WithoutACodeSetNothingMatches)
{
    Scripts::GameLoader::Environment().settings.debugCode.clear();
    auto& interpreter = Make<Scripts::SecretCodeInterpreter>("Code");
    const bool before = session->skipCombatAnimations;
    interpreter.SetCode("");
    interpreter.SetCode(CODE);
    EXPECT_EQ(session->skipCombatAnimations, before);
}

TEST_F(DebugToolsPlayTest, TheToggleShowsTheSwitchWhenEnabledAndSavesWhatItIsSetTo)
{
    auto& code = Make<Scripts::SecretCodeInterpreter>("Code");
    Engine::SceneObject& panel = client.App().Scenes().ActiveScene().CreateObject("Panel");
    // The toggle is a child so that switching the panel off and on disables and enables it without
    // touching its own active flag.
    Engine::SceneObject& box = panel.CreateChild("Toggle");
    auto& toggle = box.AddComponent<Engine::UIToggle>();
    auto& driver = box.AddComponent<Scripts::DebugToggleCombatSkipAnimations>();
    // Lets the new components start, so that the toggle has taken its first value from the
    // session.
    client.Frames(2);
    ASSERT_FALSE(session->skipCombatAnimations);
    EXPECT_FALSE(toggle.Value());

    // A change through the code shows only once the panel is enabled again.
    code.SetCode(CODE);
    ASSERT_TRUE(session->skipCombatAnimations);
    EXPECT_FALSE(toggle.Value());
    // The frame between the two calls lets the panel be seen as inactive before it is enabled
    // again.
    panel.SetActive(false);
    client.Frames(1);
    panel.SetActive(true);
    client.Frames(1);
    EXPECT_TRUE(toggle.Value());

    // The toggle is changed silently and the driver then called by hand, so exactly one call does
    // the saving. The driver takes the toggle's value: false on the box turns the session's true
    // into false.
    toggle.SetWithoutNotify(false);
    driver.ToggleSkipAnimations(&driver.Object());
    EXPECT_FALSE(session->skipCombatAnimations);
    // Compared with a stored false; a switch that was never saved would be none and fail.
    EXPECT_EQ(StoredSwitch(), false);
}

TEST_F(DebugToolsPlayTest, ADebugObjectHidesItselfBeforeItsFirstFrame)
{
    auto& hidden = Make<Scripts::DebugObject>("Debug Panel");
    client.Frames(1);
    EXPECT_FALSE(hidden.Object().ActiveSelf());
}

TEST_F(DebugToolsPlayTest, AGrantAddsADefinitionOrATreeDrawAndSaysWhatItCannotName)
{
    auto& grant = Make<Scripts::DebugAddToInventory>("Grant");
    {
        const Testing::ExpectLog unnamed("Enter the name of an ObtainablesDefinition or Probability Tree");
        grant.AddToInventory();
    }
    // Taken after the empty request and compared after the unknown name, to show that a refused
    // grant changes nothing.
    const auto before = client.Holdings();
    {
        const Testing::ExpectLog unknown(
            "Could not add [NoSuchThing], not a defined ObtainablesDefinition or Probability Tree");
        grant.SetAdd("NoSuchThing");
        grant.AddToInventory();
    }
    EXPECT_EQ(client.Holdings(), before);

    const std::int64_t coins = client.Amount("Currency", "Coins");
    grant.SetAdd("StarterPurse");
    grant.AddToInventory();
    EXPECT_EQ(client.Amount("Currency", "Coins"), coins + 1500);

    // One draw: a sack of coins or a chip of gems.
    const std::int64_t gems = client.Amount("Currency", "Gems");
    grant.SetAdd("PvPSpoils");
    grant.AddToInventory();
    // `coins` dates from before the purse, so a sack means 1500 + 120 = 1620 above it, while a
    // chip leaves the coins at 1500 above and adds 3 gems.
    const bool sack = client.Amount("Currency", "Coins") == coins + 1500 + 120;
    const bool chip = client.Amount("Currency", "Gems") == gems + 3;
    // Two booleans differ only when exactly one is true, so this fails both for no draw and for a
    // draw that gave both.
    EXPECT_NE(sack, chip);
    client.Frames(5);
}

// A party that has no context of its own (yet) takes a grant as a client without a party does.
TEST_F(DebugToolsPlayTest, AGrantToAPartyWithoutItsContextStillAdds)
{
    auto& grant = Make<Scripts::DebugAddToInventory>("Grant");
    const ModelBinding::SessionData::EntityPtr party = session->playerLoadout.Value();
    ASSERT_NE(party, nullptr);
    // The context is moved out and kept, not destroyed, so that the party can have it back; the
    // check below confirms that the move left the party without one.
    Core::ContextHandle kept = std::move(party->context);
    ASSERT_FALSE(party->context);

    const std::int64_t coins = client.Amount("Currency", "Coins");
    grant.SetAdd("StarterPurse");
    {
        // The store's views, rebuilt after the grant, say that they cannot read the party either.
        const Testing::ExpectLog views("A store item's condition needs the player's loadout");
        grant.AddToInventory();
    }
    // Given back before frames run again, so that the rest of the client meets a complete party.
    party->context = std::move(kept);
    EXPECT_EQ(client.Amount("Currency", "Coins"), coins + 1500);
    client.Frames(5);
}

} // namespace
