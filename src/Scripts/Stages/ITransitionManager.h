#pragma once
/// Loading transitions: input off, the screen covered, a loading action run
/// behind the cover, a wait until the caller's condition holds, the
/// maintenance work asked for, then the cover lifted and input on again.
///
/// Every transition ends once its condition holds; a caller whose loading can
/// fail makes its condition hold on failure too, so that the cover and the
/// input block are always released.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "CoreLib/Systems/SystemName.h"
#include "Engine/Frame/Routine.h"

namespace Engine
{
struct Template;
}

namespace Scripts
{

/// Flags of the maintenance work of the next transition.
enum class TransitionOperation : std::uint8_t
{
    None = 0,
    /// Releases the assets nothing uses any more.
    ClearCache = 1,
    /// Sends the pending blobs, then the pending tutorial progress.
    SendPendingRequests = 2,
};

class ITransitionManager
{
    QUARRIN_SYSTEM_NAME(ITransitionManager, "Scripts.ITransitionManager")

public:
    using LoadingAction = std::function<void()>;
    /// Null counts as already complete.
    using LoadingCondition = std::function<bool()>;

    virtual ~ITransitionManager() = default;

    virtual bool isTransitioning() const = 0;
    /// Starts the transition on the scheduler and returns at once.
    virtual void PlayTransition(LoadingAction loadingAction, LoadingCondition loadingCompleteCondition) = 0;
    /// The transition as a routine, for callers that wait for its end.
    virtual Engine::Routine PlayTransitionRoutine(LoadingAction loadingAction,
                                                  LoadingCondition loadingCompleteCondition) = 0;
    /// The same behind the loading screen of that name (never behind transition objects).
    virtual Engine::Routine PlayUIScreenTransitionRoutine(std::string screenName, LoadingAction loadingAction,
                                                          LoadingCondition loadingCompleteCondition) = 0;
    /// The flags are used by the next transition that reaches its maintenance step, then reset.
    virtual ITransitionManager& SetNextLoadingOperation(TransitionOperation operation) = 0;
    /// Makes the animated covers that later transitions pick from, replacing the current set.
    virtual void LoadScreenTransitionObjects(const std::vector<Engine::Template>& templates) = 0;
    /// Destroys the current set, once the running transition (if any) has ended.
    virtual void UnloadScreenTransitionObjects() = 0;
};

} // namespace Scripts
