/*
 * Drives the cloud services by hand from test scenes: one button opens the test scene, its panel
 * reports whether the Firebase manager is present and sends crash reports, and a chat helper posts
 * messages and trims old ones. Services are looked up among the registered game systems when
 * needed, and most actions do nothing when theirs is absent. Chat posting runs as a scene routine,
 * while the cleanup is a task that waits on the database.
 */
#include "Scenes/TestScenes/CloudProbes.h"

#include <stdexcept>

#include "ClientLib/Chat/ChatManager.h"
#include "ClientLib/Cloud/FirebaseManager.h"
#include "ClientLib/CrashReports/CrashlyticsManager.h"
#include "CoreLib/Log/Debug.h"
#include "CoreLib/Systems/GameSystems.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Text/Format.h"
#include "CoreLib/Time/DateTime.h"
#include "Engine/Scene/Scene.h"
#include "Engine/Scene/SceneManager.h"
#include "Engine/Scene/SceneObject.h"
#include "Engine/Templates/FieldKinds.h"
#include "Engine/Widgets/UILabel.h"
#include "Platform/Chat/IChatDatabase.h"
#include "Scenes/TestScenes/ProbeSystems.h"
#include "Scripts/Boot/GameLoader.h"

namespace Scenes
{

QUARRIN_DEFINE_COMPONENT(FirebaseTestButton, "Scenes.FirebaseTestButton", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&FirebaseTestButton::OnClick>("OnClick")))
QUARRIN_DEFINE_COMPONENT(
    FirebaseTestUtils, "Scenes.FirebaseTestUtils", Engine::Component,
    QUARRIN_FIELDS(Field<&FirebaseTestUtils::FirebaseAppStatus>("FirebaseAppStatus", 0)),
    QUARRIN_OPERATIONS(Operation<&FirebaseTestUtils::SendCrashlyticsError>("SendCrashlyticsError"),
                       Operation<&FirebaseTestUtils::SendCrashlyticsException>("SendCrashlyticsException"),
                       Operation<&FirebaseTestUtils::OnCloseClicked>("OnCloseClicked")))
QUARRIN_DEFINE_COMPONENT(ChatDebugUtil, "Scenes.ChatDebugUtil", Engine::Component, QUARRIN_FIELDS(),
                         QUARRIN_OPERATIONS(Operation<&ChatDebugUtil::BeginChatting>("BeginChatting"),
                                            Operation<&ChatDebugUtil::CleanupChatDB>("CleanupChatDB")))

namespace
{

// Joins table and channel with a slash; Cleanup appends a message's key in the same way to address
// a single message.
std::string GlobalChannelPath()
{
    return std::string(Core::ChatDBDefs::MESSAGES_TABLE_NAME) + "/" +
           std::string(Core::ChatDBDefs::GLOBAL_CHANNEL_NAME);
}

/// The registered chat service, or a new one over the registered chat database, registered for later callers.
std::shared_ptr<Core::IChatManager> ChatService()
{
    if (auto chat = Registered<Core::IChatManager>())
    {
        return chat;
    }
    const auto systems = Core::Systems::GameSystems::StaticInstance();
    const auto backend = Registered<Core::IFirebaseManager>();
    const auto scheduler = Registered<Core::IBehaviourUtility>();
    // The manager takes the backend and scheduler by reference, so both must exist. The database
    // is handed over as a plain pointer and is not part of this test.
    if (systems == nullptr || backend == nullptr || scheduler == nullptr)
    {
        return nullptr;
    }
    auto chat = std::make_shared<Core::ChatManager>(Registered<Platform::IChatDatabase>().get(), *backend, *scheduler);
    chat->StartSystem();
    // Registered only after it has started, so later callers find a running service, and a second
    // call returns this one instead of making another.
    systems->RegisterSystem<Core::IChatManager>(chat, false);
    return chat;
}

} // namespace

void FirebaseTestButton::OnClick()
{
    // A click on a hidden or disabled button is ignored, even when the operation is called
    // directly.
    if (!Object().ActiveInHierarchy() || !Enabled())
    {
        return;
    }
    if (Scripts::GameLoader* loader = Scripts::GameLoader::Instance())
    {
        loader->OpenSceneAdditive(SCENE_NAME);
    }
}

void FirebaseTestUtils::OnStart()
{
    // The cast gives null both when nothing is registered and when the registered service is
    // another implementation of the interface, so either case is reported as a failure below.
    m_fireMan = dynamic_cast<Core::FirebaseManager*>(Registered<Core::IFirebaseManager>().get());
    Engine::UILabel* status = FirebaseAppStatus.Get();
    if (m_fireMan == nullptr)
    {
        Core::Debug::LogError("Firebase Manager Not Found");
        // The label is optional: the log line is written with or without it.
        if (status != nullptr)
        {
            status->SetText("Init Failure");
        }
        return;
    }
    if (status != nullptr)
    {
        // This says that the manager was found; the backend is looked at separately and may still
        // be null.
        status->SetText("Init Success");
    }
    if (Platform::ICloudBackend* backend = m_fireMan->Backend())
    {
        backend->SetDebugLogging(true);
    }
}

