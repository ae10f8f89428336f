#pragma once
/// The device's network interfaces as the system lists them, and whether any of
/// them can carry the game's traffic.
///
/// A desktop has no reachability notice of its own, so the client asks the
/// system for its interfaces whenever it wants to know. An interface carries
/// traffic when it is up, running and holds an address that reaches past its
/// own link. Loopback carries traffic only for a server on loopback itself (a
/// development server on this machine); for any other server it says nothing
/// about the network.

#include <string>
#include <string_view>
#include <vector>

namespace Platform
{

struct NetworkInterface
{
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    /// The interface's IPv4 and IPv6 addresses in numeric form.
    std::vector<std::string> addresses;
};

/// The system's interfaces, one entry per name; empty when the system will not tell.
std::vector<NetworkInterface> ListNetworkInterfaces();

/// Whether any of `interfaces` can carry traffic to a server, loopback counting only when
/// `serverOnLoopback`. Link-local addresses count for nothing: every interface that is up has one.
bool AnyInterfaceCarriesTraffic(const std::vector<NetworkInterface>& interfaces, bool serverOnLoopback);

/// Whether the host of an address such as "http://127.0.0.1:8080/path" is this machine: "localhost",
/// 127.0.0.0/8 or ::1. An address without a host is not.
bool IsLoopbackAddress(std::string_view address);

} // namespace Platform
