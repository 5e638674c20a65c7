/*
 * Turns the plug-in service's replies about the watch list into a time-sorted list of signals and
 * draws the whole grid from that list. Replies enter at OnVDataPluginResp, AddEvent sorts their
 * events into m_aSignals and drops repeats, and RebuildRows fills the rows again. m_aSignals owns
 * the signals while the rows keep plain pointers to them, so rows have to be wiped or rebuilt
 * whenever signals are freed. m_mapPushed remembers what was registered for pushing, and
 * RemoveStalePush has to read it before RegisterPush overwrites it. One timer renews the push
 * registration, a second repeats the request for the day's list while that is still short.
 */
#include "ioview/panels/IoViewDuanXianJianKong.h"

#include "app/MainFrm.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockManager.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/GridCellSys.h"
#include "ctrlpack/NewMenu.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/GmtTime.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MerchManager.h"

#include <tinyxml.h>

#include <cstring>
#include <ctime>

IMPLEMENT_DYNCREATE(CIoViewDuanXianJianKong, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewDuanXianJianKong, CIoViewBase)
ON_WM_CREATE()
ON_WM_DESTROY()
ON_WM_SIZE()
ON_WM_PAINT()
ON_WM_ERASEBKGND()
ON_WM_TIMER()
ON_MESSAGE(CIoViewDuanXianJianKong::kMsgRequestAll, &CIoViewDuanXianJianKong::OnMsgRequestAll)
END_MESSAGE_MAP()

namespace {

// The fields are compared exactly, without tolerance, because the aim is to recognise the same
// event delivered again by a repeated request. The merchandise is not part of the event, so
// AddEvent compares it separately.
bool SameShortEvent(const T_ShortMonitorEvent& a, const T_ShortMonitorEvent& b)
{
    return a.m_iTime == b.m_iTime && a.m_fPrice == b.m_fPrice && a.m_fVolume == b.m_fVolume &&
           a.m_uDirection == b.m_uDirection && a.m_uKind == b.m_uKind && a.m_fRise == b.m_fRise;
}

// Shared by every instance, filled by the first one.
CString g_aShortMonitorCaptions[CIoViewDuanXianJianKong::kColumnCount];

}  // namespace

const CString& CIoViewDuanXianJianKong::Caption(int i)
{
    return g_aShortMonitorCaptions[i];
}

CIoViewDuanXianJianKong::CIoViewDuanXianJianKong()
{
    // The first caption stands for the whole array: once it is filled, later instances skip the
    // loop. The order of the texts has to match the column order in FillRow.
    if (g_aShortMonitorCaptions[0].IsEmpty()) {
        const wchar_t* aTexts[kColumnCount] = {L"异动时间", L"股票代码", L"股票名称", L"异动信号", L"提示数值", L"提示内容"};
        for (int i = 0; i < kColumnCount; ++i)
            g_aShortMonitorCaptions[i] = aTexts[i];
    }
}

CIoViewDuanXianJianKong::~CIoViewDuanXianJianKong()
{
    FreeSignals();
}

// Deletes the signals but leaves the grid alone, whose column 0 still holds their addresses. A
// caller that goes on using the view must clear the rows as well.
void CIoViewDuanXianJianKong::FreeSignals()
{
    while (!m_aSignals.IsEmpty())
        delete m_aSignals.RemoveHead();
}

// ---- window -----------------------------------------------------------------------------------------

int CIoViewDuanXianJianKong::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    m_XSBVert.Create(WS_CHILD | SBS_VERT, this, CRect(0, 0, 0, 0), kVScrollId);
    m_XSBVert.SetScrollRange(0, 10);
    m_XSBHorz.Create(WS_CHILD | SBS_HORZ, this, CRect(0, 0, 0, 0), kHScrollId);
    m_XSBHorz.SetScrollRange(0, 10);
    m_Grid.Create(CRect(0, 0, 0, 0), this, kGridId, WS_CHILD | WS_VISIBLE | WS_TABSTOP);
    m_Grid.SetIoViewBase(this);
    m_Grid.SetDefCellWidth(50);
    m_Grid.EnableBlink(FALSE);
    ApplyGridColors();
    m_XSBVert.SetOwnerWnd(&m_Grid);
    m_XSBHorz.SetOwnerWnd(&m_Grid);
    m_Grid.SetScrollBar(&m_XSBHorz, &m_XSBVert);
    m_Grid.SetHeaderSort(FALSE);
    m_Grid.ShowGridLine(FALSE);
    m_Grid.SetSingleRowSelection(TRUE);
    m_Grid.SetShowSelectWhenLoseFocus(FALSE);
    SetupHeader();
    // Posted rather than called, so the first request goes out from the message loop after the
    // window has been created.
    PostMessage(kMsgRequestAll, 0, 0);
    SetTimer(kTimerPush, kTimerPushMs, nullptr);
    SetTimer(kTimerRequest, kTimerRequestMs, nullptr);
    // Mirrors the state of the second timer for IsRequestTimerOn, so it has to change wherever
    // that timer is set or killed.
    m_bRequestTimer = true;
    return 0;
}

