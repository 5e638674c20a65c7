// CView: painting through OnPrepareDC/OnDraw, the document link, activation in
// its frame, command routing to the document, and MFC's printing loop
// (OnPreparePrinting, DoPreparePrinting, OnBeginPrinting, OnPrint per page,
// OnEndPrinting) on the PDF printer.
#include "ui/frame/frame_internal.h"
#include "afxdialog.h"

IMPLEMENT_DYNAMIC(CView, CWnd)

BEGIN_MESSAGE_MAP(CView, CWnd)
    ON_WM_CREATE()
    ON_WM_DESTROY()
    ON_WM_PAINT()
    ON_WM_MOUSEACTIVATE()
    ON_MESSAGE(WM_INITIALUPDATE, &CView::OnInitialUpdateMessage)
END_MESSAGE_MAP()

CView::CView() : m_pDocument(nullptr) {}

CView::~CView()
{
    if (m_pDocument)
        m_pDocument->RemoveView(this);
}

BOOL CView::PreCreateWindow(CREATESTRUCT& cs)
{
    if (!cs.lpszClass) {
        VERIFY(AfxDeferRegisterClass(AFX_WNDFRAMEORVIEW_REG));
        cs.lpszClass = _afxWndFrameOrView;
    }
    if (cs.style & WS_BORDER) {
        cs.dwExStyle |= WS_EX_CLIENTEDGE;
        cs.style &= ~WS_BORDER;
    }
    return TRUE;
}

int CView::OnCreate(LPCREATESTRUCT lpcs)
{
    if (CWnd::OnCreate(lpcs) == -1)
        return -1;
    auto* pContext = lpcs ? static_cast<CCreateContext*>(lpcs->lpCreateParams) : nullptr;
    if (pContext && pContext->m_pCurrentDoc)
        pContext->m_pCurrentDoc->AddView(this);
    return 0;
}

void CView::OnDestroy()
{
    CFrameWnd* pFrame = GetParentFrame();
    if (pFrame && pFrame->GetActiveView() == this)
        pFrame->SetActiveView(nullptr);
    CWnd::OnDestroy();
}

void CView::PostNcDestroy()
{
    delete this;
}

void CView::OnPaint()
{
    CPaintDC dc(this);
    OnPrepareDC(&dc);
    OnDraw(&dc);
}

void CView::OnPrepareDC(CDC* pDC, CPrintInfo* pInfo)
{
    (void)pDC;
    // Without a known page count, one page is printed.
    if (pInfo && pInfo->GetMaxPage() == 0xFFFF)
        pInfo->m_bContinuePrinting = pInfo->m_nCurPage == 1;
}

BOOL CView::IsSelected(const CObject*) const
{
    return FALSE;
}

void CView::OnInitialUpdate()
{
    OnUpdate(nullptr, 0, nullptr);
}

LRESULT CView::OnInitialUpdateMessage(WPARAM, LPARAM)
{
    OnInitialUpdate();
    return 0;
}

void CView::OnUpdate(CView* pSender, LPARAM, CObject*)
{
    if (pSender != this)
        Invalidate(TRUE);
}

void CView::OnActivateView(BOOL bActivate, CView*, CView*)
{
    if (bActivate) {
        // Take the focus when the view's top-level window is the active one.
        CWnd* pTop = GetTopLevelParent();
        if (pTop && pTop->m_hWnd == ::GetActiveWindow())
            SetFocus();
    }
}

void CView::OnActivateFrame(UINT, CFrameWnd*) {}

int CView::OnMouseActivate(CWnd* pDesktopWnd, UINT nHitTest, UINT message)
{
    int nResult = CWnd::OnMouseActivate(pDesktopWnd, nHitTest, message);
    if (nResult == MA_NOACTIVATE || nResult == MA_NOACTIVATEANDEAT)
        return nResult;
    // A click makes the view the active one of its frame; a click on the active view while
    // the focus is elsewhere (a bar's edit, another window) activates it again, so it takes
    // the focus back and the keys typed next reach it.
    if (CFrameWnd* pParentFrame = GetParentFrame()) {
        const HWND hFocus = ::GetFocus();
        if (pParentFrame->GetActiveView() != this)
            pParentFrame->SetActiveView(this);
        else if (hFocus != m_hWnd && !::IsChild(m_hWnd, hFocus))
            OnActivateView(TRUE, this, this);
    }
    return nResult;
}

