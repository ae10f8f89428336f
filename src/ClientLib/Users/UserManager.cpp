#include "ClientLib/Users/UserManager.h"

#include "CoreLib/Log/Debug.h"
#include "TypeModel/Messages/Requests.h"
#include "TypeModel/Messages/Responses.h"

namespace Core
{

void UserManager::Describe(Systems::SystemDescription& description)
{
    description.Start("StartSystem", &UserManager::StartSystem);
    description.Stop("StopSystem", &UserManager::StopSystem);
}

namespace
{
constexpr std::uint64_t LISTENER_KEY = 1;
}

UserManager::UserManager(IConnectionManager& connection, IUserInformationStore& store, IDataCenter* dataCenter)
    : m_connection(connection), m_store(store), m_dataCenter(dataCenter)
{
    auto cache = std::make_shared<InternalUserManagerStorageData>();
    cache->users.reserve(32);
    m_cache = dataCenter != nullptr ? dataCenter->CreateData<IUserManagerStorageData>(std::move(cache))
                                    : std::make_shared<DataRef<InternalUserManagerStorageData>>(std::move(cache));
}

UserManager::~UserManager()
{
    StopSystem(ResetSettings::Default);
}

std::shared_ptr<Dependency::JobExecutionState> UserManager::StartSystem()
{
    m_connection.onServerResponse.Add(
        Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [this](const ResponsePtr& reply) { OnServerResponse(reply); }));
    auto job = std::make_shared<Dependency::JobExecutionState>();
    job->AddPendingTask(LoadStored());
    return job;
}

Task<> UserManager::LoadStored()
{
    try
    {
        std::shared_ptr<InternalUserManagerStorageData> stored =
            co_await m_store.Load(m_connection.storageData().userId.Value());
        if (stored != nullptr)
        {
            if (m_dataCenter != nullptr)
            {
                m_dataCenter->ChangeReference<IUserManagerStorageData, InternalUserManagerStorageData>(
                    std::move(stored));
            }
            else
            {
                m_cache->SwapReference(std::move(stored));
            }
        }
    }
    catch (const std::exception& error)
    {
        // The empty cache stays in use; replies fill it again.
        Debug::LogException(error);
    }
}

void UserManager::StopSystem(ResetSettings)
{
    m_connection.onServerResponse.Remove(Delegate<void(ResponsePtr)>(this, LISTENER_KEY, [](const ResponsePtr&) {}));
}

void UserManager::OnServerResponse(const ResponsePtr& reply)
{
    const auto* container = dynamic_cast<const IUserDataContainer*>(reply.get());
    if (container == nullptr)
    {
        return;
    }
    for (const UserPtr& user : container->GetUserDTOs())
    {
        if (user != nullptr)
        {
            UpdateUser(user);
        }
    }
    // Saved for every such reply, also one without records, as the blob service's copy is refreshed with it.
    m_store.Save(m_connection.storageData().userId.Value(), *m_cache->Ref());
}

void UserManager::UpdateUser(UserPtr user)
{
    const std::int64_t id = user->userId;
    m_cache->Ref()->users.insert_or_assign(id, user);
    onUserDTOChanged.Invoke(UserChange{id, user});
}

Task<UserPtr> UserManager::GetUser(std::int64_t userId, bool checkCached)
{
    if (checkCached)
    {
        const auto cache = m_cache->Ref();
        if (const auto found = cache->users.find(userId); found != cache->users.end())
        {
            co_return found->second;
        }
    }
    auto request = std::make_shared<Shared::NetMessages::GetUserInfoRequest>();
    request->targetUserIDs.push_back(userId);
    const ResponsePtr reply = co_await m_connection.SendRequest(request);
    const auto info = std::dynamic_pointer_cast<Shared::NetMessages::GetUserInfoResponse>(reply);
    if (info == nullptr || info->userInfoList.empty())
    {
        co_return nullptr;
    }
    co_return info->userInfoList.front();
}

Task<std::vector<UserPtr>> UserManager::GetUsers(std::vector<std::int64_t> userIds, bool checkCached)
{
    std::vector<UserPtr> result;
    result.reserve(4);
    std::vector<std::int64_t> missing;
    missing.reserve(userIds.size());
    const auto cache = m_cache->Ref();
    for (const std::int64_t id : userIds)
    {
        const auto found = checkCached ? cache->users.find(id) : cache->users.end();
        if (found != cache->users.end())
        {
            result.push_back(found->second);
        }
        else
        {
            missing.push_back(id);
        }
    }
    if (missing.empty())
    {
        co_return result;
    }
    auto request = std::make_shared<Shared::NetMessages::GetUserInfoRequest>();
    request->targetUserIDs = std::move(missing);
    const ResponsePtr reply = co_await m_connection.SendRequest(request);
    if (const auto info = std::dynamic_pointer_cast<Shared::NetMessages::GetUserInfoResponse>(reply); info != nullptr)
    {
        result.insert(result.end(), info->userInfoList.begin(), info->userInfoList.end());
    }
    co_return result;
}

Task<ResponsePtr> UserManager::ChangeUsername(std::string userName)
{
    auto request = std::make_shared<Shared::NetMessages::SendUsernameChangeRequest>();
    request->userName = std::move(userName);
    co_return co_await m_connection.SendRequest(request);
}

} // namespace Core
