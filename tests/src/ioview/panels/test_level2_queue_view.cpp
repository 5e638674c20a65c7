// The level-2 queue view: which layout a merchandise's market gets, how a queue fills its 40
// cells column by column, what a shorter or an empty update leaves, and the pictures of the
// queue grids and the no-data cell in both skins. The view has no view-type entry: only
// these tests show it.
#include "ioview/panels/IoViewLevel2.h"

#include "analysis_test_support.h"
#include "picture_checks.h"
#include "ctrlpack/SkinManager.h"

#include <gtest/gtest.h>
#include <tinyxml.h>

#include <string>

using namespace analysistest;
namespace pt = platform::test;

namespace {

// Entries are numbered from 0 after the prefix and carry no flag: a count of 2 with prefix B gives
// B0 with 100 and B1 with 200. The number in the text tells the tests which entry a cell shows.
CLevel2DetailArray Level2Entries(int n, const wchar_t* pszPrefix)
{
    CLevel2DetailArray a;
    for (int i = 0; i < n; ++i) {
        CLevel2Detail d;
        d.m_StrText1.Format(L"%s%d", pszPrefix, i);
        d.m_StrText2.Format(L"%d", (i + 1) * 100);
        a.Add(d);
    }
    return a;
}

// Changes the merchandise's data alone; the view learns of it through OnVDataRealtimeLevel2Update,
// which a test has to call afterwards. Copy replaces the whole list, so an empty array leaves an
// empty list on the merchandise.
void Level2Set(CMerch* pMerch, const CLevel2DetailArray& aBuy, const CLevel2DetailArray& aSell)
{
    if (!pMerch->m_pRealtimeLevel2)
        pMerch->m_pRealtimeLevel2 = new CRealtimeLevel2;
    pMerch->m_pRealtimeLevel2->m_aBuyDetails.Copy(aBuy);
    pMerch->m_pRealtimeLevel2->m_aSellDetails.Copy(aSell);
}

// The first text of a queue cell, "" for a blank plain cell; a plain text line's text.
CString Level2CellText(CGridCtrlSys* pGrid, int row, int col)
{
    // A cell that does not exist reads as "?", so it cannot pass for a blank one. dynamic_cast of
    // a null pointer gives null, which lets that case fall through to the last line.
    CGridCellBase* pCell = pGrid->GetCell(row, col);
    if (auto* p = dynamic_cast<CGridCellLevel2*>(pCell))
        return p->GetFirstText();
    return pCell ? CString(pCell->GetText()) : CString(L"?");
}

class Level2 : public ::testing::Test {
public:
    void SetUp() override
    {
        // The host comes first because it is the parent of the view's window. A failed ASSERT in
        // SetUp skips the test body, but TearDown still runs.
        ASSERT_TRUE(host.CreateEx(0, AfxRegisterWndClass(0), L"P", WS_POPUP | WS_VISIBLE, 0, 0, 360, 460, nullptr, nullptr));
        pHk = center.Add(2, 2000, L"00700", L"港股甲", ERTStockHk);
        pHk2 = center.Add(2, 2000, L"00005", L"港股乙", ERTStockHk);
        pWarrant = center.Add(2, 2001, L"12345", L"港窝轮", ERTWarrantHk);
        pCn = center.Add(0, 1, L"600001", L"甲股份", ERTStockCn);
        view.SetCenterManager(&center);
        ASSERT_TRUE(view.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 460), &host, 1));
    }
    void TearDown() override
    {
        // The child goes before its parent, since destroying host would destroy the view's window
        // with it.
        view.DestroyWindow();
        host.DestroyWindow();
    }
    void Show(CMerch* p) { view.OnVDataMerchChanged(p->GetMarketId(), p->GetCode(), p); }

    // Members are destroyed in reverse order, so the view goes before the centre it points to and
    // before its parent.
    CWnd host;
    CRecordingCenter center;
    CIoViewLevel2 view;
    CMerch *pHk = nullptr, *pHk2 = nullptr, *pWarrant = nullptr, *pCn = nullptr;
};

}  // namespace

