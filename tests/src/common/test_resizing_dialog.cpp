// The resizing dialog base: anchored and stretched controls follow a resize, the
// first size only records, and the dialog's minimum track size is its creation size.
#include "common/ResizingDialog.h"

#include "afx.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <vector>

namespace pt = platform::test;

namespace {

// A DLGTEMPLATE in memory without controls: the test adds them as child windows.
std::vector<WORD> EmptyTemplate()
{
    std::vector<WORD> w;
    auto dword = [&w](DWORD v) {
        w.push_back(WORD(v & 0xFFFF));
        w.push_back(WORD(v >> 16));
    };
    dword(WS_POPUP | WS_CAPTION | WS_THICKFRAME);
    dword(0);
    for (WORD v : {WORD(0), WORD(10), WORD(10), WORD(200), WORD(120), WORD(0), WORD(0), WORD(0)})
        w.push_back(v);
    return w;
}

class CTestDialog : public CResizingDialog {
public:
    CTestDialog() : CResizingDialog(0) {}
    std::vector<WORD> tpl = EmptyTemplate();
    BOOL Make() { return CreateIndirect(reinterpret_cast<LPCDLGTEMPLATE>(tpl.data()), nullptr); }
};

struct Ctl {
    UINT id;
    WORD flags;
    int times;   // registrations
    CRect start;
    CRect expected;   // after growing by (40, 30)
};

} // namespace

TEST(ResizingDialog, ControlsFollowTheirAnchorsOnResize)
{
    const int dx = 40, dy = 30;
    const Ctl ctls[] = {
        {101, RSZ_GROW_WIDTH | RSZ_GROW_HEIGHT, 1, CRect(10, 10, 110, 60), CRect(10, 10, 150, 90)},
        {102, RSZ_MOVE_RIGHT | RSZ_MOVE_BOTTOM, 1, CRect(120, 70, 170, 90), CRect(160, 100, 210, 120)},
        {103, RSZ_MOVE_RIGHT, 1, CRect(120, 10, 170, 30), CRect(160, 10, 210, 30)},
        {104, RSZ_GROW_WIDTH | RSZ_MOVE_RIGHT, 1, CRect(10, 64, 60, 68), CRect(10, 64, 100, 68)},  // 4 wins over 1
        {105, RSZ_GROW_HEIGHT | RSZ_MOVE_BOTTOM, 1, CRect(180, 10, 190, 40), CRect(180, 10, 190, 70)},
        {106, RSZ_MOVE_BOTTOM, 2, CRect(10, 90, 40, 100), CRect(10, 150, 40, 160)},  // twice: moves twice
        {107, 0, 1, CRect(60, 90, 90, 100), CRect(60, 90, 90, 100)},                 // flags 0: left alone
    };
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Make());
    for (const Ctl& c : ctls) {
        auto* p = new CStatic;
        ASSERT_TRUE(p->Create(L"", WS_CHILD | WS_VISIBLE, c.start, &dlg, c.id));
        for (int i = 0; i < c.times; ++i)
            dlg.AddResizableControl(c.id, c.flags);
    }
    dlg.AddResizableControl(999, RSZ_MOVE_RIGHT);   // no such control: skipped

    CRect rcWin;
    dlg.GetWindowRect(rcWin);
    dlg.SetWindowPos(nullptr, 0, 0, rcWin.Width() + dx, rcWin.Height() + dy, SWP_NOMOVE | SWP_NOZORDER);
    pt::Pump();
    for (const Ctl& c : ctls) {
        SCOPED_TRACE(::testing::Message() << "control " << c.id << " flags " << c.flags);
        CRect rc;
        dlg.GetDlgItem(c.id)->GetWindowRect(rc);
        dlg.ScreenToClient(rc);
        EXPECT_EQ(rc, c.expected);
    }
    // Shrinking back brings every control back.
    dlg.SetWindowPos(nullptr, 0, 0, rcWin.Width(), rcWin.Height(), SWP_NOMOVE | SWP_NOZORDER);
    for (const Ctl& c : ctls) {
        if (c.times != 1)
            continue;
        CRect rc;
        dlg.GetDlgItem(c.id)->GetWindowRect(rc);
        dlg.ScreenToClient(rc);
        EXPECT_EQ(rc, c.start) << "control " << c.id;
    }
    for (const Ctl& c : ctls)
        delete dlg.GetDlgItem(c.id);   // the CStatic objects; their windows go with the dialog
    dlg.DestroyWindow();
}

TEST(ResizingDialog, CannotBeTrackedSmallerThanItsCreationSize)
{
    CTestDialog dlg;
    ASSERT_TRUE(dlg.Make());
    CRect rcWin;
    dlg.GetWindowRect(rcWin);
    EXPECT_EQ(dlg.GetMinTrackSize(), rcWin.Size());
    MINMAXINFO mmi{};
    mmi.ptMinTrackSize = {1, 1};
    dlg.SendMessage(WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&mmi));
    EXPECT_EQ(mmi.ptMinTrackSize.x, rcWin.Width());
    EXPECT_EQ(mmi.ptMinTrackSize.y, rcWin.Height());
    dlg.DestroyWindow();
    EXPECT_EQ(dlg.GetMinTrackSize(), CSize(0, 0));
}
