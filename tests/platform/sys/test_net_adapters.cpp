// Adapter information as the program reads its MAC address, and ping.
#include "iphlpapi.h"
#include "winerror.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

// The program's own steps: one record first, then the size asked for, then
// the first Ethernet adapter's address as 12 upper-case hex digits.
std::string ProgramStyleMac()
{
    // Room for a single record, which is enough on a machine with one adapter. Otherwise the call
    // fails and puts the number of bytes it needs into size.
    ULONG size = sizeof(IP_ADAPTER_INFO);
    std::vector<BYTE> buf(size);
    DWORD rc = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()), &size);
    if (rc == ERROR_BUFFER_OVERFLOW) {
        // Resizing may move the storage, so the next call takes buf.data() afresh.
        buf.resize(size);
        rc = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()), &size);
    }
    if (rc != ERROR_SUCCESS)
        return "";
    // The records are linked by Next and live inside buf, so the pointers are good only while buf
    // exists and is not resized.
    for (auto* a = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()); a; a = a->Next)
        if (a->Type == MIB_IF_TYPE_ETHERNET) {
            // Six bytes at two digits each, plus the terminating zero.
            char text[13];
            std::snprintf(text, sizeof text, "%02X%02X%02X%02X%02X%02X", a->Address[0], a->Address[1],
                          a->Address[2], a->Address[3], a->Address[4], a->Address[5]);
            return text;
        }
    return "";
}

TEST(NetAdapters, BufferProtocolAndList)
{
    ULONG size = 0;
    // With no buffer and a size of 0 the call only reports the size, which must be a whole number
    // of records.
    DWORD rc = GetAdaptersInfo(nullptr, &size);
    if (rc == ERROR_NO_DATA)
        GTEST_SKIP() << "this machine has no network adapter";
    ASSERT_EQ(rc, DWORD(ERROR_BUFFER_OVERFLOW));
    ASSERT_GE(size, sizeof(IP_ADAPTER_INFO));
    ASSERT_EQ(size % sizeof(IP_ADAPTER_INFO), 0u);

    // One byte short is still too small, and says the same size again.
    std::vector<BYTE> buf(size);
    // A separate variable, because the call overwrites it and size is still needed for the
    // comparison and the real read.
    ULONG shortSize = size - 1;
    EXPECT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()), &shortSize),
              DWORD(ERROR_BUFFER_OVERFLOW));
    EXPECT_EQ(shortSize, size);

    ASSERT_EQ(GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()), &size), DWORD(ERROR_SUCCESS));
    int count = 0;
    for (auto* a = reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()); a; a = a->Next) {
        ++count;
        // Also ends the walk if the links ever form a loop, since count would outgrow the buffer.
        ASSERT_LE(count * sizeof(IP_ADAPTER_INFO), size) << "the list stays inside the buffer";
        EXPECT_STRNE(a->AdapterName, "lo");
        EXPECT_EQ(a->AddressLength, 6u);
        // Stays true only if all six address bytes are zero.
        bool zero = true;
        for (int i = 0; i < 6; ++i)
            zero = zero && a->Address[i] == 0;
        EXPECT_FALSE(zero) << a->AdapterName;
        EXPECT_TRUE(a->Type == MIB_IF_TYPE_ETHERNET || a->Type == IF_TYPE_IEEE80211);
        EXPECT_NE(std::strlen(a->IpAddressList.IpAddress.String), 0u);
    }
    EXPECT_GE(count, 1);
    EXPECT_EQ(GetAdaptersInfo(nullptr, nullptr), DWORD(ERROR_INVALID_PARAMETER));
}

TEST(NetAdapters, MacHasTheProgramsShape)
{
    std::string mac = ProgramStyleMac();
    if (mac.empty())
        GTEST_SKIP() << "no Ethernet adapter";
    ASSERT_EQ(mac.size(), 12u);
    for (char c : mac)
        EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'F')) << mac;
    EXPECT_NE(mac, "000000000000");
    EXPECT_EQ(ProgramStyleMac(), mac) << "the same adapter every time";
}

TEST(NetPing, LoopbackAnswers)
{
    // The result is a time in milliseconds, so 0 is a valid answer from the loopback address;
    // failure is -1.
    int ms = platform::sys::Ping("127.0.0.1", 3000);
    EXPECT_GE(ms, 0);
}

TEST(NetPing, BadArgumentsGiveMinusOne)
{
    EXPECT_EQ(platform::sys::Ping(nullptr, 1000), -1);
    EXPECT_EQ(platform::sys::Ping("", 1000), -1);
    EXPECT_EQ(platform::sys::Ping("127.0.0.1", 0), -1);
}

} // namespace