TEST_F(Level2, EachMarketKindGetsItsLayout)
{
    // The order matters: queues, no-data cell, queues again, so the last case also proves that the
    // no-data cell is hidden and the queues are shown once more.
    const struct {
        const char* name;
        CMerch* Level2::*merch;
        bool queues;
    } cases[] = {
        {"Hong Kong stock: queues", &Level2::pHk, true},
        {"China stock: the no-data cell", &Level2::pCn, false},
        {"Hong Kong warrant: queues", &Level2::pWarrant, true},
    };
    // Without a merchandise the view starts with the queues.
    ASSERT_NE(view.GetBuyGrid(), nullptr);
    EXPECT_TRUE(view.GetBuyGrid()->IsWindowVisible());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Show(this->*c.merch);
        if (c.queues) {
            for (CGridCtrlSys* g : {view.GetBuyGrid(), view.GetSellGrid()}) {
                ASSERT_NE(g, nullptr);
                EXPECT_TRUE(g->IsWindowVisible());
                EXPECT_EQ(g->GetColumnCount(), 4);
                EXPECT_EQ(g->GetRowCount(), 10);
            }
            EXPECT_EQ(view.GetBuyCaption()->GetTitle(), CString(L"买盘"));
            EXPECT_EQ(view.GetSellCaption()->GetTitle(), CString(L"卖盘"));
            // The no-data grid is made when first needed, so it may be null in the first case; by
            // the last case it exists and must be hidden.
            if (view.GetNoDataGrid()) {
                EXPECT_FALSE(view.GetNoDataGrid()->IsWindowVisible());
            }
        } else {
            ASSERT_NE(view.GetNoDataGrid(), nullptr);
            EXPECT_TRUE(view.GetNoDataGrid()->IsWindowVisible());
            EXPECT_EQ(view.GetNoDataGrid()->GetRowCount(), 1);
            EXPECT_EQ(CString(view.GetNoDataGrid()->GetItemText(0, 0)), CString(L"暂无Level2 数据"));
            EXPECT_FALSE(view.GetBuyGrid()->IsWindowVisible());
        }
    }
}

TEST_F(Level2, QueuesFillColumnByColumnAndShorterUpdatesBlankTheRest)
{
    Show(pHk);
    // The steps build on one another. All 45 entries are kept though 40 fit; 12 then replace them
    // and cells 12 to 39 go blank; the empty update leaves those 12 kept and shown.
    const struct {
        const char* name;
        int buy, sell;          // entries in the update
        int keptBuy, keptSell;  // entries kept afterwards
        int shownBuy;           // cells of the buy grid with an entry
    } steps[] = {
        {"45 entries: 40 cells, the rest dropped", 45, 3, 45, 3, 40},
        {"a shorter update blanks the cells past it", 12, 2, 12, 2, 12},
        {"an empty list keeps the last one", 0, 0, 12, 2, 12},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        Level2Set(pHk, Level2Entries(s.buy, L"B"), Level2Entries(s.sell, L"S"));
        view.OnVDataRealtimeLevel2Update(pHk);
        EXPECT_EQ(view.GetKeptBuy().GetSize(), s.keptBuy);
        EXPECT_EQ(view.GetKeptSell().GetSize(), s.keptSell);
        int iShown = 0;
        for (int i = 0; i < 40; ++i) {
            // Entry i sits in row i % 10 of column i / 10: entry 11 is in column 1, row 1, so 12
            // entries fill the first column and two cells of the second.
            const CString StrText = Level2CellText(view.GetBuyGrid(), i % 10, i / 10);
            if (i < s.shownBuy) {
                CString StrWant;
                StrWant.Format(L"B%d", i);
                EXPECT_EQ(StrText, StrWant) << "cell " << i << ": column " << i / 10 << ", row " << i % 10;
            } else {
                EXPECT_TRUE(StrText.IsEmpty()) << "cell " << i;
            }
            iShown += !StrText.IsEmpty();
        }
        EXPECT_EQ(iShown, s.shownBuy);
    }
    // A plain text line of the queue is a plain cell with its text.
    CLevel2DetailArray a = Level2Entries(2, L"B");
    // The flag makes the entry a plain text line, so its cell shows m_StrText and not B1.
    a[1].m_dwFlag = 1;
    a[1].m_StrText = L"+2";
    Level2Set(pHk, a, Level2Entries(1, L"S"));
    view.OnVDataRealtimeLevel2Update(pHk);
    CGridCellBase* pCell = view.GetBuyGrid()->GetCell(1, 0);
    EXPECT_EQ(dynamic_cast<CGridCellLevel2*>(pCell), nullptr);
    EXPECT_EQ(CString(pCell->GetText()), CString(L"+2"));
    // The 0x800 state bit differs between the two kinds: clear on the plain cell, set on the queue
    // cell above it.
    EXPECT_EQ(pCell->GetState() & 0x800u, 0u);
    EXPECT_NE(view.GetBuyGrid()->GetCell(0, 0)->GetState() & 0x800u, 0u);
}

