/*
 * Builds the window of a tabbed container and switches between its two child views. OnCreate makes
 * the strip, both children and both scroll bars, then selects tab 0; a click on the strip or a
 * call of SetCurTab ends in ShowActiveTab, which shows one child and hides the other. The strip
 * itself holds the selection, so GetActiveChild, ShowActiveTab and ToXml ask it for the current
 * tab. The merchandise in m_pMerchXml is the container's own and serves its title and its XML; it
 * is not passed on to the children.
 */
#include "ioview/panels/IoViewDaDanPaiHang.h"

#include "centerhub/AbsCenterManager.h"
#include "commonlib/XmlHelper.h"
#include "ctrlpack/SkinManager.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/base/MPIChildFrame.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

IMPLEMENT_DYNCREATE(CIoViewDaDanPaiHang, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDaDanPaiHang, CIoViewBase)
ON_WM_CREATE()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_NOTIFY(TCN_SELCHANGE, CIoViewDaDanPaiHang::kTabId, &CIoViewDaDanPaiHang::OnTabSelChange)
END_MESSAGE_MAP()

namespace {

// The strip's wished size, taken at the first layout of any view of this kind.
CSize g_DaDanTabWishSize(-1, -1);

// The merchandise code goes into a quoted XML attribute, where a raw quote or ampersand would
// break the element.
CString DaDanXmlEsc(const CString& s)
{
    return CString(XmlEscape(std::wstring(s.GetString())).c_str());
}

}  // namespace

CIoViewDaDanPaiHang::CIoViewDaDanPaiHang() = default;

CIoViewDaDanPaiHang::~CIoViewDaDanPaiHang() = default;

CIoViewBase* CIoViewDaDanPaiHang::GetActiveChild()
{
    // Without a strip window, and for a tab other than 1, the statistics view counts as active.
    // The result is therefore never null, and callers use it without a test.
    if (m_TabWnd.m_hWnd && m_TabWnd.GetCurtab() == 1)
        return &m_Rank;
    return &m_Statistic;
}

// ---- window -----------------------------------------------------------------------------------------

int CIoViewDaDanPaiHang::OnCreate(LPCREATESTRUCT lpcs)
{
    // Returning -1 from WM_CREATE makes Windows destroy the window, so nothing below runs on a
    // half-made base.
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    // The children get the center manager before their windows are created further down, so it is
    // in place when their own creation code runs.
    m_Statistic.SetCenterManager(m_pAbsCenterManager);
    m_Rank.SetCenterManager(m_pAbsCenterManager);
    // The windows start as empty rectangles; RecalcLayout gives them their places at the first
    // WM_SIZE with a client area.
    m_XSBStat.Create(0x50000100, this, CRect(0, 0, 0, 0), kStatScrollId);
    m_XSBRank.Create(0x50000100, this, CRect(0, 0, 0, 0), kRankScrollId);

    m_TabWnd.Create(0x50000000, CRect(0, 0, 0, 0), this, kTabId);
    LOGFONT lf{};
    lf.lfHeight = -15;
    lf.lfCharSet = 134;
    wcscpy(lf.lfFaceName, L"Arial");
    m_TabWnd.SetTabFont(lf);
    m_TabWnd.SetTabSpace(4);
    m_TabWnd.SetLayoutStyle(0);
    m_TabWnd.SetALingTabs(0);
    ApplyTabSkin();
    const CLanguage& Lg = CLanguage::GetInistance();
    const CString StrStat = Lg.TranslateText(L"IoViewDaDanPaiHang_96_0", L"大单统计");
    const CString StrRank = Lg.TranslateText(L"IoViewDaDanPaiHang_97_0", L"大单排行");
    // The order of the two calls fixes the indexes: statistics is tab 0 and ranking tab 1, the
    // number that GetActiveChild, ShowActiveTab and OnCommand compare with.
    m_TabWnd.Addtab(StrStat, LgConvertTS(StrStat));
    m_TabWnd.Addtab(StrRank, LgConvertTS(StrRank));

    m_Statistic.CControlBase::Create(0x50000100, this, CRect(0, 0, 0, 0), kStatisticId);
    m_Rank.CControlBase::Create(0x40000100, this, CRect(0, 0, 0, 0), kRankId);
    for (CXScrollBar* p : {&m_XSBStat, &m_XSBRank}) {
        p->ShowArrows(FALSE);
        p->SetFaceChemeColor(GetIoViewColor(ESCBackground));
    }
    m_Statistic.SetHScrollBar(&m_XSBStat);
    m_Rank.SetHScrollBar(&m_XSBRank);
    // Replaces the skin's strip background, set by ApplyTabSkin above, with the view's own
    // background colour.
    m_TabWnd.SetBkGround(FALSE, GetIoViewColor(ESCBackground));
    // Has to come last: ShowActiveTab does nothing until both children have windows.
    SetCurTab(0);
    return 0;
}

