/*
 * Draws and runs the frame's bottom bar: a ticker of merchandise shown four entries at a time, the
 * connection, alarm and recent icons, and a search box that drives the keyboard spirit. Entries
 * are loaded from the user's XML file, resolved to merch pointers, subscribed at the center
 * manager and turned into slot texts, which painting reads. Start sets two timers: the heartbeat
 * refreshes signal, connection state and texts, and the rotation timer changes the group. A
 * repaint is asked for when the present state differs from the one recorded at the last paint.
 * Center, document and main frame are looked up at every use and may be null.
 */
#include "toolbar/StatusBarEx.h"

#include "dialog/login/DlgSpirite.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "common/BalloonMsg.h"
#include "common/MemDC.h"
#include "commonlib/ImageUtil.h"
#include "commonlib/NumberFormat.h"
#include "commonlib/PathFactory.h"
#include "commonlib/XmlHelper.h"
#include "config/ConfigManager.h"
#include "dialog/blocks/KeyBoardDlg.h"
#include "dialog/formula/DlgIndexPrompt.h"
#include "dialog/news/DlgIE.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/FontFactory.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"
#include "quotemodel/MmiComm.h"
#include "quotemodel/RealtimePrice.h"
#include "gdiplus.h"
#include "tinyxml.h"

#include <algorithm>
#include <cstdlib>

IMPLEMENT_DYNAMIC(CStatusBarEx, CStatusBar)

namespace {

const wchar_t* const kMerchFile = L"StatusBarMerch.xml";
// Passed to both ClearAttendKind and SetAttendMerchs, so the bar clears and replaces its
// subscription under one kind. The calls must keep using the same value, or an old set would
// remain attended.
const int kAttendKind = 1;
const DWORD kAttendRealtime = 8;

CString Tr(LPCTSTR pszKey, LPCTSTR pszDefault)
{
    return CLanguage::GetInistance().TranslateText(pszKey, pszDefault);
}

// Null while there is no application document or it is of another class, so callers test the
// result before use.
CPlexarDoc* Document()
{
    return dynamic_cast<CPlexarDoc*>(GetAppDocument());
}

// Null when the main window is missing or is not a CMainFrame, as can happen while the program
// starts or ends. Callers then skip the action.
CMainFrame* MainFrame()
{
    return dynamic_cast<CMainFrame*>(AfxGetMainWnd());
}

// pMerch must not be null. The name passes through the language conversion at each call, so it
// follows the language in force at that moment.
CString MerchName(const CMerch* pMerch)
{
    return LgConvertTS(pMerch->m_MerchInfo.m_StrMerchCnName);
}

// All default entries carry the same translated name; code, market and hide flag keep what
// T_StatusBarMerch gives them on construction.
struct DefaultMerchs {
    T_StatusBarMerch a[kStatusMerchCount];
    DefaultMerchs()
    {
        for (T_StatusBarMerch& e : a)
            e.m_StrName = Tr(L"StatusBarEx_2728_0", L"上证指数");
    }
};

// A text's direction: falling with a '-' (more than the sign alone), rising with a '+'. The
// blank that marks a flat value does not count: " -" is no change, not a fall.
int SignOf(const CString& StrText)
{
    // A minus anywhere decides before a plus is looked for: "+-1.5" gives -1, "+0.3" gives 1, and
    // "-" alone or "12.0" gives 0.
    CString StrTrimmed = StrText;
    StrTrimmed.Trim();
    if (StrTrimmed.Find(L'-') >= 0 && StrTrimmed.GetLength() > 1)
        return -1;
    return StrTrimmed.Find(L'+') >= 0 ? 1 : 0;
}

COLORREF SignColour(int iSign)
{
    // Without a face scheme there is no colour table to ask, so every direction gets the neutral
    // grey that the bar also uses as its default text colour.
    if (!CFaceScheme::HasInstance())
        return RGB(170, 170, 170);
    CFaceScheme* pFace = CFaceScheme::Instance();
    // The scheme's colour indices are 6 for rising, 8 for falling and 7 for flat.
    return pFace->GetSysColorEx(iSign > 0 ? 6 : iSign < 0 ? 8 : 7);
}

// A text as shown: the direction mark before a negative number is not repeated ("--1.5" shows "-1.5").
CString Shown(const CString& StrText)
{
    // The second character must be a minus for the first to go: "+-2" becomes "-2", while " 1.5"
    // and a lone "-" stay as they are.
    if (StrText.GetLength() > 1 && (StrText[0] == L'-' || StrText[0] == L'+' || StrText[0] == L' ') &&
        StrText[1] == L'-')
        return StrText.Mid(1);
    return StrText;
}

Gdiplus::Image* ResourcePng(UINT nId)
{
    return ImageFromIDResource(nId, L"PNG");
}

} // namespace

const T_StatusBarMerch* GetDefaultStatusMerchs()
{
    // Built on the first call and kept to the program's end, so the returned pointer stays valid
    // and addresses kStatusMerchCount entries. The names are translated once here; a later
    // language change does not alter them.
    static const DefaultMerchs s_Defaults;
    return s_Defaults.a;
}

namespace {
// Built at start-up, as every table of the program.
const T_StatusBarMerch* const g_pDefaultStatusMerchs = GetDefaultStatusMerchs();
} // namespace