TEST_F(Level2, OnlyTheCurrentMerchandisesUpdatesCountAndAChangeBlanksEverything)
{
    Show(pHk);
    Level2Set(pHk, Level2Entries(8, L"B"), Level2Entries(8, L"S"));
    view.OnVDataRealtimeLevel2Update(pHk);
    // The other prefix and the larger count would give away an update that got through for a
    // merchandise not on show: cell 0 would read X0 and 20 entries would be kept.
    Level2Set(pHk2, Level2Entries(20, L"X"), Level2Entries(20, L"Y"));
    view.OnVDataRealtimeLevel2Update(pHk2);
    EXPECT_EQ(Level2CellText(view.GetBuyGrid(), 0, 0), CString(L"B0"));
    EXPECT_EQ(view.GetKeptBuy().GetSize(), 8);
    // Another merchandise without queues yet: blank cells, nothing kept.
    delete pHk2->m_pRealtimeLevel2;
    // The pointer has to be cleared along with the delete, because this merchandise is shown next
    // and would otherwise point at freed memory.
    pHk2->m_pRealtimeLevel2 = nullptr;
    Show(pHk2);
    EXPECT_EQ(view.GetKeptBuy().GetSize(), 0);
    EXPECT_TRUE(Level2CellText(view.GetBuyGrid(), 0, 0).IsEmpty());
    // Row 7 held S7, the last of the eight selling entries, so this checks the far end of what has
    // to be blanked.
    EXPECT_TRUE(Level2CellText(view.GetSellGrid(), 7, 0).IsEmpty());
    // A null merchandise is ignored.
    view.OnVDataMerchChanged(-1, L"", nullptr);
    EXPECT_EQ(view.GetMerchXml(), pHk2);
    // The force update asks for the queues of the current merchandise.
    center.aQuote.clear();
    view.OnVDataForceUpdate();
    // The record was cleared just before, so it has to hold this one request and nothing that
    // showing the merchandise may have asked for.
    EXPECT_EQ(center.aQuote, (std::vector<int>{ECTReqRealtimeLevel2}));
}

TEST_F(Level2, AnElementNamingAnotherViewIsRefused)
{
    TiXmlDocument Doc;
    // Code and market are those of a merchandise the centre knows, so the type is the reason for
    // the refusal, and GetMerchXml shows that nothing was taken over.
    Doc.Parse("<IoView IoViewType=\"IoViewF10\" MerchCode=\"00700\" MakretId=\"2000\"/>");
    EXPECT_FALSE(view.FromXml(Doc.RootElement()));
    EXPECT_EQ(view.GetMerchXml(), nullptr);
    TiXmlDocument NoType;
    NoType.Parse("<IoView MerchCode=\"00700\" MakretId=\"2000\"/>");
    EXPECT_FALSE(view.FromXml(NoType.RootElement()));
    EXPECT_TRUE(view.GetDefaultXML().IsEmpty());
    Show(pHk);
    TiXmlDocument Written;
    Written.Parse(std::string(CW2A(view.ToXml(), CP_UTF8)).c_str(), nullptr, TIXML_ENCODING_UTF8);
    ASSERT_FALSE(Written.Error());
    EXPECT_STREQ(Written.RootElement()->Attribute("MerchCode"), "00700");
    EXPECT_STREQ(Written.RootElement()->Attribute("MakretId"), "2000");
}

