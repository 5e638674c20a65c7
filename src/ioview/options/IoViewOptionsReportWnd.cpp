// The options T-quote view: its window and children, painting, messages, timers, the mode
// switch, grid events and the scroll to the at-the-money line.
#include "ioview/options/IoViewOptionsReport.h"

#include "ctrlpack/ButtonSTMain.h"
#include "gdiplus.h"

BEGIN_MESSAGE_MAP(CIoViewOptionsReport, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_PAINT()
    ON_WM_ERASEBKGND()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_WM_CONTEXTMENU()
    ON_WM_HSCROLL()
    ON_MESSAGE(CIoViewOptionsReport::kMsgFirstLoad, &CIoViewOptionsReport::OnFirstLoad)
    ON_MESSAGE(CIoViewOptionsReport::kMsgGridMenu, &CIoViewOptionsReport::OnGridMenu)
    ON_MESSAGE(CIoViewOptionsReport::kMsgScrollBar, &CIoViewOptionsReport::OnScrollBarNotify)
    ON_MESSAGE(CIoViewOptionsReport::kMsgHotKey, &CIoViewOptionsReport::OnHotKeyMerch)
    ON_MESSAGE(CIoViewOptionsReport::kMsgKeyboardResult, &CIoViewOptionsReport::OnKeyboardDlgResult)
    ON_MESSAGE(CIoViewOptionsReport::kMsgSearchButton, &CIoViewOptionsReport::OnSearchButton)
    ON_CBN_SELCHANGE(CIoViewOptionsReport::kComboModeId, &CIoViewOptionsReport::OnModeChanged)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnOptListId, &CIoViewOptionsReport::OnBtnOptionList)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnOptStrategyId, &CIoViewOptionsReport::OnBtnOptionStrategy)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnPainMapId, &CIoViewOptionsReport::OnBtnPainMap)
    ON_BN_CLICKED(CIoViewOptionsReport::kBtnExportId, &CIoViewOptionsReport::OnBtnExport)
END_MESSAGE_MAP()

int CIoViewOptionsReport::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CIoViewBase::OnCreate(lpcs) == -1)
        return -1;
    InitialIoViewFace(this);
    return 0;
}

void CIoViewOptionsReport::OnPaint()
{
    CPaintDC dc(this);
}

void CIoViewOptionsReport::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    RecalcLayout();
}

void CIoViewOptionsReport::OnTimer(UINT_PTR nIDEvent)
{
    CIoViewBase::OnTimer(nIDEvent);
}

LRESULT CIoViewOptionsReport::OnGridMenu(WPARAM, LPARAM)
{
    return 0;
}

LRESULT CIoViewOptionsReport::OnScrollBarNotify(WPARAM, LPARAM)
{
    return 1;
}

LRESULT CIoViewOptionsReport::OnKeyboardDlgResult(WPARAM, LPARAM)
{
    RegisterHotKeyTarget(0, E_HotKeyType(6));
    return 1;
}

void CIoViewOptionsReport::OnModeChanged() {}

BOOL CIoViewOptionsReport::OnNotify(WPARAM wParam, LPARAM lParam, LRESULT* pResult)
{
    return CIoViewBase::OnNotify(wParam, lParam, pResult);
}

BOOL CIoViewOptionsReport::PreTranslateMessage(MSG* pMsg)
{
    return CIoViewBase::PreTranslateMessage(pMsg);
}

void CIoViewOptionsReport::OnGridRClick() {}
void CIoViewOptionsReport::OnGridDblClick(int, int) {}
void CIoViewOptionsReport::OnGridItemChanged(int, int) {}
void CIoViewOptionsReport::RedrawAll() {}
void CIoViewOptionsReport::ApplyButtonColors() {}

void CIoViewOptionsReport::LoadSearchImage()
{
    delete m_pImageSearch;
    m_pImageSearch = nullptr;
}

void CIoViewOptionsReport::ScrollToAtTheMoney() {}
void CIoViewOptionsReport::ShowInLinkedViews(CMerch*, CMerch*) {}
void CIoViewOptionsReport::FormatVolumeTotals(float, float, CString& StrLeft, CString& StrRight)
{
    StrLeft.Empty();
    StrRight.Empty();
}
CMerch* CIoViewOptionsReport::GetCellContract(int, int, int*) const
{
    return nullptr;
}
void CIoViewOptionsReport::SelectMode(int) {}
