/*
 * Remembers recent request ids and period statistics, looks up the user's blocks for menus and
 * colours, and runs a band of period buttons. Create has to come first for the band: it fixes the
 * label id from which the period button ids follow, and PeriodOf and IdOfPeriod translate between
 * id and period by that offset. The checked period is stored nowhere but in the buttons, so
 * CheckPeriod and OnLButtonDown write it there and CheckedPeriod reads it back. The mouse handlers
 * return the id of the button hit and leave the reaction to the caller.
 */
#include "ioview/panels/BigOrderCommon.h"

#include "centerhub/UserBlockManager.h"
#include "commonlib/NumberFormat.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

#include <algorithm>

void CPluginReplyIds::Add(int iId)
{
    // An id already held is not moved to the end, so adding it again does not postpone its
    // removal.
    if (iId == -1 || Has(iId))
        return;
    m_aIds.push_back(iId);
    // One id enters per call, so dropping one is enough to hold the limit: the 129th pushes out
    // the oldest.
    if (m_aIds.size() > size_t(kKept))
        m_aIds.erase(m_aIds.begin());
}

bool CPluginReplyIds::Has(int iId) const
{
    return iId != -1 && std::find(m_aIds.begin(), m_aIds.end(), iId) != m_aIds.end();
}

const T_TickEx* CTickExStore::Find(CMerch* pMerch, int iPeriod) const
{
    auto it = m_map.find({pMerch, iPeriod});
    return it == m_map.end() ? nullptr : &it->second;
}

CString FormatBigOrderValue(double fValue, int iDecimals)
{
    CString Str = Float2String(fValue, iDecimals, false, true, false);
    // The whole text is compared, so a negative number keeps its form.
    if (Str == L"-")
        Str = L" -";
    return Str;
}

int CellTextWidth(CDC& dc, CFont* pFont, const CString& StrText, int iMargin)
{
    // With a null font the text is measured in whatever font the DC already has, and nothing needs
    // restoring.
    CFont* pOld = pFont ? dc.SelectObject(pFont) : nullptr;
    int iWidest = 0;
    // Each pass measures one line: "ab\ncd" gives 0 to 2, then 3 to 5, and the start moves to 6,
    // which ends the loop. Empty lines are skipped, so an empty text yields just the two margins.
    for (int iStart = 0; iStart <= StrText.GetLength();) {
        int iEnd = StrText.Find(L'\n', iStart);
        if (iEnd < 0)
            iEnd = StrText.GetLength();
        if (iEnd > iStart)
            iWidest = std::max(iWidest, int(dc.GetTextExtent(StrText.Mid(iStart, iEnd - iStart)).cx));
        iStart = iEnd + 1;
    }
    if (pOld)
        dc.SelectObject(pOld);
    return iWidest + 2 * iMargin;
}

bool IsMerchInUserBlock(const CMerch* pMerch)
{
    // A null merchandise leaves the manager null too, so the single test below covers both cases.
    CUserBlockManager* pManager = pMerch ? CUserBlockManager::Instance() : nullptr;
    return pManager && pManager->GetBlock(pMerch) != nullptr;
}

bool OfferWatchListRemoval(CNewMenu* pMenu, const CMerch* pMerch)
{
    CUserBlockManager* pManager = pMerch ? CUserBlockManager::Instance() : nullptr;
    if (!pMenu || !pManager)
        return false;
    // The removal acts on the watch list only: offered for a merchandise another block holds,
    // it would remove nothing.
    if (!pManager->IsInUserOptions(pMerch))
        return false;
    // The item is sought by command id but replaced by position, so the new one takes the same
    // place. Returning at once matters, because the menu has changed under the loop.
    for (int i = 0; i < int(pMenu->GetMenuItemCount()); ++i)
        if (pMenu->GetMenuItemID(i) == 35146) {
            pMenu->DeleteMenu(UINT(i), MF_BYPOSITION);
            pMenu->InsertODMenu(UINT(i), CLanguage::GetInistance().TranslateText(L"IoViewBase_2006_0", L"删除自选股"),
                                MF_BYPOSITION | MF_OWNERDRAW, 35147);
            return true;
        }
    return false;
}

