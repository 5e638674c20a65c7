// The filter bars' date picker and choice: the picker starts on today, shows no date when
// its box is cleared and paints its field and frame in its colours; the choice keeps its
// items' texts, data and colours, renames an item in place and draws its field and list in
// its colours with a tick on the current item.
#include "ctl_test_support.h"

#include "ctrlpack/ComboBoxCheck.h"
#include "ctrlpack/NewDateTimeCtrl.h"

#include <memory>

using namespace ctltest;

namespace {

class FilterControls : public SkinTest {
protected:
    void SetUp() override
    {
        SkinTest::SetUp();
        host = std::make_unique<CHost>(360, 120, RGB(30, 30, 30));
    }
    void TearDown() override
    {
        host.reset();
        SkinTest::TearDown();
    }
    static int CountNear(const pt::Capture& cap, const CRect& rc, COLORREF clr, int tol = 30)
    {
        int n = 0;
        for (int x = rc.left; x < rc.right; ++x)
            for (int y = rc.top; y < rc.bottom; ++y)
                n += Near(cap.at(x, y), clr, tol);
        return n;
    }
    std::unique_ptr<CHost> host;
};

int TodayNumber()
{
    SYSTEMTIME st{};
    ::GetLocalTime(&st);
    return st.wYear * 10000 + st.wMonth * 100 + st.wDay;
}

}  // namespace

TEST_F(FilterControls, DatePickerStartsTodayAndAnEmptyBoxMeansNoDate)
{
    CNewDateTimeCtrl date;
    ASSERT_TRUE(date.Create(0x50010002, CRect(10, 10, 120, 38), host.get(), 4675));
    EXPECT_EQ(date.GetDateNumber(), TodayNumber());
    EXPECT_TRUE(date.SetDateNumber(20280229));
    EXPECT_EQ(date.GetDateNumber(), 20280229);
    EXPECT_TRUE(date.SetDateNumber(0));
    SYSTEMTIME st{};
    EXPECT_EQ(date.GetTime(&st), DWORD(GDT_NONE));
    EXPECT_EQ(date.GetDateNumber(), 0);
    EXPECT_TRUE(date.SetDateNumber(20261217));
    EXPECT_EQ(date.GetDateNumber(), 20261217);
}

TEST_F(FilterControls, DatePickerPaintsItsFieldAndFrameInItsColours)
{
    const COLORREF kBack = RGB(10, 20, 60), kText = RGB(240, 240, 40), kBorder = RGB(200, 40, 40);
    CNewDateTimeCtrl date;
    ASSERT_TRUE(date.Create(0x50010002, CRect(10, 10, 140, 38), host.get(), 4676));
    date.SetBkgndColor(kBack);
    date.SetBorderColor(kBorder);
    date.SetTextColor(kText);
    date.SetDateNumber(20261217);
    pt::Pump();
    EXPECT_EQ(date.GetBkgndColor(), kBack);
    pt::Capture cap = pt::CaptureWindow(host->m_hWnd);
    EXPECT_TRUE(pt::RenderToPng(host->m_hWnd, pt::OutputPath("ctl_new_date_time.png")));
    // The frame: the top and left edges of the window.
    EXPECT_GT(CountNear(cap, CRect(10, 10, 140, 11), kBorder), 100);
    EXPECT_GT(CountNear(cap, CRect(10, 10, 11, 38), kBorder), 20);
    // The field: mostly the background, some text pixels.
    const CRect field(12, 12, 138, 36);
    EXPECT_GT(CountNear(cap, field, kBack), field.Width() * field.Height() / 3);
    EXPECT_GT(CountNear(cap, field, kText, 60), 10);
}

