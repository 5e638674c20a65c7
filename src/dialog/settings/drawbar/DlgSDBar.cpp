/*
 * Runs the drawing tool bar: it lays out the buttons from one table and turns their commands into
 * tool kinds, lock changes or actions on the active chart. A click passes through OnLButtonUp,
 * which first settles the check marks, and then through the button's command to OnCommand, which
 * reads the lock's mark. The button ids are consecutive, and the tool kind is computed from the
 * id, so table, enum and kinds must change together. The lock and the chosen kind live in the
 * chart regions, not in the bar, and are reset when the window is destroyed.
 */
#include "dialog/settings/drawbar/DlgSDBar.h"

#include "app/AppServices.h"
#include "gdiplus.h"
#include "ioview/chart/IoViewChart.h"
#include "ioview/kline/IoViewKLine.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/SelfDraw.h"
#include "quotemodel/Language.h"

#include <algorithm>
#include <iterator>

namespace {

struct T_SdBarTool {
    int iId;
    const wchar_t* pszKey;  // null: the text is only converted to the interface's script
    const wchar_t* pszText;
};

// The order of the entries is the order on the bar, from left to right and row by row. GetTipText
// searches the same table by id.
const T_SdBarTool s_aSdBarTools[] = {
    {33496, nullptr, L"锁定"},
    {33497, nullptr, L"箭头"},
    {33498, L"UserBlockManager_838_0", L"线段"},
    {33499, L"UserBlockManager_841_0", L"直线"},
    {33500, L"UserBlockManager_844_0", L"价格通道线"},
    {33501, L"UserBlockManager_847_0", L"比例对称线"},
    {33502, L"UserBlockManager_850_0", L"圆弧线"},
    {33503, L"UserBlockManager_853_0", L"黄金分割线"},
    {33504, L"UserBlockManager_854_0", L"乾坤反转线"},
    {33505, L"UserBlockManager_855_0", L"反转一号"},
    {33506, L"UserBlockManager_857_0", L"反转二号"},
    {33507, L"UserBlockManager_856_0", L"百分比线"},
    {33508, L"UserBlockManager_859_0", L"波段线"},
    {33509, L"UserBlockManager_862_0", L"矩形"},
    {33510, L"UserBlockManager_865_0", L"矩形回归带"},
    {33511, L"UserBlockManager_868_0", L"延长线型回归带"},
    {33512, L"UserBlockManager_871_0", L"线型回归带"},
    {33513, L"UserBlockManager_874_0", L"周期线"},
    {33514, L"UserBlockManager_877_0", L"费波拉契线"},
    {33515, L"UserBlockManager_880_0", L"阻速线"},
    {33516, L"UserBlockManager_883_0", L"江恩角度线"},
    {33517, L"UserBlockManager_898_0", L"45°向上"},
    {33518, L"UserBlockManager_899_0", L"45°向下"},
    {33519, L"UserBlockManager_900_0", L"竖线"},
    {33520, L"UserBlockManager_901_0", L"水平线"},
    {33521, L"UserBlockManager_886_0", L"涨标记"},
    {33522, L"UserBlockManager_889_0", L"跌标记"},
    {33523, L"UserBlockManager_892_0", L"文字注释"},
    {33524, L"UserBlockManager_896_0", L"最高价"},
    {33525, L"UserBlockManager_897_0", L"最低价"},
    {33526, L"UserBlockManager_905_0", L"开盘价"},
    {33527, L"UserBlockManager_906_0", L"收盘价"},
    {33528, L"UserBlockManager_902_0", L"设置颜色"},
    {33529, L"UserBlockManager_904_0", L"设置线型"},
    {33530, L"UserBlockManager_895_0", L"删除全部"},
};

// The last button of each row: a row break follows it when it was made.
bool SdBarEndsRow(int iId)
{
    // The first row holds 33496 to 33499, and the following rows hold four buttons each until the
    // last, which has the three commands from 33528. If a row's last button has no picture, the
    // next row's buttons continue on the same line.
    static const int kRowEnds[] = {33499, 33503, 33507, 33511, 33515, 33519, 33523, 33527};
    return std::find(std::begin(kRowEnds), std::end(kRowEnds), iId) != std::end(kRowEnds);
}

} // namespace

CDlgSDBar* CDlgSDBar::s_pBar = nullptr;

BEGIN_MESSAGE_MAP(CDlgSDBar, CDrawLineBar)
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgSDBar::CDlgSDBar() : CDrawLineBar(IDD, kTipTimer)
{
    s_pBar = this;
}