void CIoViewDuanXianJianKong::OnDestroy()
{
    KillTimer(kTimerPush);
    KillTimer(kTimerRequest);
    m_bRequestTimer = false;
    CIoViewBase::OnDestroy();
}

LRESULT CIoViewDuanXianJianKong::OnMsgRequestAll(WPARAM, LPARAM)
{
    RequestAll();
    return 0;
}

void CIoViewDuanXianJianKong::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerPush) {
        RegisterPush();
    } else if (nIDEvent == kTimerRequest) {
        // The day's list is asked for again until it has filled up.
        if (m_aSignals.GetCount() >= kEnoughSignals) {
            // From 100 signals on, the list counts as filled and only the slower push timer goes
            // on. A quiet watch list that stays below 100 is asked for again every 5 seconds; the
            // events that come back a second time are dropped in AddEvent.
            KillTimer(kTimerRequest);
            m_bRequestTimer = false;
        } else {
            RequestAll();
        }
    }
    CIoViewBase::OnTimer(nIDEvent);
}

void CIoViewDuanXianJianKong::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

// Sets the defaults that cells without a colour of their own fall back on, for the header row and
// for the body. The time column relies on this, since FillRow gives it no colour.
void CIoViewDuanXianJianKong::ApplyGridColors()
{
    const bool bWhite = CSkinManager::GetSkinType() == ESTWhite;
    for (BOOL bFixedRow : {TRUE, FALSE})
        if (CGridCellBase* pCell = m_Grid.GetDefaultCell(bFixedRow, FALSE)) {
            pCell->SetBackClr(bWhite ? GetIoViewColor(ESCBackground) : COLORREF(0));
            pCell->SetTextClr(0xA0A0A0);
            pCell->SetFormat(DT_LEFT | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        }
}

void CIoViewDuanXianJianKong::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    CIoViewBase::SkinNotifyUpdate(eUpdate);
    if (int(eUpdate) == 1 || int(eUpdate) == 2) {
        ApplyGridColors();
        // FillRow writes colours chosen by skin into the single cells, and new defaults do not
        // reach those, so the rows are filled again.
        RebuildRows();
    }
}

