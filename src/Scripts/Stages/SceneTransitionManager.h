#pragma once
/// The loading transitions of the game (see ITransitionManager), behind one
/// of the current animated covers (the dungeon's) or, without any, behind the
/// "LoadingScreen" of the overlay layer.
///
/// A transition always ends: a loading action or a completion condition that
/// fails is logged and ends the wait, and a transition stopped half-way (its
/// routine destroyed) still turns input back on. The named variant pops only
/// its own loading screen, never whatever happens to top the layer (an error
/// alert, say). It also clears the caches when the platform runs low on
/// memory.

#include <memory>
#include <random>
#include <vector>

#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "Engine/Scene/Handle.h"
#include "Engine/Templates/FieldKinds.h"
#include "EngineLib/Behaviours/BehaviourSingleton.h"
#include "Scripts/Stages/ITransitionManager.h"

namespace Core
{
class IBehaviourUtility;
class IBlobManager;
class IUserGuideManager;
} // namespace Core

namespace Scripts
{

class IScreenManager;
class LoadingScreen;

class SceneTransitionManager final : public EngineLib::BehaviourSingleton<SceneTransitionManager>,
                                     public ITransitionManager,
                                     public Core::Systems::GameSystem
{
    QUARRIN_COMPONENT(SceneTransitionManager)

public:
    QUARRIN_SYSTEM(SceneTransitionManager, "Scripts.SceneTransitionManager")
    using Engine::Component::Object;

    static inline const char* const DEBUG_FILTER = "SceneTransitionManager";
    static inline const char* const LOADING_SCREEN = "LoadingScreen";
    static inline const char* const LOADING_COMPLETE = "LoadingComplete";

    /// The pause before the loading action and before the cover lifts, in seconds of game time.
    float m_loadingDelay = 1.0F;

    bool isTransitioning() const override { return m_isTransitioning; }
    void PlayTransition(LoadingAction loadingAction, LoadingCondition loadingCompleteCondition) override;
    Engine::Routine PlayTransitionRoutine(LoadingAction loadingAction,
                                          LoadingCondition loadingCompleteCondition) override;
    Engine::Routine PlayUIScreenTransitionRoutine(std::string screenName, LoadingAction loadingAction,
                                                  LoadingCondition loadingCompleteCondition) override;
    ITransitionManager& SetNextLoadingOperation(TransitionOperation operation) override;
    void LoadScreenTransitionObjects(const std::vector<Engine::Template>& templates) override;
    void UnloadScreenTransitionObjects() override;

    /// Empties the display and palette caches when `fullWipe`, and always releases the unused assets.
    static void ClearCaches(bool fullWipe);

    std::shared_ptr<Core::Dependency::JobExecutionState> StartSystem();
    void StopSystem(Core::ResetSettings reset);

    void BehaviourConstructor() override {}
    /// The registry's reference, which does not own the component.
    std::shared_ptr<SceneTransitionManager> AsShared()
    {
        return std::shared_ptr<SceneTransitionManager>(this, [](SceneTransitionManager*) {});
    }

protected:
    void OnLowMemory() override;

private:
    /// Input on and the flag cleared when it goes, however the transition ends.
    class Cover;

    Engine::Routine BehindObjects(LoadingAction loadingAction, LoadingCondition loadingCompleteCondition);
    Engine::Routine BehindLoadingScreen(LoadingAction loadingAction, LoadingCondition loadingCompleteCondition);
    /// Behind the loading screen of that name, popped once it is the top of the overlay again. The plain variant
    /// also waits until no screen moves, and turns input back on before the screen goes; the named one turns it
    /// on once the screen has gone.
    Engine::Routine BehindScreen(std::string screenName, bool plainLoadingScreen, LoadingAction loadingAction,
                                 LoadingCondition loadingCompleteCondition);
    /// Runs the action, then waits for the condition; both logged and ended on failure.
    Engine::Routine LoadBehindCover(LoadingAction loadingAction, LoadingCondition loadingCompleteCondition);
    void RunMaintenance();
    Engine::Routine DestroyObjectsAfterTransition(std::vector<Engine::Handle<Engine::SceneObject>> objects);
    void DestroyObjects(std::vector<Engine::Handle<Engine::SceneObject>>& objects);

    IScreenManager* m_screenManager = nullptr;
    Core::IBehaviourUtility* m_behaviourUtility = nullptr;
    Core::IBlobManager* m_blobManager = nullptr;
    Core::IUserGuideManager* m_userGuide = nullptr;
    std::vector<Engine::Handle<Engine::SceneObject>> m_loadingScreenTransitionObjects;
    bool m_isTransitioning = false;
    TransitionOperation operation = TransitionOperation::None;
    std::minstd_rand m_pick{std::random_device{}()};
};

} // namespace Scripts
