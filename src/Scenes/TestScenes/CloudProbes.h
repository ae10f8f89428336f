#pragma once
/// The probes of the cloud services: a button that opens the cloud scene, the
/// scene's check of the cloud backend with its crash-report buttons, and the
/// chat probe, which posts a message a second into the global channel and
/// trims that channel to its newest messages. Results go to the log.

#include <cstdint>

#include "CoreLib/Tasks/Task.h"
#include "Engine/Frame/Routine.h"
#include "Engine/Scene/Component.h"
#include "Engine/Scene/Handle.h"

namespace Core
{
class IChatManager;
class FirebaseManager;
} // namespace Core

namespace Engine
{
class SceneManager;
class UILabel;
} // namespace Engine

namespace Scenes
{

/// Opens the cloud scene on top of the current one.
class FirebaseTestButton final : public Engine::Component
{
    QUARRIN_COMPONENT(FirebaseTestButton)

public:
    static constexpr const char* SCENE_NAME = "FirebaseInit";

    void OnClick();
};

/// The cloud scene's checks: whether the cloud backend is there, and test lines and failures for the crash
/// reports.
class FirebaseTestUtils final : public Engine::Component
{
    QUARRIN_COMPONENT(FirebaseTestUtils)

public:
    static constexpr const char* LOG_LINE = "Debug Testing of Crashlytics.Log()";
    static constexpr const char* EXCEPTION_MESSAGE = "Debug Testing of Crashlytics.LogException()";

    /// Set on the template: where "Init Success" or "Init Failure" shows.
    Engine::Handle<Engine::UILabel> FirebaseAppStatus;

    void SendCrashlyticsError();
    /// Fails with its test message; the error log reports the failure as any other.
    void SendCrashlyticsException();
    /// Unloads the cloud scene with everything in it.
    void OnCloseClicked();

    bool Found() const { return m_fireMan != nullptr; }

protected:
    void OnStart() override;

private:
    Core::FirebaseManager* m_fireMan = nullptr;
};

/// Posts "ChatDebugUtil Message N" as "CHATBOT" into the global channel once a second, and trims the channel.
class ChatDebugUtil final : public Engine::Component
{
    QUARRIN_COMPONENT(ChatDebugUtil)

public:
    static constexpr int KEPT_MESSAGES = 5;
    static constexpr const char* DISPLAY_NAME = "CHATBOT";

    /// The one probe: the living one, or a new one on an object of its own in the active scene.
    static ChatDebugUtil& CreateInstance(Engine::SceneManager& scenes);

    /// Starts posting. Without a registered chat service, one is made over the registered chat database and
    /// registered, since nothing else of the client needs it.
    void BeginChatting();
    /// Removes all but the newest messages of the global channel, oldest first; not awaited.
    void CleanupChatDB();

    /// Ends when the last trim has; for tests.
    Core::Task<> lastCleanup;

protected:
    void OnDestroy() override;

private:
    Engine::Routine ChatRoutine();
    static Core::Task<> Cleanup();

    static inline Engine::Handle<ChatDebugUtil> s_instance;
    Core::IChatManager* m_chatManager = nullptr;
    bool m_chatting = false;
};

} // namespace Scenes
