// Whether the device has any way out: a non-loopback interface that is up, running and has an
// address. It says nothing about whether a given server answers.
#pragma once

#include <span>
#include <string>

namespace jw::analytics {

class NetworkReachability {
public:
    struct Interface {
        std::string name;
        unsigned flags = 0;  // IFF_* from <net/if.h>
        int family = 0;      // AF_INET, AF_INET6, AF_PACKET... of its address; 0 for none
    };

    static bool IsReachable();
    // 1 or 0, as events with a connection parameter carry it.
    static int ConnectionFlag() { return IsReachable() ? 1 : 0; }

    // The rule itself, over a given list (what getifaddrs returns on this machine, or a test's).
    static bool AnyUsable(std::span<const Interface> interfaces);
};

}  // namespace jw::analytics
