// The bar of buttons above a view manager's views: made from the layout's descriptions,
// placed, coloured, drawn and hit-tested by the manager (the buttons have no windows).
#include "ioview/base/IoViewManager.h"

#include "app/MainFrm.h"
#include "centerhub/BlockConfig.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewBase.h"

#include <algorithm>

namespace {

constexpr int kRightBtnWidth = 72;

CMainFrame* MainFrameOf()
{
    return DYNAMIC_DOWNCAST(CMainFrame, AfxGetMainWnd());
}

template <class Group, class Fn>
void ForEachButton(Group& Left, Group& Right, Group& Center, Fn fn)
{
    for (auto& [iId, Btn] : Left)
        if (!fn(iId, Btn))
            return;
    for (auto& [iId, Btn] : Right)
        if (!fn(iId, Btn))
            return;
    for (auto& [iId, Btn] : Center)
        if (!fn(iId, Btn))
            return;
}

} // namespace

void CIoViewManager::CreateTopBarButtons()
{
    m_TopBarInfo.ClearButtons();
    for (const auto& [iId, Info] : m_TopBarInfo.m_mapBtnInfo) {
        CTabNcButton Btn;
        Btn.SetFont(Info.m_StrFontFamily, Info.m_fFontSize);
        Btn.SetTextOffPos(Info.m_RectTextInset.left, Info.m_RectTextInset.top);
        Btn.SetClientDC(TRUE);
        const UINT uCount = Info.m_iAlignment == 2 ? 3 : 1;
        if (Info.m_iAlignment < 1 || Info.m_iAlignment > 3)
            continue;
        Btn.CreateButton(Info.m_StrName, CRect(0, 0, 0, 0), this, nullptr, uCount, UINT(iId), L"");
        Btn.SetCaption(Info.m_StrTradName, 0, 0);
        if (Info.m_iAlignment == 1) {
            Btn.ShowTopThreeDimeLine(1);
            if (Info.m_iBtnType != 0)
                Btn.ShowRightSpliterLine(1);
        }
        if (Info.m_bSelected) {
            Btn.SetCheck(1, 1);
            m_iSelTopBtnId = int(Btn.GetControlId());
        }
        auto& Group = Info.m_iAlignment == 1   ? m_TopBarInfo.m_mapLeftBtn
                      : Info.m_iAlignment == 2 ? m_TopBarInfo.m_mapRightBtn
                                               : m_TopBarInfo.m_mapCenterBtn;
        Group[iId] = Btn;
    }
    ApplyTopBarColours();
}

void CIoViewManager::ApplyTopBarColours()
{
    if (!m_TopBarInfo.HasButtons())
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    const COLORREF clrBk = pSkin->GetOneColor(0);
    const COLORREF clrFrame = pSkin->GetOneColor(1);
    const T_SkinThreeColor TextBk = pSkin->GetThreeColor(0);
    const T_SkinThreeColor Text = pSkin->GetThreeColor(1);
    const Gdiplus::Color Frame(GetRValue(clrFrame), GetGValue(clrFrame), GetBValue(clrFrame));
    ForEachButton(m_TopBarInfo.m_mapLeftBtn, m_TopBarInfo.m_mapRightBtn, m_TopBarInfo.m_mapCenterBtn,
                  [&](int, CTabNcButton& Btn) {
                      Btn.SetTextColor(Text);
                      Btn.SetTextBkgColor(TextBk);
                      Btn.SetTextFrameColor(Frame, Frame, Frame);
                      Btn.SetBtnBkgColor(clrBk);
                      return true;
                  });
}

void CIoViewManager::LayoutTopBar(const CRect& rcView)
{
    const int W = rcView.Width();
    const int n = m_TopBarInfo.GetCreatedCount();
    const int b = m_TopBarInfo.m_iBtnWidth != 0 ? m_TopBarInfo.m_iBtnWidth : (n > 0 ? W / n : 0);
    m_RectTopBar = rcView;
    m_RectTopBar.bottom = rcView.top + m_TopBarInfo.m_iBarHeight;
    const CRect& rcBar = m_RectTopBar;

    auto Place = [&](int iId, CTabNcButton& Btn, CRect rc) {
        auto it = m_TopBarInfo.m_mapBtnInfo.find(iId);
        const int iShrink = it != m_TopBarInfo.m_mapBtnInfo.end() ? it->second.m_iShrinkSize : 0;
        rc.DeflateRect(iShrink, iShrink);
        Btn.SetRect(rc);
        Btn.SetAreaOffset(CRect(0, 0, 0, 0));
    };

    const int iRightWidth = int(m_TopBarInfo.m_mapRightBtn.size()) * kRightBtnWidth;
    int x = rcBar.left;
    int iLeftEnd = rcBar.left;
    for (auto& [iId, Btn] : m_TopBarInfo.m_mapLeftBtn) {
        if (!m_TopBarInfo.m_mapRightBtn.empty() && W - (x - rcBar.left + b) < iRightWidth)
            break;
        Place(iId, Btn, CRect(x, rcBar.top, x + b, rcBar.bottom));
        x += b;
        iLeftEnd = x;
    }
    x = rcBar.right;
    int iRightStart = rcBar.right;
    for (auto& [iId, Btn] : m_TopBarInfo.m_mapRightBtn) {
        if (x - kRightBtnWidth < rcBar.left)
            break;
        Place(iId, Btn, CRect(x - kRightBtnWidth, rcBar.top, x, rcBar.bottom));
        x -= kRightBtnWidth;
        iRightStart = x;
    }
    // The centre group sits in the middle of the bar when it clears both other groups.
    const int iCenterWidth = int(m_TopBarInfo.m_mapCenterBtn.size()) * b;
    const int iCenterStart = rcBar.left + (W - iCenterWidth) / 2;
    if (!m_TopBarInfo.m_mapCenterBtn.empty() && iCenterStart >= iLeftEnd &&
        iCenterStart + iCenterWidth <= iRightStart) {
        x = iCenterStart;
        for (auto& [iId, Btn] : m_TopBarInfo.m_mapCenterBtn) {
            Place(iId, Btn, CRect(x, rcBar.top, x + b, rcBar.bottom));
            x += b;
        }
    }
    SelectTopBarButton(m_iSelTopBtnId);
}