// Runs at creation and again when the skin changes. The tab frame takes the selected tab's
// background colour, so the two match.
void CIoViewDaDanPaiHang::ApplyTabSkin()
{
    if (!m_TabWnd.m_hWnd)
        return;
    CSkinManager* pSkin = CSkinManager::Ins();
    m_TabWnd.SetBkGround(FALSE, pSkin->GetOneColor(0));
    const T_SkinThreeColor Bk = pSkin->GetThreeColor(0);
    m_TabWnd.SetTabBkColor(Bk.m_clrNormal, Bk.m_clrSelect);
    m_TabWnd.SetTabFrameColor(Bk.m_clrSelect);
    const T_SkinThreeColor Text = pSkin->GetThreeColor(1);
    m_TabWnd.SetTabTextColor(Text.m_clrNormal, Text.m_clrSelect);
}

void CIoViewDaDanPaiHang::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Both children get the same rectangle, and so do both bars, so a tab switch needs no new layout.
// In a client area of 400 by 300 the children span y 24 to 288 and the bars 288 to 300.
void CIoViewDaDanPaiHang::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    // A minimised window has an empty client area; the children then keep their last places.
    if (rc.IsRectEmpty())
        return;
    // A negative width means not measured yet. Without a strip window the size stays unset for a
    // later layout, and 0 by 0 is used meanwhile.
    if (g_DaDanTabWishSize.cx < 0 && m_TabWnd.m_hWnd)
        g_DaDanTabWishSize = m_TabWnd.GetWindowWishSize();
    const CSize S = g_DaDanTabWishSize.cx < 0 ? CSize(0, 0) : g_DaDanTabWishSize;
    // The width is cut to the client area and the height gets 4 extra pixels: a wished height of
    // 20 gives a strip of 24, which ends where the children begin.
    if (m_TabWnd.m_hWnd)
        m_TabWnd.MoveWindow(CRect(rc.left, rc.top, rc.left + std::min(int(rc.Width()), int(S.cx)), rc.top + S.cy + 4));
    const CRect rcChild(rc.left, kChildTop, rc.right, rc.bottom - kScrollHeight);
    if (m_Statistic.m_hWnd)
        m_Statistic.MoveWindow(rcChild);
    if (m_Rank.m_hWnd)
        m_Rank.MoveWindow(rcChild);
    const CRect rcBar(rc.left, rc.bottom - kScrollHeight, rc.right, rc.bottom);
    if (m_XSBStat.m_hWnd)
        m_XSBStat.SetSBRect(rcBar);
    if (m_XSBRank.m_hWnd)
        m_XSBRank.SetSBRect(rcBar);
}

void CIoViewDaDanPaiHang::OnPaint()
{
    // Constructed before the early return on purpose: it validates the update region, without
    // which WM_PAINT would keep coming while redraw is locked.
    CPaintDC dc(this);
    if (GetParentPlexarViewDragFlag() || m_bBiSplitTrackDel) {
        LockRedraw();
        return;
    }
    UnLockRedraw();
    const COLORREF clrBk = GetIoViewColor(ESCBackground);
    const bool bStatShown = m_XSBStat.m_hWnd && m_XSBStat.IsWindowVisible();
    const bool bRankShown = m_XSBRank.m_hWnd && m_XSBRank.IsWindowVisible();
    // OnEraseBkgnd paints nothing, so the bottom band would keep old pixels when neither bar is
    // visible. Both bars share one rectangle, so the first one's is enough.
    if (!bStatShown && !bRankShown && m_XSBStat.m_hWnd)
        dc.FillSolidRect(m_XSBStat.GetSBRect(), clrBk);
    CRect rc;
    GetClientRect(&rc);
    const int iWish = m_TabWnd.m_hWnd ? int(m_TabWnd.GetWindowWishSize().cy) : 0;
    // A wished height of 20 gives a band of 45 pixels, or the client height if that is less.
    CRect rcStrip(rc.left, rc.top, rc.right, std::min(int(rc.bottom), int(rc.top + iWish + 25)));
    if (rcStrip.IsRectEmpty())
        return;
    // The band is filled in memory and copied in one step, which avoids flicker.
    CDC dcMem;
    dcMem.CreateCompatibleDC(&dc);
    CBitmap bmp;
    bmp.CreateCompatibleBitmap(&dc, rcStrip.Width(), rcStrip.Height());
    CBitmap* pOld = dcMem.SelectObject(&bmp);
    dcMem.FillSolidRect(CRect(0, 0, rcStrip.Width(), rcStrip.Height()), clrBk);
    dc.BitBlt(rcStrip.left, rcStrip.top, rcStrip.Width(), rcStrip.Height(), &dcMem, 0, 0, SRCCOPY);
    // The bitmap must leave the memory DC before the destructors run, because GDI does not delete
    // a bitmap that is still selected.
    dcMem.SelectObject(pOld);
}

