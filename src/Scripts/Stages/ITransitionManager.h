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

#include "CoreLib/Systems/SystemName.h"
#include "Engine/Frame/Routine.h"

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
    /// The flags are used by the next transition that reaches its maintenance step, then reset.
    virtual ITransitionManager& SetNextLoadingOperation(TransitionOperation operation) = 0;
};

} // namespace Scripts
