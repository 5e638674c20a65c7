// The colour K-line and trade-system chooser: the formulas of the kind, system ones first,
// and the one chosen with OK.
#include "dialog/settings/DlgColorKLine.h"

#include "indicalc/FormulaLib.h"
#include "platform_test.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

INT_PTR RunChooser(CDlgColorKLine& dlg, const std::function<void(HWND)>& drive)
{
    platform::ui::ModalHook old = platform::ui::SetModalHook([&](HWND h) {
        if (h != dlg.GetSafeHwnd())
            return false;
        drive(h);
        return false;
    });
    const INT_PTR r = dlg.DoModal();
    platform::ui::SetModalHook(old);
    return r;
}

void Press(HWND h, UINT id)
{
    ::SendMessageW(h, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), LPARAM(::GetDlgItem(h, int(id))));
}

class DlgColorKLineTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        CFormulaLib::SetStoreFolder(L"");
        CFormulaLib::DelInstance();
        CFormulaLib* pLib = CFormulaLib::instance();
        pLib->m_pUserIndex->NewGroupClrKLine();
        CFormularContent f;
        f.InitNew();
        f.name = L"我的五彩";
        f.formular = L"A:CLOSE>OPEN,COLORRED;";
        f.m_eFormularType = EFTClrKLine;
        ASSERT_TRUE(pLib->m_pUserIndex->Add(L"", L"", f));
    }
    void TearDown() override { CFormulaLib::DelInstance(); }
};

TEST_F(DlgColorKLineTest, OffersTheFormulasOfItsKindAndReturnsTheChosenOne)
{
    struct Case {
        int iMode;
        std::vector<CString> names;
    };
    const Case cases[] = {
        {EFTClrKLine, {L"KMA", L"KSTAR", L"我的五彩"}},
        {EFTTradeChose, {L"MACD交易", L"MA交易"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iMode);
        CDlgColorKLine dlg(c.iMode);
        const INT_PTR r = RunChooser(dlg, [&](HWND h) {
            auto* pList = static_cast<CListBox*>(CWnd::FromHandle(::GetDlgItem(h, CDlgColorKLine::kListId)));
            ASSERT_EQ(pList->GetCount(), int(c.names.size()));
            for (size_t i = 0; i < c.names.size(); ++i) {
                CString StrItem;
                pList->GetText(int(i), StrItem);
                EXPECT_EQ(StrItem.Find(c.names[i]), 0) << CStringA(StrItem).GetString();
            }
            pList->SetCurSel(int(c.names.size()) - 1);
            if (c.iMode == EFTClrKLine) {
                EXPECT_TRUE(platform::test::RenderToPng(h, platform::test::OutputPath("dlg_color_kline.png")));
            }
            Press(h, IDOK);
        });
        EXPECT_EQ(r, IDOK);
        ASSERT_NE(dlg.GetSelected(), nullptr);
        EXPECT_EQ(dlg.GetSelected()->name, c.names.back());
    }
    // Cancel chooses nothing.
    CDlgColorKLine dlg(EFTClrKLine);
    EXPECT_EQ(RunChooser(dlg, [](HWND h) { Press(h, IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(dlg.GetSelected(), nullptr);
}

}  // namespace
