// The sector-stock grid and its strip of strategy tabs, stock filters and compound sort.
#include "commonlib/NumberFormat.h"
#include "ctrlpack/GridCellCheck3.h"
#include "ctrlpack/GridCellSys.h"
#include "ioview/price/MerchFieldReader.h"
#include "ioview/warzone/IoViewWarZone.h"
#include "ioview/warzone/WarZoneCloudClient.h"
#include "ioview/warzone/WarZonePanels.h"
#include "quotemodel/Merch.h"
#include "quotemodel/RealtimePrice.h"
#include "stores/ReportHeaderChanged.h"

#include <algorithm>
#include <cwchar>

using namespace zvq_cloudengine;
using namespace DuiLib;

namespace {

// Stands in for the configured title of the i_mmzs column whenever the period is not Min60.
const wchar_t kLongDecisionTitle[] = L"长线决策";


}  // namespace

// ---- the strip ---------------------------------------------------------------------------------

CContainerUI* CWarZoneResultUI::TabLayout() const
{
    return static_cast<CContainerUI*>(m_PaintManager.FindControl(L"Tabs"));
}

void CWarZoneResultUI::SetTabs(const CString& StrMode, const CString&)
{
    // Index and count are reset before the early return, so a layout without "Tabs" leaves no
    // stale entries behind.
    m_mapTabIndex.clear();
    m_iTabCount = 0;
    CContainerUI* pTabs = TabLayout();
    if (!pTabs)
        return;
    // The old row goes first: the new one carries the same layout name, and SelectTab looks the
    // row up by that name.
    pTabs->RemoveAll();
    auto* pRow = new CHorizontalLayoutUI;
    pRow->SetName(m_StrLayoutName);
    const T_WarZonePublicConfig Config = CWarZoneCloudClient::GetInstance()->GetPublicConfig();
    int iWidth = 0;
    for (size_t m = 0; m < Config.menus.size(); ++m) {
        const T_WarZoneMenu& Menu = Config.menus[m];
        // A given mode picks the menus with that code; an empty mode takes the first menu, and the
        // break below ends the loop after it.
        if (!StrMode.IsEmpty() && Menu.code != StrMode)
            continue;
        // Each tab is followed by its gap, the last one too. Four tabs of 80 with gaps of 6 would
        // give 4 * 86 = 344.
        iWidth = int(Menu.strategyTabs.size()) * (m_iTabWidth + m_iTabGap);
        for (size_t j = 0; j < Menu.strategyTabs.size(); ++j) {
            auto* pTab = new COptionUI;
            pTab->SetAttribute(L"textcolor", L"#FF333333");
            pTab->SetSelectedTextColor(0xFFFFFFFF);
            pTab->SetAttribute(L"normalimage", L"file='Tab/common/tabbar_normal.png' corner='2,2,2,2'");
            pTab->SetAttribute(L"hotimage", L"file='Tab/common/tabbar_hover.png' corner='2,2,2,2'");
            pTab->SetAttribute(L"selectedimage", L"file='Tab/common/tabbar_pushed.png' corner='2,2,2,2'");
            pTab->SetGroup(L"contenttab");
            pTab->SetFixedWidth(m_iTabWidth);
            pTab->SetFixedHeight(m_iTabHeight);
            pTab->SetFont(1);
            pTab->SetText(Menu.strategyTabs[j].title);
            pTab->SetName(Menu.strategyTabs[j].code);
            pRow->Add(pTab);
            ++m_iTabCount;
            if (m_iTabGap) {
                auto* pGap = new CControlUI;
                pGap->SetFixedWidth(m_iTabGap);
                pGap->SetFixedHeight(m_iTabHeight);
                pRow->Add(pGap);
            }
            m_mapTabIndex[Menu.strategyTabs[j].code] = int(j);
        }
        // The ready-stocks filter is hidden for the first configured menu and shown for the later
        // ones, so the order of the menus matters.
        if (CControlUI* pReady = m_PaintManager.FindControl(L"ReadyStocks"))
            pReady->SetVisible(m != 0);
        if (StrMode.IsEmpty())
            break;
    }
    pTabs->Add(pRow);
    // Minimum, maximum and fixed width are all the same, so the surrounding layout can neither
    // stretch nor squeeze the row.
    pTabs->SetMinWidth(iWidth);
    pTabs->SetMaxWidth(iWidth);
    pTabs->SetFixedWidth(iWidth);
    // The tab last used is remembered separately for rotate and for the other modes. This must
    // follow the Add above, because SelectTab searches the finished row.
    SelectTab(StrMode == L"rotate" ? m_StrLastRotate : m_StrLastOther);
}

