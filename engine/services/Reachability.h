#pragma once
// Whether the device can reach a network at all, asked before a network
// request so that an offline device falls back at once instead of waiting
// on lookups that cannot succeed. Reachable means an interface other than
// loopback is up, has an address and carries a route. Nothing is sent.
#include <string>
#include <vector>

namespace engine {

struct NetworkInterface {
    std::string name;
    bool up = false; // up and running
    bool loopback = false;
    bool hasAddress = false; // an IPv4 or IPv6 address
};

// The decision on given facts: routed lists the interfaces that carry an
// active route; routesKnown false (no route table to read) counts every
// interface as routed.
bool AnyRoutedInterface(const std::vector<NetworkInterface>& interfaces,
                        const std::vector<std::string>& routed, bool routesKnown);

// The interfaces with an active route in a Linux route table
// (/proc/net/route or /proc/net/ipv6_route text).
std::vector<std::string> RoutedInterfaces(const std::string& ipv4Table, const std::string& ipv6Table);

// The device's answer now.
bool NetworkReachable();

} // namespace engine