CDlgSDBar::~CDlgSDBar()
{
    if (s_pBar == this)
        s_pBar = nullptr;
}

CDlgSDBar* CDlgSDBar::GetBar()
{
    return s_pBar;
}

BOOL CDlgSDBar::CreateBar()
{
    return Create(IDD);
}

CString CDlgSDBar::GetTipText(int iId) const
{
    for (const T_SdBarTool& t : s_aSdBarTools)
        if (t.iId == iId)
            return t.pszKey ? CLanguage::GetInistance().TranslateText(t.pszKey, t.pszText) : LgConvertTS(t.pszText);
    return CString();
}

bool CDlgSDBar::UiNotifyUpdate()
{
    SetBarTitle(L"画线工具");
    return true;
}

BOOL CDlgSDBar::OnInitDialog()
{
    CDrawLineBar::OnInitDialog();
    UiNotifyUpdate();
    BuildButtons();
    return TRUE;
}

void CDlgSDBar::BuildButtons()
{
    m_mapBtns.clear();
    int x = 10, y = 17;
    for (const T_SdBarTool& t : s_aSdBarTools) {
        Gdiplus::Image* pImage = LoadButtonImage(ImageOf(t.iId));
        if (!pImage)
            continue;  // no button, no place, no row break
        // The button is a third as tall as its picture. A 30 by 72 picture gives a 30 by 24
        // button, the next button starts 39 further right, and a row break moves y down by 36.
        const int cx = int(pImage->GetWidth()), cy = int(pImage->GetHeight()) / 3;
        AddButton(t.iId, CRect(x, y, x + cx, y + cy), pImage);
        x += cx + 9;
        if (SdBarEndsRow(t.iId)) {
            x = 10;
            y += cy + 12;
        }
    }
    // The lock state is read from the chart regions so that a newly built bar shows the state in
    // force.
    if (CNCButton* pLock = FindButton(kBtnLock))
        pLock->SetCheck(CChartRegion::IsSeffLock(), TRUE);
    m_TipWnd.Create(this);
    SetTimer(kTipTimer, 2000, nullptr);
}

void CDlgSDBar::EnableLineButtons(BOOL bRedraw)
{
    // The range starts at the first tool and so leaves out the lock, but it includes the three
    // commands at the end.
    for (auto& [iId, Btn] : m_mapBtns)
        if (iId >= kBtnFirstTool && iId <= kBtnDeleteAll)
            Btn.EnableButton(TRUE, FALSE);
    if (bRedraw && GetSafeHwnd())
        Invalidate();
}

void CDlgSDBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    const int iId = HitTest(point);
    CNCButton* pBtn = FindButton(iId);
    if (!pBtn) {
        CDrawLineBar::OnLButtonUp(nFlags, point);
        return;
    }
    CNCButton* pLock = FindButton(kBtnLock);
    // Read before the loop below clears every check mark, the lock's included. Without a lock
    // button the chart regions supply the state.
    const BOOL bLocked = pLock ? pLock->GetCheck() : CChartRegion::IsSeffLock();
    // Deleting all lines is a one-time action, so it leaves the lock and a tool that is held down
    // as they are.
    if (iId != kBtnDeleteAll)
        for (auto& [iOther, Btn] : m_mapBtns)
            Btn.SetCheck(FALSE, TRUE);
    if (iId == kBtnLock) {
        // The new mark must be set before the command is issued, because OnCommand takes the
        // wanted lock state from it.
        if (pLock)
            pLock->SetCheck(!bLocked, TRUE);
    } else if (iId != kBtnDeleteAll) {
        if (pLock)
            pLock->SetCheck(bLocked, TRUE);
        // With the lock on, a click on 33499 leaves both the lock and 33499 checked. With the lock
        // off no tool stays checked, and the price channel does not stay checked in either case.
        if (bLocked && iId != kBtnPriceChannel)
            pBtn->SetCheck(TRUE, TRUE);
    }
    pBtn->LButtonUp(TRUE);  // issues the button's command to the bar
}

