// Network adapter information (GetAdaptersInfo) from Linux's /sys/class/net.
// Adapters are listed physical ones first (in interface-index order), then
// virtual ones that have a hardware address; loopback is never listed.
// AdapterName is the interface name ("eth0"), not a GUID.
#pragma once

#include "wintypes.h"

#include <ctime>

typedef ULONG* PULONG;

#define MAX_ADAPTER_DESCRIPTION_LENGTH 128
#define MAX_ADAPTER_NAME_LENGTH 256
#define MAX_ADAPTER_ADDRESS_LENGTH 8
#define DEFAULT_MINIMUM_ENTITIES 32
#define MAX_HOSTNAME_LEN 128
#define MAX_DOMAIN_NAME_LEN 128
#define MAX_SCOPE_ID_LEN 256

#define MIB_IF_TYPE_OTHER 1
#define MIB_IF_TYPE_ETHERNET 6
#define MIB_IF_TYPE_TOKENRING 9
#define MIB_IF_TYPE_FDDI 15
#define MIB_IF_TYPE_PPP 23
#define MIB_IF_TYPE_LOOPBACK 24
#define MIB_IF_TYPE_SLIP 28
#define IF_TYPE_IEEE80211 71

#ifndef ERROR_BUFFER_OVERFLOW
#define ERROR_BUFFER_OVERFLOW 111L
#endif
#ifndef ERROR_NO_DATA
#define ERROR_NO_DATA 232L
#endif

typedef struct {
    char String[4 * 4];
} IP_ADDRESS_STRING, *PIP_ADDRESS_STRING, IP_MASK_STRING, *PIP_MASK_STRING;

typedef struct _IP_ADDR_STRING {
    struct _IP_ADDR_STRING* Next;
    IP_ADDRESS_STRING IpAddress;
    IP_MASK_STRING IpMask;
    DWORD Context;
} IP_ADDR_STRING, *PIP_ADDR_STRING;

typedef struct _IP_ADAPTER_INFO {
    struct _IP_ADAPTER_INFO* Next;
    DWORD ComboIndex;
    char AdapterName[MAX_ADAPTER_NAME_LENGTH + 4];
    char Description[MAX_ADAPTER_DESCRIPTION_LENGTH + 4];
    UINT AddressLength;
    BYTE Address[MAX_ADAPTER_ADDRESS_LENGTH];
    DWORD Index;
    UINT Type;
    UINT DhcpEnabled;
    PIP_ADDR_STRING CurrentIpAddress;
    IP_ADDR_STRING IpAddressList;
    IP_ADDR_STRING GatewayList;
    IP_ADDR_STRING DhcpServer;
    BOOL HaveWins;
    IP_ADDR_STRING PrimaryWinsServer;
    IP_ADDR_STRING SecondaryWinsServer;
    time_t LeaseObtained;
    time_t LeaseExpires;
} IP_ADAPTER_INFO, *PIP_ADAPTER_INFO;

// ERROR_SUCCESS; ERROR_BUFFER_OVERFLOW with *outBufLen set to the size needed;
// ERROR_NO_DATA when the machine has no adapter; ERROR_INVALID_PARAMETER.
// Each adapter has its first IPv4 address and mask; the gateway is the
// default route's when it goes through that adapter.
DWORD GetAdaptersInfo(PIP_ADAPTER_INFO adapterInfo, PULONG outBufLen);

namespace platform::sys {

// Round-trip time in milliseconds to `host` (a name or an address), or -1 when
// it does not answer within `timeoutMs`. Sends an ICMP echo over an
// unprivileged ICMP socket where the system allows one (or a raw socket with
// the privilege); otherwise times a TCP connection to port 80, then 443 (a
// refused connection is an answer too). Blocks: call it off the UI thread.
int Ping(const char* host, int timeoutMs);

} // namespace platform::sys