COLORREF UserBlockColorOf(const CMerch* pMerch)
{
    CUserBlockManager* pManager = pMerch ? CUserBlockManager::Instance() : nullptr;
    CArray<T_Block*, T_Block*> aBlocks;
    if (pManager)
        pManager->GetBlockByMerch(pMerch, aBlocks);
    // The first block with a colour of its own wins, in the order the manager lists them;
    // uncoloured blocks are passed over.
    for (INT_PTR i = 0; i < aBlocks.GetSize(); ++i)
        if (aBlocks[i] && aBlocks[i]->m_clrBlock != 0xFF000000)
            return aBlocks[i]->m_clrBlock;
    return 0xFF000000;
}

int PeriodPushType(int iPeriod)
{
    switch (iPeriod) {
    case 3: return EPPTPeriodTickEx3;
    case 5: return EPPTPeriodTickEx5;
    case 10: return EPPTPeriodTickEx10;
    default: return EPPTPeriodTickEx1;
    }
}

// ---- the period band ----------------------------------------------------------------------

namespace {

const int kBandPeriods[4] = {1, 3, 5, 10};
const wchar_t* const kBandPeriodTexts[4] = {L"单日", L"3日", L"5日", L"10日"};

void MakeBandButton(CNCButton& Button, CWnd* pOwner, LPCTSTR pszText, const CRect& rc, UINT nCount, UINT nId)
{
    Button.CreateButton(pszText, rc, pOwner, nullptr, nCount, nId);
    Button.SetClientDC(TRUE);
    // The caption is set twice, once for each conversion flag, with the slot number equal to the
    // flag.
    Button.SetCaption(CLanguage::ConvertTS(pszText, 1), FALSE, 1);
    Button.SetCaption(CLanguage::ConvertTS(pszText, 0), FALSE, 0);
}

Gdiplus::Color BandArgb(COLORREF clr)
{
    // COLORREF keeps red in its lowest byte and GDI+ keeps blue there, so the channels are passed
    // one by one. Alpha 255 makes the colour opaque.
    return Gdiplus::Color(255, GetRValue(clr), GetGValue(clr), GetBValue(clr));
}

}  // namespace

void CPeriodButtonBand::Create(CWnd* pOwner, UINT idLabel, UINT idExport)
{
    // Clearing first keeps buttons of an earlier Create, perhaps under other ids, from staying in
    // the map.
    m_mapButtons.clear();
    m_idLabel = idLabel;
    m_idExport = idExport;
    CRect rc(500, 4, 564, 36);
    MakeBandButton(m_Label, pOwner, L"可选周期:", rc, 0, idLabel);
    for (int i = 0; i < 4; ++i) {
        // Each button starts 79 pixels after the last, its width of 64 plus a gap of 15: the label
        // at 500, the periods at 579, 658, 737 and 816.
        rc.OffsetRect(rc.Width() + 15, 0);
        MakeBandButton(m_mapButtons[idLabel + 1 + UINT(i)], pOwner, kBandPeriodTexts[i], rc, 3, idLabel + 1 + UINT(i));
    }
    if (idExport) {
        CRect rcClient;
        pOwner->GetClientRect(&rcClient);
        MakeBandButton(m_mapButtons[idExport], pOwner, L"导出", CRect(rcClient.right - 74, 4, rcClient.right - 10, 36), 3,
                   idExport);
    }
}

int CPeriodButtonBand::PeriodOf(UINT nId) const
{
    // The test of m_idLabel matters before Create, when ids 1 to 4 would otherwise pass as period
    // buttons. With label id 100, id 103 has index 2 and gives period 5.
    if (nId >= m_idLabel + 1 && nId <= m_idLabel + 4 && m_idLabel)
        return kBandPeriods[nId - m_idLabel - 1];
    return 0;
}

UINT CPeriodButtonBand::IdOfPeriod(int iPeriod) const
{
    for (int i = 0; i < 4; ++i)
        if (kBandPeriods[i] == iPeriod)
            return m_idLabel + 1 + UINT(i);
    return m_idLabel + 1;
}

void CPeriodButtonBand::CheckPeriod(int iPeriod, BOOL bRedraw)
{
    const UINT idOn = IdOfPeriod(iPeriod);
    for (auto& [id, Button] : m_mapButtons)
        if (!IsExport(id))
            Button.SetCheckStatus(id == idOn, bRedraw);
}

int CPeriodButtonBand::CheckedPeriod() const
{
    // The map runs in id order, so the lowest checked id decides; 0 means no period button is
    // checked.
    for (const auto& [id, Button] : m_mapButtons)
        if (!IsExport(id) && Button.GetCheck())
            return PeriodOf(id);
    return 0;
}

