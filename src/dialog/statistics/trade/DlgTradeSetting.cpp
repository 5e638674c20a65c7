#include "dialog/statistics/trade/DlgTradeSetting.h"

#include "commonlib/ImageUtil.h"
#include "commonlib/PathFactory.h"
#include "ctrlpack/FontFactory.h"
#include "dialog/statistics/trade/DlgTradeDownload.h"
#include "dialog/statistics/trade/DlgTradeSetup.h"
#include "gdiplus.h"
#include "quotemodel/Language.h"

void CDlgTradeSetting::ImageDeleter::operator()(Gdiplus::Image* p) const
{
    delete p;
}

IMPLEMENT_DYNAMIC(CDlgTradeSetting, CDrawnButtonDialog)

BEGIN_MESSAGE_MAP(CDlgTradeSetting, CDrawnButtonDialog)
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_WM_NCHITTEST()
END_MESSAGE_MAP()

CDlgTradeSetting::CDlgTradeSetting(CWnd* pParent)
    : CDrawnButtonDialog(IDD, pParent), m_pSetup(std::make_unique<CDlgTradeSetup>()),
      m_pDownload(std::make_unique<CDlgTradeDownload>())
{
}

CDlgTradeSetting::~CDlgTradeSetting()
{
    // The set-up page writes the configuration as it goes; the cards stop their downloads.
    m_pDownload.reset();
    m_pSetup.reset();
}

BOOL CDlgTradeSetting::OnInitDialog()
{
    CDialog::OnInitDialog();
    // The band is drawn; the window keeps its title for the task list.
    ModifyStyle(WS_CAPTION | WS_SYSMENU | WS_THICKFRAME, 0, SWP_FRAMECHANGED);
    SetWindowText(L"交易设置");
    SetWindowPos(nullptr, 0, 0, kWidth, kHeight, SWP_NOZORDER | SWP_NOACTIVATE);
    m_pCloseImage.reset(ImageFromFile(CPathFactory::GetImageLoginClosePath()));
    m_pTitleImage.reset(ImageFromFile(CPathFactory::GetImageFilePath(L"CapitonTrade.png")));
    Gdiplus::Image* pClose = m_pCloseImage.get();
    const bool bImage = pClose && pClose->GetWidth() > 0 && pClose->GetHeight() >= 3;
    const CSize sz = bImage ? CSize(int(pClose->GetWidth()), int(pClose->GetHeight() / 3)) : CSize(24, 24);
    CNCButton Btn;
    Btn.CreateButton(bImage ? L"" : L"×", CRect(CPoint(kWidth - sz.cx - 5, 6), sz), this, bImage ? pClose : nullptr, 3,
                     IDB_CLOSE);
    Btn.SetFont(CNCButton::T_NcFont(gFontFactory.GetExistFontName(L"微软雅黑"), 10.f));
    const Gdiplus::Color clrWhite(0, 255, 255, 255);
    Btn.SetTextColor(clrWhite, clrWhite, clrWhite);
    Btn.SetClientDC(TRUE);
    m_mapButtons[IDB_CLOSE] = Btn;
    AddPage(m_pSetup.get(), CDlgTradeSetup::IDD);
    AddPage(m_pDownload.get(), CDlgTradeDownload::IDD);
    ShowPage(0);
    CenterWindow();
    return TRUE;
}

void CDlgTradeSetting::AddPage(CDialog* pPage, UINT nTemplate)
{
    if (!pPage || !pPage->Create(nTemplate, this))
        return;
    pPage->MoveWindow(m_rcPage);
    m_aPages.push_back(pPage);
    m_aTemplates.push_back(nTemplate);
}

void CDlgTradeSetting::ShowPage(int iIndex)
{
    if (iIndex < 0 || iIndex >= int(m_aPages.size()))
        return;
    for (int i = 0; i < int(m_aPages.size()); ++i)
        if (i != iIndex)
            m_aPages[size_t(i)]->ShowWindow(SW_HIDE);
    m_iShown = iIndex;
    if (m_aPages[size_t(iIndex)] == m_pSetup.get())
        m_pSetup->RefreshPage();
    m_aPages[size_t(iIndex)]->ShowWindow(SW_SHOW);
}

