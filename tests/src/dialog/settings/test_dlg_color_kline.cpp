// The indicator, colour K-line and trade-system chooser: the formulas of the mode, system ones
// first, with their icons, the clicked one's description, and the one chosen with OK.
#include "dialog/settings/DlgColorKLine.h"

#include "indicalc/FormulaLib.h"
#include "platform_test.h"
#include "../../picture_checks.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace {

// Opens the chooser in its different modes over a newly built formula library and checks what it
// lists and what OK or Cancel leaves in GetSelected. RunChooser passes the open window to a lambda
// through the modal hook and puts the old hook back when DoModal returns. It does not end the
// dialog itself, so a lambda has to finish by pressing a button. The fixture adds one user
// formula, which lets the tests tell system rows from the user's by order and icon.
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

CListCtrl* ListOf(HWND h)
{
    // FromHandle may give a temporary object, so the pointer is used within the callback and not
    // kept after it.
    return static_cast<CListCtrl*>(CWnd::FromHandle(::GetDlgItem(h, CDlgColorKLine::kListId)));
}

// A click on a row, as the list reports it to the dialog.
void ClickRow(HWND h, int iRow)
{
    CListCtrl* pList = ListOf(h);
    // Setting the state from code raises no click notification, so the row is selected first and
    // the NM_CLICK is then sent by hand, in the order a real click leaves things.
    pList->SetItemState(iRow, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED);
    NMITEMACTIVATE nm{};
    nm.hdr.hwndFrom = pList->GetSafeHwnd();
    nm.hdr.idFrom = CDlgColorKLine::kListId;
    nm.hdr.code = UINT(NM_CLICK);
    nm.iItem = iRow;
    ::SendMessageW(h, WM_NOTIFY, CDlgColorKLine::kListId, LPARAM(&nm));
}

int ImageOf(HWND h, int iRow)
{
    LVITEMW item{};
    // The mask names the one field wanted; GetItem fills iImage and leaves the rest of the item
    // alone.
    item.mask = LVIF_IMAGE;
    item.iItem = iRow;
    ListOf(h)->GetItem(&item);
    return item.iImage;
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
        // Dropping the instance makes the next call to instance() build a new library, so formulas
        // added by an earlier test are gone.
        CFormulaLib::DelInstance();
        CFormulaLib* pLib = CFormulaLib::instance();
        // The user index gets its colour K-line group before a formula of that kind is added; the
        // indicator test does the same with the normal group.
        pLib->m_pUserIndex->NewGroupClrKLine();
        CFormularContent f;
        f.InitNew();
        f.name = L"我的五彩";
        f.formular = L"A:CLOSE>OPEN,COLORRED;";
        f.m_eFormularType = EFTClrKLine;
        // A failed assertion in SetUp keeps the test body from running, so no test works on a
        // library without the user's formula.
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
        {CDlgColorKLine::kModeClrKLine, {L"KMA", L"KSTAR", L"我的五彩"}},
        {CDlgColorKLine::kModeTradeSystem, {L"MACD交易", L"MA交易"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.iMode);
        CDlgColorKLine dlg(c.iMode);
        const INT_PTR r = RunChooser(dlg, [&](HWND h) {
            CListCtrl* pList = ListOf(h);
            ASSERT_EQ(pList->GetItemCount(), int(c.names.size()));
            for (size_t i = 0; i < c.names.size(); ++i) {
                CString StrItem = pList->GetItemText(int(i), 0);
                // The row's text has to begin with the name and may go on after it, hence a find
                // at position 0 and not a comparison.
                EXPECT_EQ(StrItem.Find(c.names[i]), 0) << CStringA(StrItem).GetString();
            }
            EXPECT_EQ(pList->GetNextItem(-1, LVNI_SELECTED), 0) << "the first row opens selected";
            if (c.iMode == CDlgColorKLine::kModeClrKLine) {
                EXPECT_EQ(ImageOf(h, 0), 18) << "a system colour K-line formula";
                EXPECT_EQ(ImageOf(h, 2), 19) << "the user's";
            }
            // Takes the last row because row 0 is selected on opening: a chooser that ignored the
            // click would return the first name, KMA instead of 我的五彩.
            ClickRow(h, int(c.names.size()) - 1);
            if (c.iMode == CDlgColorKLine::kModeClrKLine) {
                EXPECT_TRUE(picture::SavedWithItsTexts(h, "dlg_color_kline.png"));
            }
            Press(h, IDOK);
        });
        EXPECT_EQ(r, IDOK);
        ASSERT_NE(dlg.GetSelected(), nullptr);
        EXPECT_EQ(dlg.GetSelected()->name, c.names.back());
    }
    // Cancel chooses nothing.
    CDlgColorKLine dlg(CDlgColorKLine::kModeClrKLine);
    // A row is selected from the start, yet GetSelected stays null: the choice is made by OK and
    // not by the selection.
    EXPECT_EQ(RunChooser(dlg, [](HWND h) { Press(h, IDCANCEL); }), IDCANCEL);
    EXPECT_EQ(dlg.GetSelected(), nullptr);
}