// Empties the grid down to the header row, signal rows included, but does not touch m_aSignals. It
// does nothing before the grid window exists, so FromXml may call it early.
void CIoViewDuanXianJianKong::SetupHeader()
{
    if (!m_Grid.m_hWnd || Caption(0).IsEmpty())
        return;
    m_Grid.DeleteAllItems();
    m_Grid.SetFixedRowCount(1);
    m_Grid.SetRowCount(1);
    m_Grid.SetFixedColumnCount(5);
    m_Grid.SetColumnCount(kColumnCount);
    m_Grid.SetRowHeight(0, 30);
    for (int c = 0; c < kColumnCount; ++c) {
        m_Grid.SetItemText(0, c, Caption(c));
        if (auto* pCell = dynamic_cast<CGridCellSys*>(m_Grid.GetCell(0, c)))
            pCell->SetDefaultTextColor(ESCSpecialText);
        m_Grid.SetItemFormat(0, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        m_Grid.SetItemFont(0, c, GetColumnExLF());
    }
    m_Grid.ExpandColumnsToFit();
    m_Grid.Refresh();
    m_Grid.Invalidate();
}

// Splits the client area into the grid above and a caption strip below, as high as one line of
// text plus 8 pixels. With a client height of 400 and a text height of 16 the strip takes 376 to
// 400 and the grid 0 to 376.
void CIoViewDuanXianJianKong::RecalcLayout()
{
    if (!m_hWnd)
        return;
    CRect rc;
    GetClientRect(&rc);
    CClientDC dc(this);
    // The caption's font has to be selected before measuring, or the strip would be sized for the
    // device context's default font.
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    const int iText = dc.GetTextExtent(L"行高度测试").cy;
    dc.SelectObject(pOld);
    m_RectCaption = rc;
    // In a window lower than the strip the top stops at the client's top, which leaves the grid a
    // height of zero instead of a negative one.
    m_RectCaption.top = std::max(rc.top, rc.bottom - iText - 8);
    if (m_Grid.m_hWnd) {
        m_Grid.MoveWindow(CRect(rc.left, rc.top, rc.right, m_RectCaption.top));
        m_Grid.ExpandColumnsToFit();
    }
}

void CIoViewDuanXianJianKong::OnPaint()
{
    CPaintDC dc(this);
    CFont* pOld = dc.SelectObject(GetIoViewFontObject(ESFNormal));
    dc.SetBkColor(GetIoViewColor(ESCBackground));
    const int iMode = dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(GetIoViewColor(ESCSpecialText));
    // Only the caption strip is painted here; the area above it belongs to the grid, a child
    // window that draws itself.
    dc.FillSolidRect(m_RectCaption, kCaptionColor);
    CRect rcText = m_RectCaption;
    rcText.left += 4;
    dc.DrawText(CLanguage::GetInistance().TranslateText(L"IoViewDuanXianJianKong_300_0", L"短线监控"), rcText,
                DT_LEFT | DT_VCENTER | DT_SINGLELINE);
    dc.SetBkMode(iMode);
    dc.SelectObject(pOld);
}

// ---- XML ------------------------------------------------------------------------------------------------

bool CIoViewDuanXianJianKong::FromXml(TiXmlElement* pElement)
{
    // The element name and the view type are both checked before anything is applied, so a false
    // result leaves the view as it was.
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return false;
    const char* pszType = pElement->Attribute(GetXmlElementAttrIoViewType());
    if (!pszType || CString(CA2W(pszType, CP_UTF8)) != GetIoViewXmlName())
        return false;
    SetFontsFromXml(pElement);
    SetColorsFromXml(pElement);
    SetupHeader();
    RecalcLayout();
    return true;
}

CString CIoViewDuanXianJianKong::ToXml()
{
    // The view keeps nothing of its own but its face; the type name comes from the table.
    CString Str;
    // Format takes variable arguments, so the strings are passed as plain pointers through
    // GetString; the temporaries live until the call ends.
    Str.Format(L"<%s %s=\"%s\" ", CString(GetXmlElementValue()).GetString(),
               CString(GetXmlElementAttrIoViewType()).GetString(), GetIoViewXmlName().GetString());
    Str += SaveColorsToXml();
    Str += SaveFontsToXml();
    Str += L">\n</";
    Str += CString(GetXmlElementValue());
    Str += L">\n";
    return Str;
}

// ---- requests -------------------------------------------------------------------------------------------

T_Block* CIoViewDuanXianJianKong::GetWatchBlock()
{
    return CUserBlockManager::Instance()->GetBlock(CUserBlockManager::GetDefaultUserOptionsBlockName());
}

// Asks for the signals of the whole watch list in one request and then renews the push
// registration, so callers need no RegisterPush of their own. An empty list, or one of null
// entries, sends no request.
void CIoViewDuanXianJianKong::RequestAll()
{
    T_Block* pBlock = GetWatchBlock();
    if (pBlock && pBlock->m_aMerchs.GetSize() > 0) {
        CMmiReqShortMonitor Req;
        for (INT_PTR i = 0; i < pBlock->m_aMerchs.GetSize(); ++i) {
            CMerch* pMerch = pBlock->m_aMerchs[i];
            if (!pMerch)
                continue;
            // The request holds one merchandise in its own fields and the others in m_aMerchMore.
            // A negative market id with an empty code means the own fields are still free: of A, B
            // and C, A goes there and B and C become extra keys.
            if (Req.m_iMarketId < 0 && Req.m_StrMerchCode.IsEmpty()) {
                Req.m_iNumber = kScopeMerchs;
                Req.m_iMarketId = pMerch->GetMarketId();
                Req.m_StrMerchCode = pMerch->GetCode();
            } else {
                T_PluginNumberedKey Key;
                Key.m_iNumber = kScopeMerchs;
                Key.m_iMarketId = pMerch->GetMarketId();
                Key.m_StrMerchCode = pMerch->GetCode();
                Req.m_aMerchMore.Add(Key);
            }
        }
        if (!Req.m_StrMerchCode.IsEmpty())
            DoRequestViewData(Req, 1, 1);
    }
    RegisterPush();
}

// Registers the present watch list and then makes m_mapPushed an exact copy of its keys. Running
// it again is normal, as the push timer does so every 40 seconds. Without a watch list it returns
// early and leaves the map alone.
void CIoViewDuanXianJianKong::RegisterPush()
{
    T_Block* pBlock = GetWatchBlock();
    if (!pBlock)
        return;
    CMmiReqPushPlugInMerchData Req;
    for (INT_PTR i = 0; i < pBlock->m_aMerchs.GetSize(); ++i) {
        CMerch* pMerch = pBlock->m_aMerchs[i];
        if (!pMerch)
            continue;
        AddPushRequestMerch(Req, pMerch->GetMarketId(), pMerch->GetCode(), kPushKeyType);
    }
    if (!Req.m_StrMerchCode.IsEmpty()) {
        Req.m_iType = EPPTShortMonitor;
        DoRequestViewData(Req, 1, 1);
    }
    // Built anew instead of added to, so merchandise that has left the list is forgotten here.
    // Only the keys matter; the value is just a filler.
    m_mapPushed.clear();
    for (INT_PTR i = 0; i < pBlock->m_aMerchs.GetSize(); ++i)
        if (CMerch* pMerch = pBlock->m_aMerchs[i])
            m_mapPushed[pMerch->GetKey()] = 0;
}

// Takes the present watch list out of the registered set; what remains is registered but no longer
// wanted. With A, B and C registered and a list of A and C, B is the one to remove. Without a
// watch list the whole set is removed.
void CIoViewDuanXianJianKong::RemoveStalePush()
{
    if (T_Block* pBlock = GetWatchBlock())
        for (INT_PTR i = 0; i < pBlock->m_aMerchs.GetSize(); ++i)
            if (CMerch* pMerch = pBlock->m_aMerchs[i])
                m_mapPushed.erase(pMerch->GetKey());
    CMmiReqRemovePushPlugInMerchData Req(EPPTRemove);
    // Nothing is sent when no key is left over, as after an update that only added merchandise.
    Req.m_uFlag = 0x10000;
    for (const auto& kv : m_mapPushed)
        Req.m_aMerchs.Add(CPluginMerchKey(kv.first.m_iMarketId, kv.first.m_StrMerchCode));
    if (Req.m_aMerchs.GetSize() > 0)
        DoRequestViewData(Req, 0, 1);
}

void CIoViewDuanXianJianKong::OnUserBlockUpdate(int iKind)
{
    if (iKind != CSubjectUserBlock::EUBUMerch)
        return;
    // This has to come first: RequestAll ends in RegisterPush, which overwrites m_mapPushed with
    // the new list, and the difference to the old one would be lost.
    RemoveStalePush();
    RequestAll();
}

// ---- replies --------------------------------------------------------------------------------------------

void CIoViewDuanXianJianKong::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    if (!pResp)
        return;
    // The kind is tested before the cast, so replies meant for other views are passed over
    // cheaply. A reply of the right kind but another class is ignored too.
    const int iKind = pResp->GetCommType();
    if (iKind != EPCTRespShortMonitor && iKind != EPCTRespShortMonitorPush && iKind != EPCTRespShortMonitorReset)
        return;
    if (const auto* p = dynamic_cast<const CMmiRespShortMonitor*>(pResp))
        OnShortMonitorData(*p);
}