void CWarZoneResultUI::SelectTab(const CString& StrName)
{
    auto* pRow = static_cast<CContainerUI*>(m_PaintManager.FindControl(m_StrLayoutName));
    if (!pRow || !m_pSink)
        return;
    COptionUI* pFirst = nullptr;
    // The row mixes tabs with gap controls; a gap answers null to the option interface and is
    // passed over.
    for (int i = 0; i < pRow->GetCount() && !pFirst; ++i)
        pFirst = static_cast<COptionUI*>(pRow->GetItemAt(i)->GetInterface(DUI_CTR_OPTION));
    T_WarZoneUiEvent Event;
    // The number of tabs decides. A single tab is selected outright; with two or four the
    // remembered tab is tried first and the first tab is the fallback. With any other number
    // nothing is selected and nothing is reported.
    if (m_iTabCount == 1) {
        if (!pFirst)
            return;
        pFirst->Selected(true, true);
        Event.name = pFirst->GetName().GetData();
        m_pSink->OnUiEvent(Event);
    } else if (m_iTabCount == 2 || m_iTabCount == 4) {
        // A remembered tab is only reported here, not marked. The report makes the panel store it
        // as strategyCode, and BindStrip then marks that tab through SelectTabByName.
        if (m_mapTabIndex.count(StrName)) {
            if (!m_PaintManager.FindControl(StrName))
                return;
            Event.name = StrName;
            Event.flag = true;
            m_pSink->OnUiEvent(Event);
        } else if (pFirst) {
            pFirst->Selected(true, true);
            Event.name = pFirst->GetName().GetData();
            m_pSink->OnUiEvent(Event);
        }
    }
}

void CWarZoneResultUI::SelectTabByName(T_WarZoneUiEvent Event)
{
    CControlUI* p = Event.name.IsEmpty() ? nullptr : m_PaintManager.FindControl(Event.name);
    // The interface check keeps a control of another kind with the same name from being used as a
    // tab. An empty or unknown name falls back to the choice made by SelectTab.
    auto* pOption = p ? static_cast<COptionUI*>(p->GetInterface(DUI_CTR_OPTION)) : nullptr;
    if (pOption)
        pOption->Selected(true, Event.flag);
    else
        SelectTab(Event.name);
}

void CWarZoneResultUI::SetStCheck(bool bCheck, bool bTrigger)
{
    if (auto* p = static_cast<CCheckBoxUI*>(m_PaintManager.FindControl(L"SelStStocks")))
        p->SetCheck(bCheck, bTrigger);
}

void CWarZoneResultUI::SetReadyCheck(bool bCheck, bool bTrigger)
{
    if (auto* p = static_cast<CCheckBoxUI*>(m_PaintManager.FindControl(L"SelReadyStocks")))
        p->SetCheck(bCheck, bTrigger);
}

void CWarZoneResultUI::Notify(TNotifyUI& msg)
{
    if (msg.sType == DUI_MSGTYPE_CLICK && m_pSink && msg.pSender) {
        const CString StrName = msg.pSender->GetName().GetData();
        T_WarZoneUiEvent Event;
        Event.name = StrName;
        if (StrName == L"SelStStocks" || StrName == L"SelReadyStocks") {
            auto* pBox = static_cast<CCheckBoxUI*>(msg.pSender);
            // The click is reported before the box flips, so the state the user is asking for is
            // the opposite of the current one.
            Event.flag = !pBox->GetCheck();
            m_pSink->OnUiEvent(Event);
        } else if (StrName == L"SelCompoundSortStocks") {
            Event.flag = true;
            m_pSink->OnUiEvent(Event);
        } else if (auto* pOption = static_cast<COptionUI*>(msg.pSender->GetInterface(DUI_CTR_OPTION))) {
            // A click on the tab that is already selected would only repeat the same request.
            if (pOption->IsSelected())
                return;
            // The tab count stands for the mode here: two tabs fill the memory for the other
            // modes, four the one for rotate. SetTabs reads them back by mode name, so a menu with
            // a different number of tabs needs a change in both places.
            if (m_iTabCount == 2)
                m_StrLastOther = StrName;
            else if (m_iTabCount == 4)
                m_StrLastRotate = StrName;
            Event.flag = true;
            m_pSink->OnUiEvent(Event);
        }
    }
    CXMLWnd::Notify(msg);
}

void CWarZoneResultUI::OnFinalMessage(HWND hWnd)
{
    // The panel hears of the end before the object deletes itself below. The strip must therefore
    // be created with new and must not be deleted by its owner.
    StripWindowGone(m_pSink, &CWarZoneResult::OnStripGone);
    CXMLWnd::OnFinalMessage(hWnd);
    delete this;
}