BOOL CView::OnCmdMsg(UINT nID, int nCode, void* pExtra, AFX_CMDHANDLERINFO* pHandlerInfo)
{
    if (CWnd::OnCmdMsg(nID, nCode, pExtra, pHandlerInfo))
        return TRUE;
    return m_pDocument && m_pDocument->OnCmdMsg(nID, nCode, pExtra, pHandlerInfo);
}

CScrollBar* CView::GetScrollBarCtrl(int) const
{
    return nullptr;
}

CSplitterWnd* PASCAL CView::GetParentSplitter(const CWnd* pWnd, BOOL bAnyState)
{
    if (!pWnd || !pWnd->GetSafeHwnd())
        return nullptr;
    CWnd* pParent = CWnd::FromHandlePermanent(::GetParent(pWnd->m_hWnd));
    if (!pParent || !pParent->IsKindOf(RUNTIME_CLASS(CSplitterWnd)))
        return nullptr;
    auto* pSplitter = static_cast<CSplitterWnd*>(pParent);
    if (!bAnyState) {
        // Only a splitter whose frame is not minimised.
        for (CWnd* p = pSplitter->GetParent(); p; p = p->GetParent())
            if (p->IsIconic())
                return nullptr;
    }
    return pSplitter;
}

// ---- printing ------------------------------------------------------------------------------------------------------
BOOL CView::OnPreparePrinting(CPrintInfo*)
{
    return FALSE;  // views that print override this and call DoPreparePrinting
}

BOOL CView::DoPreparePrinting(CPrintInfo* pInfo)
{
    if (!pInfo || !pInfo->m_pPD)
        return FALSE;
    CPrintDialog* pPD = pInfo->m_pPD;
    if (pPD->m_pd.nMinPage > pPD->m_pd.nMaxPage)
        pPD->m_pd.nMaxPage = pPD->m_pd.nMinPage;
    if (pInfo->m_bDirect || pInfo->m_bPreview) {
        if (!pPD->GetDefaults())
            return FALSE;
    } else {
        pPD->m_pd.Flags |= PD_RETURNDC;
        if (pPD->DoModal() != IDOK || !pPD->m_pd.hDC)
            return FALSE;
    }
    // The whole range unless pages were chosen.
    if (!pPD->PrintRange()) {
        pPD->m_pd.nFromPage = pPD->m_pd.nMinPage;
        pPD->m_pd.nToPage = pPD->m_pd.nMaxPage;
    }
    return pPD->m_pd.hDC != nullptr;
}

void CView::OnBeginPrinting(CDC*, CPrintInfo*) {}

void CView::OnPrint(CDC* pDC, CPrintInfo*)
{
    OnDraw(pDC);
}

void CView::OnEndPrinting(CDC*, CPrintInfo*) {}

void CView::OnEndPrintPreview(CDC* pDC, CPrintInfo* pInfo, POINT, CPreviewView*)
{
    OnEndPrinting(pDC, pInfo);
}

void CView::OnFilePrintPreview()
{
    // There is no preview window: the pages go to the printer.
    OnFilePrint();
}

