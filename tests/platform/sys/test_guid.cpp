// GUIDs: random version-4 values and their braced text, both ways.
#include "objbase.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cwctype>
#include <set>
#include <string>

// Checks the creation of GUIDs and their conversion to braced text and back. Created values are
// collected as text in a set, where a repeat would leave fewer than 64 entries. A fixed value is
// then formatted, parsed in upper and lower case and compared, and malformed strings must be
// refused.
TEST(Guid, CreatesRandomVersionFourGuids)
{
    std::set<std::wstring> seen;
    for (int i = 0; i < 64; ++i) {
        GUID g{};
        ASSERT_EQ(CoCreateGuid(&g), S_OK);
        EXPECT_EQ(g.Data3 >> 12, 4);             // version 4
        EXPECT_EQ(g.Data4[0] & 0xC0, 0x80);      // RFC 4122 variant
        wchar_t text[39];
        // The result counts the NUL: 38 characters of text plus one.
        ASSERT_EQ(StringFromGUID2(g, text, 39), 39);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
    EXPECT_EQ(CoCreateGuid(nullptr), E_INVALIDARG);
}

TEST(Guid, TextRoundTrip)
{
    const GUID g = {0x0123ABCD, 0x4567, 0x89EF, {0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF}};
    wchar_t text[40];
    EXPECT_EQ(StringFromGUID2(g, text, 38), 0);  // no room for the NUL
    ASSERT_EQ(StringFromGUID2(g, text, 40), 39);
    EXPECT_STREQ(text, L"{0123ABCD-4567-89EF-0123-456789ABCDEF}");

    LPOLESTR allocated = nullptr;
    ASSERT_EQ(StringFromCLSID(g, &allocated), S_OK);
    EXPECT_STREQ(allocated, text);
    std::free(allocated);  // what CoTaskMemFree does

    GUID back{};
    EXPECT_EQ(CLSIDFromString(L"{0123abcd-4567-89ef-0123-456789abcdef}", &back), S_OK);
    EXPECT_TRUE(IsEqualGUID(back, g));
    GUID iid{};
    EXPECT_EQ(IIDFromString(text, &iid), S_OK);
    EXPECT_TRUE(IsEqualGUID(iid, g));

    const wchar_t* bad[] = {L"0123ABCD-4567-89EF-0123-456789ABCDEF", L"{0123ABCD-4567-89EF-0123-456789ABCDE}",
                            L"{0123ABCD-4567-89EF-0123-456789ABCDEFF}", L"{0123ABCD_4567-89EF-0123-456789ABCDEF}",
                            L"{0123ABCG-4567-89EF-0123-456789ABCDEF}", L"Program.Id", L""};
    for (const wchar_t* s : bad) {
        SCOPED_TRACE(testing::Message() << s);
        // Starts as a non-zero value, so the comparison below proves that a failed parse clears
        // the output instead of leaving it alone.
        GUID out = g;
        EXPECT_EQ(CLSIDFromString(s, &out), CO_E_CLASSSTRING);
        EXPECT_TRUE(IsEqualGUID(out, GUID{}));
    }
}