// ---- the panel ---------------------------------------------------------------------------------

CWarZoneResult::~CWarZoneResult()
{
    DestroyStripWindow(m_pStrip);
}

void CWarZoneResult::Create()
{
    // The view's window is the parent, so a call before it exists does nothing.
    if (!m_pView || !m_pView->m_hWnd)
        return;
    if (!m_pStrip)
        CreateStripWindow(m_pStrip, new CWarZoneResultUI(L"Tab\\ZoneResult\\tab.xml"), m_pView->m_hWnd, this);
    CreateGrid(CIoViewWarZone::kGridResult, 10205, true);
}

void CWarZoneResult::SetRect(const CRect& rc)
{
    m_rcRect = rc;
    // The strip takes the top 25 pixels and the grid the rest, less 12 at the right and bottom. A
    // rectangle of (0, 0, 800, 600) gives the grid (0, 25, 788, 588).
    if (m_pStrip && ::IsWindow(m_pStrip->GetHWND()))
        ::SetWindowPos(m_pStrip->GetHWND(), nullptr, rc.left, rc.top, rc.Width(), 25, SWP_NOZORDER | SWP_NOACTIVATE);
    PlaceGrid(CRect(rc.left, rc.top + 25, rc.right - 12, rc.bottom - 12), rc.right, rc.bottom);
}

void CWarZoneResult::OnPublicConfig(const T_WarZonePublicConfig&)
{
    // The order counts: FillRows finds its cells through the column maps that BuildHeader fills.
    // BindStrip comes last, since selecting a tab can call back into this panel and rebuild the
    // header.
    BuildHeader();
    FillRows();
    BindStrip();
}

void CWarZoneResult::OnSectorsResult(const T_WarZoneSectorsResult&)
{
    // New results touch the rows only; columns and the remembered sort stay.
    FillRows();
}

std::vector<CWarZoneResult::T_Column> CWarZoneResult::BuildColumns()
{
    const T_WarZonePublicConfig& Config = m_pView->m_PublicConfig;
    const T_WarZoneSectorsParam& Param = m_pView->m_SectorsParam;
    // Besides the columns, this method collects the tabs that own fields; OnStrategyChoice asks
    // that set whether to rebuild the header.
    m_setTabsSeen.clear();
    std::vector<T_Column> aCols;
    auto has = [&](const CString& code) {
        return std::any_of(aCols.begin(), aCols.end(), [&](const T_Column& c) { return c.code == code; });
    };
    for (const T_WarZoneTableField& Field : Config.tableFields) {
        // The first field with a given code wins, as the column maps can hold just one column for
        // each code.
        if (has(Field.code))
            continue;
        // Outside Min60 this column appears under its own title whatever tab it belongs to, and
        // its tab is not noted as seen.
        if (Field.code == L"i_mmzs" && Param.period != L"Min60") {
            aCols.push_back({kLongDecisionTitle, Field.code, Field.checkbox});
            continue;
        }
        if (!Field.tab.IsEmpty())
            m_setTabsSeen.insert(Field.tab);
        // Common fields show in every mode; a tab's own fields show only in indicator mode while
        // that tab is the chosen strategy.
        if (Field.tab.IsEmpty() || (Field.tab == Param.strategyCode && Param.mode == L"indicator"))
            aCols.push_back({Field.title, Field.code, Field.checkbox});
    }
    const int n = int(aCols.size());
    // k marks the column before which the three price columns go: the first plain column after a
    // run of checkbox columns, or the last column if there is no such place. For symbol, title,
    // two checkbox columns and zhanqu, the step is found at j = 3, so k = 4.
    int k = n > 0 ? n - 1 : 0;
    for (int j = 0; j + 1 < n; ++j)
        if (aCols[size_t(j)].checkbox && !aCols[size_t(j + 1)].checkbox) {
            k = j + 1;
            break;
        }
    // Putting "no" in front shifts everything by one, hence k + 1. In the example zhanqu moves to
    // 5, the price columns take 5, 6 and 7, and zhanqu ends at 8. The min keeps the insertion
    // inside the list when there are no configured fields: it then holds only "no" and the three
    // are appended.
    aCols.insert(aCols.begin(), T_Column{L"序号", L"no", false});
    aCols.insert(aCols.begin() + std::min<int>(k + 1, int(aCols.size())), T_Column{L"现价", L"newPrice", false});
    aCols.insert(aCols.begin() + std::min<int>(k + 2, int(aCols.size())), T_Column{L"涨跌幅%", L"raiseRang", false});
    aCols.insert(aCols.begin() + std::min<int>(k + 3, int(aCols.size())), T_Column{L"换手率%", L"changeRate", false});
    return aCols;
}