void CIoViewDuanXianJianKong::OnShortMonitorData(const CMmiRespShortMonitor& Resp)
{
    const int iKind = Resp.GetCommType();
    if (iKind == EPCTRespShortMonitorReset) {
        // A reset starts from nothing. The signals are freed and SetupHeader then wipes the rows
        // that still point at them, both before the new request goes out.
        FreeSignals();
        m_mapPushed.clear();
        SetupHeader();
        RequestAll();
        return;
    }
    CMerchManager* pMerchs = m_pAbsCenterManager ? m_pAbsCenterManager->GetMerchManager() : nullptr;
    if (!pMerchs)
        return;
    bool bAdded = false;
    for (const T_ShortMonitorItem& Item : Resp.m_aItems) {
        CMerch* pMerch = nullptr;
        if (!pMerchs->FindMerch(Item.m_StrMerchCode, Item.m_iMarketId, pMerch) || !pMerch)
            continue;
        // AddEvent stands on the left of the "or" so that it runs for each event. The other way
        // round, the first event added would stop the rest from being looked at.
        for (const T_ShortMonitorEvent& Event : Item.m_aEvents)
            bAdded = AddEvent(pMerch, Event) || bAdded;
    }
    // The head is the oldest signal, so trimming there keeps the latest 350.
    while (m_aSignals.GetCount() > kMaxSignals)
        delete m_aSignals.RemoveHead();
    if (!bAdded)
        return;
    RebuildRows();
    // Reached only if the reply brought something new. The answer to a request renews the push
    // registration, while pushed signals scroll the grid to its last row.
    if (iKind == EPCTRespShortMonitor)
        RegisterPush();
    else if (m_Grid.m_hWnd && m_Grid.GetRowCount() > m_Grid.GetFixedRowCount())
        m_Grid.EnsureVisible(m_Grid.GetRowCount() - 1, 0);
}

