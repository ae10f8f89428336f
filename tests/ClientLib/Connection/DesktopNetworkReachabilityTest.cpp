/*
 * Checks the rule that decides whether a server address can be reached, by feeding it made-up
 * lists of network interfaces in place of the machine's own. A table covers the rule case by case,
 * a second test changes the list between two checks, and the last gives no list at all.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ClientLib/Connection/DesktopNetworkReachability.h"

using Core::DesktopNetworkReachability;
using Platform::NetworkInterface;

namespace
{
// As the cases below use them, the three flags say that the interface is up, that it has a carrier
// and that it is loopback.
const NetworkInterface LOOPBACK{"lo", true, true, true, {"127.0.0.1", "::1"}};
const NetworkInterface WIRED{"eth0", true, true, false, {"192.168.1.20", "fe80::1"}};
// Both addresses are link-local, one IPv6 (fe80::/10) and one IPv4 (169.254/16), so neither leads
// to a remote server.
const NetworkInterface WIRED_LINK_ONLY{"eth0", true, true, false, {"fe80::1", "169.254.7.7"}};
const NetworkInterface WIRED_NO_ADDRESS{"eth0", true, true, false, {}};
const NetworkInterface WIRED_DOWN{"eth0", false, false, false, {"192.168.1.20"}};
const NetworkInterface WIRED_NO_CARRIER{"eth0", true, false, false, {"192.168.1.20"}};
const NetworkInterface WIRELESS_V6{"wlan0", true, true, false, {"2001:db8::5"}};
} // namespace

TEST(DesktopNetworkReachabilityTest, ReachableOnlyThroughAnInterfaceThatCarriesTrafficToTheServer)
{
    struct Case
    {
        const char* name;
        std::string server;
        std::vector<NetworkInterface> interfaces;
        bool reachable;
    };
    const std::vector<Case> cases = {
        {"a wired address", "https://game.example.com/api", {LOOPBACK, WIRED}, true},
        {"an IPv6 address", "https://game.example.com", {LOOPBACK, WIRELESS_V6}, true},
        {"loopback alone, remote server", "https://game.example.com", {LOOPBACK}, false},
        {"loopback alone, server on 127/8", "http://127.0.0.1:8080", {LOOPBACK}, true},
        {"loopback alone, server named localhost", "http://LocalHost:9000/x", {LOOPBACK}, true},
        {"loopback alone, server on ::1", "http://[::1]:9000", {LOOPBACK}, true},
        {"loopback alone, a host that only starts like loopback", "http://127.example.com", {LOOPBACK}, false},
        {"loopback alone, user part names localhost", "http://localhost@game.example.com", {LOOPBACK}, false},
        {"only link-local addresses", "https://game.example.com", {LOOPBACK, WIRED_LINK_ONLY}, false},
        {"no address", "https://game.example.com", {WIRED_NO_ADDRESS}, false},
        {"interface down", "https://game.example.com", {WIRED_DOWN}, false},
        {"cable out", "https://game.example.com", {WIRED_NO_CARRIER}, false},
        {"loopback down, local server", "http://127.0.0.1:1", {{"lo", false, false, true, {"127.0.0.1"}}}, false},
        {"no interfaces", "http://127.0.0.1:1", {}, false},
    };
    for (const Case& test : cases)
    {
        SCOPED_TRACE(test.name);
        const DesktopNetworkReachability network(test.server, [&test] { return test.interfaces; });
        EXPECT_EQ(network.IsNetworkReachable(), test.reachable);
    }
}

TEST(DesktopNetworkReachabilityTest, ListsTheInterfacesAfreshAtEveryCheck)
{
    std::vector<NetworkInterface> interfaces = {LOOPBACK};
    // The list is captured by reference, so the interface added below is visible to the same
    // object at its second check.
    const DesktopNetworkReachability network("https://game.example.com", [&interfaces] { return interfaces; });
    EXPECT_FALSE(network.IsNetworkReachable());
    interfaces.push_back(WIRED);
    EXPECT_TRUE(network.IsNetworkReachable());
}

TEST(DesktopNetworkReachabilityTest, ThisMachineReachesAServerOnItsOwnLoopback)
{
    // The online tests run their servers on loopback; the connect job must not wait on them for a network.
    const DesktopNetworkReachability network("http://127.0.0.1:8080");
    EXPECT_TRUE(network.IsNetworkReachable());
}