int CWarZoneResult::ColumnOf(const CString& StrCode) const
{
    // Returns -1 for a code that has no column at present, which is normal for fields of other
    // tabs; callers must test for it before touching a cell.
    auto it = m_mapColumnOfCode.find(StrCode);
    return it == m_mapColumnOfCode.end() ? -1 : it->second;
}

void CWarZoneResult::BuildHeader()
{
    // These maps describe the previous column positions and have to go before any new column is
    // entered.
    m_mapColumnOfCode.clear();
    m_mapCodeOfColumn.clear();
    m_mapCheckTitles.clear();
    m_setCheckCodes.clear();
    const std::vector<T_Column> aCols = BuildColumns();
    // This removes the stock rows too, so codes and the merch map are emptied with them. The grid
    // then shows a header only, until FillRows runs again.
    m_Grid.DeleteAllItems();
    m_aCodes.clear();
    m_mapMerchRow.clear();
    m_Grid.SetRowCount(1);
    m_Grid.SetColumnCount(int(aCols.size()));
    m_Grid.SetFixedRowCount(1);
    // Up to three columns stay in place when scrolling: the row number and the first two fields.
    m_Grid.SetFixedColumnCount(std::min<int>(3, int(aCols.size())));
    m_Grid.SetFixedBkColor(0x0000FF);
    m_Grid.SetFixColBkColor(0xFF0000);
    if (!aCols.empty()) {
        m_Grid.SetColumnWidth(0, 50);
        m_Grid.SetColumnWidth(int(aCols.size()) - 1, 180);
    }
    const std::vector<CString>& aRotate = m_pView->m_SectorsParam.rotateCodes;
    for (int i = 0; i < int(aCols.size()); ++i) {
        const T_Column& Col = aCols[size_t(i)];
        if (Col.code == L"no") {
            m_Grid.SetItemFormat(0, i, kWzRight);
            m_Grid.SetItemText(0, i, Col.title);
        } else if (Col.checkbox) {
            m_Grid.SetCellType(0, i, RUNTIME_CLASS(CGridCellCheck3));
            auto* p = static_cast<CGridCellCheck3*>(m_Grid.GetCell(0, i));
            p->SetCheckPlaceCenter(-10, true);
            p->SetPreText(Col.title);
            p->SetText(Col.title);
            p->SetFormat(kWzCenter);
            // The tick comes from the request parameters, so rebuilding the header does not lose
            // the user's choice.
            if (std::find(aRotate.begin(), aRotate.end(), Col.code) != aRotate.end())
                p->SetCheck(1);
            // An entry here is how OnGridClick recognises a checkbox column; the set of codes
            // keeps those columns out of the compound sort's candidates.
            m_mapCheckTitles[i] = Col.title;
            m_setCheckCodes.insert(Col.code);
        } else {
            m_Grid.SetItemFormat(0, i, kWzCenter);
            m_Grid.SetItemText(0, i, Col.title);
        }
        // The titles stay readable on the header's red band in both skins.
        m_Grid.SetItemFgColour(0, i, RGB(255, 255, 255));
        m_mapColumnOfCode[Col.code] = i;
        m_mapCodeOfColumn[i] = Col.code;
    }
    // The first and last columns keep the fixed widths set above. The others only ever grow: a
    // title needing 90 in a column of 80 gives 98.
    for (int i = 1; i < int(aCols.size()); ++i) {
        const int iNeed = m_Grid.GetColumnVirtualWidth(i);
        if (i != int(aCols.size()) - 1 && iNeed > m_Grid.GetColumnWidth(i))
            m_Grid.SetColumnWidth(i, iNeed + 8);
    }
    m_mapSortSpec.clear();
    m_iSortColumn = -1;
    // The first sort field that has a column is applied as if its header had been clicked; later
    // fields are not used for the grid. The entries read code, blank, order, so the text is cut at
    // the first blank. There are no rows yet: the point is to leave a sort spec for the next
    // FillRows.
    for (const CString& Field : m_pView->m_SectorsParam.sortFields) {
        const int iCol = ColumnOf(Field.SpanExcluding(L" "));
        if (iCol >= 0) {
            OnGridClick(0, iCol);
            break;
        }
    }
}