void CView::OnFilePrint()
{
    CPrintInfo printInfo;
    const MSG* msg = GetCurrentMessage();
    if (msg && msg->message == WM_COMMAND && LOWORD(msg->wParam) == ID_FILE_PRINT_DIRECT)
        printInfo.m_bDirect = TRUE;
    if (!OnPreparePrinting(&printInfo))
        return;
    HDC hdc = printInfo.m_pPD->m_pd.hDC;
    if (!hdc)
        return;

    CString strTitle;
    if (CDocument* pDoc = GetDocument())
        strTitle = pDoc->GetTitle();
    else if (CFrameWnd* pFrame = GetParentFrame())
        pFrame->GetWindowText(strTitle);
    DOCINFOW docInfo{};
    docInfo.cbSize = sizeof(docInfo);
    docInfo.lpszDocName = strTitle;
    // The printer's port: the file the pages go to.
    const CString strOutput = printInfo.m_pPD->GetPortName();
    docInfo.lpszOutput = strOutput;

    CDC dcPrint;
    dcPrint.Attach(hdc);
    dcPrint.m_bPrinting = TRUE;
    OnBeginPrinting(&dcPrint, &printInfo);

    CWnd* pMainWnd = AfxGetMainWnd();
    if (pMainWnd)
        pMainWnd->EnableWindow(FALSE);
    printInfo.m_nJobNumber = ::StartDocW(hdc, &docInfo);
    if (printInfo.m_nJobNumber == SP_ERROR) {
        if (pMainWnd)
            pMainWnd->EnableWindow(TRUE);
        OnEndPrinting(&dcPrint, &printInfo);
        dcPrint.Detach();
        AfxMessageBox(AFX_IDP_FAILED_TO_START_PRINT);
        return;
    }

    UINT nEndPage = printInfo.GetToPage();
    UINT nStartPage = printInfo.GetFromPage();
    nEndPage = std::clamp(nEndPage, printInfo.GetMinPage(), std::max(printInfo.GetMinPage(), printInfo.GetMaxPage()));
    nStartPage = std::clamp(nStartPage, printInfo.GetMinPage(), std::max(printInfo.GetMinPage(), printInfo.GetMaxPage()));
    int nStep = nEndPage >= nStartPage ? 1 : -1;
    nEndPage = nEndPage == 0xFFFF ? 0xFFFF : UINT(int(nEndPage) + nStep);

    BOOL bError = FALSE;
    for (printInfo.m_nCurPage = nStartPage; printInfo.m_nCurPage != nEndPage;
         printInfo.m_nCurPage = UINT(int(printInfo.m_nCurPage) + nStep)) {
        OnPrepareDC(&dcPrint, &printInfo);
        if (!printInfo.m_bContinuePrinting)
            break;
        // The whole page, in logical units.
        printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        int pw = 0, ph = 0;
        if (platform::ui::frame::PrinterGeometry(hdc, &pw, &ph, nullptr, nullptr) &&
            !platform::gdi::SetDeviceCapsOverride)
            printInfo.m_rectDraw.SetRect(0, 0, pw, ph);
        dcPrint.DPtoLP(&printInfo.m_rectDraw);
        if (::StartPage(hdc) < 0) {
            bError = TRUE;
            break;
        }
        // StartPage reset the DC: prepare it again.
        OnPrepareDC(&dcPrint, &printInfo);
        printInfo.m_rectDraw.SetRect(0, 0, dcPrint.GetDeviceCaps(HORZRES), dcPrint.GetDeviceCaps(VERTRES));
        if (pw && !platform::gdi::SetDeviceCapsOverride)
            printInfo.m_rectDraw.SetRect(0, 0, pw, ph);
        dcPrint.DPtoLP(&printInfo.m_rectDraw);
        OnPrint(&dcPrint, &printInfo);
        if (nStep > 0 && nEndPage > printInfo.GetMaxPage() + 1)
            nEndPage = printInfo.GetMaxPage() + 1;
        if (::EndPage(hdc) < 0) {
            bError = TRUE;
            break;
        }
    }
    if (!bError)
        ::EndDoc(hdc);
    else
        ::AbortDoc(hdc);
    if (pMainWnd)
        pMainWnd->EnableWindow(TRUE);
    OnEndPrinting(&dcPrint, &printInfo);
    dcPrint.Detach();  // the print dialog of printInfo frees the DC
}
