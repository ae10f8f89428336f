#pragma once
/// The connect job's network check on a desktop: the network is reachable while
/// any of the system's interfaces can carry traffic to the game server.

#include <functional>
#include <string>
#include <vector>

#include "ClientLib/Connection/ConnectionAlerts.h"
#include "Platform/Network/NetworkInterfaces.h"

namespace Core
{

class DesktopNetworkReachability final : public INetworkReachability
{
public:
    using InterfaceList = std::function<std::vector<Platform::NetworkInterface>()>;

    /// `serverAddress` is the game server's; loopback counts only when that server is on loopback too.
    /// The interfaces are listed afresh at every check.
    explicit DesktopNetworkReachability(const std::string& serverAddress,
                                        InterfaceList interfaces = Platform::ListNetworkInterfaces);

    bool IsNetworkReachable() const override;

private:
    bool m_serverOnLoopback;
    InterfaceList m_interfaces;
};

} // namespace Core