BOOL CDlgSDBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iId = int(LOWORD(wParam));
    // The FindButton test also guarantees that the lock button exists where the lock branch uses
    // it without a check.
    if (iId < kBtnLock || iId > kBtnDeleteAll || !FindButton(iId))
        return CDrawLineBar::OnCommand(wParam, lParam);
    if (iId == kBtnLock) {
        const bool bLock = FindButton(kBtnLock)->GetCheck() != FALSE;
        CChartRegion::SetSelfDrawLock(bLock);
        // Unlocking also drops the tool that the lock kept chosen, provided a chart is active.
        if (!bLock)
            if (CIoViewChart* pChart = GetActiveChart())
                CChartRegion::SetSelfDrawType(ESDTNone, pChart);
        return TRUE;
    }
    EnableLineButtons(FALSE);
    switch (iId) {
    case kBtnDeleteAll:
        if (CIoViewChart* pChart = GetActiveChart())
            pChart->DelAllSelfDrawCurves();
        break;
    case kBtnLineStyle: {
        // The K-line view answers the command with its line-style menu at the cursor.
        CIoViewBase* pView = GetActiveView();
        if (pView && pView->IsKindOf(RUNTIME_CLASS(CIoViewKLine)))
            if (CWnd* pMain = AfxGetMainWnd())
                pMain->PostMessage(WM_COMMAND, kBtnLineStyle, 0);
        // Returns without the base class and leaves m_iToolIndex unchanged.
        return TRUE;
    }
    case kBtnColor:
        m_iToolIndex = ESDTColor;
        OnColorCommand();
        break;
    default: {
        // Only ids 33497 to 33527 get here, which gives kinds 0 to 30; 33500, for example, gives
        // 3. The chart may be null and is passed on as it is.
        m_iToolIndex = iId - kBtnFirstTool;
        CIoViewChart* pChart = GetActiveChart();
        CChartRegion::SetSelfDrawType(m_iToolIndex, pChart);
        break;
    }
    }
    return CDrawLineBar::OnCommand(wParam, lParam);
}

// Needs an active chart with a selected line; otherwise a toast says which of the two is missing.
// The chosen colour is posted to the chart as a message, so the line is not changed in this
// method. Every path ends by re-enabling the colour button.
void CDlgSDBar::OnColorCommand()
{
    CIoViewChart* pChart = GetActiveChart();
    if (!pChart) {
        ShowToastMessage(LgConvertTS(L"没有激活视图可以设置"), 0, 2000);
    } else if (CSelfDrawCurve* pCurve = pChart->GetSelectedSelfDraw(); !pCurve || !pCurve->GetNode()) {
        ShowToastMessage(LgConvertTS(L"请选中需要设置的自画线"), 0, 2000);
    } else {
        CColorDialog Dlg(pCurve->GetNode()->m_clr, CC_FULLOPEN, this);
        if (Dlg.DoModal() == IDOK) {
            UpdateSelfDrawBar();
            if (::IsWindow(pChart->GetSafeHwnd()))
                pChart->PostMessage(CIoViewChart::kMsgDrawingColor, WPARAM(Dlg.GetColor()), 0);
        }
    }
    if (CNCButton* pBtn = FindButton(kBtnColor))
        pBtn->EnableButton(TRUE, FALSE);
    Invalidate();
}

void CDlgSDBar::OnDestroy()
{
    // Done while the window is still being torn down, so that no lock or tool stays in force
    // without a bar to switch it off.
    CChartRegion::SetSelfDrawLock(false);
    CChartRegion::SetSelfDrawType(ESDTNone, nullptr);
    CDrawLineBar::OnDestroy();
    if (s_pBar == this)
        s_pBar = nullptr;
}

void ShowSelfDrawBar()
{
    if (CDlgSDBar* pBar = CDlgSDBar::GetBar(); pBar && pBar->GetSafeHwnd()) {
        if (pBar->IsWindowVisible()) {
            // Hiding does not destroy the window, so OnDestroy does not run and the lock and the
            // chosen tool stay in force.
            pBar->ShowWindow(SW_HIDE);
            return;
        }
        pBar->PlaceAtActiveView();
        pBar->ReloadButtonImages();
        pBar->ShowWindow(SW_SHOW);
        return;
    }
    auto* pBar = new CDlgSDBar();
    if (!pBar->CreateBar()) {
        // The destructor also clears the pointer set by the constructor, so a failed creation
        // leaves no registered bar and the next call tries again.
        delete pBar;
        return;
    }
    pBar->PlaceAtActiveView();
    pBar->ShowWindow(SW_SHOW);
}

void UpdateSelfDrawBar()
{
    if (CDlgSDBar* pBar = CDlgSDBar::GetBar(); pBar && pBar->GetSafeHwnd())
        pBar->EnableLineButtons(TRUE);
}
