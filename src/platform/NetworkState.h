#pragma once
// The host's network as the game sees it: whether any real interface can carry traffic, what kind
// it is, and whether a tunnel is up. Read from the interface table; the classification is a pure
// function so that tests feed it made-up interfaces.
#include <filesystem>
#include <string>
#include <vector>

namespace Platform {

struct InterfaceInfo {
    std::string name;
    bool up = false;
    bool running = false;
    bool loopback = false;
    bool pointToPoint = false;
    bool hasAddress = false; // an IPv4 or IPv6 address is assigned
    bool wireless = false;
};

struct NetworkState {
    static constexpr const char* Wifi = "wifi";
    static constexpr const char* Ethernet = "ethernet";
    static constexpr const char* None = "none";

    bool available = false;
    std::string kind = None;
    bool vpn = false;

    bool operator==(const NetworkState&) const = default;

    static NetworkState Classify(const std::vector<InterfaceInfo>& interfaces);
    // A forced kind: None (or empty) means no network.
    static NetworkState Forced(const std::string& kind);
};

// Interfaces with their flags and addresses; sysRoot is where /sys/class/net is looked up.
std::vector<InterfaceInfo> ReadHostInterfaces(const std::filesystem::path& sysRoot = "/sys");

} // namespace Platform
