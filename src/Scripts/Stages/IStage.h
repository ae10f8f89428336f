#pragma once
/// A persistent scene of the game world (the village, a dungeon walk, a
/// combat): made once, shown or hidden, never destroyed. The stage on top of
/// the stage manager's stack is the one shown.

#include <string>

#include "CoreLib/Events/ActionSet.h"

namespace Scripts
{

class IStage
{
public:
    virtual ~IStage() = default;

    /// The scene the stage was authored in; also the key of its music.
    virtual std::string debugSceneName() const = 0;
    /// Raised when queued safe actions may run now.
    virtual Core::ActionSet<>& safeCheckpoint() = 0;
    virtual void Enable(bool enable) = 0;
    virtual void OnStagePushed() = 0;
    virtual void OnStagePopped() = 0;
    /// On top again because the stage above it was popped.
    virtual void OnStageReturned() = 0;
    virtual void ResetStage() = 0;
    virtual bool IsSafeToRunQueuedActions() = 0;
};

/// A scene object that reacts to a tap on a stage.
class IStageInteractible
{
public:
    virtual ~IStageInteractible() = default;
    virtual void OnSelected() = 0;
    virtual void OnDeselected() = 0;
};

} // namespace Scripts