void CPeriodButtonBand::PlaceExport(int iClientRight)
{
    // Without an export button the id is 0, Button returns null and nothing moves. At a client
    // right of 1000 the button spans x 856 to 920.
    if (CNCButton* p = Button(m_idExport))
        p->SetRect(CRect(iClientRight - 80 - 64, 4, iClientRight - 80, 36));
}

CNCButton* CPeriodButtonBand::Button(UINT nId)
{
    auto it = m_mapButtons.find(nId);
    // A map node keeps its address, so the pointer holds until the next Create clears the map.
    return nId && it != m_mapButtons.end() ? &it->second : nullptr;
}

CNCButton* CPeriodButtonBand::HitTest(CPoint pt)
{
    // The label is not in the map, so a point on it hits nothing.
    for (auto& [id, Button] : m_mapButtons)
        if (Button.PtInButton(pt))
            return &Button;
    return nullptr;
}

void CPeriodButtonBand::ApplyColors(COLORREF clrBack)
{
    if (m_mapButtons.empty() || !CSkinManager::HasInstance())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const T_SkinThreeColor text = pSkin->GetThreeColor(3);
    const T_SkinThreeColor textBack = pSkin->GetThreeColor(2);
    const COLORREF clrFrame = pSkin->GetOneColor(22);
    const COLORREF clrButton = pSkin->GetOneColor(21);
    for (auto& [id, Button] : m_mapButtons) {
        Button.SetTextColor(text);
        Button.SetTextBkgColor(textBack);
        Button.SetTextFrameColor(BandArgb(clrFrame), BandArgb(clrFrame), BandArgb(clrFrame));
        Button.SetBtnBkgColor(clrButton);
    }
    // The label gets one colour for its three states, and its frame and background take the band's
    // colour, so it reads as plain text.
    const Gdiplus::Color label = BandArgb(text.m_clrNormal);
    m_Label.SetTextColor(label, label, label);
    const Gdiplus::Color back = BandArgb(clrBack);
    m_Label.SetTextBkgColor(back, back, back);
    m_Label.SetTextFrameColor(back, back, back);
    m_Label.SetBtnBkgColor(clrBack);
}

void CPeriodButtonBand::Draw(CDC& dc, const CRect& rcClient, COLORREF clrBack)
{
    const CRect rcBand(rcClient.left, rcClient.top, rcClient.right, rcClient.top + kBandHeight);
    if (rcBand.Width() <= 0)
        return;
    CDC memDC;
    memDC.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rcBand.Width(), rcBand.Height());
    CBitmap* pOld = memDC.SelectObject(&bmp);
    memDC.FillSolidRect(0, 0, rcBand.Width(), rcBand.Height(), clrBack);
    {
        // The inner scope destroys the Graphics before the copy, so that GDI+ output still pending
        // reaches the bitmap first.
        Gdiplus::Graphics g(memDC.GetSafeHdc());
        if (m_Label.GetCreate())
            m_Label.DrawButton(&g);
        for (auto& [id, Button] : m_mapButtons)
            if (Button.GetCreate())
                Button.DrawButton(&g);
    }
    dc.BitBlt(rcBand.left, rcBand.top, rcBand.Width(), rcBand.Height(), &memDC, 0, 0, SRCCOPY);
    // The bitmap must leave the DC before its destructor runs, since GDI does not delete a
    // selected bitmap.
    memDC.SelectObject(pOld);
}

UINT CPeriodButtonBand::OnLButtonDown(CPoint pt)
{
    for (auto& [id, Button] : m_mapButtons) {
        if (!Button.PtInButton(pt))
            continue;
        Button.LButtonDown(TRUE);
        // The check moves on the press, so CheckedPeriod already gives the new period when this
        // returns. Pressing export leaves the chosen period alone.
        if (!IsExport(id))
            for (auto& [other, OtherButton] : m_mapButtons)
                if (!IsExport(other))
                    OtherButton.SetCheckStatus(other == id, TRUE);
        return id;
    }
    return 0;
}

UINT CPeriodButtonBand::OnLButtonUp(CPoint pt)
{
    for (auto& [id, Button] : m_mapButtons)
        if (Button.PtInButton(pt)) {
            Button.LButtonUp(TRUE);
            return id;
        }
    return 0;
}