const CNCButton* CDlgTradeSetting::GetButton(int iId) const
{
    auto it = m_mapButtons.find(iId);
    return it == m_mapButtons.end() ? nullptr : &it->second;
}

BOOL CDlgTradeSetting::OnCommand(WPARAM wParam, LPARAM lParam)
{
    if (LOWORD(wParam) == IDB_CLOSE) {
        OnCancel();
        return TRUE;
    }
    return CDialog::OnCommand(wParam, lParam);
}

BOOL CDlgTradeSetting::OnEraseBkgnd(CDC* pDC)
{
    CRect rc;
    GetClientRect(&rc);
    CDC Mem;
    Mem.CreateCompatibleDC(pDC);
    CBitmap Bmp;
    Bmp.CreateCompatibleBitmap(pDC, rc.Width(), rc.Height());
    CBitmap* pOld = Mem.SelectObject(&Bmp);
    Mem.FillSolidRect(rc, RGB(255, 255, 255));
    // A thin frame keeps the white window apart from a white skin behind it.
    Mem.Draw3dRect(rc, RGB(200, 204, 215), RGB(200, 204, 215));
    DrawTitleBand(Mem);
    pDC->BitBlt(0, 0, rc.Width(), rc.Height(), &Mem, 0, 0, SRCCOPY);
    Mem.SelectObject(pOld);
    return TRUE;
}

void CDlgTradeSetting::OnPaint()
{
    CPaintDC dc(this);
    OnEraseBkgnd(&dc);
}

void CDlgTradeSetting::DrawTitleBand(CDC& dc)
{
    Gdiplus::Graphics g(dc.GetSafeHdc());
    Gdiplus::Image* pTitle = m_pTitleImage.get();
    if (pTitle && pTitle->GetWidth() > 0) {
        g.DrawImage(pTitle, Gdiplus::Rect(m_rcTitle.left, m_rcTitle.top, m_rcTitle.Width(), m_rcTitle.Height()), 0, 0,
                    m_rcTitle.Width(), m_rcTitle.Height(), Gdiplus::UnitPixel);
    } else {
        Gdiplus::SolidBrush Band(Gdiplus::Color(255, 0, 109, 255));
        g.FillRectangle(&Band, m_rcTitle.left, m_rcTitle.top, m_rcTitle.Width(), m_rcTitle.Height());
    }
    g.Flush();
    CFont Font;
    Font.CreatePointFont(200, gFontFactory.GetExistFontName(L"微软雅黑"), &dc);
    LOGFONT lf{};
    Font.GetLogFont(&lf);
    lf.lfWeight = FW_BOLD;
    CFont Bold;
    Bold.CreateFontIndirect(&lf);
    CFont* pOldFont = dc.SelectObject(&Bold);
    dc.SetBkMode(TRANSPARENT);
    dc.SetTextColor(RGB(255, 255, 255));
    const CString StrTitle = LgConvertTS(L"交易设置");
    const CSize sz = dc.GetTextExtent(StrTitle);
    CRect rcText((m_rcTitle.Width() - sz.cx) / 2, 1, (m_rcTitle.Width() + sz.cx) / 2 + 1, m_rcTitle.Height());
    dc.DrawText(StrTitle, rcText, DT_CENTER | DT_VCENTER | DT_SINGLELINE | DT_NOPREFIX);
    dc.SelectObject(pOldFont);
    DrawButtons(dc, CRect());
}

int CDlgTradeSetting::HitButton(CPoint point) const
{
    return CDrawnButtonHover::Hit(m_mapButtons, point, false);
}


LRESULT CDlgTradeSetting::OnNcHitTest(CPoint point)
{
    CPoint pt = point;
    ScreenToClient(&pt);
    return HitButton(pt) != -1 ? HTCLIENT : HTCAPTION;
}