void CWarZoneResult::FillRows()
{
    const T_WarZoneSectorsResult& Result = m_pView->m_SectorsResult;
    const int nCols = m_Grid.GetColumnCount();
    m_Grid.DeleteNonFixedRows();
    m_aCodes.clear();
    // Row 0 is the header, so result s stands in row s + 1 until a sort moves it.
    m_Grid.SetRowCount(1 + int(Result.size()));
    const int iSymbolCol = ColumnOf(L"symbol");
    (void)iSymbolCol;
    for (size_t s = 0; s < Result.size(); ++s) {
        const int r = int(s) + 1;
        const T_WarZoneSectorStock& Stock = Result[s];
        for (int c = 0; c < nCols; ++c) {
            m_Grid.SetItemFormat(r, c, kWzCenter);
            m_Grid.SetItemBkColour(r, c, WzStripe(r));
        }
        // Zero texts are put in first, so these cells are not blank when no score or price arrives
        // for the stock.
        for (const wchar_t* pszCode : {L"i_lnhy", L"i_gjhy", L"raiseRang", L"changeRate", L"newPrice"}) {
            const int c = ColumnOf(pszCode);
            if (c >= 0)
                m_Grid.SetItemText(r, c, L"0.00");
        }
        // The full symbol is attached to column 1, whatever that column shows. The symbol column
        // displays a shortened code, so later lookups go through RowCode and not through the
        // visible text.
        if (nCols > 1)
            SetRowCode(r, 1, Stock.symbol);
        CMerch* pMerch = m_pView->FindMerchBySymbol(Stock.symbol);
        for (int c = 0; c < nCols; ++c) {
            const CString& Code = m_mapCodeOfColumn[c];
            if (Code == L"no") {
                m_Grid.SetItemText(r, c, WzRowNumber(r));
            } else if (Code == L"symbol") {
                m_Grid.SetItemText(r, c, WzShortCode(Stock.symbol));
            } else if (Code == L"title") {
                m_Grid.SetItemText(r, c, pMerch ? pMerch->m_MerchInfo.m_StrMerchCnName : CString());
                COLORREF clr = 0;
                CIoViewWarZone::GetUserBlockColor(pMerch, clr);
                m_Grid.SetItemFgColour(r, c, clr);
            } else if (Code == L"zhanqu") {
                m_Grid.SetItemText(r, c, Stock.zhanqu.title);
            } else if (Code == L"hangye") {
                m_Grid.SetItemText(r, c, Stock.hangye.title);
            } else if (Code == L"reason") {
                m_Grid.SetItemText(r, c, Stock.reason);
            } else if (Code == L"radarSummary") {
                CString StrText;
                // Three titles A, B and C become "A·B·C". The whole cell takes the colour of the
                // last entry.
                for (size_t i = 0; i < Stock.radarSummary.size(); ++i)
                    StrText += (i ? L"·" : L"") + Stock.radarSummary[i].title;
                m_Grid.SetItemText(r, c, StrText);
                m_Grid.SetItemFgColour(r, c, Stock.radarSummary.empty()
                                                 ? 0
                                                 : CIoViewWarZone::ColorFromHex(Stock.radarSummary.back().colorHex));
            } else if (Code == L"industryRank") {
                m_Grid.SetItemText(r, c, Stock.industryRank != 0 ? L"√" : L"--");
            }
        }
        // Scores are written after the plain fields and may replace their text; the number, symbol
        // and name columns are protected from that. A score without a visible column is skipped.
        for (const T_WarZoneScoreDetail& Score : Stock.scores) {
            const int c = ColumnOf(Score.code);
            if (c < 0 || Score.code == L"no" || Score.code == L"symbol" || Score.code == L"title")
                continue;
            m_Grid.SetItemText(r, c, Score.scoreTips);
            m_Grid.SetItemFgColour(r, c, CIoViewWarZone::ColorFromHex(Score.colorHex));
            if (Score.code == L"i_lnhy" || Score.code == L"i_gjhy")
                if (CGridCellBase* p = m_Grid.GetCell(r, c))
                    p->SetCompareFloat(static_cast<float>(std::wcstod(Score.scoreTips.GetString(), nullptr)));
        }
        if (CGridCellBase* p = m_Grid.GetCell(r, 0))
            p->SetCompareFloat(float(r));
    }
    RebuildMerchRows();
    for (auto& [pMerch, r] : m_mapMerchRow)
        OnRealtimePrice(pMerch, nullptr);
    ApplySortSpec();
    m_Grid.Refresh();
    Renumber();
    // The sort has moved the rows, so the row numbers noted before it no longer fit.
    RebuildMerchRows();
    m_pView->UpdateAttendMerchs();
}

