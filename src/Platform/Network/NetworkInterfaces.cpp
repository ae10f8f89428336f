/*
 * Asks the system for its network interfaces, sorts their addresses under one entry per interface
 * name, and decides from such a list whether traffic can leave the machine. A separate path takes
 * a server address apart down to its host and tells whether that host is this machine, which is
 * the answer the traffic check needs as its loopback flag. Both paths judge addresses in numeric
 * text form, parsed again with inet_pton, and no state is kept between calls.
 */
#include "Platform/Network/NetworkInterfaces.h"

#include <algorithm>
#include <cctype>
#include <map>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace Platform
{

namespace
{

bool IsLinkLocal(const std::string& address)
{
    in_addr v4{};
    if (inet_pton(AF_INET, address.c_str(), &v4) == 1)
    {
        // 169.254.0.0/16
        const std::uint32_t host = ntohl(v4.s_addr);
        return (host >> 16U) == 0xA9FEU;
    }
    // The top ten bits decide, hence the mask on the second byte: fe80::1 and febf::1 match,
    // fec0::1 does not.
    in6_addr v6{};
    if (inet_pton(AF_INET6, address.c_str(), &v6) == 1)
    {
        // fe80::/10
        return v6.s6_addr[0] == 0xFEU && (v6.s6_addr[1] & 0xC0U) == 0x80U;
    }
    // Counted as link-local, so text that cannot be read never makes an interface count as usable.
    return true; // not an address at all
}

bool IsLoopbackHost(std::string host)
{
    // std::tolower is undefined for negative values, so the lambda takes each character as
    // unsigned.
    std::transform(host.begin(), host.end(), host.begin(), [](unsigned char c) { return std::tolower(c); });
    if (host == "localhost" || host.ends_with(".localhost"))
    {
        return true;
    }
    in_addr v4{};
    if (inet_pton(AF_INET, host.c_str(), &v4) == 1)
    {
        return (ntohl(v4.s_addr) >> 24U) == 127U;
    }
    in6_addr v6{};
    if (inet_pton(AF_INET6, host.c_str(), &v6) == 1)
    {
        return IN6_IS_ADDR_LOOPBACK(&v6) || (IN6_IS_ADDR_V4MAPPED(&v6) && v6.s6_addr[12] == 127U); // ::ffff:127.x.x.x
    }
    return false;
}

std::string NumericAddress(const sockaddr* address)
{
    // INET6_ADDRSTRLEN is also long enough for IPv4 text. The caller passes only AF_INET or
    // AF_INET6, since every other family would be read here as an IPv6 structure.
    char text[INET6_ADDRSTRLEN] = {};
    const void* raw = address->sa_family == AF_INET
                          ? static_cast<const void*>(&reinterpret_cast<const sockaddr_in*>(address)->sin_addr)
                          : static_cast<const void*>(&reinterpret_cast<const sockaddr_in6*>(address)->sin6_addr);
    return inet_ntop(address->sa_family, raw, text, sizeof(text)) != nullptr ? std::string(text) : std::string();
}

} // namespace

std::vector<NetworkInterface> ListNetworkInterfaces()
{
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
    {
        return {};
    }
    // The system gives one entry per address; an interface without any still has one entry.
    std::map<std::string, NetworkInterface> byName;
    for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next)
    {
        if (entry->ifa_name == nullptr)
        {
            continue;
        }
        // Entries of the same name meet in one record: the flags are simply set again, the
        // addresses add up. The map also makes the result sorted by name.
        NetworkInterface& found = byName[entry->ifa_name];
        found.name = entry->ifa_name;
        found.up = (entry->ifa_flags & IFF_UP) != 0U;
        found.running = (entry->ifa_flags & IFF_RUNNING) != 0U;
        found.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0U;
        const sockaddr* address = entry->ifa_addr;
        if (address != nullptr && (address->sa_family == AF_INET || address->sa_family == AF_INET6))
        {
            std::string text = NumericAddress(address);
            if (!text.empty())
            {
                found.addresses.push_back(std::move(text));
            }
        }
    }
    // The list owns the names and addresses read above, so it is freed only after they were copied
    // into strings.
    freeifaddrs(list);

    std::vector<NetworkInterface> interfaces;
    interfaces.reserve(byName.size());
    for (auto& [name, found] : byName)
    {
        interfaces.push_back(std::move(found));
    }
    return interfaces;
}

bool AnyInterfaceCarriesTraffic(const std::vector<NetworkInterface>& interfaces, bool serverOnLoopback)
{
    return std::any_of(interfaces.begin(), interfaces.end(),
                       [serverOnLoopback](const NetworkInterface& candidate)
                       {
                           if (!candidate.up || !candidate.running || (candidate.loopback && !serverOnLoopback))
                           {
                               return false;
                           }
                           // An interface without addresses fails here, loopback included.
                           return std::any_of(candidate.addresses.begin(), candidate.addresses.end(),
                                              [&candidate](const std::string& address)
                                              { return candidate.loopback || !IsLinkLocal(address); });
                       });
}

bool IsLoopbackAddress(std::string_view address)
{
    const std::size_t scheme = address.find("://");
    std::string_view rest = scheme == std::string_view::npos ? address : address.substr(scheme + 3);
    rest = rest.substr(0, rest.find_first_of("/?#"));
    if (const std::size_t at = rest.rfind('@'); at != std::string_view::npos)
    {
        rest = rest.substr(at + 1);
    }
    std::string_view host;
    // IPv6 hosts need their brackets, because otherwise the first colon is taken as the start of
    // the port.
    if (rest.starts_with('['))
    {
        const std::size_t close = rest.find(']');
        if (close == std::string_view::npos)
        {
            return false;
        }
        host = rest.substr(1, close - 1);
    }
    else
    {
        host = rest.substr(0, rest.find(':'));
    }
    return !host.empty() && IsLoopbackHost(std::string(host));
}

} // namespace Platform