BEGIN_MESSAGE_MAP(CStatusBarEx, CStatusBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_SIZE()
    ON_WM_LBUTTONDOWN()
    ON_WM_RBUTTONDOWN()
    ON_WM_LBUTTONDBLCLK()
    ON_WM_TIMER()
    ON_WM_MOUSEMOVE()
    ON_MESSAGE(WM_MOUSEHOVER, &CStatusBarEx::OnMouseHover)
    ON_MESSAGE(WM_MOUSELEAVE, &CStatusBarEx::OnMouseLeave)
    ON_WM_SETCURSOR()
    ON_MESSAGE(kMsgHotKeyResult, &CStatusBarEx::OnHotKeyResult)
    ON_MESSAGE(kMsgHotKeyDone, &CStatusBarEx::OnHotKeyDone)
    ON_MESSAGE(kMsgSearchButton, &CStatusBarEx::OnSearchButton)
    ON_EN_CHANGE(kSearchEditId, &CStatusBarEx::OnSearchTextChanged)
    ON_EN_SETFOCUS(kSearchEditId, &CStatusBarEx::OnSearchFocus)
    ON_EN_KILLFOCUS(kSearchEditId, &CStatusBarEx::OnSearchKillFocus)
    ON_MESSAGE(kMsgSearchFocusCheck, &CStatusBarEx::OnSearchFocusCheck)
END_MESSAGE_MAP()

CStatusBarEx::CStatusBarEx()
{
    // Starting from the defaults lets LoadMerchXml overwrite just the positions its file names;
    // the others remain usable.
    for (int i = 0; i < kStatusMerchCount; ++i)
        m_aEntries[i] = g_pDefaultStatusMerchs[i];
    // The edit uses this font without owning it, so it is a member that must live at least as long
    // as the edit window.
    m_fontEdit.CreateFontW(16, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                           CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, FF_SWISS, Tr(L"StatusBarEx_101_0", L"Arial"));
    // Done before the window exists, because OnCreate hands the search image to the edit.
    LoadSkinImages();
}

CStatusBarEx::~CStatusBarEx()
{
    // The alarm centres were given this object as a listener and are released here, not in
    // OnDestroy; otherwise they would call a destroyed bar. The notify centre is asked first
    // because OnDestroy normally has unregistered the bar already.
    UnregisterAlarmCentres();
    if (CUiNotifyCenter::GetInistance()->IsRegistered(this))
        CUiNotifyCenter::GetInistance()->UnRegister(this);
    FreeSkinImages();
}

CAbsCenterManager* CStatusBarEx::GetCenter() const
{
    // Looked up each time and not cached, so a center that appears or is replaced later is picked
    // up. Null without a document.
    CPlexarDoc* pDoc = Document();
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

// ---- images -------------------------------------------------------------------------------------------

void CStatusBarEx::FreeSkinImages()
{
    // The bar owns these images. Setting the pointers to null allows repeated calls and makes
    // DrawIcon skip an image that was not loaded again. A new image member must join this list, or
    // it would leak at each skin change.
    for (Gdiplus::Image** pp : {&m_pImgAlarmOn, &m_pImgAlarmOff, &m_pImgLevel[0], &m_pImgLevel[1], &m_pImgLevel[2],
                                &m_pImgLevel[3], &m_pImgDisconnected, &m_pImgRecent, &m_pImgSearch}) {
        delete *pp;
        *pp = nullptr;
    }
}

// Replaces all images for the present skin. Any pointer handed out earlier, such as the search
// edit's image, is dead afterwards and has to be set again by the caller.
void CStatusBarEx::LoadSkinImages()
{
    FreeSkinImages();
    struct Ids {
        UINT alarmOn, alarmOff, level[4], disconnected, recent;
    };
    // Rows are indexed by skin type, and the four level images run from the weakest signal to the
    // strongest: skin 1 at level 2 uses resource 749. Note that the alarm pair is descending in
    // the second row.
    static const Ids kIds[2] = {{355, 356, {357, 402, 470, 471}, 358, 420}, {741, 740, {747, 748, 749, 750}, 746, 751}};
    const int iSkin = CSkinManager::GetSkinType();
    // Another skin type has no row in the table, so its icons stay null and are not drawn; the
    // search image is loaded for any skin.
    if (iSkin == 0 || iSkin == 1) {
        const Ids& ids = kIds[iSkin];
        m_pImgAlarmOn = ResourcePng(ids.alarmOn);
        m_pImgAlarmOff = ResourcePng(ids.alarmOff);
        for (int i = 0; i < 4; ++i)
            m_pImgLevel[i] = ResourcePng(ids.level[i]);
        m_pImgDisconnected = ResourcePng(ids.disconnected);
        m_pImgRecent = ResourcePng(ids.recent);
    }
    m_pImgSearch = ImageFromFile(CSkinManager::Ins()->GetImagePath(ESIPSearch, CString()));
}

// ---- creation and layout -------------------------------------------------------------------------------

int CStatusBarEx::OnCreate(LPCREATESTRUCT lpcs)
{
    // Returning -1 from WM_CREATE makes the creation of the window fail.
    if (CStatusBar::OnCreate(lpcs) == -1)
        return -1;
    if (!m_tip.Create(this))
        return -1;
    SendMessage(SB_SETMINHEIGHT, kMinHeight);
    const HCURSOR hHand = ::LoadCursor(nullptr, IDC_HAND);
    // The ticker slots get the hand cursor, which painting and the heartbeat set while a slot is
    // hovered. The icon areas below get an owner but no cursor.
    for (T_StatusArea& Slot : m_aSlots) {
        Slot.m_pOwner = this;
        Slot.m_hCursor = hHand;
        Slot.m_bHovered = false;
    }
    for (T_StatusArea* pArea : {&m_areaConnect, &m_areaAlarm, &m_areaRecent, &m_areaIm})
        pArea->m_pOwner = this;
    // The list has to be loaded before the first group is chosen, since the hide flags come from
    // the file.
    LoadMerchXml();
    m_iCurrentGroup = 0;
    // A group's hide flag is read from its first entry, at index 0, 4, 8 or 12. With all four
    // hidden the loop ends at 4, which painting and hit testing treat as no ticker at all.
    while (m_iCurrentGroup < 4 && m_aEntries[m_iCurrentGroup * 4].m_iHide)
        ++m_iCurrentGroup;
    CUiNotifyCenter::GetInistance()->Register(this);

    CAbsCenterManager* pCenter = GetCenter();
    // Without a logged-in user the bar is still created, but without the search box. That is why
    // other methods test the edit's window handle before touching it.
    if (!pCenter || !pCenter->GetCurrentUser())
        return 0;
    m_rcEdit = CRect(0, 0, 222, 25);
    if (m_editSearch.Create(WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_MULTILINE, m_rcEdit, this,
                            kSearchEditId)) {
        m_editSearch.SetImage(m_pImgSearch, FALSE);
        // A click on the edit's button comes back to the owner window as this message and ends in
        // OnSearchButton.
        m_editSearch.SetButtonClickedMessageId(kMsgSearchButton);
        m_editSearch.SetOwnerWnd(this);
        m_editSearch.SetTipText(Tr(L"StatusBarEx_102_0", L"股票代码/首字母/板块"));
        m_editSearch.SetTipColor(RGB(137, 142, 148));
        ApplySearchColours();
        m_editSearch.SetFont(&m_fontEdit);
    }
    return 0;
}

void CStatusBarEx::OnDestroy()
{
    // The timers, the tip and the notify registration all need the window or lead to calls on it,
    // so they are ended before the base class finishes the destruction.
    KillTimer(kTimerHeartbeat);
    KillTimer(kTimerRotate);
    if (::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.DestroyWindow();
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CStatusBar::OnDestroy();
}

void CStatusBarEx::OnSize(UINT nType, int cx, int cy)
{
    // A minimised frame can deliver a size of zero, which would produce useless rectangles, so the
    // old layout is kept. RecalcLayout must come first because the edit is moved to the m_rcEdit
    // it computes.
    if (cx > 0 && cy > 0) {
        RecalcLayout();
        if (::IsWindow(m_editSearch.GetSafeHwnd())) {
            m_editSearch.SetEditArea(30, 0, 15, 2, m_rcEdit.Width() - 2, m_rcEdit.Height() - 2);
            m_editSearch.MoveWindow(&m_rcEdit);
        }
    }
    CStatusBar::OnSize(nType, cx, cy);
}

void CStatusBarEx::RecalcLayout()
{
    // Places the icons and the edit from the right edge inwards, then the ticker slots from the
    // left until they would meet the edit. With a client width of 1200 the connection icon spans
    // 1171 to 1195, alarm 1139 to 1155, recent 1104 to 1123 and the edit 866 to 1088.
    CRect rc;
    GetClientRect(&rc);
    // The top pixel row is left out of the layout because a separator line is painted there.
    rc.top += 1;
    const int H = rc.Height(), T = rc.top;
    const int iIconTop = T + (H - 18) / 2;
    m_areaConnect.m_rect = CRect(rc.right - 5 - 24, iIconTop, rc.right - 5, iIconTop + 18);
    m_areaAlarm.m_rect = CRect(m_areaConnect.m_rect.left - 16 - 16, iIconTop, m_areaConnect.m_rect.left - 16,
                               iIconTop + 18);
    m_areaRecent.m_rect =
        CRect(m_areaAlarm.m_rect.left - 16 - 19, iIconTop, m_areaAlarm.m_rect.left - 16, iIconTop + 18);
    // The search image is the edit's icon here, so the edit keeps its own size.
    const int iEditW = 222, iEditH = 25;
    const int iEditRight = m_areaRecent.m_rect.left - 16;
    // The edit is centred when the bar is higher than it: with a height of 31 from top 1 it starts
    // at 1 + 3 + 1 = 5. In a lower bar it starts at the top and is cut off below.
    int iEditTop = T;
    if (iEditH < H)
        iEditTop = T + (H - iEditH) / 2 + 1;
    m_rcEdit = CRect(iEditRight - iEditW, iEditTop, iEditRight, iEditTop + iEditH);
    // Outside the IM version the area is an empty rectangle, so no click can ever hit it.
    if (CConfigManager::Instance()->IsImVersion() > 0)
        m_areaIm.m_rect = CRect(m_rcEdit.left - 25, rc.top, m_rcEdit.left, rc.bottom);
    else
        m_areaIm.m_rect = CRect(-1, -1, -1, -1);

    // The slots stand further apart, 80 instead of 15 pixels, when the MDI client area is at least
    // 800 pixels high.
    int iGap = 15;
    if (CMainFrame* pMain = MainFrame()) {
        CRect rcClient;
        if (::IsWindow(pMain->m_hWndMDIClient) && ::GetClientRect(pMain->m_hWndMDIClient, &rcClient) &&
            rcClient.Height() >= 800)
            iGap = 80;
    }
    m_aSlots[0].m_rect = CRect(rc.left + 10, rc.top, rc.left + 10 + kSlotWidth, rc.bottom);
    for (int i = 1; i < 4; ++i) {
        // A slot that would come closer than 10 pixels to the edit gets zero width at its
        // predecessor's right edge. The next slot starts from that same edge and so does not fit
        // either. Zero-width slots are neither painted nor hit.
        const CRect& rPrev = m_aSlots[i - 1].m_rect;
        const int iEnd = rPrev.right + iGap + kSlotWidth;
        if (iEnd > m_rcEdit.left - 10)
            m_aSlots[i].m_rect = CRect(rPrev.right, rc.top, rPrev.right, rc.bottom);
        else
            m_aSlots[i].m_rect = CRect(rPrev.right + iGap, rc.top, iEnd, rc.bottom);
    }
    // All groups share the four places, as one group shows at a time. Hit tests must therefore be
    // limited to the current group to find the right entry.
    for (int i = 4; i < kStatusMerchCount; ++i)
        m_aSlots[i].m_rect = m_aSlots[i % 4].m_rect;
}

// ---- painting ------------------------------------------------------------------------------------------

namespace {
// Used for both recording and comparing the painted state, so the two sides judge the alarm icon
// by the same rule.
bool AlarmShown(CPlexarDoc* pDoc)
{
    return pDoc && pDoc->m_pAbsCenterManager && pDoc->m_pAlarmCenter && pDoc->m_pAlarmCenter->GetAlarmFlag();
}
}  // namespace

// Compares what the bar would show now with what OnPaint last recorded. Before the first paint
// bTaken is unset and the answer is true. Anything new that painting depends on must be added here
// and in TakeDrawnState.
bool CStatusBarEx::DrawnStateChanged() const
{
    const T_DrawnState& P = m_Painted;
    if (!P.bTaken || P.iGroup != m_iCurrentGroup || P.iSignal != m_iSignalLevel || P.bConnected != m_bQuoteConnected ||
        P.bStale != m_bQuotesStale || P.bAlarm != AlarmShown(Document()) || P.iEditLeft != m_rcEdit.left ||
        P.iEditRight != m_rcEdit.right)
        return true;
    // With no group visible there are no slot texts to compare, and the index below would run past
    // the array.
    if (m_iCurrentGroup < 0 || m_iCurrentGroup >= 4)
        return false;
    for (int i = 0; i < 4; ++i) {
        const T_StatusArea& Slot = m_aSlots[m_iCurrentGroup * 4 + i];
        const T_DrawnState::T_Slot& S = P.aSlots[i];
        if (S.iLeft != Slot.m_rect.left || S.iRight != Slot.m_rect.right || S.bHovered != Slot.m_bHovered ||
            S.StrName != Slot.m_StrName || S.StrPrice != Slot.m_StrPrice || S.StrChange != Slot.m_StrChange ||
            S.StrPercent != Slot.m_StrPercent)
            return true;
    }
    return false;
}

// Has to store every value that DrawnStateChanged compares. A value compared but not stored would
// differ on every heartbeat and repaint the bar without end.
void CStatusBarEx::TakeDrawnState(T_DrawnState& State) const
{
    State.bTaken = true;
    State.iGroup = m_iCurrentGroup;
    State.iSignal = m_iSignalLevel;
    State.bConnected = m_bQuoteConnected;
    State.bStale = m_bQuotesStale;
    State.bAlarm = AlarmShown(Document());
    State.iEditLeft = m_rcEdit.left;
    State.iEditRight = m_rcEdit.right;
    for (int i = 0; i < 4; ++i) {
        T_DrawnState::T_Slot& S = State.aSlots[i];
        // Without a visible group the slot records are blanked, so texts of an earlier group do
        // not linger in the record.
        if (m_iCurrentGroup < 0 || m_iCurrentGroup >= 4) {
            S = T_DrawnState::T_Slot();
            continue;
        }
        const T_StatusArea& Slot = m_aSlots[m_iCurrentGroup * 4 + i];
        S.iLeft = Slot.m_rect.left;
        S.iRight = Slot.m_rect.right;
        S.bHovered = Slot.m_bHovered;
        S.StrName = Slot.m_StrName;
        S.StrPrice = Slot.m_StrPrice;
        S.StrChange = Slot.m_StrChange;
        S.StrPercent = Slot.m_StrPercent;
    }
}

void CStatusBarEx::OnPaint()
{
    // Recorded at each paint, whatever caused it, so the heartbeat does not ask again for a change
    // that is already on the screen.
    TakeDrawnState(m_Painted);
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemDC mem(&dc, &rc);
    CSkinManager* pSkin = CSkinManager::Ins();
    mem.SetBkMode(TRANSPARENT);
    mem.FillSolidRect(&rc, pSkin->GetOneColor(ESOCStatusBarBk));
    mem.SetTextColor(RGB(170, 170, 170));
    CFont font;
    font.CreateFontW(-12, 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, ANSI_CHARSET, OUT_STROKE_PRECIS,
                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                     gFontFactory.GetExistFontName(Tr(L"StatusBarEx_1712_0", L"Arial")));
    // The same selected font serves the names of all slots; DrawTickerSlot swaps in its bold font
    // and puts this one back before returning.
    CFont* pOldFont = mem.SelectObject(&font);
    if (m_iCurrentGroup >= 0 && m_iCurrentGroup < 4)
        for (int i = 0; i < 4; ++i)
            DrawTickerSlot(mem, m_aSlots[m_iCurrentGroup * 4 + i]);

    // Connection: the level of the signal while the quote servers are connected.
    DrawIcon(mem, m_areaConnect.m_rect, m_pImgLevel[0],
             m_bQuoteConnected ? m_pImgLevel[std::clamp(m_iSignalLevel, 0, 3)] : m_pImgDisconnected);
    // Without an alarm centre the icon is left out altogether; with one, its switch picks the on
    // or the off image.
    CPlexarDoc* pDoc = Document();
    if (pDoc && pDoc->m_pAbsCenterManager && pDoc->m_pAlarmCenter)
        DrawIcon(mem, m_areaAlarm.m_rect, m_pImgAlarmOn,
                 pDoc->m_pAlarmCenter->GetAlarmFlag() ? m_pImgAlarmOn : m_pImgAlarmOff);
    // Sized by the first level image, not by its own, so that the recent icon matches the
    // connection icon.
    DrawIcon(mem, m_areaRecent.m_rect, m_pImgLevel[0], m_pImgRecent);

    // The two separator lines are drawn last, so they lie over the slot texts and icons.
    mem.FillSolidRect(rc.left, rc.top, rc.Width(), 1, pSkin->GetOneColor(ESOCStatusLine1));
    mem.FillSolidRect(rc.left, rc.top + 1, rc.Width(), 1, pSkin->GetOneColor(ESOCStatusLine2));
    // The local font is destroyed before the memory DC, and a GDI font must not be deleted while
    // selected; the old one goes back first.
    mem.SelectObject(pOldFont);
}

// Fills a slot by priority: name and price always, from the left; the percent at the right edge if
// it fits; the change between them if there is still room. Texts are measured in the font they are
// drawn with, so the order of measuring and selecting fonts matters.
void CStatusBarEx::DrawTickerSlot(CDC& dc, T_StatusArea& Slot)
{
    const CRect& S = Slot.m_rect;
    if (S.Width() <= 0)
        return;
    const UINT kFormat = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX;
    const COLORREF clrDefault = RGB(170, 170, 170);
    CSkinManager* pSkin = CSkinManager::Ins();
    dc.SetTextColor(pSkin->GetOneColor(ESOCStatusName));
    const CSize szName = dc.GetTextExtent(Slot.m_StrName);
    CRect rcName(S.left, S.top, S.left + szName.cx + 5, S.bottom);
    dc.DrawText(Slot.m_StrName, rcName, kFormat);

    CFont fontBold;
    // The underline parameter follows the hover state, so the numbers of a hovered slot look like
    // a link. The name keeps the plain font.
    fontBold.CreateFontW(-13, 0, 0, 0, FW_BOLD, FALSE, Slot.m_bHovered ? TRUE : FALSE, FALSE, ANSI_CHARSET,
                         OUT_STROKE_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH,
                         gFontFactory.GetExistFontName(Tr(L"StatusBarEx_1712_0", L"Arial")));
    CFont* pOld = dc.SelectObject(&fontBold);
    if (Slot.m_bHovered && Slot.m_hCursor)
        ::SetCursor(Slot.m_hCursor);

    // The shown texts are used for measuring and drawing; the directions below are read from the
    // raw slot texts.
    const CString StrPrice = Shown(Slot.m_StrPrice), StrPercent = Shown(Slot.m_StrPercent);
    const CString StrChange = Shown(Slot.m_StrChange);
    const CSize szPrice = dc.GetTextExtent(StrPrice);
    CRect rcPrice(rcName.right + 5, S.top, rcName.right + 5 + szPrice.cx, S.bottom);
    // Stale quotes lose their direction colours and appear in the default grey, whatever their
    // sign.
    auto Colour = [&](int iSign) { return m_bQuotesStale ? clrDefault : SignColour(iSign); };
    // The price takes its colour from the change, because the price itself carries no direction.
    dc.SetTextColor(Colour(SignOf(Slot.m_StrChange)));
    dc.DrawText(StrPrice, rcPrice, kFormat);

    const int iPercentSign = SignOf(Slot.m_StrPercent);
    const CSize szPercent = dc.GetTextExtent(StrPercent);
    // In a slot 200 wide with a name of 60 and a price of 50, 90 pixels remain, enough for a
    // percent 40 wide, which needs 53. Its rectangle is then 42 wide and leaves 48 for the change,
    // whose measured text may take up to 42.
    if (S.Width() - rcName.Width() - rcPrice.Width() >= szPercent.cx + 13) {
        CRect rcPercent(S.right - szPercent.cx - 7, S.top, S.right - 5, S.bottom);
        dc.SetTextColor(Colour(iPercentSign));
        dc.DrawText(StrPercent, rcPercent, kFormat | DT_RIGHT);
        const CString StrChangeTail = StrChange.GetLength() > 1 ? StrChange.Mid(1) : CString();
        const CSize szChange = dc.GetTextExtent(StrChangeTail);
        if (S.Width() - rcName.Width() - rcPrice.Width() - rcPercent.Width() >= szChange.cx + 6) {
            // The change is centred between price and percent and shares the percent's colour. For
            // a rise it is drawn without its first character; otherwise the whole text is drawn.
            CRect rcChange(rcPrice.right, S.top, rcPercent.left, S.bottom);
            dc.DrawText(iPercentSign > 0 ? StrChangeTail : StrChange, rcChange, kFormat | DT_CENTER);
        }
    }
    dc.SelectObject(pOld);
    dc.SetTextColor(clrDefault);
}

// pReference fixes the size and pImage is what appears, so images that replace one another in the
// same place keep one size. Nothing is drawn if either is null.
void CStatusBarEx::DrawIcon(CDC& dc, const CRect& rcArea, Gdiplus::Image* pReference, Gdiplus::Image* pImage)
{
    if (!pReference || !pImage || rcArea.Width() <= 0)
        return;
    // The icon is a square as long as the reference's shorter side, centred in the area: a side of
    // 18 in an area 24 by 18 is moved 3 pixels right and 0 down. In a smaller area it starts at
    // the top left corner.
    const int iSide = std::min(int(pReference->GetWidth()), int(pReference->GetHeight()));
    const int x = rcArea.Width() > iSide ? rcArea.left + (rcArea.Width() - iSide) / 2 : rcArea.left;
    const int y = rcArea.Height() > iSide ? rcArea.top + (rcArea.Height() - iSide) / 2 : rcArea.top;
    Gdiplus::Graphics g(dc.GetSafeHdc());
    DrawImage(g, pImage, CRect(x, y, x + iSide, y + iSide));
}

void CStatusBarEx::InvalidateBarRegions()
{
    if (!::IsWindow(m_hWnd))
        return;
    CRect rc;
    GetClientRect(&rc);
    // The search box and a margin of 10 pixels on either side are left out, so a ticker update
    // does not disturb the box while the user types.
    CRect rcTicker(rc.left, rc.top, m_rcEdit.left - 10, rc.bottom);
    CRect rcIcons(m_rcEdit.right + 10, rc.top, rc.right, rc.bottom);
    InvalidateRect(&rcTicker, FALSE);
    InvalidateRect(&rcIcons, FALSE);
}

// ---- start and stop ------------------------------------------------------------------------------------

void CStatusBarEx::Start()
{
    // The order counts: loading fills codes and markets, collecting turns them into merch
    // pointers, attending subscribes these, and rebuilding needs both. m_bRunning also permits the
    // heartbeat's rebuilds and the balloons for a lost connection.
    LoadMerchXml();
    m_bRunning = true;
    CArray<CMerch*, CMerch*> aMerchs;
    CollectTickerMerchs(aMerchs);
    AttendTickerMerchs(aMerchs);
    RebuildTicker();
    RegisterAlarmCentres();
    if (::IsWindow(m_hWnd)) {
        SetTimer(kTimerHeartbeat, kHeartbeatMs, nullptr);
        StartRotation();
    }
}

void CStatusBarEx::StartRotation()
{
    // Setting a timer under an existing id replaces it, so this also applies a changed interval.
    // The seconds come from a file or a dialog and are raised to at least 1: 5 gives 5000 ms, 0
    // gives 1000 ms.
    if (::IsWindow(m_hWnd))
        SetTimer(kTimerRotate, UINT(std::max(1, m_iRotateSeconds)) * 1000, nullptr);
}

void CStatusBarEx::Stop()
{
    // Ends the subscription and the periodic text rebuilds. The timers go on, so the group still
    // rotates and the connection state is still refreshed.
    m_bRunning = false;
    if (CAbsCenterManager* pCenter = GetCenter()) {
        pCenter->ClearAttendKind(kAttendKind);
        pCenter->OnAttendChanged();
    }
    m_bAttended = false;
}

void CStatusBarEx::RefreshLatestRecords()
{
    CAbsCenterManager* pCenter = GetCenter();
    if (!pCenter)
        return;
    // Repainting is decided once after both markets, and only if one of them delivered a newer
    // record.
    bool bChanged = false;
    for (int iMarket : {0, 1000}) {
        CMarketRecordArray aRecords;
        pCenter->GetMarketRecords(iMarket, aRecords);
        if (aRecords.IsEmpty())
            continue;
        // The last element is taken as the newest. An older record never replaces the stored one;
        // one of the same time does if its content differs.
        const T_MarketRecord& Newest = aRecords[aRecords.GetSize() - 1];
        auto it = m_mapLatestRecords.find(iMarket);
        if (it != m_mapLatestRecords.end() &&
            (Newest.m_iTime < it->second.m_iTime || (Newest.m_iTime == it->second.m_iTime && Newest == it->second)))
            continue;
        m_mapLatestRecords[iMarket] = Newest;
        bChanged = true;
    }
    if (bChanged)
        InvalidateBarRegions();
}

bool CStatusBarEx::GetLatestRecord(int iMarketId, T_MarketRecord& Record) const
{
    // Record is left untouched when the market has no stored record, so the caller must look at
    // the result.
    auto it = m_mapLatestRecords.find(iMarketId);
    if (it == m_mapLatestRecords.end())
        return false;
    Record = it->second;
    return true;
}

// ---- ticker ----------------------------------------------------------------------------------------------

void CStatusBarEx::CollectTickerMerchs(CArray<CMerch*, CMerch*>& aMerchs)
{
    // Besides filling the list, this renews m_pMerch in the entries. Entries that are not found
    // are left out, so a position in the list is not a slot index. Without a merch manager the
    // list is empty and the entries keep their former pointers.
    aMerchs.RemoveAll();
    CAbsCenterManager* pCenter = GetCenter();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    if (!pMerchs)
        return;
    for (T_StatusBarMerch& Entry : m_aEntries) {
        Entry.m_pMerch = pMerchs->FindMerch(Entry.m_StrCode, Entry.m_iMarketId);
        if (Entry.m_pMerch)
            aMerchs.Add(Entry.m_pMerch);
    }
}

void CStatusBarEx::AttendTickerMerchs(const CArray<CMerch*, CMerch*>& aMerchs)
{
    CAbsCenterManager* pCenter = GetCenter();
    if (!pCenter)
        return;
    // The former set is cleared first, so merchs dropped from the ticker do not stay subscribed
    // when the new set is put in place.
    pCenter->ClearAttendKind(kAttendKind);
    CSmartAttendMerchArray aAttends;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i)
        if (aMerchs[i])
            aAttends.Add(CSmartAttendMerch(aMerchs[i], kAttendRealtime));
    pCenter->SetAttendMerchs(aAttends, kAttendKind);
    pCenter->OnAttendChanged();
    m_bAttended = true;
    // Pushes come only while a market trades: the prices as they stand are asked for once.
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        if (!aMerchs[i])
            continue;
        AddRequestMerch(Req, aMerchs[i]->GetKey());
    }
    if (Req.m_iMarketId >= 0)
        pCenter->RequestData(Req);
}

void CStatusBarEx::RebuildTicker()
{
    CArray<CMerch*, CMerch*> aMerchs;
    CollectTickerMerchs(aMerchs);
    for (int i = 0; i < kStatusMerchCount; ++i) {
        T_StatusArea& Slot = m_aSlots[i];
        CMerch* pMerch = m_aEntries[i].m_pMerch;
        // A pointer counts only if it was collected just now. When the manager is gone the entries
        // may still hold old pointers, and this test keeps them from being dereferenced.
        bool bListed = false;
        for (INT_PTR k = 0; k < aMerchs.GetSize() && !bListed; ++k)
            bListed = aMerchs[k] == pMerch;
        const CRealtimePrice* pPrice = (pMerch && bListed) ? pMerch->m_pRealtimePrice : nullptr;
        if (!pPrice) {
            // An unknown merch, or one without a price yet, shows a dash in all three fields.
            Slot.m_StrPrice = Slot.m_StrChange = Slot.m_StrPercent = L"-";
            continue;
        }
        const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
        const double fNew = pPrice->m_fPriceNew, fClose = pPrice->m_fPricePrevClose;
        Slot.m_StrPrice = Float2SymbolString(fNew, fNew, iDec, false, true, false, false);
        // The dash stands for the change when there is no previous close to compare with; the
        // branches below overwrite it where they can.
        Slot.m_StrChange = L"-";
        // Both prices must be non-zero, as the close is the divisor. A price of 10.50 after a
        // close of 10.00 gives a change of 0.50 and 5.00 percent.
        if (fNew != 0 && fClose != 0) {
            Slot.m_StrChange = Float2SymbolString(fNew - fClose, 0, iDec, false, true, false, false);
            Slot.m_StrPercent = Float2SymbolString((fNew - fClose) / fClose * 100, 0, 2, false, true, true, false);
        } else if (fNew == 0 && fClose != 0) {
            // No trade yet today: the previous close stands in for the price, with dashes for
            // change and percent.
            Slot.m_StrChange = Slot.m_StrPercent = L"-";
            Slot.m_StrPrice = Float2SymbolString(fClose, fClose, iDec, false, true, false, false);
        }
        // A previous close of 0 keeps the former percent.
    }
}

void CStatusBarEx::RotateGroup()
{
    // The mouse over the slots holds the group still, so an entry cannot change under the pointer
    // before a click.
    if (m_bPause)
        return;
    // Moves on to the next group whose first entry is not hidden: from group 1, with 2 hidden and
    // 3 visible, to 3. Running past group 3 wraps round to 0.
    int iNext = (m_iCurrentGroup + 1) % 4;
    while (iNext < 4 && m_aEntries[iNext * 4].m_iHide)
        ++iNext;
    iNext %= 4;
    // If the search ends at the same group there is nothing to repaint.
    if (iNext != m_iCurrentGroup) {
        m_iCurrentGroup = iNext;
        if (::IsWindow(m_hWnd))
            Invalidate(TRUE);
    }
}

void CStatusBarEx::OnHeartbeat()
{
    // An offline session has no connection to measure, so signal and status are skipped; the
    // ticker and the repaint check still run.
    CAbsCenterManager* pCenter = GetCenter();
    const bool bOffline = pCenter && pCenter->IsOfflineLogin();
    if (!bOffline) {
        // The counter is decreased before the test, so a reload value of 10 means the signal is
        // measured on every 11th beat. The status below, with 30, follows on every 31st.
        if (--m_iSignalTicks < 0) {
            RefreshSignalLevel();
            m_iSignalTicks = 10;
        }
        if (--m_iStatusTicks < 0) {
            UpdateConnectionStatus();
            m_iStatusTicks = 30;
        }
    }
    // The embedded center manager announces no ticker rebuild (0x601): the texts follow the
    // pushed prices about once a second instead.
    if (m_bRunning && --m_iTickerTicks < 0) {
        RebuildTicker();
        m_iTickerTicks = kTickerRebuildTicks;
    }
    // Repainted when what it shows changed, not on every tick: an unchanged bar costs nothing.
    if (DrawnStateChanged())
        InvalidateBarRegions();
    // The hand over a hovered slot, as its paint sets it.
    if (m_iCurrentGroup >= 0 && m_iCurrentGroup < 4)
        for (int i = 0; i < 4; ++i)
            if (const T_StatusArea& Slot = m_aSlots[m_iCurrentGroup * 4 + i]; Slot.m_bHovered && Slot.m_hCursor)
                ::SetCursor(Slot.m_hCursor);
}

void CStatusBarEx::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerHeartbeat)
        OnHeartbeat();
    else if (nIDEvent == kTimerRotate)
        RotateGroup();
    else
        CStatusBar::OnTimer(nIDEvent);
}