TEST_F(Level2, PicturesOfTheQueuesAndTheNoDataCellInBothSkins)
{
    // The skin is shared by the whole process; it is saved here and put back at the end so that
    // later tests start from the same one.
    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        const std::string StrSkin = skin ? "white" : "black";
        for (int iNoData = 0; iNoData <= 1; ++iNoData) {
            // A new view for each picture, made after the skin change, carries nothing over from
            // the earlier skin or layout. Its id is 2 because the fixture's view has 1 under the
            // same host.
            CIoViewLevel2 v;
            v.SetCenterManager(&center);
            ASSERT_TRUE(v.Create(AfxRegisterWndClass(0), L"", WS_CHILD | WS_VISIBLE, CRect(0, 0, 360, 460), &host, 2));
            if (iNoData) {
                v.OnVDataMerchChanged(1, L"600001", pCn);
            } else {
                v.OnVDataMerchChanged(2000, L"00700", pHk);
                CLevel2DetailArray aBuy = Level2Entries(23, L"#");
                // Entry 10 is row 0 of column 1, so the picture has a plain text line among the
                // queue cells.
                aBuy[10].m_dwFlag = 1;
                aBuy[10].m_StrText = L"+1";
                Level2Set(pHk, aBuy, Level2Entries(17, L"#"));
                v.OnVDataRealtimeLevel2Update(pHk);
            }
            pt::Pump();
            EXPECT_TRUE(pt::RenderToPng(v.m_hWnd, pt::OutputPath(std::string(iNoData ? "level2_no_data_" : "level2_queues_") +
                                                                   StrSkin + ".png")));
            if (iNoData) {
                ASSERT_NE(v.GetNoDataGrid(), nullptr);
                EXPECT_TRUE(picture::GridTextsDrawn(*v.GetNoDataGrid())) << "the no-data cell";
            } else {
                // The buying queue in red, the selling queue in the skin's falling colour (no red),
                // every entry in its cell.
                for (CGridCtrlSys* pGrid : {v.GetBuyGrid(), v.GetSellGrid()}) {
                    ASSERT_NE(pGrid, nullptr);
                    EXPECT_TRUE(picture::GridTextsDrawn(*pGrid));
                    // Each grid is captured by itself, so red from the buying queue cannot be
                    // counted for the selling one.
                    const pt::Capture cap = pt::CaptureWindow(pGrid->GetSafeHwnd());
                    const CRect rcAll(0, 0, cap.width, cap.height);
                    const bool bBuy = pGrid == v.GetBuyGrid();
                    if (bBuy)
                        EXPECT_GT(picture::CountWhere(cap, rcAll, picture::IsReddish), 100);
                    else
                        EXPECT_EQ(picture::CountWhere(cap, rcAll, picture::IsReddish), 0);
                }
            }
            v.DestroyWindow();
        }
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// The queue images come from bitmap 147 once, with the first grid, and every grid shares them;
// a picture shows them drawn over each skin's background through the white mask.
TEST_F(Level2, TheQueueImagesAreMadeOnceAndSharedByTheGrids)
{
    Show(pHk);
    CImageList* pList = view.GetImageList();
    ASSERT_NE(pList, nullptr);
    EXPECT_EQ(pList->GetImageCount(), 2);
    IMAGEINFO Info{};
    ASSERT_TRUE(pList->GetImageInfo(0, &Info));
    EXPECT_EQ(CRect(Info.rcImage).Size(), CSize(16, 16));
    // The handle is kept besides the pointer: a list made anew inside the same CImageList would
    // keep the pointer but not be caught by it.
    const HIMAGELIST hFirst = pList->GetSafeHandle();
    EXPECT_EQ(view.GetBuyGrid()->GetImageList(), pList);
    EXPECT_EQ(view.GetSellGrid()->GetImageList(), pList);
    Show(pCn);  // the no-data grid is made later and gets the same list
    ASSERT_NE(view.GetNoDataGrid(), nullptr);
    EXPECT_EQ(view.GetNoDataGrid()->GetImageList(), pList);
    EXPECT_EQ(view.GetImageList()->GetSafeHandle(), hFirst);

    const int oldSkin = CSkinManager::GetSkinType();
    for (int skin = 0; skin <= 1; ++skin) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        // The bars take the new skin's face on this call, and that colour is the background filled
        // in below, so the call has to come first.
        view.SkinNotifyUpdate(ESFUSkin);
        CClientDC Screen(&view);
        CDC Mem;
        ASSERT_TRUE(Mem.CreateCompatibleDC(&Screen));
        CBitmap Bmp;
        ASSERT_TRUE(Bmp.CreateCompatibleBitmap(&Screen, 80, 24));
        CBitmap* pOld = Mem.SelectObject(&Bmp);
        Mem.FillSolidRect(0, 0, 80, 24, view.GetVertBar().GetFaceChemeColor());
        // Images 16 wide at steps of 24 stand at 4 and 28 and end at 44, inside the 80 by 24
        // bitmap.
        for (int i = 0; i < pList->GetImageCount(); ++i)
            EXPECT_TRUE(pList->Draw(&Mem, i, CPoint(4 + i * 24, 4), ILD_TRANSPARENT));
        // Bmp has to leave the DC before it is saved and before it is deleted.
        Mem.SelectObject(pOld);
        const std::string StrPath = pt::OutputPath(std::string("level2_images_") + (skin ? "white" : "black") + ".png");
        EXPECT_TRUE(platform::gdi::SaveBitmapFile(HBITMAP(Bmp.GetSafeHandle()), std::wstring(StrPath.begin(), StrPath.end()).c_str()));
    }
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}

// A skin change makes the shared scroll bars take the new skin's face; colour and font changes
// leave them as they are.
TEST_F(Level2, ASkinChangeReloadsTheScrollBars)
{
    const int oldSkin = CSkinManager::GetSkinType();
    CSkinManager::Ins()->ChangeSkinType(0, CString(), false);
    view.SkinNotifyUpdate(ESFUSkin);
    const COLORREF clrBlack = view.GetVertBar().GetFaceChemeColor();
    CSkinManager::Ins()->ChangeSkinType(1, CString(), false);
    // The manager is already on skin 1 here, so an unchanged face shows that the kind of notice
    // decides, not the current skin.
    view.SkinNotifyUpdate(ESFUColor);
    EXPECT_EQ(view.GetVertBar().GetFaceChemeColor(), clrBlack);
    view.SkinNotifyUpdate(ESFUSkin);
    EXPECT_NE(view.GetVertBar().GetFaceChemeColor(), clrBlack);
    EXPECT_EQ(view.GetHorzBar().GetFaceChemeColor(), view.GetVertBar().GetFaceChemeColor());
    CSkinManager::Ins()->ChangeSkinType(oldSkin, CString(), false);
}
