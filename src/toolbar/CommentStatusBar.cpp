#include "toolbar/CommentStatusBar.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "commonlib/UrlParser.h"
#include "common/MemDC.h"
#include "toolbar/BarImages.h"
#include "ctrlpack/FaceScheme.h"
#include "ctrlpack/SkinManager.h"
#include "gdiplus.h"

IMPLEMENT_DYNAMIC(CCommentStatusBar, CStatusBar)

BEGIN_MESSAGE_MAP(CCommentStatusBar, CStatusBar)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_SIZE()
    ON_WM_ERASEBKGND()
    ON_WM_PAINT()
    ON_COMMAND(3002, &CCommentStatusBar::OnIgnoredCommand)
END_MESSAGE_MAP()

CCommentStatusBar::~CCommentStatusBar()
{
    delete m_pImageBlack;
    delete m_pImageWhite;
    if (CUiNotifyCenter::GetInistance()->IsRegistered(this))
        CUiNotifyCenter::GetInistance()->UnRegister(this);
}

BOOL CCommentStatusBar::Create(CWnd* pParentWnd, DWORD dwStyle, UINT nID)
{
    if (!CStatusBar::Create(pParentWnd, dwStyle, nID))
        return FALSE;
    static const UINT kPane = ID_SEPARATOR;
    return SetIndicators(&kPane, 1);
}

CString CCommentStatusBar::BuildStartUrl(int iUserId, const CString& StrAccessToken)
{
    return CWndCef::AddUserToken(L"alias://webnewsscroll", iUserId, StrAccessToken);
}

int CCommentStatusBar::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CStatusBar::OnCreate(lpcs) == -1)
        return -1;
    SendMessage(SB_SETMINHEIGHT, kMinHeight);
    if (auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument()))
        m_StrStartUrl = BuildStartUrl(pDoc->m_iPortalUserId, pDoc->m_StrAccessToken);
    else
        m_StrStartUrl = UrlParser(L"alias://webnewsscroll").GetUrl();
    delete m_pImageBlack;
    delete m_pImageWhite;
    // From the program's folder, not the working directory; a missing picture stays null.
    m_pImageBlack = LoadBarImage(L"image//TabBKImageBlack.png");
    m_pImageWhite = LoadBarImage(L"image//TabBKImageWhite.png");
    CUiNotifyCenter::GetInistance()->Register(this);
    return 0;
}

void CCommentStatusBar::OnDestroy()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
    CStatusBar::OnDestroy();
}

void CCommentStatusBar::OnSize(UINT nType, int cx, int cy)
{
    if (cx > 0 && cy > 0) {
        const CRect rc(0, kStripHeight, cx, cy);
        if (m_wndCef.GetSafeHwnd()) {
            m_wndCef.MoveWindow(rc.left, rc.top, rc.Width(), rc.Height(), TRUE);
        } else if (rc.Height() > 0) {
            m_wndCef.SetBackColor(CSkinManager::Ins()->GetOneColor(0));
            m_wndCef.Create(kBrowserId, this, rc, m_StrStartUrl);
        }
    }
    CStatusBar::OnSize(nType, cx, cy);
}

void CCommentStatusBar::OnPaint()
{
    CPaintDC dc(this);
    CRect rc;
    GetClientRect(&rc);
    CMemDC memDC(&dc, &rc);
    if (CFaceScheme::HasInstance())
        memDC.FillSolidRect(&rc, CFaceScheme::Instance()->GetSysColor(ESCBackground));
    if (Gdiplus::Image* pImage = CSkinManager::GetSkinType() == 0 ? m_pImageBlack : m_pImageWhite) {
        Gdiplus::Graphics graphics(memDC.GetSafeHdc());
        graphics.DrawImage(pImage, Gdiplus::Rect(rc.left, rc.top, rc.Width(), rc.Height()), 0, 0,
                           INT(pImage->GetWidth()) - 1, INT(pImage->GetHeight()), Gdiplus::UnitPixel);
    }
}

void CCommentStatusBar::Redraw()
{
    if (GetSafeHwnd())
        RedrawWindow(nullptr, nullptr, RDW_UPDATENOW | RDW_ERASE | RDW_INVALIDATE);
}

bool CCommentStatusBar::UiNotifyUpdate()
{
    Redraw();
    return false;
}

void CCommentStatusBar::SkinNotifyUpdate(const E_SkinFaceUpdate&)
{
    m_wndCef.Reload();
    // The page's background follows the skin as well.
    if (CSkinManager::HasInstance())
        m_wndCef.SetBackColor(CSkinManager::Ins()->GetOneColor(0));
    Redraw();
}

void CCommentStatusBar::OnNewsContent(const T_NewsInfo& News)
{
    m_LatestNews = News;
    ++m_iNewsContentCount;
    if (News.m_StrContent.IsEmpty())
        ShowToastMessage(L"抱歉，您访问的页面已经失效。", 0, 2000);
}