void CStatusBarEx::OpenTickerChart(int iSlot)
{
    // iSlot counts over all groups, not within the visible one; SlotUnder returns it in this form.
    if (iSlot < 0 || iSlot >= kStatusMerchCount)
        return;
    CMainFrame* pMain = MainFrame();
    CAbsCenterManager* pCenter = pMain ? pMain->GetCenterManager() : nullptr;
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    if (!pMerchs)
        return;
    // The merch is looked up again through the frame's center instead of using the entry's stored
    // pointer, which may be out of date.
    const T_StatusBarMerch& Entry = m_aEntries[iSlot];
    if (CMerch* pMerch = pMerchs->FindMerch(Entry.m_StrCode, Entry.m_iMarketId))
        pMain->ShowMerchChart(33351, pMerch->GetCode(), pMerch->GetMarketId(), 1);
}

// ---- mouse -----------------------------------------------------------------------------------------------

int CStatusBarEx::SlotUnder(CPoint point) const
{
    // All groups occupy the same rectangles, so just the visible one is searched. The result is an
    // index over all entries: position 1 in group 2 gives 9. It is -1 when no slot is hit.
    if (m_iCurrentGroup < 0 || m_iCurrentGroup >= 4)
        return -1;
    for (int i = 0; i < 4; ++i) {
        const int iSlot = m_iCurrentGroup * 4 + i;
        if (m_aSlots[iSlot].m_rect.PtInRect(point))
            return iSlot;
    }
    return -1;
}

