/*
 * Runs a small floating bar whose two buttons arm an alarm line or an alarm channel in the active
 * chart. A mouse release over a button makes that button issue its command, and OnCommand turns
 * the command into a tool kind for the chart regions. The constructor registers the bar in s_pBar,
 * through which ShowDrawAlarmBar finds it again; window destruction and the destructor both take
 * it out.
 */
#include "dialog/settings/drawbar/DlgDrawAlarmBar.h"

#include "gdiplus.h"
#include "ioview/chart/IoViewChart.h"
#include "plotcore/ChartRegion.h"
#include "plotcore/SelfDraw.h"
#include "quotemodel/Language.h"

CDlgDrawAlarmBar* CDlgDrawAlarmBar::s_pBar = nullptr;

BEGIN_MESSAGE_MAP(CDlgDrawAlarmBar, CDrawLineBar)
ON_WM_LBUTTONUP()
ON_WM_DESTROY()
END_MESSAGE_MAP()

CDlgDrawAlarmBar::CDlgDrawAlarmBar() : CDrawLineBar(IDD, kTipTimer)
{
    s_pBar = this;
}

CDlgDrawAlarmBar::~CDlgDrawAlarmBar()
{
    // The comparison keeps an older bar from clearing the pointer when a newer one has already
    // registered itself.
    if (s_pBar == this)
        s_pBar = nullptr;
}

CDlgDrawAlarmBar* CDlgDrawAlarmBar::GetBar()
{
    return s_pBar;
}

BOOL CDlgDrawAlarmBar::CreateBar()
{
    return Create(IDD);
}

CString CDlgDrawAlarmBar::GetTipText(int iId) const
{
    if (iId == kBtnAlarmLine)
        return CLanguage::GetInistance().TranslateText(L"UserBlockManager_907_0", L"画线预警-直线");
    if (iId == kBtnAlarmChannel)
        return CLanguage::GetInistance().TranslateText(L"UserBlockManager_908_0", L"画线预警-价格通道线");
    return CString();
}

bool CDlgDrawAlarmBar::UiNotifyUpdate()
{
    SetBarTitle(L"画线预警");
    return true;
}

BOOL CDlgDrawAlarmBar::OnInitDialog()
{
    CDrawLineBar::OnInitDialog();
    UiNotifyUpdate();
    m_mapBtns.clear();
    int x = 14;
    const int y = 17;
    for (int iId : {int(kBtnAlarmLine), int(kBtnAlarmChannel)}) {
        Gdiplus::Image* pImage = LoadButtonImage(ImageOf(iId));
        if (!pImage)
            continue;  // the other button keeps its place
        // The button is a third as tall as its picture. A 40 by 90 picture gives a 40 by 30 button
        // at x 14, and the next one starts at 14 + 40 + 10 = 64.
        const int cx = int(pImage->GetWidth()), cy = int(pImage->GetHeight()) / 3;
        AddButton(iId, CRect(x, y, x + cx, y + cy), pImage);
        x += cx + 10;
    }
    m_TipWnd.Create(this);
    SetTimer(kTipTimer, 2000, nullptr);
    return TRUE;
}

void CDlgDrawAlarmBar::OnLButtonUp(UINT nFlags, CPoint point)
{
    // A release over a button ends here; the base class sees only releases elsewhere on the bar.
    if (CNCButton* pBtn = FindButton(HitTest(point))) {
        pBtn->LButtonUp(TRUE);
        return;
    }
    CDrawLineBar::OnLButtonUp(nFlags, point);
}

BOOL CDlgDrawAlarmBar::OnCommand(WPARAM wParam, LPARAM lParam)
{
    const int iId = int(LOWORD(wParam));
    // A button whose picture did not load is not in the map, so its command sets no tool and goes
    // straight to the base class.
    if ((iId == kBtnAlarmLine || iId == kBtnAlarmChannel) && FindButton(iId)) {
        for (auto& [iOther, Btn] : m_mapBtns)
            Btn.EnableButton(TRUE, FALSE);
        m_iToolIndex = iId == kBtnAlarmLine ? ESDTAlarmLine : ESDTAlarmChannel;
        CChartRegion::SetSelfDrawType(m_iToolIndex, GetActiveChart());
    }
    return CDrawLineBar::OnCommand(wParam, lParam);
}

void CDlgDrawAlarmBar::OnDestroy()
{
    CDrawLineBar::OnDestroy();
    // From here on GetBar returns null, so the next ShowDrawAlarmBar builds a new bar.
    if (s_pBar == this)
        s_pBar = nullptr;
}

void ShowDrawAlarmBar()
{
    // A bar object without a window counts as no bar.
    if (CDlgDrawAlarmBar* pBar = CDlgDrawAlarmBar::GetBar(); pBar && pBar->GetSafeHwnd()) {
        if (pBar->IsWindowVisible()) {
            pBar->ShowWindow(SW_HIDE);
            return;
        }
        pBar->PlaceAtActiveView();
        pBar->ReloadButtonImages();
        pBar->ShowWindow(SW_SHOW);
        return;
    }
    auto* pBar = new CDlgDrawAlarmBar();
    if (!pBar->CreateBar()) {
        delete pBar;
        return;
    }
    pBar->PlaceAtActiveView();
    pBar->ShowWindow(SW_SHOW);
}