void CWarZoneResult::ApplySortSpec()
{
    // Without a spec the rows stay in the order the service sent.
    if (m_mapSortSpec.empty())
        return;
    const auto& [code, desc] = *m_mapSortSpec.begin();
    // The column is looked up by code, because its position can differ after the header has been
    // rebuilt. If the code has no column, the last sort column is used, or none when it is -1.
    const int iCol = ColumnOf(code);
    if (iCol >= 0) {
        m_iSortColumn = iCol;
        m_bDescending = desc;
    }
    if (m_iSortColumn != -1) {
        // SortItems takes an ascending flag, hence the negation. The row shading moved along with
        // the cells, so the stripes are laid again afterwards.
        m_Grid.SortItems(m_iSortColumn, !m_bDescending);
        Stripe();
    }
}

void CWarZoneResult::RebuildMerchRows()
{
    m_mapMerchRow.clear();
    for (int r = 1; r < m_Grid.GetRowCount(); ++r)
        if (CMerch* p = RowMerch(r))
            m_mapMerchRow.emplace(p, r);
}

void CWarZoneResult::BindStrip()
{
    // The handlers must be in place before SetTabs below, which may report a tab through OnUiEvent
    // at once. Tabs of all menus are entered, not just those of the current mode.
    m_mapHandlers.clear();
    const T_WarZonePublicConfig Config = CWarZoneCloudClient::GetInstance()->GetPublicConfig();
    for (const T_WarZoneMenu& Menu : Config.menus)
        for (const T_WarZoneStrategyTab& Tab : Menu.strategyTabs)
            m_mapHandlers[Tab.code] = &CWarZoneResult::OnStrategyChoice;
    m_mapHandlers[L"SelStStocks"] = &CWarZoneResult::OnIncludeSt;
    m_mapHandlers[L"SelReadyStocks"] = &CWarZoneResult::OnIncludeStandby;
    m_mapHandlers[L"SelCompoundSortStocks"] = &CWarZoneResult::OnCompoundSort;
    if (!m_pStrip)
        return;
    // A reference on purpose: SetTabs can change strategyCode through the callback, and the last
    // call here has to mark the tab that is then current.
    const T_WarZoneSectorsParam& Param = m_pView->m_SectorsParam;
    m_pStrip->SetTabs(Param.mode, Param.period);
    m_pStrip->SetStCheck(Param.includeSt, false);
    m_pStrip->SetReadyCheck(Param.includeStandby, false);
    m_pStrip->SelectTabByName({Param.strategyCode, false});
}

void CWarZoneResult::OnUiEvent(T_WarZoneUiEvent Event)
{
    auto it = m_mapHandlers.find(Event.name);
    // A name without a handler changes nothing and fires no event.
    if (it == m_mapHandlers.end())
        return;
    (this->*(it->second))(Event);
    // This button merely opens the dialog; the event follows from SetSortSelection once the user
    // confirms.
    if (Event.name == L"SelCompoundSortStocks")
        return;
    T_WarZoneEvent ViewEvent;
    ViewEvent.value = Event.name;
    ViewEvent.sender = this;
    // Fired after the handler has stored the new value, because the view sends its parameters
    // while handling this event.
    m_pView->FireEvent(L"changeStockConditon", &ViewEvent);
}

void CWarZoneResult::OnStrategyChoice(const T_WarZoneUiEvent& Event)
{
    // Stored before the rebuild, since BuildColumns reads it to decide which tab's fields to show.
    m_pView->m_SectorsParam.strategyCode = Event.name;
    if (m_setTabsSeen.count(Event.name))
        BuildHeader();
}

void CWarZoneResult::OnIncludeSt(const T_WarZoneUiEvent& Event)
{
    m_pView->m_SectorsParam.includeSt = Event.flag;
}

void CWarZoneResult::OnIncludeStandby(const T_WarZoneUiEvent& Event)
{
    m_pView->m_SectorsParam.includeStandby = Event.flag;
}

void CWarZoneResult::OnCompoundSort(const T_WarZoneUiEvent&)
{
    OpenCompoundSort();
}

void CWarZoneResult::OpenCompoundSort()
{
    if (!m_pView || !m_pView->m_hWnd)
        return;
    auto* pDlg = new CDlgCompoundSort(L"Tab\\ZoneResult\\sort.xml");
    pDlg->SetSink(this);
    const HWND h = pDlg->Create(m_pView->m_hWnd, L"DuiDlg", 0x96C80000, 0);
    if (!h || !::IsWindow(h))
        return;
    pDlg->CenterWindow();
    pDlg->ShowModal();
}

void CWarZoneResult::SetSortSelection(T_WarZoneSortSelection Selection, bool bConfirmed)
{
    // The selection is kept even when it is not confirmed, but sortFields and the request change
    // only through the event below.
    m_pView->m_CompoundSort = Selection;
    if (!bConfirmed)
        return;
    T_WarZoneEvent Event;
    Event.value = L"CompundSort";
    Event.sender = this;
    m_pView->FireEvent(L"changeStockConditon", &Event);
}