TEST_F(FilterControls, ChoiceKeepsTextsDataAndColoursAndRenamesInPlace)
{
    CComboBoxCheck combo;
    ASSERT_TRUE(combo.Create(0x50000013, CRect(10, 10, 140, 210), host.get(), 4665));
    combo.SetTextColor(RGB(200, 200, 200));
    const wchar_t* texts[] = {L"选择类型", L"牛证", L"熊证"};
    for (int i = 0; i < 3; ++i) {
        int idx = combo.AddItemEx(texts[i], i == 2 ? RGB(0, 255, 0) : CLR_DEFAULT);
        ASSERT_EQ(idx, i);
        combo.SetItemData(idx, DWORD_PTR(i));
        combo.SetItemHeight(idx, 18);
    }
    combo.SetCurSel(1);
    ASSERT_EQ(combo.GetCount(), 3);
    EXPECT_EQ(combo.GetItemText(1), CString(L"牛证"));
    EXPECT_EQ(combo.GetItemColor(0), RGB(200, 200, 200));  // the combo's text colour
    EXPECT_EQ(combo.GetItemColor(2), RGB(0, 255, 0));
    EXPECT_TRUE(combo.ResetItemString(1, L"牛證"));
    EXPECT_EQ(combo.GetItemText(1), CString(L"牛證"));
    EXPECT_EQ(combo.GetItemData(1), DWORD_PTR(1));
    EXPECT_EQ(combo.GetCurSel(), 1);
    EXPECT_FALSE(combo.ResetItemString(3, L"x"));
    combo.DeleteAll();
    EXPECT_EQ(combo.GetCount(), 0);
    EXPECT_EQ(combo.AddItemEx(L"选择牛熊证代码"), 0);
    EXPECT_EQ(combo.GetItemColor(0), RGB(200, 200, 200));
}

TEST_F(FilterControls, ChoiceDrawsItsFieldAndListItems)
{
    const COLORREF kBack = RGB(0, 0, 0), kBorder = RGB(120, 120, 220), kText = RGB(230, 230, 230);
    CComboBoxCheck combo;
    ASSERT_TRUE(combo.Create(0x50000013, CRect(10, 10, 170, 210), host.get(), 4664));
    combo.SetBkGroundColor(kBack);
    combo.SetComboxBkColor(kBack);
    combo.SetBorder(1, kBorder);
    combo.SetTextColor(kText);
    combo.SetDrawRightType(CComboBoxCheck::EDRTTick);
    EXPECT_EQ(combo.GetDrawRightType(), 2);
    combo.AddItemEx(L"选择牛熊证代码");
    combo.AddItemEx(L"61234", RGB(255, 60, 60));
    combo.SetCurSel(1);
    pt::Pump();
    EXPECT_TRUE(pt::RenderToPng(host->m_hWnd, pt::OutputPath("ctl_combo_box_check.png")));

    // Drawn straight into a bitmap: the field with its frame and coloured text.
    CClientDC screen(host.get());
    CDC dc;
    dc.CreateCompatibleDC(&screen);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&screen, 160, 40);
    CBitmap* pOld = dc.SelectObject(&bmp);
    DRAWITEMSTRUCT dis{};
    dis.CtlType = ODT_COMBOBOX;
    dis.itemID = 1;
    dis.itemState = ODS_COMBOBOXEDIT;
    dis.hDC = dc.GetSafeHdc();
    dis.rcItem = CRect(0, 0, 160, 20);
    combo.DrawItem(&dis);
    // A list item, the current one: it carries the tick.
    dis.itemState = 0;
    dis.rcItem = CRect(0, 20, 160, 40);
    combo.DrawItem(&dis);
    EXPECT_EQ(dc.GetPixel(0, 0), kBorder);
    EXPECT_EQ(dc.GetPixel(159, 19), kBorder);
    int red = 0, marks = 0;
    for (int x = 1; x < 159; ++x)
        for (int y = 1; y < 19; ++y) {
            red += Near(dc.GetPixel(x, y), RGB(255, 60, 60), 60);
            marks += x > 140 && Near(dc.GetPixel(x, y), kText, 20);
        }
    EXPECT_GT(red, 10);     // the item's own colour
    EXPECT_EQ(marks, 0);    // no tick in the field
    int tick = 0;
    for (int x = 140; x < 160; ++x)
        for (int y = 20; y < 40; ++y)
            tick += Near(dc.GetPixel(x, y), kText, 30);
    EXPECT_GT(tick, 5);
    dc.SelectObject(pOld);
}