void CStatusBarEx::OnMouseMove(UINT nFlags, CPoint point)
{
    // Windows ends the tracking once it has sent the hover or leave message. Their handlers reset
    // m_bTracking, and the next move asks again. The hover comes after 400 ms of rest.
    if (!m_bTracking) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE | TME_HOVER, m_hWnd, 400};
        m_bTracking = ::TrackMouseEvent(&tme) != FALSE;
    }
    ::SetCursor(::LoadCursor(nullptr, IDC_ARROW));
    m_ptLastMouse = point;
    CStatusBar::OnMouseMove(nFlags, point);
    // Worked out afresh at each move. The first four rectangles are enough because the other
    // groups repeat them.
    m_bPause = false;
    for (int i = 0; i < 4; ++i)
        m_bPause = m_bPause || m_aSlots[i].m_rect.PtInRect(point);
}

LRESULT CStatusBarEx::OnMouseHover(WPARAM wParam, LPARAM lParam)
{
    // The tracking request is used up with this message; clearing the flag lets the next move
    // start a new one.
    m_bTracking = false;
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    if (m_areaConnect.m_rect.PtInRect(point) && !IsMainWindowMinimised()) {
        QuitBalloonMsgThreads();
        ShowBalloon(Tr(L"StatusBarEx_1379_0", L"网络连接"), m_StrStatus, 1, ConnectionBalloonPoint());
    }
    // The hover state is set in every group, as the places coincide. It underlines the numbers and
    // is what allows a single click to open the chart.
    for (T_StatusArea& Slot : m_aSlots) {
        Slot.m_bHovered = Slot.m_rect.PtInRect(point) != FALSE;
        if (Slot.m_bHovered)
            Invalidate(TRUE);
    }
    return DefWindowProc(WM_MOUSEHOVER, wParam, lParam);
}

LRESULT CStatusBarEx::OnMouseLeave(WPARAM wParam, LPARAM lParam)
{
    m_bTracking = false;
    m_bPause = false;
    if (::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.Hide();
    m_ptLastMouse = CPoint(-1, -1);
    // WM_MOUSELEAVE carries no position: lParam is 0 and the point becomes (0, 0). The slots start
    // 10 pixels from the left, so this clears every hover state. The next heartbeat notices the
    // difference and repaints.
    const CPoint point(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam));
    for (T_StatusArea& Slot : m_aSlots)
        Slot.m_bHovered = Slot.m_rect.PtInRect(point) != FALSE;
    return DefWindowProc(WM_MOUSELEAVE, wParam, lParam);
}

BOOL CStatusBarEx::OnSetCursor(CWnd* pWnd, UINT nHitTest, UINT message)
{
    // TRUE ends the processing for mouse moves, so the default handling does not replace the
    // cursor that the bar has set itself.
    if (message == WM_MOUSEMOVE)
        return TRUE;
    return CStatusBar::OnSetCursor(pWnd, nHitTest, message);
}