void CWarZoneResult::GetSortSelection(T_WarZoneSortSelection& Selection)
{
    T_WarZoneSortSelection& Sort = m_pView->m_CompoundSort;
    Sort.candidates = m_pView->m_PublicConfig.sortableFields;
    // Candidates are taken afresh from the configuration each time, less the checkbox columns of
    // the current header: a click there switches a rotate code instead of sorting. The chosen keys
    // are not touched.
    Sort.candidates.erase(std::remove_if(Sort.candidates.begin(), Sort.candidates.end(),
                                         [&](const T_WarZoneSortField& f) { return m_setCheckCodes.count(f.code) != 0; }),
                          Sort.candidates.end());
    Selection = Sort;
}

void CWarZoneResult::OnGridClick(int iRow, int iCol)
{
    // Only header clicks count, and the row-number column does not sort.
    if (iRow != 0 || iCol <= 0 || iCol >= m_Grid.GetColumnCount())
        return;
    auto itTitle = m_mapCheckTitles.find(iCol);
    if (itTitle != m_mapCheckTitles.end()) {
        auto* p = dynamic_cast<CGridCellCheck3*>(m_Grid.GetCell(0, iCol));
        // The click status tells a hit on the box from a click elsewhere in the header cell; the
        // latter changes no code.
        if (p && !itTitle->second.IsEmpty() && p->GetCheckClickStatus()) {
            std::vector<CString>& aRotate = m_pView->m_SectorsParam.rotateCodes;
            const CString& Code = m_mapCodeOfColumn[iCol];
            auto it = std::find(aRotate.begin(), aRotate.end(), Code);
            // The list follows the box: a code is added only if absent and removed only if
            // present, so duplicates cannot arise and the order of ticking is kept.
            if (p->GetCheck() && it == aRotate.end())
                aRotate.push_back(Code);
            else if (!p->GetCheck() && it != aRotate.end())
                aRotate.erase(it);
            // Reset before the event, or a later click beside the box would still count as a hit.
            p->ClearCheckClickStatus();
            m_Grid.Refresh();
            T_WarZoneEvent Event;
            Event.sender = this;
            m_pView->FireEvent(L"changeStockConditon", &Event);
        }
        // A click on a checkbox column also forgets the column sort, so the next FillRows leaves
        // the service's order.
        m_mapSortSpec.clear();
        return;
    }
    SortBy(iCol);
    m_mapSortSpec.clear();
    // The direction is read after SortBy, which has settled it for this click. The spec holds one
    // column at most and lets FillRows repeat the sort on new results.
    m_mapSortSpec[m_mapCodeOfColumn[iCol]] = m_bDescending;
    Stripe();
    m_Grid.Refresh();
    Renumber();
    RebuildMerchRows();
}

void CWarZoneResult::OnGridDblClick(int iRow, int, bool)
{
    if (!m_pView->GetCenterManager() || ColumnOf(L"symbol") < 0 || iRow < 1)
        return;
    const CString& Strategy = m_pView->m_SectorsParam.strategyCode;
    // Strategies other than these two open the chart with an empty label.
    const CString StrLabel = Strategy == L"i_qstz" ? L"强势调整" : (Strategy == L"i_jb" ? L"夹板" : L"");
    const CString StrCode = RowCode(iRow, 1);
    if (StrCode.IsEmpty())
        return;  // a row without a code opens nothing
    CMerch* pMerch = m_pView->FindMerchBySymbol(StrCode);
    m_pView->SetFocusPanel(this);
    const CString& Period = m_pView->m_SectorsParam.period;
    const int iCycle = Period == L"Min60" ? 1 : (Period == L"Day1" ? 0 : 2);
    m_pView->OpenMerchChart(pMerch, iCycle, StrLabel);
}

void CWarZoneResult::OnGridRClick(int iRow, int)
{
    if (!m_pView->GetCenterManager() || ColumnOf(L"symbol") < 0)
        return;
    CMerch* pMerch = RowMerch(iRow);
    // The header and rows without a known stock get no menu.
    if (!pMerch)
        return;
    m_pView->SetCurrentMerch(pMerch);
    m_pView->ShowMerchMenu(pMerch);
}

void CWarZoneResult::OnUserBlockChanged()
{
    RecolourNames(2);
}

void CWarZoneResult::CollectAttendMerchs(std::map<CMerch*, int>& mapMerchs)
{
    if (!m_pView->GetCenterManager())
        return;
    for (const T_WarZoneSectorStock& Stock : m_pView->m_SectorsResult)
        if (CMerch* p = m_pView->FindMerchBySymbol(Stock.symbol))
            mapMerchs.emplace(p, 0);
}

