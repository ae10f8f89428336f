/*
 * Settles once, at construction, whether the server address is loopback, then applies that answer
 * to the interfaces as listed at each check.
 */
#include "ClientLib/Connection/DesktopNetworkReachability.h"

#include <utility>

namespace Core
{

DesktopNetworkReachability::DesktopNetworkReachability(const std::string& serverAddress, InterfaceList interfaces)
    : m_serverOnLoopback(Platform::IsLoopbackAddress(serverAddress)), m_interfaces(std::move(interfaces))
{
}

bool DesktopNetworkReachability::IsNetworkReachable() const
{
    return Platform::AnyInterfaceCarriesTraffic(m_interfaces(), m_serverOnLoopback);
}

} // namespace Core