void FirebaseTestUtils::SendCrashlyticsError()
{
    if (const auto crashReports = Registered<Core::ICrashlyticsManager>())
    {
        crashReports->Log(LOG_LINE);
    }
}

void FirebaseTestUtils::SendCrashlyticsException()
{
    // The exception is meant to leave this method uncaught, so that it travels the path a real
    // failure in a click would take.
    throw std::runtime_error(EXCEPTION_MESSAGE);
}

void FirebaseTestUtils::OnCloseClicked()
{
    // The scene is looked up by the same name the button opens, so the two stay paired; if it is
    // not loaded, nothing happens.
    if (Engine::Scene* scene = Manager().FindScene(FirebaseTestButton::SCENE_NAME))
    {
        Manager().UnloadScene(*scene);
    }
}

// At most one live helper is made this way. It belongs to the scene that is active at the time,
// and once it has been destroyed the next call makes a new one.
ChatDebugUtil& ChatDebugUtil::CreateInstance(Engine::SceneManager& scenes)
{
    if (ChatDebugUtil* alive = s_instance.Get())
    {
        return *alive;
    }
    ChatDebugUtil& made = scenes.ActiveScene().CreateObject("ChatDebugUtil").AddComponent<ChatDebugUtil>();
    s_instance = made.HandleAs<ChatDebugUtil>();
    return made;
}

void ChatDebugUtil::OnDestroy()
{
    // Another helper placed by a template may be destroyed while the shared one lives, so the
    // handle is cleared only by the object it points to.
    if (s_instance.Get() == this)
    {
        s_instance = {};
    }
}

void ChatDebugUtil::BeginChatting()
{
    const auto chat = ChatService();
    m_chatManager = chat.get();
    // The flag is never lowered in this code, so repeated clicks do not start a second routine.
    // When no service is available it stays unset, and a later click can try again.
    if (m_chatManager == nullptr || m_chatting)
    {
        return;
    }
    m_chatting = true;
    StartRoutine(ChatRoutine());
}

Engine::Routine ChatDebugUtil::ChatRoutine()
{
    // Endless by design; it waits before each post, so message 0 goes out after one second and
    // message 1 after two.
    for (int number = 0;; ++number)
    {
        co_yield Engine::Waits::Seconds{1.0};
        Core::ChatMessage message;
        message.channelId = 0;
        message.displayName = DISPLAY_NAME;
        message.message = Core::Format("ChatDebugUtil Message {0}", number);
        // The clock gives milliseconds since the Unix epoch, while the message stores DateTime
        // ticks, hence the conversion.
        message.timestamp =
            Core::DateTime::FromUnixMilliseconds(Scripts::GameLoader::Environment().clock->UtcNowMilliseconds()).ticks;
        m_chatManager->PostMessage(message);
    }
}

void ChatDebugUtil::CleanupChatDB()
{
    // Keeps the task in a member, so that its owner can follow the cleanup after this call has
    // returned.
    lastCleanup = Cleanup();
}

Core::Task<> ChatDebugUtil::Cleanup()
{
    const auto database = Registered<Platform::IChatDatabase>();
    if (database == nullptr)
    {
        co_return;
    }
    const std::string channel = GlobalChannelPath();
    // A limit of -1 asks for the whole channel, which is read here just to count it.
    const auto all = co_await database->ReadFirst(channel, -1);
    Core::Debug::Log(Core::Format("Number of Chat Messages in DB: {0}", static_cast<std::int64_t>(all.size())));
    // Also keeps the subtraction below above zero, so it can never turn into the -1 that means
    // everything.
    if (all.size() <= static_cast<std::size_t>(KEPT_MESSAGES))
    {
        co_return;
    }
    // Relies on the database giving the oldest first. If 100 were kept and 130 stored, this would
    // read the first 30.
    const auto oldest = co_await database->ReadFirst(channel, static_cast<int>(all.size()) - KEPT_MESSAGES);
    Core::Debug::Log(Core::Format("Removing the oldest {0} messages", static_cast<std::int64_t>(oldest.size())));
    for (const auto& [key, value] : oldest)
    {
        // Removes by key, one after another, so messages posted in the meantime are not touched.
        co_await database->Remove(channel + "/" + key);
    }
}

} // namespace Scenes