void CStatusBarEx::OnLButtonDown(UINT nFlags, CPoint point)
{
    if (::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.Hide();
    const int iSlot = SlotUnder(point);
    // A single click opens the chart only after the mouse has rested on the slot long enough to be
    // hovered. A click made earlier is handled like one on the free part of the bar.
    if (iSlot >= 0 && m_aSlots[iSlot].m_bHovered) {
        OpenTickerChart(iSlot);
        return;
    }
    HandleAreaClick(point);
    CStatusBar::OnLButtonDown(nFlags, point);
}

void CStatusBarEx::HandleAreaClick(CPoint point)
{
    // A single click on the connection icon is ignored, since the network status opens on a double
    // click.
    if (m_areaConnect.m_rect.PtInRect(point))
        return;
    if (m_areaRecent.m_rect.PtInRect(point)) {
        ShowRecentMerchDialog();
    } else if (m_areaAlarm.m_rect.PtInRect(point)) {
        ShowAlarmDialog(true);
    } else if (m_areaIm.m_rect.PtInRect(point)) {
        if (CMainFrame* pMain = MainFrame())
            pMain->ActivateImClient();
    } else {
        // Taking the focus to the bar also takes it from the search box, which leads to the check
        // that closes the box's list.
        SetFocus();
    }
}

void CStatusBarEx::OnLButtonDblClk(UINT nFlags, CPoint point)
{
    if (::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.Hide();
    CStatusBar::OnLButtonDblClk(nFlags, point);
    // The connection icon opens the network status of the quote servers.
    if (m_areaConnect.m_rect.PtInRect(point)) {
        if (CMainFrame* pMain = MainFrame())
            pMain->ShowNetWorkDlg();
        return;
    }
    // A double click opens the chart without the hover state that a single click requires.
    const int iSlot = SlotUnder(point);
    if (iSlot >= 0) {
        OpenTickerChart(iSlot);
        return;
    }
    // The bar's free part (no ticker entry, icon or edit) opens 短线精灵.
    if (!m_areaAlarm.m_rect.PtInRect(point) && !m_areaRecent.m_rect.PtInRect(point) &&
        !m_areaIm.m_rect.PtInRect(point) && !m_rcEdit.PtInRect(point))
        if (CMainFrame* pMain = MainFrame())
            CDlgSpirite::Show(pMain);
}

void CStatusBarEx::OnRButtonDown(UINT nFlags, CPoint point)
{
    ShowMerchSettings();
    CStatusBar::OnRButtonDown(nFlags, point);
}

void CStatusBarEx::ShowRecentMerchDialog()
{
    if (CMainFrame* pMain = MainFrame())
        pMain->ShowRecentMerchDlg();
}

BOOL CStatusBarEx::PreTranslateMessage(MSG* pMsg)
{
    // Runs before the key reaches the edit. TRUE swallows the key; otherwise it goes the usual way
    // and the edit gets it.
    if (pMsg && pMsg->hwnd && pMsg->hwnd == m_editSearch.GetSafeHwnd() && HandleSearchKey(*pMsg))
        return TRUE;
    return CStatusBar::PreTranslateMessage(pMsg);
}

// ---- search edit and keyboard spirit -----------------------------------------------------------------------

void CStatusBarEx::SetMerchEditText(const CString& StrText)
{
    if (!::IsWindow(m_editSearch.GetSafeHwnd()))
        return;
    // The program's own text is no typing: the box must not take the focus from a closing
    // keyboard spirit, nor hand the text back to it.
    m_bSettingEditText = true;
    m_editSearch.SetWindowText(StrText);
    m_bSettingEditText = false;
}

LRESULT CStatusBarEx::OnSearchButton(WPARAM, LPARAM)
{
    OpenKeyboardSpirit();
    return 1;
}

void CStatusBarEx::OpenKeyboardSpirit()
{
    CMainFrame* pMain = MainFrame();
    if (!pMain)
        return;
    // An open spirit is closed first, so a new one appears at the edit. It is not recorded in
    // m_hSearchSpirit, so GetSearchSpirit does not take it for the box's own list and the arrow
    // keys stay with the edit.
    pMain->CloseKeyBoardDlg();
    CRect rcEdit = m_rcEdit;
    ClientToScreen(&rcEdit);
    // The spirit keeps its own size; its left and bottom edges go on the edit's.
    pMain->ShowKeyBoardDlgAbove(rcEdit, nullptr, CMainFrame::kHotKeyTargetFrame);
}

void CStatusBarEx::ApplySearchColours()
{
    // The dark box of the black skin; the white skin's search background there. The skin's
    // edit text on either: readable in both.
    CSkinManager* pSkin = CSkinManager::Ins();
    m_editSearch.SetBkColor(CSkinManager::GetSkinType() == 0 ? RGB(25, 24, 30) : pSkin->GetOneColor(ESOCSearchEditBk));
    m_editSearch.SetTextColor(pSkin->GetOneColor(ESOCEditText1));
}

// Returns the keyboard spirit only if the search box opened it and its window still exists; a
// spirit opened in another way gives null. The window handle is compared, since the frame holds
// one spirit for all its users.
CWnd* CStatusBarEx::GetSearchSpirit() const
{
    CMainFrame* pMain = MainFrame();
    CWnd* pSpirit = pMain ? pMain->GetKeyBoardDlg() : nullptr;
    if (!pSpirit || !::IsWindow(pSpirit->GetSafeHwnd()) || pSpirit->GetSafeHwnd() != m_hSearchSpirit)
        return nullptr;
    return pSpirit;
}

void CStatusBarEx::OpenSearchSpirit()
{
    CMainFrame* pMain = MainFrame();
    if (!pMain || !::IsWindow(m_editSearch.GetSafeHwnd()))
        return;
    if (CWnd* pOpen = pMain->GetKeyBoardDlg(); pOpen && ::IsWindow(pOpen->GetSafeHwnd()))
        return;  // one spirit at a time: the open one follows the box's text
    // Right above the box, its right edge on the box's: the box lies at the screen's bottom.
    CRect rcBox = m_rcEdit;
    ClientToScreen(&rcBox);
    const CSize szSpirit = CKeyBoardDlg::GetSavedSize();
    // The list is never narrower than the box: with the box's right edge at 1088 and its width
    // 222, a saved width of 180 starts at 866 and one of 300 at 788.
    const int cx = std::max(int(szSpirit.cx), rcBox.Width());
    const CRect rcSpirit(rcBox.right - cx, rcBox.top - szSpirit.cy, rcBox.right, rcBox.top);
    // Its choice goes to the frame, as the spirit's own does; the box types on.
    CWnd* pSpirit = pMain->ShowKeyBoardDlgForMsg(rcSpirit, nullptr, pMain, CMainFrame::kHotKeyTargetFrame);
    // Remembering the handle marks this spirit as the box's own. The focus is then brought back to
    // the box if showing the list took it away, so typing is not interrupted.
    m_hSearchSpirit = pSpirit ? pSpirit->GetSafeHwnd() : nullptr;
    if (::GetFocus() != m_editSearch.GetSafeHwnd())
        m_editSearch.SetFocus();
}

// Returns true if the key was used up here and must not reach the edit. Characters open the list
// and still go to the edit, while Enter, Escape and the arrows act on the list.
bool CStatusBarEx::HandleSearchKey(const MSG& Msg)
{
    CMainFrame* pMain = MainFrame();
    if (!pMain)
        return false;
    if (Msg.message == WM_CHAR) {
        const wchar_t ch = wchar_t(Msg.wParam);
        if (ch == L'\r' || ch == 0x1B)
            return true;  // Enter and Escape act on their key press; their characters only beep
        if (ch >= 0x20 && ch != 0x7F)
            OpenSearchSpirit();  // before the character: its change reaches the new list
        return false;
    }
    if (Msg.message != WM_KEYDOWN)
        return false;
    CWnd* pSpirit = GetSearchSpirit();
    // Null when no list of the box is open; each key below has its own behaviour for that case.
    auto* pDlg = dynamic_cast<CKeyBoardDlg*>(pSpirit);
    switch (Msg.wParam) {
    case VK_RETURN: {
        if (pDlg) {
            pDlg->ChooseCurSel();
            return true;
        }
        // The list was closed: Enter lists again what the box holds.
        CString StrText;
        m_editSearch.GetWindowText(StrText);
        StrText.Trim();
        if (!StrText.IsEmpty()) {
            // The list must be open before the text is handed over, as the text goes to the open
            // spirit. A box holding only blanks opens nothing.
            OpenSearchSpirit();
            pMain->SetKeyBoardSearchText(StrText);
        }
        return true;
    }
    case VK_UP:
    case VK_DOWN:
        // Without a list the arrow keys belong to the edit.
        if (!pDlg)
            return false;
        pDlg->MoveListSel(Msg.wParam == VK_UP);
        return true;
    case VK_ESCAPE:
        // Escape works in two steps: the first press closes the list and keeps the text, the next
        // clears the box and returns the focus to the frame.
        if (pSpirit) {
            pMain->CloseKeyBoardDlg();
            m_hSearchSpirit = nullptr;
        } else {
            // Nothing listed: the box gives up its text and the focus.
            SetMerchEditText(CString());
            pMain->SetFocus();
        }
        return true;
    default:
        return false;
    }
}

void CStatusBarEx::OnSearchKillFocus()
{
    // Where the focus went is known once the change is complete.
    if (m_hSearchSpirit)
        PostMessage(kMsgSearchFocusCheck);
}

LRESULT CStatusBarEx::OnSearchFocusCheck(WPARAM, LPARAM)
{
    // Runs after the focus change is complete. The list stays while the focus is in the box or in
    // the list; anywhere else, including no focus window of this thread at all, closes it.
    CWnd* pSpirit = GetSearchSpirit();
    if (!pSpirit) {
        m_hSearchSpirit = nullptr;
        return 0;
    }
    const HWND hFocus = ::GetFocus();
    const HWND hSpirit = pSpirit->GetSafeHwnd();
    if (hFocus == m_editSearch.GetSafeHwnd())
        return 0;
    if (hFocus && (hFocus == hSpirit || ::IsChild(hSpirit, hFocus))) {
        // Into the list: the user picks there. Into the list's own entry (where a window
        // system puts the focus of a window it shows): the box is the entry, it types on.
        if (::GetDlgCtrlID(hFocus) == CKeyBoardDlg::IDC_EDIT_INPUT)
            m_editSearch.SetFocus();
        return 0;
    }
    // The handle is forgotten before the list closes, so a focus change caused by closing does not
    // post another check.
    m_hSearchSpirit = nullptr;
    if (CMainFrame* pMain = MainFrame())
        pMain->CloseKeyBoardDlg();
    return 0;
}

void CStatusBarEx::OnSearchTextChanged()
{
    if (m_bSettingEditText)
        return;
    m_editSearch.SetFocus();
    CMainFrame* pMain = MainFrame();
    // Any open keyboard spirit receives the text, not just one opened by the box. With none open,
    // nothing is opened here; that is done by the key handling.
    if (pMain && pMain->GetKeyBoardDlg()) {
        CString StrText;
        m_editSearch.GetWindowText(StrText);
        pMain->SetKeyBoardSearchText(StrText);
    }
}

bool CStatusBarEx::ShowIndexPrompt(const CString& StrText)
{
    CMainFrame* pMain = MainFrame();
    if (!pMain || !pMain->GetSafeHwnd())
        return false;
    // One prompt window is kept at the frame and used again. It is created anew when the pointer
    // is null, is of another type or its window has been destroyed.
    auto* pPrompt = dynamic_cast<CDlgIndexPrompt*>(pMain->m_pDlgIndexPrompt);
    if (!pPrompt || !::IsWindow(pPrompt->GetSafeHwnd())) {
        pPrompt = new CDlgIndexPrompt(pMain);
        if (!pPrompt->Create(CDlgIndexPrompt::IDD, pMain)) {
            // The pointer is handed to the frame only after a successful creation, so a failed
            // dialog is deleted here and leaves no trace.
            delete pPrompt;
            return false;
        }
        pMain->m_pDlgIndexPrompt = pPrompt;
    }
    pPrompt->SetPromptText(StrText);
    // Shown without activation, so the user's keyboard focus stays where it is.
    pPrompt->ShowWindow(SW_SHOWNOACTIVATE);
    return true;
}

LRESULT CStatusBarEx::OnHotKeyResult(WPARAM wParam, LPARAM)
{
    // The message hands over a CHotKey allocated with new, and this handler owns it from here on.
    // The sender must not use or delete it after sending; null does no harm.
    delete reinterpret_cast<CHotKey*>(wParam);
    return 1;
}

LRESULT CStatusBarEx::OnHotKeyDone(WPARAM, LPARAM)
{
    // Returns the hot key target to the frame once the entry is over.
    if (CMainFrame* pMain = MainFrame())
        pMain->SetHotKeyTarget(nullptr, CMainFrame::kHotKeyTargetFrame);
    return 1;
}

// ---- language and skin ------------------------------------------------------------------------------------

void CStatusBarEx::ResolveEntryNames()
{
    // Looks up each entry's merch and takes over its current name, which also ends up in the file
    // at the next save. An entry that is not found keeps the name it was loaded with, so its slot
    // is still labelled.
    CAbsCenterManager* pCenter = GetCenter();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    for (int i = 0; i < kStatusMerchCount; ++i) {
        T_StatusBarMerch& Entry = m_aEntries[i];
        Entry.m_pMerch = pMerchs ? pMerchs->FindMerch(Entry.m_StrCode, Entry.m_iMarketId) : nullptr;
        if (Entry.m_pMerch) {
            Entry.m_StrName = MerchName(Entry.m_pMerch);
            m_aSlots[i].m_StrName = Entry.m_StrName;
        } else {
            m_aSlots[i].m_StrName = Entry.m_StrName;
        }
    }
}

bool CStatusBarEx::UiNotifyUpdate()
{
    // The tip text is renewed even without a center. The entry names need one, and without it the
    // method ends with false.
    if (::IsWindow(m_editSearch.GetSafeHwnd())) {
        m_editSearch.SetTipText(Tr(L"StatusBarEx_102_0", L"股票代码/首字母/板块"));
        m_editSearch.RedrawWindow();
    }
    if (!GetCenter())
        return false;
    ResolveEntryNames();
    if (::IsWindow(m_hWnd))
        RedrawWindow();
    return true;
}

void CStatusBarEx::SkinNotifyUpdate(const E_SkinFaceUpdate&)
{
    // This deletes the image that the edit still refers to, so the edit must get the new one
    // before it is drawn again.
    LoadSkinImages();
    if (::IsWindow(m_editSearch.GetSafeHwnd())) {
        m_editSearch.SetImage(m_pImgSearch, FALSE);
        ApplySearchColours();
        m_editSearch.RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW | RDW_FRAME);
    }
    if (::IsWindow(m_hWnd))
        Invalidate(FALSE);
}

// ---- the merchandise list -----------------------------------------------------------------------------------

bool CStatusBarEx::LoadMerchXml()
{
    // Returns true only if the user's file was found, could be read and has the expected root
    // element. Positions missing from the file keep their present values.
    CAbsCenterManager* pCenter = GetCenter();
    if (!pCenter)
        return false;
    bool bLoaded = false;
    CString StrPath;
    if (CPathFactory::GetExistConfigFileName(StrPath, kMerchFile, pCenter->GetUserName())) {
        TiXmlDocument doc;
        // A damaged file is set aside (and the user told) before anything is written in its place.
        if (LoadUserXmlDoc(doc, StrPath) == EUserXml::Loaded) {
            TiXmlElement* pRoot = doc.RootElement();
            if (pRoot && std::strcmp(pRoot->Value(), GetXmlRootElement()) == 0) {
                // A file marked read-only can be shown but not changed: SaveMerchXml then refuses
                // to write.
                if (const char* pszReadOnly = pRoot->Attribute(GetXmlRootElementAttrReadOnly()))
                    m_bReadOnly = std::atoi(pszReadOnly) != 0;
                // The first child is taken whatever its name, but the steps after it look for
                // "merch" elements only. A "timer" element is thus read only when it is the first
                // child, which is where SaveMerchXml puts it.
                for (TiXmlElement* p = pRoot->FirstChildElement(); p; p = p->NextSiblingElement("merch")) {
                    if (std::strcmp(p->Value(), "merch") == 0) {
                        const char* pszOrder = p->Attribute("order");
                        const char* pszCode = p->Attribute("code");
                        const char* pszName = p->Attribute("name");
                        const char* pszMarket = p->Attribute("market");
                        if (!pszOrder)
                            continue;
                        // A bad element is skipped without giving up the rest. The range check
                        // protects the array index that comes from the file.
                        const int iOrder = std::atoi(pszOrder);
                        if (iOrder < 0 || iOrder >= kStatusMerchCount || !pszCode || !pszName || !pszMarket)
                            continue;
                        T_StatusBarMerch& Entry = m_aEntries[iOrder];
                        Entry.m_StrName = CString(CA2W(pszName, CP_UTF8));
                        Entry.m_StrCode = CString(CA2W(pszCode, CP_UTF8));
                        Entry.m_iMarketId = std::atoi(pszMarket);
                        const char* pszHide = p->Attribute("hide");
                        Entry.m_iHide = (pszHide && std::atoi(pszHide) != 0) ? 1 : 0;
                        // The old pointer belonged to the former code and market;
                        // ResolveEntryNames looks up the new one below.
                        Entry.m_pMerch = nullptr;
                    } else if (std::strcmp(p->Value(), "timer") == 0) {
                        if (const char* pszTimer = p->Attribute("timer"))
                            m_iRotateSeconds = std::atoi(pszTimer);
                    }
                }
                bLoaded = true;
            }
        }
    }
    // Done after a failed load as well, so the default or earlier entries still get their pointers
    // and slot names.
    ResolveEntryNames();
    return bLoaded;
}

bool CStatusBarEx::SaveMerchXml()
{
    // Returns false for a read-only list, a missing center or path, or a failed write. The dirty
    // mark then remains.
    if (m_bReadOnly)
        return false;
    CAbsCenterManager* pCenter = GetCenter();
    if (!pCenter)
        return false;
    const CString StrPath = CPathFactory::GetSaveConfigFileName(kMerchFile, pCenter->GetUserName());
    TiXmlDocument doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(doc, "StatusBarMerch");
    if (!pRoot || StrPath.IsEmpty())
        return false;
    // The timer has to be the first child, because LoadMerchXml looks for it there and nowhere
    // else.
    TiXmlElement Timer("timer");
    Timer.SetAttribute("timer", m_iRotateSeconds);
    pRoot->InsertEndChild(Timer);
    for (int i = 0; i < kStatusMerchCount; ++i) {
        const T_StatusBarMerch& Entry = m_aEntries[i];
        TiXmlElement Merch("merch");
        Merch.SetAttribute("order", i);
        Merch.SetAttribute("name", std::string(CW2A(Entry.m_StrName, CP_UTF8)).c_str());
        Merch.SetAttribute("market", Entry.m_iMarketId);
        Merch.SetAttribute("code", std::string(CW2A(Entry.m_StrCode, CP_UTF8)).c_str());
        Merch.SetAttribute("hide", Entry.m_iHide ? 1 : 0);
        pRoot->InsertEndChild(Merch);
    }
    if (!SaveTiXmlDoc(doc, StrPath))
        return false;
    // Cleared only after the write succeeded, so the next confirmed dialog tries again even
    // without a new change.
    m_bDirty = false;
    return true;
}

void CStatusBarEx::SetMerchEntry(int iPos, const T_StatusBarMerch& Entry)
{
    if (iPos < 0 || iPos >= kStatusMerchCount)
        return;
    T_StatusBarMerch& Own = m_aEntries[iPos];
    // Only values that go into the file count as a change. Hide flags are compared as yes or no,
    // so 1 and 2 are equal, and the merch pointer is ignored.
    if (Own.m_StrName != Entry.m_StrName || Own.m_iMarketId != Entry.m_iMarketId || Own.m_StrCode != Entry.m_StrCode ||
        (Own.m_iHide != 0) != (Entry.m_iHide != 0))
        m_bDirty = true;
    Own = Entry;
    m_aSlots[iPos].m_StrName = LgConvertTS(Own.m_StrName);
    CAbsCenterManager* pCenter = GetCenter();
    CMerchManager* pMerchs = pCenter ? pCenter->GetMerchManager() : nullptr;
    Own.m_pMerch = pMerchs ? pMerchs->FindMerch(Own.m_StrCode, Own.m_iMarketId) : nullptr;
    // The whole list is collected and subscribed again, since SetAttendMerchs takes the complete
    // set and not a single entry.
    CArray<CMerch*, CMerch*> aMerchs;
    CollectTickerMerchs(aMerchs);
    AttendTickerMerchs(aMerchs);
    RebuildTicker();
    InvalidateBarRegions();
}

void CStatusBarEx::ApplyMerchSettings(const T_StatusBarMerch* pEntries, int iSeconds)
{
    if (!pEntries)
        return;
    if (iSeconds != m_iRotateSeconds)
        m_bDirty = true;
    // The seconds are stored before the save, which writes them, and before the rotation is
    // restarted with them at the end.
    m_iRotateSeconds = iSeconds;
    for (int i = 0; i < kStatusMerchCount; ++i)
        SetMerchEntry(i, pEntries[i]);
    // One write per confirmed dialog, and only for a change.
    if (m_bDirty)
        SaveMerchXml();
    StartRotation();
}

bool CStatusBarEx::RunMerchSettingsDialog(T_StatusBarMerch* pEntries, int& iSeconds)
{
    // pEntries and iSeconds carry the present values in and the user's choice out. False means
    // that nothing may be applied.
    CMainFrame* pMain = MainFrame();
    return pMain && pMain->RunStatusMerchSettings(pEntries, GetDefaultStatusMerchs(), iSeconds);
}

void CStatusBarEx::ShowMerchSettings()
{
    if (::IsWindow(m_tip.GetSafeHwnd()))
        m_tip.Hide();
    // The dialog works on copies, so cancelling it leaves the bar and its dirty mark untouched.
    T_StatusBarMerch aEntries[kStatusMerchCount];
    for (int i = 0; i < kStatusMerchCount; ++i)
        aEntries[i] = m_aEntries[i];
    int iSeconds = m_iRotateSeconds;
    if (!RunMerchSettingsDialog(aEntries, iSeconds))
        return;
    ApplyMerchSettings(aEntries, iSeconds);
}

// ---- connection -------------------------------------------------------------------------------------------

CString CStatusBarEx::FormatDuration(DWORD dwSeconds)
{
    // Zero stands for an unknown duration and gives an empty text. Otherwise 93784 seconds split
    // into 1 day, 2 hours, 3 minutes and 4 seconds.
    if (dwSeconds == 0)
        return CString();
    CString StrText;
    StrText.Format(Tr(L"StatusBarEx_865_0", L"%i 天 %i 小时 %i 分 %i 秒"), int(dwSeconds / 86400),
                   int(dwSeconds % 86400 / 3600), int(dwSeconds % 86400 % 3600 / 60), int(dwSeconds % 60));
    return StrText;
}

int CStatusBarEx::MeasureSignalLevel() const
{
    CPlexarDoc* pDoc = Document();
    if (!pDoc || !pDoc->m_pQuoteCommHolder)
        return 0;
    CArray<CQuoteComm*, CQuoteComm*> aComms;
    pDoc->m_pQuoteCommHolder->GetQuoteComms(aComms);
    // The best connected server decides: answer times of 450 and 120 ms give levels 1 and 2, so
    // the result is 2. With none connected it stays 0.
    int iLevel = 0;
    for (INT_PTR i = 0; i < aComms.GetSize(); ++i) {
        if (!aComms[i] || !aComms[i]->IsConnected())
            continue;
        CServerState State;
        aComms[i]->FillServerState(State);
        // The answer time of the server: below 100 ms full signal, a second or more the least.
        const int iServer = State.m_uiPing < 100 ? 3 : State.m_uiPing < 300 ? 2 : State.m_uiPing < 1000 ? 1 : 0;
        iLevel = std::max(iLevel, iServer);
    }
    return iLevel;
}

void CStatusBarEx::RefreshSignalLevel()
{
    m_iSignalLevel = std::clamp(MeasureSignalLevel(), 0, 3);
}

bool CStatusBarEx::IsMainWindowMinimised() const
{
    CWnd* pMain = AfxGetMainWnd();
    if (!pMain || !::IsWindow(pMain->GetSafeHwnd()))
        return false;
    WINDOWPLACEMENT wp{};
    // GetWindowPlacement requires the structure's length to be set beforehand.
    wp.length = sizeof(wp);
    if (!pMain->GetWindowPlacement(&wp))
        return false;
    return wp.showCmd == SW_SHOWMINIMIZED || wp.showCmd == SW_MINIMIZE;
}

CPoint CStatusBarEx::ConnectionBalloonPoint() const
{
    // Without a window the point cannot be converted and stays in client coordinates.
    CPoint pt = m_areaConnect.m_rect.TopLeft();
    if (::IsWindow(m_hWnd))
        ClientToScreen(&pt);
    return pt;
}

int CStatusBarEx::GetNoticeCount(int iKey) const
{
    // find is used instead of the index operator, so that asking for a count does not insert an
    // entry.
    auto it = m_mapNoticeCounts.find(iKey);
    return it == m_mapNoticeCounts.end() ? 0 : it->second;
}

void CStatusBarEx::ShowBalloon(const CString& StrHeader, const CString& StrBody, int iIcon, CPoint ptScreen)
{
    ShowBalloonMsg(StrHeader, StrBody, iIcon, &ptScreen);
}

// Rebuilds the status text from all connected servers, sets the connected and stale flags, and
// announces a lost connection a limited number of times. The text is also what the balloon over
// the connection icon shows.
void CStatusBarEx::UpdateConnectionStatus()
{
    CMainFrame* pMain = MainFrame();
    if (!pMain)
        return;
    // Emptied before the early returns, so an old text, including a reconnect or unstable notice,
    // does not outlive this update.
    m_StrStatus.Empty();
    m_bQuotesStale = false;
    CPlexarDoc* pDoc = Document();
    CAbsCenterManager* pCenter = pDoc ? pDoc->m_pAbsCenterManager : nullptr;
    // An offline session has no servers to report.
    if (pCenter && pCenter->IsOfflineLogin())
        return;
    if (!pDoc || !pDoc->m_pQuoteCommHolder)
        return;

    CArray<CQuoteComm*, CQuoteComm*> aComms;
    pDoc->m_pQuoteCommHolder->GetQuoteComms(aComms);
    CAuthClientHolder* pAuth = pCenter ? pCenter->GetAuthClientHolder() : nullptr;
    const bool bAuthError = pAuth && !pAuth->GetFailText().IsEmpty();
    const int iLoginState = pCenter ? pCenter->GetLoginState() : ELSIdle;
    // 0 means logged in, 1 a login under way and 2 not authenticated; it selects the line written
    // for each server below.
    const int iAuthState = iLoginState == ELSLoggedIn ? 0
                           : (iLoginState == ELSLogging || iLoginState == ELSConnecting) ? 1
                                                                                         : 2;
    bool bQuote = false;
    for (INT_PTR i = 0; i < aComms.GetSize(); ++i) {
        if (!aComms[i])
            continue;
        CServerState State;
        aComms[i]->FillServerState(State);
        if (!State.m_bConnected)
            continue;
        CString StrLine;
        // An authentication failure concerns the login and not one server, so a single line is
        // written and the loop ends. The connection itself counts as present.
        if (bAuthError) {
            StrLine.Format(Tr(L"StatusBarEx_905_0", L"连接行情: %s:%i 认证错误, 请重新登录!\n"),
                           State.m_StrServerAddr.GetString(), int(State.m_uiPort));
            m_StrStatus += StrLine;
            bQuote = true;
            break;
        }
        ULONGLONG ullUp = 0, ullDown = 0;
        DWORD dwSeconds = 0;
        aComms[i]->GetFlow(ullUp, ullDown, dwSeconds);
        switch (iAuthState) {
        case 0:
            StrLine.Format(Tr(L"StatusBarEx_914_0", L"连接行情: %s:%i 认证成功!\n连接时长: %s \n"),
                           State.m_StrServerAddr.GetString(), int(State.m_uiPort),
                           FormatDuration(dwSeconds).GetString());
            break;
        case 1:
            StrLine.Format(Tr(L"StatusBarEx_918_0", L"连接行情: %s:%i 认证中...\n"), State.m_StrServerAddr.GetString(),
                           int(State.m_uiPort));
            break;
        default:
            StrLine.Format(Tr(L"StatusBarEx_922_0", L"连接行情: %s:%i 未认证!\n"), State.m_StrServerAddr.GetString(),
                           int(State.m_uiPort));
            break;
        }
        m_StrStatus += StrLine;
        bQuote = true;
    }
    // True as soon as one quote server is connected, even if its authentication failed.
    m_bQuoteConnected = bQuote;
    // While no server serves (cut by the user, or lost and tried again) the ticker's prices
    // stand still: they are drawn without their rise and fall colours until quotes come again.
    m_bQuotesStale = !aComms.IsEmpty() && !bQuote;
    if (aComms.IsEmpty())
        m_StrStatus = Tr(L"StatusBarEx_936_0", L"未连接行情服务器");

    CArray<CNewsComm*, CNewsComm*> aNews;
    if (pDoc->m_pNewsClient)
        pDoc->m_pNewsClient->GetNewsComms(aNews);
    bool bNews = false;
    for (INT_PTR i = 0; i < aNews.GetSize(); ++i) {
        if (!aNews[i])
            continue;
        CNewsServerState State;
        aNews[i]->FillServerState(State);
        if (!State.m_bConnected)
            continue;
        CString StrLine;
        StrLine.Format(Tr(L"StatusBarEx_966_0", L"连接资讯: %s:%i \n连接时长: %s \n"), State.m_StrServerAddr.GetString(),
                       int(State.m_uiPort), FormatDuration(0).GetString());
        m_StrStatus += StrLine;
        bNews = true;
    }
    m_bNewsConnected = bNews;

    // Text and flags are already up to date, but a minimised window announces nothing. The counts
    // are not touched, so the loss can still be announced after the window is restored.
    if (IsMainWindowMinimised())
        return;

    // Bit 1 belongs to the quote servers and bit 2 to the news servers. A set bit lets the notice
    // be repeated; a clear one raises the count to 3 at once, which leaves a single notice.
    const DWORD F = pMain->GetConnectFlags();
    const bool Q = !aComms.IsEmpty() && !bQuote;
    const bool N = !aNews.IsEmpty() && !bNews;
    // The index operator creates a missing count as 0. Both references stay valid, since inserting
    // into a std::map does not move existing elements.
    int& iQuote = m_mapNoticeCounts[kNoticeQuote];
    int& iNews = m_mapNoticeCounts[kNoticeNews];
    CString StrHeader;
    bool bDue = false;       // the loss is announced at this update
    bool bNewsOnly = false;
    if (Q && N) {
        if (F & 3) {
            m_StrStatus = Tr(L"StatusBarEx_1011_0", L"所有服务器连接中断, 请检查网络状况!");
        } else {
            m_StrStatus = Tr(L"StatusBarEx_999_0", L"所有服务器连接已经中断!");
            iQuote = std::max(iQuote, 3);
            iNews = std::max(iNews, 3);
        }
        StrHeader = Tr(L"StatusBarEx_1020_0", L"连接中断");
        // The lower count decides, so the joint notice is still due when one kind has already used
        // up its own.
        if (std::min(iQuote, iNews) <= 3) {
            bDue = true;
            ++iQuote;
            ++iNews;
        }
    } else if (Q) {
        if (F & 1) {
            m_StrStatus = Tr(L"StatusBarEx_1038_0", L"所有行情服务器连接中断, 请检查网络状况!");
        } else {
            m_StrStatus = Tr(L"StatusBarEx_1030_0", L"所有行情服务器连接已经中断!");
            iQuote = std::max(iQuote, 3);
        }
        StrHeader = Tr(L"StatusBarEx_1051_0", L"行情连接中断");
        // From 0 the notice is due at counts 0, 1, 2 and 3, four times, and stops at 4. Raised to
        // 3 above, it is due once.
        if (iQuote <= 3) {
            bDue = true;
            ++iQuote;
        }
    } else if (N) {
        bNewsOnly = true;
        // The quote servers are not lost here, so their count starts afresh for the next loss.
        iQuote = 0;
        if (F & 2) {
            m_StrStatus = Tr(L"StatusBarEx_1071_0", L"所有资讯服务器连接中断, 请检查网络状况!");
        } else {
            m_StrStatus = Tr(L"StatusBarEx_1063_0", L"所有资讯服务器连接已经中断!");
            iNews = std::max(iNews, 3);
        }
        StrHeader = Tr(L"StatusBarEx_1078_0", L"资讯连接中断");
        // A shown balloon raises the news count a second time at the end: 0 goes to 2 and 2 goes
        // to 4, so this notice appears twice where the quote notice appears four times.
        if (iNews <= 3) {
            bDue = true;
            ++iNews;
        }
    } else {
        // The servers are back: later losses are announced again.
        iQuote = 0;
        iNews = 0;
        return;
    }
    // The loss text stays in m_StrStatus even when no balloon is due, so resting the mouse on the
    // icon still shows it.
    if (!bDue)
        return;
    // An earlier balloon is ended first, so that notices do not pile up.
    QuitBalloonMsgThreads();
    if (m_bRunning) {
        ShowBalloon(StrHeader, m_StrStatus, 3, ConnectionBalloonPoint());
        if (bNewsOnly)
            ++iNews;
    }
}

void CStatusBarEx::ShowReconnectNotice()
{
    // ClearReconnectNotice recognises this notice by its text, so key and default text must be the
    // same in both methods.
    m_StrStatus = Tr(L"StatusBarEx_1115_0", L"自动重连中...\n长时间未收到数据, 请检查网络!");
    QuitBalloonMsgThreads();
    ShowBalloon(Tr(L"StatusBarEx_1117_0", L"网络状况不稳定"), m_StrStatus, 3, ConnectionBalloonPoint());
}

void CStatusBarEx::ClearReconnectNotice()
{
    // Another text has taken the place of the notice in the meantime; neither it nor its balloon
    // may be removed.
    if (m_StrStatus != Tr(L"StatusBarEx_1115_0", L"自动重连中...\n长时间未收到数据, 请检查网络!"))
        return;
    m_StrStatus.Empty();
    QuitBalloonMsgThreads();
}

void CStatusBarEx::ShowUnstableNotice()
{
    if (CConfigManager::Instance()->GetPromptNet() == 0)
        return;
    const CString StrText = Tr(L"StatusBarEx_1139_0", L"与服务器连接不流畅!");
    // The same notice is not repeated while its text still stands. UpdateConnectionStatus empties
    // the text, after which it can appear again.
    if (m_StrStatus == StrText)
        return;
    m_StrStatus = StrText;
    QuitBalloonMsgThreads();
    ShowBalloon(Tr(L"StatusBarEx_1146_0", L"网络状况不稳定"), m_StrStatus, 2, ConnectionBalloonPoint());
}

// ---- alarms ------------------------------------------------------------------------------------------------

void CStatusBarEx::RegisterAlarmCentres()
{
    CPlexarDoc* pDoc = Document();
    if (!pDoc)
        return;
    // The three centres are of different classes, so the list names their common base type.
    // Centres that do not exist are skipped. The same three must appear in UnregisterAlarmCentres,
    // or one would keep a pointer to the bar.
    for (CAlarmCenterBase* pCentre : std::initializer_list<CAlarmCenterBase*>{
             pDoc->m_pAlarmCenter, pDoc->m_pOptAlarmCenter, pDoc->m_pOptMonitorCenter})
        if (pCentre)
            pCentre->AddNotify(this);
}

void CStatusBarEx::UnregisterAlarmCentres()
{
    CPlexarDoc* pDoc = Document();
    if (!pDoc)
        return;
    for (CAlarmCenterBase* pCentre : std::initializer_list<CAlarmCenterBase*>{
             pDoc->m_pAlarmCenter, pDoc->m_pOptAlarmCenter, pDoc->m_pOptMonitorCenter})
        if (pCentre)
            pCentre->DelNotify(this);
}

bool CStatusBarEx::IsAlarmRegistered() const
{
    CPlexarDoc* pDoc = Document();
    if (!pDoc)
        return false;
    // True if at least one of the centres has the bar as a listener.
    for (CAlarmCenterBase* pCentre : std::initializer_list<CAlarmCenterBase*>{
             pDoc->m_pAlarmCenter, pDoc->m_pOptAlarmCenter, pDoc->m_pOptMonitorCenter})
        if (pCentre && pCentre->HasNotify(this))
            return true;
    return false;
}

void CStatusBarEx::ShowAlarmBalloon(const CString& StrBody)
{
    QuitBalloonMsgThreads();
    // The balloon points at the top left corner of the alarm icon, converted to screen coordinates
    // once the window exists.
    CPoint pt = m_areaAlarm.m_rect.TopLeft();
    if (::IsWindow(m_hWnd))
        ClientToScreen(&pt);
    ShowBalloon(Tr(L"StatusBarEx_2801_0", L"预警"), StrBody, 1, pt);
}

void CStatusBarEx::OnAlarmChanged(void*, int iCode, int iKind)
{
    // Kinds 1 and 2 come from the option centres, as in OnMerchAlarm. The icon shows the switch of
    // the ordinary alarm centre, so they change nothing here.
    if (iKind == 1 || iKind == 2)
        return;
    // Repainted at once, so the icon follows the switch without waiting for the heartbeat.
    if (iCode == kAlarmChangeSwitch && ::IsWindow(m_hWnd))
        RedrawWindow(nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    if (CMainFrame* pMain = MainFrame())
        pMain->ReloadConditionAlarmFlags();
}

void CStatusBarEx::OnMerchAlarm(CMerch* pMerch, const CString& StrText, int iKind, int)
{
    CPlexarDoc* pDoc = Document();
    if (!pMerch || !pDoc)
        return;
    // Kind 1 is the option alarm centre, 2 the option monitor and any other value the ordinary
    // one. The casts give the three branches one common type.
    CAlarmCenterBase* pCentre = iKind == 1   ? static_cast<CAlarmCenterBase*>(pDoc->m_pOptAlarmCenter)
                                : iKind == 2 ? static_cast<CAlarmCenterBase*>(pDoc->m_pOptMonitorCenter)
                                             : static_cast<CAlarmCenterBase*>(pDoc->m_pAlarmCenter);
    if (!pCentre)
        return;
    // A balloon needs the alarm switched on, the prompt flag off and the balloon bit set in the
    // alarm type; missing one of these, the alarm stays silent here.
    if (!pCentre->GetAlarmFlag() || pCentre->GetPromptFlag() || !(pCentre->GetAlarmtType() & kAlarmTypeBalloon))
        return;
    CString StrBody;
    StrBody.Format(L"%s [%s]", MerchName(pMerch).GetString(), StrText.GetString());
    ShowAlarmBalloon(StrBody);
}

void CStatusBarEx::OnArbitrageAlarm(CArbitrage* pArbitrage, const CString& StrText)
{
    CPlexarDoc* pDoc = Document();
    CAlarmCenterBase* pCentre = pDoc ? pDoc->m_pAlarmCenter : nullptr;
    if (!pArbitrage || !pCentre)
        return;
    // One rule for every alarm kind: the prompt switch off lets the balloon announce it.
    if (!pCentre->GetAlarmFlag() || pCentre->GetPromptFlag() || !(pCentre->GetAlarmtType() & kAlarmTypeBalloon))
        return;
    CString StrBody;
    StrBody.Format(L"%s [%s]", pArbitrage->GetShowName().GetString(), StrText.GetString());
    ShowAlarmBalloon(StrBody);
}

void CStatusBarEx::OptSysAlarm(const T_OptAlarmContract* pContracts, int iCount)
{
    CPlexarDoc* pDoc = Document();
    if (!pContracts || iCount <= 0 || !pDoc || !pDoc->m_pAbsCenterManager || !pDoc->m_pOptAlarmCenter)
        return;
    CAlarmCenterBase* pCentre = pDoc->m_pOptAlarmCenter;
    CMerchManager* pMerchs = pDoc->m_pAbsCenterManager->GetMerchManager();
    if (!pMerchs)
        return;
    CMerch* pMerch = nullptr;
    // Stops at the first contract the merch manager knows, so a batch yields one balloon, named
    // after that contract.
    for (int i = 0; i < iCount && !pMerch; ++i) {
        // The code may fill its array without a closing zero. strnlen stops at the array's end,
        // and sizeof gives the full length because the member is an array.
        const std::string strCode(pContracts[i].m_szCode,
                                  strnlen(pContracts[i].m_szCode, sizeof(pContracts[i].m_szCode)));
        pMerch = pMerchs->FindMerch(CString(CA2W(strCode.c_str(), CP_UTF8)), pContracts[i].m_iMarketId);
    }
    if (!pMerch)
        return;
    if (!pCentre->GetAlarmFlag() || pCentre->GetPromptFlag() || !(pCentre->GetAlarmtType() & kAlarmTypeBalloon))
        return;
    CString StrBody;
    StrBody.Format(L"%s [%s]", MerchName(pMerch).GetString(), LgConvertTS(L"总量和上日未平仓均满足").GetString());
    ShowAlarmBalloon(StrBody);
}

int CStatusBarEx::ShowAlarmDialog(bool bShow)
{
    CMainFrame* pMain = MainFrame();
    if (!pMain)
        return 0;
    // A reference to the frame's pointer, so a dialog created below is kept at the frame and found
    // by the next call.
    CWnd*& pDlg = pMain->m_pDlgAlarm;
    if (pDlg && ::IsWindow(pDlg->GetSafeHwnd())) {
        // An open dialog is brought up again instead of creating a second one, and a minimised one
        // is restored. bShow applies only to a newly created dialog.
        pDlg->ShowWindow(pDlg->IsIconic() ? SW_RESTORE : SW_SHOW);
        return 1;
    }
    pDlg = pMain->CreateAlarmDialog(CMainFrame::kAlarmDlgCondition);
    if (pDlg && bShow)
        pDlg->ShowWindow(SW_SHOW);
    return pDlg ? 1 : 0;
}

namespace {
// Shows or hides an existing dialog and creates it on first use; pDlg refers to the frame's member
// and is updated. bShow concerns a new dialog only. With bReplaceDead, a pointer whose window is
// gone is dropped and a new dialog is created; without it, no dialog is created while the pointer
// is set.
void ToggleFrameDialog(CMainFrame* pMain, CWnd*& pDlg, int iKind, bool bShow, bool bReplaceDead)
{
    if (pDlg && bReplaceDead && !::IsWindow(pDlg->GetSafeHwnd()))
        pDlg = nullptr;
    if (pDlg) {
        if (::IsWindow(pDlg->GetSafeHwnd()))
            pDlg->ShowWindow(pDlg->IsWindowVisible() ? SW_HIDE : SW_SHOW);
        return;
    }
    pDlg = pMain->CreateAlarmDialog(iKind);
    if (pDlg && bShow)
        pDlg->ShowWindow(SW_SHOW);
}
} // namespace

void CStatusBarEx::ToggleOptionAlarmDialog(bool bShow)
{
    if (CMainFrame* pMain = MainFrame())
        ToggleFrameDialog(pMain, pMain->m_pDlgOptAlarm, CMainFrame::kAlarmDlgOption, bShow, false);
}

void CStatusBarEx::ToggleOptionMonitorDialog(bool bShow)
{
    if (CMainFrame* pMain = MainFrame())
        ToggleFrameDialog(pMain, pMain->m_pDlgOptMonitor, CMainFrame::kAlarmDlgOptionMonitor, bShow, false);
}

void CStatusBarEx::ToggleFutureIndexAlarmDialog(bool bShow)
{
    if (CMainFrame* pMain = MainFrame())
        ToggleFrameDialog(pMain, pMain->m_pDlgFiAlarm, CMainFrame::kAlarmDlgFutureIndex, bShow, true);
}

BOOL CStatusBarEx::ShowAnnouncement(const CString& StrTitle, const CString& StrUrl, const CString& StrText)
{
    return ShowAnnouncementDialog(StrTitle, StrUrl, StrText);
}