void CIoViewManager::DrawTopBar(CDC* pDC)
{
    if (!pDC || m_TopBarInfo.GetCreatedCount() == 0)
        return;
    Gdiplus::Graphics Graphics(pDC->GetSafeHdc());
    ForEachButton(m_TopBarInfo.m_mapLeftBtn, m_TopBarInfo.m_mapRightBtn, m_TopBarInfo.m_mapCenterBtn,
                  [&](int, CTabNcButton& Btn) {
                      Btn.DrawButton(&Graphics);
                      return true;
                  });
}

void CIoViewManager::SelectTopBarButton(int iId)
{
    ForEachButton(m_TopBarInfo.m_mapLeftBtn, m_TopBarInfo.m_mapRightBtn, m_TopBarInfo.m_mapCenterBtn,
                  [&](int iBtnId, CTabNcButton& Btn) {
                      if (iBtnId == iId) {
                          if (!Btn.GetCheck())
                              Btn.SetCheckStatus(1, 1);
                      } else if (Btn.GetCheck()) {
                          Btn.SetCheckStatus(0, 1);
                      }
                      return true;
                  });
}

int CIoViewManager::HitTestTopBar(CPoint point) const
{
    auto& Info = const_cast<CManagerTopBarInfo&>(m_TopBarInfo);
    int iHit = -1;
    ForEachButton(Info.m_mapLeftBtn, Info.m_mapRightBtn, Info.m_mapCenterBtn, [&](int iId, CTabNcButton& Btn) {
        if (Btn.PtInButton(point)) {
            iHit = iId;
            return false;
        }
        return true;
    });
    return iHit;
}

CTabNcButton* CIoViewManager::FindTopBarButton(int iId)
{
    for (auto* pGroup : {&m_TopBarInfo.m_mapLeftBtn, &m_TopBarInfo.m_mapRightBtn, &m_TopBarInfo.m_mapCenterBtn})
        if (auto it = pGroup->find(iId); it != pGroup->end())
            return &it->second;
    return nullptr;
}

void CIoViewManager::OnLButtonDown(UINT nFlags, CPoint point)
{
    const int iId = HitTestTopBar(point);
    auto it = m_TopBarInfo.m_mapBtnInfo.find(iId);
    if (it != m_TopBarInfo.m_mapBtnInfo.end()) {
        const T_ManagerTopBtn& Info = it->second;
        if (Info.m_iBtnType < 1 || Info.m_iBtnType > 5)
            return;  // a button of no kind ignores the click altogether
        if (Info.m_iAlignment == 1 || Info.m_iAlignment == 3)
            m_iSelTopBtnId = iId;
        if (CTabNcButton* pBtn = FindTopBarButton(iId))
            pBtn->LButtonDown(1);
    }
    CControlBase::OnLButtonDown(nFlags, point);
}

void CIoViewManager::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iId = HitTestTopBar(point);
    if (CTabNcButton* pBtn = iId >= 0 ? FindTopBarButton(iId) : nullptr) {
        pBtn->LButtonUp(1);
        SelectTopBarButton(iId);
    }
    CControlBase::OnLButtonUp(nFlags, point);
}

BOOL CIoViewManager::OnCommand(WPARAM wParam, LPARAM lParam)
{
    CMainFrame* pMain = MainFrameOf();
    auto it = m_TopBarInfo.m_mapBtnInfo.find(int(LOWORD(wParam)));
    if (!m_TopBarInfo.HasButtons() || !pMain || !pMain->m_hWnd || !pMain->m_pNewWndTB ||
        it == m_TopBarInfo.m_mapBtnInfo.end())
        return CControlBase::OnCommand(wParam, lParam);
    const T_ManagerTopBtn Info = it->second;
    switch (Info.m_iBtnType) {
    case EMTBTMerch:
        if (Info.m_iMarketId != -1 && !Info.m_StrMerchCode.IsEmpty())
            pMain->ShowMerchInActivePage(Info.m_iMarketId, Info.m_StrMerchCode);
        break;
    case EMTBTPage:
        if (!Info.m_StrCfmName.IsEmpty()) {
            pMain->OpenCfmPage(Info.m_StrCfmName);
            SelectTopBarButton(Info.m_iId);
            return TRUE;
        }
        break;
    case EMTBTBlock:
        ShowTopBarBlock(Info);
        break;
    case EMTBTCommand:
        if (Info.m_iCommandId != -1) {
            for (CIoViewBase* pView : m_IoViewPtrs) {
                if (pView) {
                    if (pView->m_hWnd)
                        pView->PostMessage(WM_COMMAND, WPARAM(Info.m_iCommandId + 63001), 0);
                    break;
                }
            }
        }
        return TRUE;
    case EMTBTTabName:
        ShowIoViewByTabName(Info);
        break;
    default:
        break;
    }
    return CControlBase::OnCommand(wParam, lParam);
}

void CIoViewManager::ShowTopBarBlock(const T_ManagerTopBtn& Btn)
{
    // Only a block the configuration knows reaches the quote list.
    CMainFrame* pMain = MainFrameOf();
    if (pMain && Btn.m_iBlockId != -1 && CBlockConfig::Instance()->FindBlock(Btn.m_iBlockId))
        pMain->ShowBlockById(Btn.m_iBlockId);
}
