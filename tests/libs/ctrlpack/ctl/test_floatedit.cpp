// CFloatEdit: typed characters are filtered to a decimal number (one point, a leading minus
// unless only positive numbers are allowed).
#include "ctl_test_support.h"

#include "ctrlpack/FloatEdit.h"

using namespace ctltest;

TEST(FloatEdit, TypedCharactersMakeADecimalNumber)
{
    CHost host;
    CFloatEdit edit;
    ASSERT_TRUE(edit.Create(WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, CRect(10, 10, 120, 34), &host, 100));
    struct Case {
        const char* name;
        bool positiveOnly;
        const wchar_t* typed;
        const wchar_t* text;
    };
    const Case cases[] = {
        {"digits and one point", false, L"12.5.3", L"12.53"},
        {"letters refused", false, L"1a2b", L"12"},
        {"leading minus", false, L"-3.5", L"-3.5"},
        {"minus only in front", false, L"3-5", L"35"},
        {"positive only", true, L"-7", L"7"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        edit.SetWindowText(L"");
        edit.SetOnlyShowPostitive(c.positiveOnly);
        for (const wchar_t* p = c.typed; *p; ++p)
            edit.SendMessage(WM_CHAR, WPARAM(*p), 1);
        CString text;
        edit.GetWindowText(text);
        EXPECT_EQ(text, c.text);
    }
    // A minus replacing a selected start is allowed; a point replacing the only point too.
    edit.SetOnlyShowPostitive(false);
    edit.SetWindowText(L"1.5");
    edit.SetSel(0, 0);
    EXPECT_TRUE(edit.AcceptsChar(L'-'));
    edit.SetSel(1, 2);
    EXPECT_TRUE(edit.AcceptsChar(L'.'));
    edit.SetSel(3, 3);
    EXPECT_FALSE(edit.AcceptsChar(L'.'));
    EXPECT_FALSE(edit.AcceptsChar(L'-'));
    EXPECT_TRUE(edit.AcceptsChar(L'\b'));
}
