#pragma once
/// The tutorial service as the rest of the client sees it: tutorials by name,
/// the relay of game events to the graphs that wait for them, the comic on
/// screen and the progress that waits for the server.
///
/// The service itself is a scene component (Scripts/Tutorial), whose running
/// tutorials are scene objects; this interface sits lower so that the
/// objective system and the loading transition can reach it.

#include <cstdint>
#include <string_view>

#include "CoreLib/Context/ContextContainer.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/Task.h"

namespace Core
{

class IUserGuideManager
{
    QUARRIN_SYSTEM_NAME(IUserGuideManager, "Core.IUserGuideManager")

public:
    virtual ~IUserGuideManager() = default;

    /// Starts the manifest's tutorial of that name (letter case aside), unless a copy runs, or it was completed
    /// and `forceStart` is false.
    virtual void StartTutorial(std::string_view tutorialName, bool forceStart) = 0;
    /// Does nothing: progress is kept on the server too, and a reset is the server's to make.
    virtual void ResetTutorialProgress() = 0;
    virtual bool IsTutorialActive(std::string_view tutorialName) const = 0;
    virtual bool IsAnyTutorialActive() const = 0;
    virtual bool IsTutorialCompleted(std::string_view tutorialName) const = 0;
    /// Hands a game event to every graph task that waits for its name; the context lives only during the call.
    virtual void SendEvent(std::string_view eventName, std::int64_t progress, ContextContainer* context,
                           std::int32_t eventSubType) = 0;
    virtual void ShowNextPanel() = 0;
    virtual void EndComic() = 0;
    /// Sends the queued progress rows in one request.
    virtual Task<void> SendPendingTutorialProgressToServer() = 0;
};

} // namespace Core