TEST_F(DlgColorKLineTest, IndicatorModeOffersSystemThenUserIndicators)
{
    CFormulaLib* pLib = CFormulaLib::instance();
    pLib->m_pUserIndex->NewGroupNormal();
    CFormularContent f;
    f.InitNew();
    f.name = L"我的指标";
    f.descripion = L"自编的均线";
    f.formular = L"A:MA(CLOSE,5);";
    f.m_eFormularType = EFTNormal;
    ASSERT_TRUE(pLib->m_pUserIndex->Add(L"", L"", f));
    CDlgColorKLine dlg(CDlgColorKLine::kModeIndicator);
    std::wstring description;
    const INT_PTR r = RunChooser(dlg, [&](HWND h) {
        CListCtrl* pList = ListOf(h);
        // The number of system indicators is left open; the test needs enough rows for the first
        // and the last to be different ones.
        ASSERT_GT(pList->GetItemCount(), 2);
        std::vector<std::wstring> names;
        for (int i = 0; i < pList->GetItemCount(); ++i)
            names.push_back(pList->GetItemText(i, 0).GetString());
        EXPECT_NE(std::find(names.begin(), names.end(), L"MACD"), names.end());
        // KSTAR is listed in colour K-line mode, so its absence here shows that the kinds are kept
        // apart.
        EXPECT_EQ(std::find(names.begin(), names.end(), L"KSTAR"), names.end()) << "no colour K-line formula";
        EXPECT_EQ(names.back(), L"我的指标") << "the user's come after the system's";
        EXPECT_EQ(ImageOf(h, pList->GetItemCount() - 1), 8) << "a user indicator";
        EXPECT_EQ(ImageOf(h, 0), 7) << "a system indicator";
        ClickRow(h, pList->GetItemCount() - 1);
        // The description is read after the click and before OK, while the control still exists.
        wchar_t buf[128] = {};
        ::GetDlgItemTextW(h, CDlgColorKLine::IDC_DESCRIPTION, buf, 128);
        description = buf;
        Press(h, IDOK);
    });
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(description, L"自编的均线");
    ASSERT_NE(dlg.GetSelected(), nullptr);
    EXPECT_EQ(dlg.GetSelected()->name, L"我的指标");
}

TEST_F(DlgColorKLineTest, AnUnknownModeOpensEmptyAndChoosesNothing)
{
    CDlgColorKLine dlg(2);
    // Starts at -1 so that the 0 expected below proves the lambda ran and counted an empty list.
    int count = -1;
    const INT_PTR r = RunChooser(dlg, [&](HWND h) {
        count = ListOf(h)->GetItemCount();
        Press(h, IDOK);
    });
    EXPECT_EQ(count, 0);
    // OK still closes the dialog when there is no row to choose, so a caller has to test
    // GetSelected for null even after IDOK.
    EXPECT_EQ(r, IDOK);
    EXPECT_EQ(dlg.GetSelected(), nullptr);
}

// The icons by kind, group and protection, as the strip of bitmap 472 holds them.
TEST(DlgColorKLineImages, ByKindGroupAndProtection)
{
    struct Case {
        int iMode;
        bool bUser, bProtected;
        int iImage;
    };
    // Protection moves the icon on by two, as from 7 to 9, 8 to 10 and 18 to 20. The user's colour
    // K-line formula is the exception and keeps 19 either way.
    const Case cases[] = {
        {CDlgColorKLine::kModeIndicator, false, false, 7}, {CDlgColorKLine::kModeIndicator, false, true, 9},
        {CDlgColorKLine::kModeIndicator, true, false, 8},  {CDlgColorKLine::kModeIndicator, true, true, 10},
        {CDlgColorKLine::kModeClrKLine, false, false, 18}, {CDlgColorKLine::kModeClrKLine, false, true, 20},
        {CDlgColorKLine::kModeClrKLine, true, false, 19},  {CDlgColorKLine::kModeClrKLine, true, true, 19},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CDlgColorKLine::ChooserImage(c.iMode, c.bUser, c.bProtected), c.iImage)
            << c.iMode << " user " << c.bUser << " protected " << c.bProtected;
}

}  // namespace
