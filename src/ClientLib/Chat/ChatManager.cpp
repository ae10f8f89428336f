/*
 * Connects the chat to the realtime database. StartSystem checks that the database has a root and
 * follows the global channel; each snapshot reaches OnGlobalChannel, which turns its entries into
 * ChatMessage values and raises the shared event that AddListener fills. PostMessage goes the
 * other way and writes into a channel's node. It depends on the root flag set by StartSystem, so
 * posting before the start is refused with a log entry.
 */
#include "ClientLib/Chat/ChatManager.h"

#include "CoreLib/Log/Debug.h"

namespace Core
{

void ChatManager::Describe(Systems::SystemDescription& description)
{
    description.Start("StartSystem", &ChatManager::StartSystem);
    description.Stop("StopSystem", &ChatManager::StopSystem);
}

std::string_view ChatDBDefs::ChannelNameById(std::int64_t channelId)
{
    switch (channelId)
    {
    case 0:
        return GLOBAL_CHANNEL_NAME;
    case 1:
        return LOCAL_CHANNEL_NAME;
    default:
        return {};
    }
}

// The channel id is left out because the path written by PostMessage already names the channel.
// OnGlobalChannel looks up these same three keys, so both sides have to change together.
std::shared_ptr<ValueMap> ChatMessage::ToDictionary() const
{
    auto map = std::make_shared<ValueMap>();
    (*map)["displayName"] = Value(displayName);
    (*map)["message"] = Value(message);
    (*map)["timeStamp"] = Value(timestamp);
    return map;
}

ActionSet<ChatMessage>& ChatManager::OnChatUpdated()
{
    // Created on first use. It belongs to no instance because the static OnGlobalChannel has none
    // to reach it through.
    static ActionSet<ChatMessage> event;
    return event;
}

ChatManager::ChatManager(Platform::IChatDatabase* database, const IFirebaseManager& backend,
                         IBehaviourUtility& scheduler)
    : m_database(database), m_backend(backend), m_scheduler(scheduler)
{
}

std::shared_ptr<Dependency::JobExecutionState> ChatManager::StartSystem()
{
    auto job = std::make_shared<Dependency::JobExecutionState>();
    // Added before the job is returned, so the caller sees it as pending until the scheduled
    // callback below releases it.
    job->AddPendingTask();
    // The realtime database belongs to the backend's application: without one there is no root to take.
    const IFirebaseManagerSessionData* backend = m_backend.SessionData();
    const Platform::ICloudBackend* application = backend != nullptr ? backend->FirebaseApp() : nullptr;
    // The order of the tests matters: the database is asked for its root only when it exists. The
    // application is null until the backend's dependency check has succeeded, so a start before
    // that finds no root.
    m_hasRoot = application != nullptr && m_database != nullptr && m_database->HasRoot();
    if (!m_hasRoot)
    {
        Debug::LogError("Firebase Root DB not found");
    }
    else
    {
        std::string missing;
        if (!m_database->HasChild(ChatDBDefs::CHANNEL_INFO_TABLE_NAME))
        {
            missing += "Channel Info Table Not Found\n";
        }
        if (!m_database->HasChild(ChatDBDefs::MESSAGES_TABLE_NAME))
        {
            missing += "Messages Table Not Found\n";
        }
        if (!m_database->HasChild(ChatDBDefs::USER_TABLE_NAME))
        {
            missing += "Users Table Not Found\n";
        }
        // Missing tables are gathered into one log entry and do not stop the start; the global
        // channel is followed regardless.
        if (!missing.empty())
        {
            Debug::LogError("Firebase Chat Database Error! -- " + missing);
        }
        // Follows "messages/global" with a limit of 1. The subscription is kept in a member
        // because it has to outlast this call.
        m_global = m_database->FollowLast(std::string(ChatDBDefs::MESSAGES_TABLE_NAME) + "/" +
                                              std::string(ChatDBDefs::GLOBAL_CHANNEL_NAME),
                                          1, &ChatManager::OnGlobalChannel);
    }
    // Also runs when no root was found, so a missing database does not hold up whoever waits for
    // the job. The callback holds the job itself and does not use the manager.
    m_scheduler.RunAfterFrames(1, [job] { job->RemovePendingTask(); });
    return job;
}

void ChatManager::PostMessage(const ChatMessage& message)
{
    if (!m_hasRoot)
    {
        Debug::LogError("Chat Service Unavailable: - DB Not Found");
        return;
    }
    const std::string_view channel = ChatDBDefs::ChannelNameById(message.channelId);
    if (channel.empty())
    {
        Debug::LogError("Chat message not sent: no channel has the id " + std::to_string(message.channelId));
        return;
    }
    // For channel 0 and timestamp 1700000000000 the path is "messages/global/1700000000000".
    const std::string path = std::string(ChatDBDefs::MESSAGES_TABLE_NAME) + "/" + std::string(channel) + "/" +
                             std::to_string(message.timestamp);
    m_database->UpdateChildren({{path, Value(message.ToDictionary())}});
}

void ChatManager::AddListener(Delegate<void(ChatMessage)> callback)
{
    if (callback)
    {
        OnChatUpdated().Add(std::move(callback));
    }
}

void ChatManager::OnGlobalChannel(const std::string* error, const ValueMap& snapshot)
{
    if (error != nullptr)
    {
        Debug::LogError("Database Error when trying to get new global chat messages");
        return;
    }
    for (const auto& [key, entry] : snapshot)
    {
        // An entry that is not a map cannot be a message and is skipped, without ending the loop
        // for the others.
        const auto* fields = entry.GetMap();
        if (fields == nullptr)
        {
            continue;
        }
        const auto text = [&](const char* name) -> const std::string*
        {
            const auto it = (*fields)->find(name);
            return it != (*fields)->end() ? it->second.GetText() : nullptr;
        };
        const std::string* displayName = text("displayName");
        const std::string* message = text("message");
        const auto stamp = (*fields)->find("timeStamp");
        // Null when the field is absent or not held as a 64-bit integer; both cases count as a
        // missing field below.
        const std::int64_t* timestamp = stamp != (*fields)->end() ? stamp->second.Get<std::int64_t>() : nullptr;
        // A message written without one of its fields is passed over rather than shown half empty.
        if (displayName == nullptr || message == nullptr || timestamp == nullptr)
        {
            continue;
        }
        // The id is fixed at 0 because only the global channel is followed and the stored entry
        // carries no channel id.
        OnChatUpdated().Invoke(ChatMessage{0, *displayName, *message, *timestamp});
    }
}

} // namespace Core