// Keeps m_aSignals in rising time order. The walk stops before the first later signal, so an event
// goes behind those of its own second and has been compared with them by then. With kept times 10,
// 20, 20 and 40, a new 20 is checked against both others and then placed before 40.
bool CIoViewDuanXianJianKong::AddEvent(CMerch* pMerch, const T_ShortMonitorEvent& Event)
{
    auto* pNew = new T_DuanXianJianKong{pMerch, Event};
    int i = 0;
    for (POSITION pos = m_aSignals.GetHeadPosition(); pos; ++i) {
        // GetNext moves pos on to the following entry, so the position of the one being looked at
        // has to be saved for InsertBefore.
        const POSITION at = pos;
        T_DuanXianJianKong* p = m_aSignals.GetNext(pos);
        if (p->m_Event.m_iTime > Event.m_iTime) {
            // Older than every kept signal and no room left: dropped.
            if (i != 0 || m_aSignals.GetCount() < kMaxSignals) {
                // In a full list this makes one signal too many for the moment; OnShortMonitorData
                // trims the oldest once the reply has been gone through.
                m_aSignals.InsertBefore(at, pNew);
                return true;
            }
            delete pNew;
            return false;
        }
        if (p->m_Event.m_iTime == Event.m_iTime && p->m_pMerch == pMerch && SameShortEvent(p->m_Event, Event)) {
            delete pNew;
            return false;
        }
    }
    // No later signal was found, so the event is the newest or shares the newest time.
    m_aSignals.AddTail(pNew);
    return true;
}

// ---- rows -----------------------------------------------------------------------------------------------

void CIoViewDuanXianJianKong::RebuildRows()
{
    if (!m_Grid.m_hWnd)
        return;
    // Focus and selection are remembered by cell position, because the rows themselves are thrown
    // away below.
    const CCellID Focus = m_Grid.GetFocusCell();
    const CCellRange Sel = m_Grid.GetSelectedCellRange();
    m_Grid.DeleteNonFixedRows();
    while (m_aSignals.GetCount() > kMaxSignals)
        delete m_aSignals.RemoveHead();
    const int iFixed = m_Grid.GetFixedRowCount();
    // From here to InsertRowBatchEnd the grid is in a batch, so no return may be put between the
    // two.
    m_Grid.InsertRowBatchBegin();
    m_Grid.SetRowCount(iFixed + int(m_aSignals.GetCount()));
    int iRow = iFixed;
    for (POSITION pos = m_aSignals.GetHeadPosition(); pos; ++iRow)
        FillRow(iRow, m_aSignals.GetNext(pos));
    m_Grid.InsertRowBatchEnd();
    // The new list can be shorter than the old one, so a remembered cell is set only if it still
    // exists.
    if (m_Grid.IsValid(Focus))
        m_Grid.SetFocusCell(Focus);
    if (m_Grid.IsValid(Sel))
        m_Grid.SetSelectedRange(Sel);
    // Done after focus and selection are restored, so a rebuild ends with the newest signal in
    // view.
    if (m_Grid.GetRowCount() > iFixed)
        m_Grid.EnsureVisible(m_Grid.GetRowCount() - 1, 0);
    m_Grid.Refresh();
}