// ---- tabs ---------------------------------------------------------------------------------------------

void CIoViewDaDanPaiHang::SetCurTab(int iTab)
{
    if (!m_TabWnd.m_hWnd || iTab < 0 || iTab >= m_TabWnd.GetCount())
        return;
    const int iBefore = m_TabWnd.GetCurtab();
    m_TabWnd.SetCurtab(iTab, FALSE);
    // When the index moved, showing the child is left to the strip's TCN_SELCHANGE and
    // OnTabSelChange. When it did not move, as with tab 1 chosen while tab 1 is current, the child
    // is shown from here.
    if (m_TabWnd.GetCurtab() == iBefore)
        ShowActiveTab();
}

void CIoViewDaDanPaiHang::OnTabSelChange(NMHDR*, LRESULT* pResult)
{
    ShowActiveTab();
    if (pResult)
        *pResult = 0;
}

void CIoViewDaDanPaiHang::ShowActiveTab()
{
    if (!m_Statistic.m_hWnd || !m_Rank.m_hWnd)
        return;
    // The two branches mirror each other: the chosen child is shown and activated, the other
    // deactivated and hidden together with its bar, which would otherwise cover the same place.
    // The shown child then refreshes its bar and receives m_iStatMode.
    if (m_TabWnd.GetCurtab() == 1) {
        m_Rank.ShowWindow(SW_SHOW);
        m_Rank.OnIoViewActive();
        m_Statistic.OnIoViewDeactive();
        m_Statistic.ShowWindow(SW_HIDE);
        m_XSBStat.ShowWindow(SW_HIDE);
        m_Rank.UpdateHScrollBar();
        m_Rank.SetStatMode(m_iStatMode);
    } else {
        m_Rank.OnIoViewDeactive();
        m_Rank.ShowWindow(SW_HIDE);
        m_Statistic.ShowWindow(SW_SHOW);
        m_Statistic.OnIoViewActive();
        m_Statistic.UpdateHScrollBar();
        m_XSBRank.ShowWindow(SW_HIDE);
        m_Statistic.SetStatMode(m_iStatMode);
    }
    // OnPaint fills the bottom band according to which bars are visible, and that has just
    // changed.
    Invalidate();
}

BOOL CIoViewDaDanPaiHang::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (m_TabWnd.m_hWnd && m_TabWnd.GetCurtab() == 1)
        m_Rank.SetStatMode(m_Rank.GetStatMode());
    else
        m_Statistic.SetStatMode(m_Statistic.GetStatMode());
    return CWnd::OnCommand(wParam, lParam);
}

// ---- framework ----------------------------------------------------------------------------------------

void CIoViewDaDanPaiHang::OnIoViewActive()
{
    m_bActive = IsActiveInFrame() ? TRUE : FALSE;
    GetActiveChild()->OnIoViewActive();
    CIoViewBase::OnIoViewActive();
    SetChildFrameTitle();
}

void CIoViewDaDanPaiHang::OnIoViewDeactive()
{
    m_bActive = FALSE;
    // Only the shown child is told; ShowActiveTab deactivated the other one when it hid it.
    GetActiveChild()->OnIoViewDeactive();
}

void CIoViewDaDanPaiHang::OnVDataMerchChanged(int iMarketId, const CString& StrMerchCode, CMerch* pMerch)
{
    (void)iMarketId, (void)StrMerchCode;
    // Null and repeated merchandise are ignored, so once set, m_pMerchXml is only ever replaced by
    // another merchandise.
    if (!pMerch || pMerch == m_pMerchXml)
        return;
    m_pMerchXml = pMerch;
}

