/*
 * Takes a snapshot of the system's interface addresses and looks for one that could carry traffic.
 * IsReachable copies the getifaddrs list into plain structs, frees it and leaves the decision to
 * AnyUsable; a failed query counts as unreachable.
 */
#include "engine/analytics/NetworkReachability.h"

#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace jw::analytics {

bool NetworkReachability::AnyUsable(std::span<const Interface> interfaces) {
    for (const auto& i : interfaces) {
        const bool up = (i.flags & IFF_UP) && (i.flags & IFF_RUNNING);
        const bool ip = i.family == AF_INET || i.family == AF_INET6;
        if (up && ip && !(i.flags & IFF_LOOPBACK)) return true;
    }
    return false;
}

bool NetworkReachability::IsReachable() {
    ifaddrs* list = nullptr;
    if (getifaddrs(&list) != 0) return false;
    std::vector<Interface> interfaces;
    for (const ifaddrs* it = list; it != nullptr; it = it->ifa_next) {
        // The name and the address pointer may both be null. Family 0 then fails the IP test in
        // AnyUsable.
        interfaces.push_back(
            {it->ifa_name ? it->ifa_name : "", it->ifa_flags, it->ifa_addr ? it->ifa_addr->sa_family : 0});
    }
    freeifaddrs(list);
    return AnyUsable(interfaces);
}

}  // namespace jw::analytics
