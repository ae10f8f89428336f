/*
 * Keeps the published reference pairs in one ordered map behind a mutex; Store replaces a whole
 * pair and Find hands out a copy of it.
 */
#include "CoreLib/Data/DataCenter.h"

namespace Core
{

void DataCenter::Describe(Systems::SystemDescription&) {}

void DataCenter::Store(const std::string& key, std::shared_ptr<IDataRef> interfaceRef,
                       std::shared_ptr<IDataRef> concreteRef)
{
    const std::lock_guard lock(m_lock);
    m_systemDataByInterface.insert_or_assign(key, Pair{std::move(interfaceRef), std::move(concreteRef)});
}

IDataCenter::Pair DataCenter::Find(const std::string& key) const
{
    const std::lock_guard lock(m_lock);
    const auto found = m_systemDataByInterface.find(key);
    // An unknown key gives two nulls, which RetrieveData returns as null.
    return found != m_systemDataByInterface.end() ? found->second : Pair{};
}

} // namespace Core
