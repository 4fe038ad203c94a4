/*
 * Checks how a list of network interfaces is reduced to one state: connected or not, the kind of
 * link, and whether a tunnel is present. Classify is tested on hand-made tables, Forced on kind
 * names, and only the last test reads the real host.
 */
#include "platform/NetworkState.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using Platform::InterfaceInfo;
using Platform::NetworkState;

// Returns an interface that counts as connected; the test then changes single flags to see which
// ones matter.
InterfaceInfo Link(std::string name, bool wireless = false) {
    InterfaceInfo itf;
    itf.name = std::move(name);
    itf.up = itf.running = itf.hasAddress = true;
    itf.wireless = wireless;
    return itf;
}

TEST(NetworkStateTest, ClassifiesTheInterfaceTable) {
    auto loopback = Link("lo");
    loopback.loopback = true;
    auto cableOut = Link("eth0");
    cableOut.running = false;
    auto noAddress = Link("eth1");
    noAddress.hasAddress = false;
    auto tunnel = Link("wg0");
    auto pointToPoint = Link("vpn7");
    pointToPoint.pointToPoint = true;

    struct Case {
        std::vector<InterfaceInfo> interfaces;
        NetworkState expected;
    };
    // Loopback, a link that is not running and one without an address do not count. Wi-Fi wins
    // over Ethernet even when listed second. A tunnel is known by a name such as wg0 or by the
    // point-to-point flag; it sets the last field but does not make the state connected by itself.
    const Case cases[] = {
        {{}, {false, NetworkState::None, false}},
        {{loopback, cableOut, noAddress}, {false, NetworkState::None, false}},
        {{loopback, Link("eth0")}, {true, NetworkState::Ethernet, false}},
        {{Link("eth0"), Link("wlan0", true)}, {true, NetworkState::Wifi, false}},
        {{tunnel}, {false, NetworkState::None, true}},
        {{Link("eth0"), tunnel}, {true, NetworkState::Ethernet, true}},
        {{Link("eth0"), pointToPoint}, {true, NetworkState::Ethernet, true}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(NetworkState::Classify(c.interfaces), c.expected);
}

TEST(NetworkStateTest, ForcedKindNoneMeansNoNetwork) {
    EXPECT_EQ(NetworkState::Forced("none"), (NetworkState{false, NetworkState::None, false}));
    EXPECT_EQ(NetworkState::Forced(""), (NetworkState{false, NetworkState::None, false}));
    EXPECT_EQ(NetworkState::Forced("wifi"), (NetworkState{true, "wifi", false}));
}

TEST(NetworkStateTest, HostTableAlwaysListsLoopback) {
    const auto interfaces = Platform::ReadHostInterfaces();
    EXPECT_TRUE(std::any_of(interfaces.begin(), interfaces.end(), [](const auto& i) { return i.loopback; }));
}

} // namespace