// Clears its outputs first. A kind it does not know leaves the texts empty and the colour at
// CLR_DEFAULT, which FillRow reads as "set no colour".
void CIoViewDuanXianJianKong::SignalTexts(const T_ShortMonitorEvent& e, CString& StrSignal, CString& StrValue,
                                          CString& StrLabel, COLORREF& clr)
{
    const bool bSell = e.m_uDirection != 0;
    StrSignal.Empty(), StrValue.Empty(), StrLabel.Empty();
    clr = CLR_DEFAULT;
    switch (e.m_uKind) {
    case ESMKHugeTrade:
        StrSignal = bSell ? L"500万以上卖出" : L"500万以上买入";
        clr = GetIoViewColor(bSell ? ESCFall : ESCRise);
        // The product is made in double and shown in units of ten thousand: 12.5 times 500000
        // shares is 6250000, written as "625.000万".
        StrValue.Format(L"%0.3f万", double(e.m_fPrice) * double(e.m_fVolume) / 10000.0);
        StrLabel = L"成交额";
        break;
    case ESMKBigOrder:
        StrSignal = bSell ? L"大单卖出" : L"大单买入";
        clr = GetIoViewColor(bSell ? ESCFall : ESCRise);
        StrValue.Format(L"%0.0f股", double(e.m_fVolume));
        StrLabel = L"股数";
        break;
    case ESMKFastMove: {
        // The direction of a fast move comes from the sign of m_fRise and not from m_uDirection.
        // The small threshold puts a value of zero on the falling side.
        const bool bRise = e.m_fRise > 0.00001f;
        StrSignal = bRise ? L"急速拉升" : L"急速跳水";
        clr = GetIoViewColor(bRise ? ESCRise : ESCFall);
        // The value is taken as a percentage already and is only rounded, so 3.4 reads "3%".
        StrValue.Format(L"%0.0f%%", double(e.m_fRise));
        StrLabel = L"涨幅";
        break;
    }
    default: break;
    }
}

