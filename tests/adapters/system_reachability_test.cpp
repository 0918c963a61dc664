/*
 * Checks how network interfaces turn into a reachability answer, without depending on the
 * machine's own network. Plain family and flag pairs become a linked ifaddrs list, which goes
 * through the same static classify that takes such lists. The mode tests cover the fixed answers
 * and the automatic one, where either result is accepted.
 */
#include "adapters/system_reachability.h"

#include <gtest/gtest.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#include <sys/socket.h>

#include <vector>

namespace tolmo {
namespace {

struct Interface {
    int family;  // AF_UNSPEC: no address at all
    unsigned flags;
};

// Classifies a list of interfaces built like getifaddrs' own.
NetworkReachability classify(const std::vector<Interface>& list) {
    // Both vectors get their full size first: nodes point into addrs and at each other, so growing
    // either inside the loop would leave dangling pointers.
    std::vector<sockaddr_storage> addrs(list.size());
    std::vector<ifaddrs> nodes(list.size());
    for (std::size_t i = 0; i < list.size(); ++i) {
        addrs[i] = {};
        addrs[i].ss_family = static_cast<sa_family_t>(list[i].family);
        nodes[i] = {};
        nodes[i].ifa_name = const_cast<char*>("if");
        nodes[i].ifa_flags = list[i].flags;
        // getifaddrs gives a null ifa_addr for an interface without an address, so classify has to
        // check the pointer before reading the family.
        nodes[i].ifa_addr = list[i].family == AF_UNSPEC ? nullptr : reinterpret_cast<sockaddr*>(&addrs[i]);
        nodes[i].ifa_next = i + 1 < list.size() ? &nodes[i + 1] : nullptr;
    }
    // data() of an empty vector need not be null, so the empty list is passed as null explicitly.
    return SystemReachability::classify(list.empty() ? nullptr : nodes.data());
}

TEST(SystemReachability, OnlyARunningNonLoopbackInterfaceWithAnAddressCounts) {
    constexpr unsigned upRunning = IFF_UP | IFF_RUNNING;
    struct Case {
        std::vector<Interface> interfaces;
        NetworkReachability expected;
    };
    // The refused cases each lack something: no interface, loopback only, one flag missing, or no
    // IP address. The last two put the interface that counts second, so a search that stopped at
    // the first entry would fail them.
    const Case cases[] = {
        {{}, NetworkReachability::NotReachable},
        {{{AF_INET, upRunning | IFF_LOOPBACK}, {AF_INET6, upRunning | IFF_LOOPBACK}},
         NetworkReachability::NotReachable},
        {{{AF_INET, IFF_UP}}, NetworkReachability::NotReachable},       // cable out
        {{{AF_INET, IFF_RUNNING}}, NetworkReachability::NotReachable},  // switched off
        {{{AF_PACKET, upRunning}}, NetworkReachability::NotReachable},  // link layer only
        {{{AF_UNSPEC, upRunning}}, NetworkReachability::NotReachable},  // no address
        {{{AF_INET, upRunning | IFF_LOOPBACK}, {AF_INET, upRunning}}, NetworkReachability::ViaLocalAreaNetwork},
        {{{AF_PACKET, upRunning}, {AF_INET6, upRunning}}, NetworkReachability::ViaLocalAreaNetwork},
    };
    for (std::size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(classify(cases[i].interfaces), cases[i].expected) << "case " << i;
}

TEST(SystemReachability, ModeFromTheCommandLine) {
    EXPECT_EQ(SystemReachability("online").reachability(), NetworkReachability::ViaLocalAreaNetwork);
    EXPECT_EQ(SystemReachability("offline").reachability(), NetworkReachability::NotReachable);
    EXPECT_EQ(SystemReachability::parseMode("auto"), SystemReachability::Mode::Auto);
    // Matching is case-sensitive: the capital letter makes this an unknown mode, which falls back
    // to Auto.
    EXPECT_EQ(SystemReachability::parseMode("Online"), SystemReachability::Mode::Auto);
    EXPECT_EQ(SystemReachability::parseMode(""), SystemReachability::Mode::Auto);
    // Whatever this machine has, asking works.
    const auto r = SystemReachability("auto").reachability();
    EXPECT_TRUE(r == NetworkReachability::NotReachable || r == NetworkReachability::ViaLocalAreaNetwork);
}

}  // namespace
}  // namespace tolmo
