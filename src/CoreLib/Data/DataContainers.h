#pragma once
/// How a system offers its published data to other systems: the session data
/// (what it holds for the running session) and the storage data (what it keeps
/// on the device), each seen through the interface it was published under in
/// the data centre. Both return the current target of that shared reference.

#include <memory>

namespace Core
{

template <typename TSessionData>
class ISessionDataContainer
{
public:
    virtual ~ISessionDataContainer() = default;
    virtual std::shared_ptr<TSessionData> SessionData() const = 0;
};

template <typename TStorageData>
class IStorageDataContainer
{
public:
    virtual ~IStorageDataContainer() = default;
    virtual std::shared_ptr<TStorageData> StorageData() const = 0;
};

} // namespace Core
