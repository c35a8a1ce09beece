/*
 * Decides whether the device has a usable network from two sources: the system's interface list
 * and the kernel's route tables. NetworkReachable gathers both, RoutedInterfaces turns the table
 * text into interface names, and AnyRoutedInterface makes the decision from plain data without
 * asking the system. When the IPv4 route table cannot be read, the interfaces alone decide.
 */
#include "engine/services/Reachability.h"

#include "engine/content/TextFile.h"

#include <algorithm>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sstream>

namespace engine {

bool AnyRoutedInterface(const std::vector<NetworkInterface>& interfaces,
                        const std::vector<std::string>& routed, bool routesKnown) {
    return std::any_of(interfaces.begin(), interfaces.end(), [&](const NetworkInterface& i) {
        return i.up && !i.loopback && i.hasAddress &&
               (!routesKnown || std::find(routed.begin(), routed.end(), i.name) != routed.end());
    });
}

// Flags are parsed as hex, so 0003 has the up bit and 0002 does not. Flags that do not start as a
// hex number make std::stoul throw, which NetworkReachable catches.
std::vector<std::string> RoutedInterfaces(const std::string& ipv4Table, const std::string& ipv6Table) {
    constexpr unsigned kRouteUp = 0x1; // RTF_UP
    std::vector<std::string> names;
    auto add = [&](const std::string& name) {
        if (!name.empty() && std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(name);
    };
    // Iface Destination Gateway Flags ...; the first line names the columns.
    std::istringstream v4(ipv4Table);
    std::string line;
    std::getline(v4, line);
    while (std::getline(v4, line)) {
        std::istringstream fields(line);
        std::string name, destination, gateway, flags;
        if (fields >> name >> destination >> gateway >> flags &&
            (std::stoul(flags, nullptr, 16) & kRouteUp) != 0)
            add(name);
    }
    // Ten columns, the flags ninth and the interface last; no heading.
    std::istringstream v6(ipv6Table);
    while (std::getline(v6, line)) {
        std::istringstream fields(line);
        std::vector<std::string> columns;
        for (std::string column; fields >> column;)
            columns.push_back(column);
        if (columns.size() == 10 && (std::stoul(columns[8], nullptr, 16) & kRouteUp) != 0)
            add(columns[9]);
    }
    return names;
}

bool NetworkReachable() {
#ifdef __EMSCRIPTEN__
    return false; // a page has no interfaces to ask; its UDP is unavailable anyway
#else
    std::vector<NetworkInterface> interfaces;
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0)
        return false;
    // An interface is listed once per address, so one with an IPv4 and an IPv6 address appears at
    // least twice. Entries are merged by name, and a flag once true stays true whatever later
    // entries say.
    for (ifaddrs* it = list; it; it = it->ifa_next) {
        auto found = std::find_if(interfaces.begin(), interfaces.end(),
                                  [&](const NetworkInterface& i) { return i.name == it->ifa_name; });
        if (found == interfaces.end()) {
            interfaces.push_back({it->ifa_name});
            found = std::prev(interfaces.end());
        }
        found->up = found->up || ((it->ifa_flags & IFF_UP) && (it->ifa_flags & IFF_RUNNING));
        found->loopback = found->loopback || (it->ifa_flags & IFF_LOOPBACK);
        // ifa_addr can be null, and link-layer entries have another family; neither counts as an
        // address.
        found->hasAddress =
            found->hasAddress ||
            (it->ifa_addr && (it->ifa_addr->sa_family == AF_INET || it->ifa_addr->sa_family == AF_INET6));
    }
    // The names were copied into strings, so nothing in interfaces points into the freed list.
    freeifaddrs(list);
    std::string v4, v6;
    const bool known = ReadSmallFile("/proc/net/route", v4, 1u << 20);
    // The result is not checked: whether routes are known depends on the IPv4 table alone.
    if (known)
        ReadSmallFile("/proc/net/ipv6_route", v6, 1u << 20);
    try {
        return AnyRoutedInterface(interfaces, RoutedInterfaces(v4, v6), known);
    } catch (const std::exception&) { // a table we cannot read: trust the interfaces
        return AnyRoutedInterface(interfaces, {}, false);
    }
#endif
}

} // namespace engine