void CIoViewDuanXianJianKong::FillRow(int iRow, const T_DuanXianJianKong* pSignal)
{
    if (!pSignal || !m_Grid.m_hWnd || iRow < 0 || iRow >= m_Grid.GetRowCount())
        return;
    const T_ShortMonitorEvent& e = pSignal->m_Event;
    tm t{};
    GetMarketTm(CGmtTime(int64_t(e.m_iTime)), &t);
    CString StrTime;
    StrTime.Format(L"%02d:%02d", t.tm_hour, t.tm_min);
    CString StrSignal, StrValue, StrLabel;
    COLORREF clrSignal = CLR_DEFAULT;
    SignalTexts(e, StrSignal, StrValue, StrLabel, clrSignal);
    const CString aTexts[kColumnCount] = {
        StrTime, pSignal->m_pMerch ? pSignal->m_pMerch->GetCode() : CString(),
        pSignal->m_pMerch ? pSignal->m_pMerch->m_MerchInfo.m_StrMerchCnName : CString(), StrSignal, StrValue, StrLabel};
    // Light texts on the dark list; the white skin's light list takes the face's text colour.
    const bool bWhite = CSkinManager::GetSkinType() == ESTWhite;
    const COLORREF clrCode = bWhite ? GetIoViewColor(ESCText) : COLORREF(0xE2E2E2);
    const COLORREF clrName = bWhite ? GetIoViewColor(ESCText) : COLORREF(0xFFFFFF);
    // The texts and these colours share the column order of the captions, so a new column has to
    // be added to each of the arrays.
    const COLORREF aColors[kColumnCount] = {CLR_DEFAULT, clrCode, clrName, clrSignal, clrSignal, clrName};
    LOGFONT* aFonts[kColumnCount] = {GetIndexRowExLF(), GetCodeRowExLF(), GetChineseRowExLF(),
                                     GetDigitRowExLF(), GetDigitRowExLF(), GetChineseRowExLF()};
    LOGFONT* pItemFont = CFaceScheme::Instance()->GetSysFont(ESFNormal);
    for (int c = 0; c < kColumnCount; ++c) {
        GV_ITEM Item;
        Item.mask = GVIF_TEXT | GVIF_FONT;
        Item.row = iRow;
        Item.col = c;
        Item.strText = aTexts[c];
        if (pItemFont)
            Item.lfFont = *pItemFont;
        m_Grid.SetItem(&Item);
        m_Grid.SetItemFormat(iRow, c, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
        if (aFonts[c])
            m_Grid.SetItemFont(iRow, c, aFonts[c]);
        // Kinds without texts keep the default colour in columns 3 to 5.
        if (aColors[c] != CLR_DEFAULT)
            m_Grid.SetItemFgColour(iRow, c, aColors[c]);
    }
    // OnNotify reads column 1 to learn which merchandise was clicked. Column 0 keeps the signal's
    // address, which is valid only until the signal is freed.
    m_Grid.SetItemData(iRow, 1, LPARAM(pSignal->m_pMerch));
    m_Grid.SetItemData(iRow, 0, LPARAM(pSignal));
}

// ---- clicks and menu ------------------------------------------------------------------------------------

void CIoViewDuanXianJianKong::ShowInGroup(CMerch* pMerch)
{
    CMainFrame* pMain = CMainFrame::GetGlobal();
    if (!pMerch || !pMain)
        return;
    CArray<CIoViewBase*, CIoViewBase*> aViews;
    pMain->GetChildFrameIoViews(aViews, nullptr, GetIoViewGroupId());
    for (INT_PTR i = 0; i < aViews.GetSize(); ++i) {
        // The view itself is skipped, as the choice started here and concerns its neighbours.
        if (!aViews[i] || aViews[i] == this)
            continue;
        aViews[i]->OnVDataMerchChanged(pMerch->GetMarketId(), pMerch->GetCode(), pMerch);
        aViews[i]->ForceUpdateVisibleIoView();
    }
}

void CIoViewDuanXianJianKong::OpenTrendPage()
{
    if (CMainFrame* pMain = CMainFrame::GetGlobal())
        pMain->OpenCfmPage(L"FenShiZouShi");
}

void CIoViewDuanXianJianKong::ShowRowMenu()
{
    CNewMenu Menu;
    Menu.CreatePopupMenu();
    Menu.AppendODMenu(L"字体放大 CTRL+↑", MF_STRING, 34006);
    Menu.AppendODMenu(L"字体缩小 CTRL+↓", MF_STRING, 34007);
    Menu.AppendODMenu(L"风格设置", MF_STRING, 32780);
    Menu.AppendODMenu(L"版面布局", MF_STRING, 32779);
    CPoint pt;
    ::GetCursorPos(&pt);
    // The chosen command is sent to the main window, which gets these ids; this view is the owner
    // only when there is no main window.
    CWnd* pOwner = AfxGetMainWnd() ? AfxGetMainWnd() : this;
    Menu.TrackPopupMenu(TPM_LEFTALIGN | TPM_RIGHTBUTTON, pt.x, pt.y, pOwner);
    Menu.DestroyMenu();
}

BOOL CIoViewDuanXianJianKong::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    // Only the grid's own notifications are handled. Its NM_GRIDVIEW begins with the common
    // header, so the same lParam is read first as the header and then as the whole structure.
    const auto* pHdr = reinterpret_cast<const NMHDR*>(lParam);
    if (!pHdr || pHdr->idFrom != UINT_PTR(kGridId))
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    const auto* pGrid = reinterpret_cast<const NM_GRIDVIEW*>(lParam);
    // Clicks on the header row or below the last row do not count as a hit on a signal.
    const bool bRow = pGrid->iRow >= m_Grid.GetFixedRowCount() && pGrid->iRow < m_Grid.GetRowCount();
    if (pHdr->code == UINT(NM_CLICK)) {
        if (bRow)
            ShowInGroup(reinterpret_cast<CMerch*>(m_Grid.GetItemData(pGrid->iRow, 1)));
    } else if (pHdr->code == UINT(NM_DBLCLK)) {
        if (bRow && pGrid->iColumn == 2)
            if (auto* pMerch = reinterpret_cast<CMerch*>(m_Grid.GetItemData(pGrid->iRow, 1))) {
                // The page is opened first because ShowInGroup addresses the views of the active
                // page, which are now those of the page just opened.
                OpenTrendPage();
                ShowInGroup(pMerch);
            }
    } else if (pHdr->code == UINT(NM_RCLICK)) {
        ShowRowMenu();
    } else {
        return CIoViewBase::OnNotify(wParam, lParam, pResult);
    }
    if (pResult)
        *pResult = 0;
    return TRUE;
}