void CWarZoneResult::OnRealtimePrice(CMerch* pMerch, const T_QuotePushFlag* pFlags)
{
    if (!pMerch)
        return;
    // Null flags mean that everything is to be written, which is how FillRows fills new rows. With
    // flags, only the columns whose value changed are touched.
    const bool bPrice = !pFlags || IsReportHeaderChanged(CReportScheme::E_ReportHeader(6), false, pFlags);
    const bool bRise = !pFlags || IsReportHeaderChanged(CReportScheme::E_ReportHeader(14), false, pFlags);
    const bool bRate = !pFlags || IsReportHeaderChanged(CReportScheme::E_ReportHeader(26), false, pFlags);
    if (!bPrice && !bRise && !bRate)
        return;
    auto it = m_mapMerchRow.find(pMerch);
    if (it == m_mapMerchRow.end())
        return;
    const int r = it->second;
    // The map can lag behind the grid, so the row must still exist and still hold this stock;
    // otherwise the price would land on another stock's line.
    if (r < 1 || r >= m_Grid.GetRowCount() || RowMerch(r) != pMerch)
        return;
    const int iDec = pMerch->m_MerchInfo.m_iSaveDec;
    auto put = [&](const wchar_t* pszCode, int iField, int iMode, bool bWithPrev) {
        const int c = ColumnOf(pszCode);
        if (c < 0)
            return;
        float f = 0;
        GetMerchFieldFloat(pMerch, iField, &f);
        // Without realtime data the previous close counts as 0.
        const float fPrev = bWithPrev && pMerch->m_pRealtimePrice ? pMerch->m_pRealtimePrice->m_fPricePrevClose : 0.f;
        m_Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSymbol));
        auto* p = static_cast<CGridCellSymbol*>(m_Grid.GetCell(r, c));
        p->SetShowSymbol(iMode);
        p->SetFormat(kWzCenter);
        p->SetBackClr(WzStripe(r));
        // The sort compares this number and not the formatted text, so it has to be renewed
        // together with the text.
        p->SetCompareFloat(f);
        p->SetText(Float2SymbolString(f, fPrev, iDec, false, bWithPrev, false, false));
        m_Grid.InvalidateCellRect(r, c);
    };
    if (bPrice)
        put(L"newPrice", 6, 0, true);
    if (bRise)
        put(L"raiseRang", 15, 4, false);
    if (bRate)
        put(L"changeRate", 26, 4, false);
    // A sort on a price column follows the new values; the others keep the order.
    if (!m_mapSortSpec.empty()) {
        const CString& Code = m_mapSortSpec.begin()->first;
        if (Code == L"newPrice" || Code == L"raiseRang" || Code == L"changeRate") {
            ApplySortSpec();
            Renumber();
            RebuildMerchRows();
        }
    }
}

void CWarZoneResult::OnStockSignal(T_WarZoneStockSignal Signal)
{
    if (m_pView->m_SectorsResult.empty())
        return;
    // The signal's strategy code doubles as a column code; a signal for a column not shown is
    // dropped.
    const int c = ColumnOf(Signal.strategyCode);
    if (c < 0)
        return;
    int r = -1;
    // The rows are searched by their attached symbol, because after a sort the position in the
    // result list says nothing about the row.
    for (int i = 1; i < m_Grid.GetRowCount(); ++i)
        if (RowCode(i, 1) == Signal.symbol) {
            r = i;
            break;
        }
    if (r < 0)
        return;
    const CString& S = Signal.strategyCode;
    CString StrText;
    // Each group of columns shows a different text of the signal: the rotate title, the position
    // title or the score tips.
    if (S == L"rotate_90" || S == L"rotate_91" || S == L"rotate_92")
        StrText = Signal.rotateTitle;
    else if (S == L"i_mmzs")
        StrText = Signal.positionTitle;
    else if (S == L"i_gjhy" || S == L"i_lnhy")
        StrText = Signal.scoreTips;
    // The type is set first, so that format, colours and text go to the cell that stays. The
    // signal changes the grid only: the stored result keeps its old score, and the next FillRows
    // writes from that.
    m_Grid.SetCellType(r, c, RUNTIME_CLASS(CGridCellSys));
    m_Grid.SetItemFormat(r, c, kWzCenter);
    m_Grid.SetItemBkColour(r, c, WzStripe(r));
    m_Grid.SetItemFgColour(r, c, CIoViewWarZone::ColorFromHex(Signal.colorHex));
    m_Grid.SetItemText(r, c, StrText);
    m_Grid.InvalidateCellRect(r, c);
}
