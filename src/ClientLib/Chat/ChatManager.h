#pragma once
/// A small chat over the cloud backend's realtime database: messages are
/// posted into their channel's node, and the newest message of the global
/// channel is handed to every listener. Start-up does not create it; a
/// developer tool does.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ClientLib/Cloud/FirebaseManager.h"
#include "CoreLib/DependencyLoader/JobExecutionState.h"
#include "CoreLib/Events/ActionSet.h"
#include "CoreLib/Events/Subscription.h"
#include "CoreLib/Systems/GameSystem.h"
#include "CoreLib/Systems/ResetSettings.h"
#include "CoreLib/Systems/SystemName.h"
#include "CoreLib/Tasks/IBehaviourUtility.h"
#include "CoreLib/Values/Object.h"
#include "CoreLib/Values/Value.h"
#include "Platform/Chat/IChatDatabase.h"

namespace Core
{

namespace ChatDBDefs
{
inline constexpr std::string_view USER_TABLE_NAME = "users";
inline constexpr std::string_view CHANNEL_INFO_TABLE_NAME = "channel_info";
inline constexpr std::string_view MESSAGES_TABLE_NAME = "messages";
inline constexpr std::string_view GLOBAL_CHANNEL_NAME = "global";
inline constexpr std::string_view LOCAL_CHANNEL_NAME = "local";
/// The channel's name by id: 0 global, 1 local; empty for any other id.
std::string_view ChannelNameById(std::int64_t channelId);
} // namespace ChatDBDefs

struct ChatMessage
{
    std::int64_t channelId = 0;
    std::string displayName;
    std::string message;
    std::int64_t timestamp = 0;

    std::shared_ptr<ValueMap> ToDictionary() const;
};

struct ChannelMembershipInfo
{
    std::int64_t channelId = 0;
    bool isSubscribed = false;
};

struct ChatUser
{
    std::int64_t userId = 0;
    std::string displayName;
    std::int64_t guildId = 0;
    std::vector<ChannelMembershipInfo> channelIds;
};

struct ChatChannelInfo
{
    std::int64_t channelId = 0;
    std::string channelName;
    std::vector<std::int64_t> memberIds;
};

class IChatManager
{
    QUARRIN_SYSTEM_NAME(IChatManager, "Core.IChatManager")

public:
    virtual ~IChatManager() = default;
    virtual void PostMessage(const ChatMessage& message) = 0;
    virtual void AddListener(Delegate<void(ChatMessage)> callback) = 0;
};

class ChatManager final : public IChatManager, public Systems::GameSystem
{
public:
    QUARRIN_SYSTEM(ChatManager, "Core.ChatManager")

    /// Shared by every instance: listeners hear the global channel whichever instance follows it.
    static ActionSet<ChatMessage>& OnChatUpdated();

    /// `database` is null when the backend offers none.
    ChatManager(Platform::IChatDatabase* database, const IFirebaseManager& backend, IBehaviourUtility& scheduler);

    std::shared_ptr<Dependency::JobExecutionState> StartSystem();
    void StopSystem(ResetSettings) {}
    void JoinChannel(std::int64_t, std::int64_t) {}
    void LeaveChannel(std::int64_t, std::int64_t) {}

    void PostMessage(const ChatMessage& message) override;
    void AddListener(Delegate<void(ChatMessage)> callback) override;

private:
    static void OnGlobalChannel(const std::string* error, const ValueMap& snapshot);

    Platform::IChatDatabase* m_database;
    const IFirebaseManager& m_backend;
    IBehaviourUtility& m_scheduler;
    bool m_hasRoot = false;
    Subscription m_global;
};

} // namespace Core