void CIoViewDaDanPaiHang::SetChildFrameTitle()
{
    CString StrTitle;
    if (const T_IoViewObject* pObject = CIoViewManager::FindIoViewObjectByIoView(this))
        StrTitle = pObject->m_StrShowName;
    if (m_pMerchXml)
        StrTitle += L" " + m_pMerchXml->m_MerchInfo.m_StrMerchCnName;
    if (!m_hWnd)
        return;
    if (auto* pFrame = DYNAMIC_DOWNCAST(CMPIChildFrame, GetParentFrame()))
        pFrame->SetChildFrameTitle(StrTitle, false);
}

void CIoViewDaDanPaiHang::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    const int iKind = int(eUpdate);
    if (iKind < 0 || iKind > 2)
        return;
    // The hidden child is told too, so it has the new look when its tab is selected. Kind 2 also
    // reloads the bars' resources and the strip's colours.
    m_Statistic.SkinNotifyUpdate(eUpdate);
    m_Rank.SkinNotifyUpdate(eUpdate);
    if (iKind == 2) {
        m_XSBStat.InitResurceId(FALSE);
        m_XSBRank.InitResurceId(FALSE);
        ApplyTabSkin();
    }
    if (m_hWnd)
        Invalidate();
}

// ---- XML ------------------------------------------------------------------------------------------------

bool CIoViewDaDanPaiHang::FromXml(TiXmlElement* pElement)
{
    // Element name and view type are checked before anything is applied, so a rejected element
    // leaves the view as it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || std::strcmp(pszType, "IoViewDaDanPaiHang") != 0)
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    const char* pszMarket = pElement->Attribute(GetXmlElementAttrMarketId());
    const int iMarketId = pszMarket ? std::atoi(pszMarket) : -1;
    const char* pszCode = pElement->Attribute(GetXmlElementAttrMerchCode());
    const CString StrCode = pszCode ? CString(CA2W(pszCode, CP_UTF8)) : CString();
    CMerch* pMerch = nullptr;
    // A failed lookup ends with a null pointer, which OnVDataMerchChanged ignores, so the
    // merchandise held so far stays.
    if (m_pAbsCenterManager && m_pAbsCenterManager->GetMerchManager() && !StrCode.IsEmpty())
        if (!m_pAbsCenterManager->GetMerchManager()->FindMerch(StrCode, iMarketId, pMerch))
            pMerch = nullptr;
    int iSelect = 0;
    if (const char* psz = pElement->Attribute("select"))
        iSelect = std::atoi(psz);
    if (iSelect < 0 || iSelect > kTabCount)
        iSelect = 0;
    OnVDataMerchChanged(iMarketId, StrCode, pMerch);
    SetCurTab(iSelect);
    // SetColorsFromXml may have changed the view's background, so the strip takes it again.
    if (m_TabWnd.m_hWnd)
        m_TabWnd.SetBkGround(FALSE, GetIoViewColor(ESCBackground));
    return true;
}

CString CIoViewDaDanPaiHang::ToXml()
{
    CString Str;
    // GetString is needed because Format takes variable arguments and expects plain character
    // pointers; the temporaries live until the call ends. Without a merchandise the code is empty
    // and the market "-1", which FromXml reads back as no merchandise.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\"  %s=\"%d\" ", CString(GetXmlElementValue()).GetString(),
               CString(GetXmlElementAttrIoViewType()).GetString(), L"IoViewDaDanPaiHang",
               CString(GetXmlElementAttrMerchCode()).GetString(),
               DaDanXmlEsc(m_pMerchXml ? m_pMerchXml->GetCode() : CString()).GetString(),
               CString(GetXmlElementAttrMarketId()).GetString(),
               (m_pMerchXml ? CString(std::to_wstring(m_pMerchXml->GetMarketId()).c_str()) : CString(L"-1")).GetString(),
               L"select", GetCurTab());
    // Colours and fonts are added while the start tag is still open, so the closing bracket must
    // come after them.
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</";
    Str += CString(GetXmlElementValue());
    Str += L">\n";
    return Str;
}

CString CIoViewDaDanPaiHang::GetDefaultXML()
{
    CString Str;
    // Has no "select" attribute, so FromXml falls back to tab 0.
    Str.Format(L"<%s %s=\"%s\" %s=\"%s\" %s=\"%s\" >\n</%s>\n", CString(GetXmlElementValue()).GetString(),
               CString(GetXmlElementAttrIoViewType()).GetString(), L"IoViewDaDanPaiHang",
               CString(GetXmlElementAttrMerchCode()).GetString(), L"", CString(GetXmlElementAttrMarketId()).GetString(),
               L"-1", CString(GetXmlElementValue()).GetString());
    return Str;
}
