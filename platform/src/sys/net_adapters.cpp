// GetAdaptersInfo over /sys/class/net, getifaddrs and /proc/net/route.
#include "iphlpapi.h"
#include "winerror.h"

#include <arpa/inet.h>
#include <dirent.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <string>
#include <vector>

namespace platform::sys::adapters_impl {

struct Adapter {
    std::string name;
    std::string description;
    BYTE mac[6] = {};
    DWORD index = 0;
    UINT type = MIB_IF_TYPE_ETHERNET;
    bool isVirtual = false;
    std::string ip = "0.0.0.0", mask = "0.0.0.0", gateway;
};

std::string ReadLine(const std::string& path)
{
    std::ifstream in(path);
    std::string line;
    std::getline(in, line);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    return line;
}

bool Exists(const std::string& path)
{
    return access(path.c_str(), F_OK) == 0;
}

bool ParseMac(const std::string& text, BYTE out[6])
{
    unsigned v[6];
    if (std::sscanf(text.c_str(), "%x:%x:%x:%x:%x:%x", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]) != 6)
        return false;
    bool zero = true;
    for (int i = 0; i < 6; ++i) {
        if (v[i] > 0xFF)
            return false;
        out[i] = BYTE(v[i]);
        zero = zero && v[i] == 0;
    }
    return !zero;
}

std::string BaseName(const std::string& path)
{
    size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

std::vector<Adapter> Enumerate()
{
    std::vector<Adapter> list;
    const std::string root = "/sys/class/net/";
    DIR* dir = opendir(root.c_str());
    if (!dir)
        return list;
    while (dirent* e = readdir(dir)) {
        std::string name = e->d_name;
        if (name == "." || name == ".." || name == "lo")
            continue;
        std::string base = root + name;
        // ARPHRD_ETHER (1) only: this covers wired and wireless cards, bridges
        // and veth pairs, and leaves out loopback, tunnels and PPP links.
        if (ReadLine(base + "/type") != "1")
            continue;
        Adapter a;
        a.name = name;
        if (!ParseMac(ReadLine(base + "/address"), a.mac))
            continue;
        a.index = DWORD(std::strtoul(ReadLine(base + "/ifindex").c_str(), nullptr, 10));
        char real[PATH_MAX];
        a.isVirtual = !realpath(base.c_str(), real) || std::strstr(real, "/devices/virtual/") != nullptr;
        if (Exists(base + "/wireless") || Exists(base + "/phy80211"))
            a.type = IF_TYPE_IEEE80211;
        char link[PATH_MAX];
        std::string driverLink = base + "/device/driver";
        ssize_t n = readlink(driverLink.c_str(), link, sizeof link - 1);
        std::string driver = n > 0 ? BaseName(std::string(link, size_t(n))) : std::string();
        a.description = driver.empty() ? name : driver + " (" + name + ")";
        list.push_back(std::move(a));
    }
    closedir(dir);
    std::sort(list.begin(), list.end(), [](const Adapter& x, const Adapter& y) {
        if (x.isVirtual != y.isVirtual)
            return !x.isVirtual;
        return x.index < y.index;
    });

    // First IPv4 address of each interface.
    ifaddrs* addrs = nullptr;
    if (getifaddrs(&addrs) == 0) {
        for (ifaddrs* i = addrs; i; i = i->ifa_next) {
            if (!i->ifa_addr || i->ifa_addr->sa_family != AF_INET || !i->ifa_name)
                continue;
            for (Adapter& a : list) {
                if (a.name != i->ifa_name || a.ip != "0.0.0.0")
                    continue;
                char buf[INET_ADDRSTRLEN];
                if (inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_addr)->sin_addr, buf, sizeof buf))
                    a.ip = buf;
                if (i->ifa_netmask &&
                    inet_ntop(AF_INET, &reinterpret_cast<sockaddr_in*>(i->ifa_netmask)->sin_addr, buf, sizeof buf))
                    a.mask = buf;
            }
        }
        freeifaddrs(addrs);
    }

    // Default routes: "eth0 00000000 010200C0 ..." (addresses in network order, as hex).
    std::ifstream route("/proc/net/route");
    std::string line;
    std::getline(route, line);  // header
    while (std::getline(route, line)) {
        char iface[64];
        unsigned dest = 0, gw = 0;
        if (std::sscanf(line.c_str(), "%63s %x %x", iface, &dest, &gw) != 3 || dest != 0 || gw == 0)
            continue;
        for (Adapter& a : list)
            if (a.name == iface && a.gateway.empty()) {
                in_addr g;
                g.s_addr = gw;
                char buf[INET_ADDRSTRLEN];
                if (inet_ntop(AF_INET, &g, buf, sizeof buf))
                    a.gateway = buf;
            }
    }
    return list;
}

void SetAddr(IP_ADDR_STRING& s, const std::string& ip, const std::string& mask)
{
    std::memset(&s, 0, sizeof s);
    std::snprintf(s.IpAddress.String, sizeof s.IpAddress.String, "%s", ip.c_str());
    std::snprintf(s.IpMask.String, sizeof s.IpMask.String, "%s", mask.c_str());
}

} // namespace platform::sys::adapters_impl

DWORD GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG outBufLen)
{
    namespace ai = platform::sys::adapters_impl;
    if (!outBufLen)
        return ERROR_INVALID_PARAMETER;
    std::vector<ai::Adapter> list = ai::Enumerate();
    if (list.empty())
        return ERROR_NO_DATA;
    ULONG need = ULONG(list.size() * sizeof(IP_ADAPTER_INFO));
    if (!adapterInfo || *outBufLen < need) {
        *outBufLen = need;
        return ERROR_BUFFER_OVERFLOW;
    }
    std::memset(adapterInfo, 0, need);
    for (size_t k = 0; k < list.size(); ++k) {
        const ai::Adapter& a = list[k];
        IP_ADAPTER_INFO& out = adapterInfo[k];
        out.Next = k + 1 < list.size() ? &adapterInfo[k + 1] : nullptr;
        out.ComboIndex = a.index;
        out.Index = a.index;
        std::snprintf(out.AdapterName, sizeof out.AdapterName, "%s", a.name.c_str());
        std::snprintf(out.Description, sizeof out.Description, "%s", a.description.c_str());
        out.AddressLength = 6;
        std::memcpy(out.Address, a.mac, 6);
        out.Type = a.type;
        out.DhcpEnabled = FALSE;
        ai::SetAddr(out.IpAddressList, a.ip, a.mask);
        ai::SetAddr(out.GatewayList, a.gateway.empty() ? "0.0.0.0" : a.gateway, "255.255.255.255");
        ai::SetAddr(out.DhcpServer, "", "");
        ai::SetAddr(out.PrimaryWinsServer, "", "");
        ai::SetAddr(out.SecondaryWinsServer, "", "");
    }
    return ERROR_SUCCESS;
}
