/*
 * Works out whether the host has a usable network and of which kind. ReadHostInterfaces collects
 * the facts per interface from the system, and Classify reduces such a list to one state without
 * touching the system. Forced builds a state from a given kind instead.
 */
#include "platform/NetworkState.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <sys/socket.h>

#include <map>
#include <memory>

namespace Platform {

namespace {

bool IsTunnelName(const std::string& name) {
    for (const char* prefix : {"tun", "tap", "wg", "ppp", "ipsec"})
        if (name.starts_with(prefix)) return true;
    return false;
}

} // namespace

NetworkState NetworkState::Classify(const std::vector<InterfaceInfo>& interfaces) {
    NetworkState state;
    bool wired = false;
    bool wireless = false;
    for (const auto& itf : interfaces) {
        // An interface counts only when it is up, running, not loopback and has an IP address, so
        // an unplugged port is ignored.
        if (!itf.up || !itf.running || itf.loopback || !itf.hasAddress) continue;
        if (itf.pointToPoint || IsTunnelName(itf.name)) {
            state.vpn = true;
            continue;
        }
        (itf.wireless ? wireless : wired) = true;
    }
    // A tunnel alone carries nothing without a link under it.
    state.available = wired || wireless;
    // Wireless wins when both links are usable. With only a tunnel up, the kind is None while vpn
    // is still true.
    state.kind = wireless ? Wifi : wired ? Ethernet : None;
    return state;
}

NetworkState NetworkState::Forced(const std::string& kind) {
    NetworkState state;
    if (kind.empty() || kind == None) return state;
    state.available = true;
    state.kind = kind;
    return state;
}

std::vector<InterfaceInfo> ReadHostInterfaces(const std::filesystem::path& sysRoot) {
    ifaddrs* raw = nullptr;
    if (getifaddrs(&raw) != 0) return {};
    // The list from getifaddrs must be released with freeifaddrs; the unique_ptr does so on each
    // way out, exceptions included.
    std::unique_ptr<ifaddrs, decltype(&freeifaddrs)> list(raw, &freeifaddrs);

    std::map<std::string, InterfaceInfo> byName;
    for (const ifaddrs* entry = list.get(); entry != nullptr; entry = entry->ifa_next) {
        if (entry->ifa_name == nullptr) continue;
        // getifaddrs gives one entry per address, so an interface can appear several times; the
        // map merges them by name.
        auto& itf = byName[entry->ifa_name];
        itf.name = entry->ifa_name;
        itf.up = (entry->ifa_flags & IFF_UP) != 0;
        itf.running = (entry->ifa_flags & IFF_RUNNING) != 0;
        itf.loopback = (entry->ifa_flags & IFF_LOOPBACK) != 0;
        itf.pointToPoint = (entry->ifa_flags & IFF_POINTOPOINT) != 0;
        const int family = entry->ifa_addr != nullptr ? entry->ifa_addr->sa_family : AF_UNSPEC;
        // The flag is only ever set, so a later entry of another family, such as a link-layer one,
        // does not clear it.
        if (family == AF_INET || family == AF_INET6) itf.hasAddress = true;
    }

    std::vector<InterfaceInfo> interfaces;
    interfaces.reserve(byName.size());
    for (auto& [name, itf] : byName) {
        std::error_code ec;
        // Linux exposes a "wireless" folder here for wireless devices. With the error code
        // overload, a failed lookup counts as not wireless instead of throwing.
        itf.wireless = std::filesystem::exists(sysRoot / "class/net" / name / "wireless", ec);
        interfaces.push_back(std::move(itf));
    }
    return interfaces;
}

} // namespace Platform
