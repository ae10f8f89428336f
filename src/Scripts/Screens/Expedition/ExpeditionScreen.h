#pragma once
/// The screen over a dungeon walk, on the default layer from the walk's start
/// to its end: the run's difficulty and rewards so far, the back button that
/// offers to leave (or, for a dungeon that cannot be left, to quit), and the
/// reward sprites that fly from the marker to the reward list whenever a
/// treasure is found. What is taken out of a choice box is no find of the
/// walk's, so a note names it instead.
///
/// Treasure is announced from the room's worker; the screen only re-posts it
/// to the main thread. A walk being replayed after a restart shows no flight.

#include <array>
#include <cstdint>
#include <memory>

#include "CoreLib/Events/Delegate.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Tasks/Task.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Variables/ScriptableVariable.h"
#include "Scripts/Dungeons/IDungeonStage.h"
#include "Scripts/UI/Collections/UICollection.h"
#include "Scripts/UI/Rewards/UIRewardEmitter.h"
#include "Scripts/UI/Screens/UIScreen.h"
#include "Scripts/UI/Widgets/BackButtonListener.h"
#include "SharedLib/Dungeons/DungeonSession.h"
#include "SharedLib/Dungeons/IDungeon.h"
#include "SharedLib/Rooms/IRoomLibrary.h"

namespace Core
{
class EntityInstance;
}

namespace Scripts
{

class ExpeditionScreen : public UIScreen, public Dungeons::IExpeditionScreen
{
    QUARRIN_COMPONENT(ExpeditionScreen)

public:
    static constexpr std::size_t EMITTER_POOL_SIZE = 8;
    static inline const char* const OPTIONAL_CONTENT_KEY = "optionalContent";
    static inline const char* const DIFFICULTY_KEY = "Difficulty";
    /// True while the note that a tapped tile cannot be reached from where the party stands shows.
    static inline const char* const NO_WAY_THERE_KEY = "NoWayThere";
    /// How long that note shows, in seconds of the game's time.
    static constexpr float NO_WAY_THERE_SECONDS = 2.0F;
    /// True while the note that names what the player just took out of a choice box shows, and the text id of
    /// that thing's name.
    static inline const char* const BOX_TAKEN_KEY = "BoxTaken";
    static inline const char* const BOX_TAKEN_NAME_KEY = "BoxTakenName";
    /// How long that note shows, in seconds of the game's time.
    static constexpr float BOX_TAKEN_SECONDS = 4.0F;
    /// The text id of the dungeon's name, from its display package; empty when it has none.
    static inline const char* const DUNGEON_NAME_KEY = "DungeonName";
    /// What the walk has found so far, one display dictionary per kind of reward: the shelf's list.
    static inline const char* const REWARDS_KEY = "Rewards";

    struct SetupParameters : IScreenSetupParameters
    {
        /// The walk's map, kept alive by `session`.
        Core::IDungeon* dungeon = nullptr;
        std::shared_ptr<Core::IDungeonSession> session;
        std::shared_ptr<Core::EntityInstance> playerLoadout;
        /// The level of the scroll the walk started from.
        std::int32_t level = 1;
    };

    Engine::Shared<EngineLib::BoolScriptableVariable> m_backButtonPressed;
    Engine::Handle<UICollection> m_rewardCollection;
    Engine::Handle<UIRewardEmitter> m_rewardEmitterTemplate;

    /// Writes "optionalContent" and "Difficulty" for the walk.
    void Setup(SetupParameters parameters);
    /// The set-up of those that start or resume a walk: the walk's map and the session's party.
    void Setup(Dungeons::ExpeditionScreenSetup setup) override;
    void Initialize() override;
    void OnPush() override;
    void OnPop() override;
    void OnReturn(UIScreen* fromScreen) override;
    void OnLeave(UIScreen* toScreen) override;

    /// Offers to leave the walk, or to quit the game when the dungeon cannot be left.
    void OnBackButtonPressed(bool pressed);
    void QuitGame();
    /// The screen's own leave button: what the back button does.
    void LeaveWalk() { OnBackButtonPressed(true); }
    void HandleDungeonTreasureGrantedMessage(const Core::RoomTreasureGrantedMessage& message);
    /// Shows for a while that the tile just tapped cannot be reached from where the party stands; a second tap
    /// shows it for the whole while again.
    void ShowNoWayThere();
    /// Names for a while what the player took out of a choice box, which is kept whatever becomes of the walk.
    void ShowBoxTaken(const Core::Data::Obtainable& taken);

    bool optionalContent() const { return m_optionalContent; }
    /// The walk's finds, amounts of one kind added together, in the order each kind was first found.
    const std::vector<Core::Data::Obtainable>& found() const { return m_found; }
    std::size_t nextEmitter() const { return m_rewardEmitterIndex; }

protected:
    /// Without a shared back button, the back key of this screen's own is read while it is on top.
    void OnUpdate() override;

private:
    void ShowDungeonValues();
    Engine::Routine HideNoWayThere();
    Engine::Routine HideBoxTaken();
    void ListenToBackButton(bool listen);
    void AnimateTreasure(std::vector<Core::Data::Obtainable> rewards);
    void AddFound(const std::vector<Core::Data::Obtainable>& rewards);
    static Core::Task<> ShowFound(std::vector<Core::Data::Obtainable> found, std::uint64_t version,
                                  Engine::Handle<ExpeditionScreen> self);
    static Core::Task<> FlyRewards(Engine::Handle<UIRewardEmitter> emitter, std::vector<Core::Data::Obtainable> rewards,
                                   Engine::Handle<ExpeditionScreen> self);
    static int SpriteCount(const Core::Data::Obtainable& reward);
    void PlaceOverMarker(UIRewardEmitter& emitter) const;
    glm::vec3 TargetOf(const UIRewardEmitter& emitter, const Core::Data::Obtainable& reward) const;

    std::size_t m_rewardEmitterIndex = 0;
    std::array<Engine::Handle<UIRewardEmitter>, EMITTER_POOL_SIZE> m_rewardEmitterPool{};
    bool m_optionalContent = true;
    SetupParameters m_setup;
    std::vector<Core::Data::Obtainable> m_found;
    std::uint64_t m_foundVersion = 0;
    Core::Subscription m_dungeonTreasaureGrantedSubscription;
    Core::Subscription m_boxTakenSubscription;
    Engine::RoutineHandle m_noWayThere;
    Engine::RoutineHandle m_boxTaken;
    BackButtonListener m_backListener{{this, &ExpeditionScreen::OnBackButtonPressed}};
};

} // namespace Scripts
