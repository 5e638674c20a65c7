#include "ioview/base/MPIChildFrame.h"

#include "app/AppServices.h"
#include "app/PlexarView.h"
#include "commonlib/XmlHelper.h"
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "common/WrapView.h"

#include <cstdlib>
#include <cstring>
#include <tinyxml.h>

IMPLEMENT_DYNCREATE(CMPIChildFrame, CMDIChildWnd)
IMPLEMENT_DYNAMIC(CMPIDocTemplate, CMultiDocTemplate)

namespace {
// New blank frames take the group of the frame made last.
int g_iLastGroupId = 0;
bool g_bAnyFrame = false;

int AttrInt(const TiXmlElement* pElement, const char* pszName, int iDefault)
{
    const char* p = pElement->Attribute(pszName);
    return p ? std::atoi(p) : iDefault;
}

long AttrLong(const TiXmlElement* pElement, const char* pszName)
{
    const char* p = pElement->Attribute(pszName);
    return p ? std::atol(p) : 0;
}
} // namespace

BEGIN_MESSAGE_MAP(CMPIChildFrame, CMDIChildWnd)
    ON_MESSAGE(UM_ChildFrameToggleMax, &CMPIChildFrame::OnToggleMax)
END_MESSAGE_MAP()

CMPIChildFrame::CMPIChildFrame()
{
    g_iLastGroupId = m_iGroupId;
    g_bAnyFrame = true;
}

CMPIChildFrame::~CMPIChildFrame() = default;

BOOL CMPIChildFrame::OnCreateClient(LPCREATESTRUCT lpcs, CCreateContext* pContext)
{
    if (pContext)
        m_Context = *pContext;
    return CMDIChildWnd::OnCreateClient(lpcs, pContext);
}

LRESULT CMPIChildFrame::OnToggleMax(WPARAM, LPARAM)
{
    if (CMDIFrameWnd* pMain = GetMDIFrame()) {
        if (m_bMaxSize)
            pMain->MDIRestore(this);
        else
            pMain->MDIMaximize(this);
    }
    m_bMaxSize = !m_bMaxSize;
    return 0;
}

CString CMPIChildFrame::MakeDefaultXml(CString& StrXml, int bEmpty, const CRect& rcBase, CIoViewBase* pView)
{
    CRect rc(rcBase.left + 24, rcBase.top + 40, rcBase.left + 24 + 800, rcBase.top + 40 + 600);
    if (CWnd* pMain = AfxGetMainWnd()) {
        CRect rcClient;
        pMain->GetClientRect(&rcClient);
        if (rcClient.Width() > 10 && rcClient.Height() > 10 &&
            (rc.right >= rcClient.right || rc.bottom >= rcClient.bottom))
            rc.SetRect(0, 0, 800, 600);
    }
    const int iGroupId = g_bAnyFrame ? g_iLastGroupId : 1;

    StrXml.Format(L"<%s name=\"%s\" GroupId=\"%d\" zindex=\"0\" flag=\"0\" showCmd=\"3\" ptMinPosition.x=\"-1\" "
                  L"ptMinPosition.y=\"-1\" ptMaxPosition.x=\"-4\" ptMaxPosition.y=\"-30\" NormalPosition.left=\"%d\" "
                  L"NormalPosition.right=\"%d\" NormalPosition.top=\"%d\" NormalPosition.bottom=\"%d\" lockSplit=\"0\" "
                  L"lockGroupId=\"1\">\n",
                  (LPCWSTR)CString(GetXmlElementValue()), AfxGetAppName() ? AfxGetAppName() : L"", iGroupId, rc.left,
                  rc.right, rc.top, rc.bottom);
    // Only the report kind of view is taken over as the pane's default; others start empty.
    (void)pView;
    StrXml += CPlexarView::GetDefaultXml(iGroupId, bEmpty, nullptr);
    StrXml += L"</" + CString(GetXmlElementValue()) + L">\n";
    return StrXml;
}

CString CMPIChildFrame::ToXml(int iZIndex, LPCTSTR lpszPath, CString* pStrError)
{
    auto fail = [pStrError](LPCWSTR pszReason) {
        if (pStrError)
            *pStrError = pszReason;
        return CString();
    };
    if (!m_hWnd || !GetWindow(GW_CHILD))
        return fail(L"查找不到当前激活子框架");

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    GetWindowPlacement(&wp);
    CString StrText;
    GetWindowText(StrText);

    const CString StrName(GetXmlElementValue());
    CString StrXml;
    StrXml.Format(L"<%s name=\"%s\" GroupId=\"%d\" zindex=\"%d\" flag=\"%u\" showCmd=\"%u\" "
                  L"ptMinPosition.x=\"%ld\" ptMinPosition.y=\"%ld\" ptMaxPosition.x=\"%ld\" ptMaxPosition.y=\"%ld\" "
                  L"NormalPosition.left=\"%ld\" NormalPosition.right=\"%ld\" NormalPosition.top=\"%ld\" "
                  L"NormalPosition.bottom=\"%ld\" lockSplit=\"%d\" lockGroupId=\"%d\" CrossLink=\"%d\" >\n",
                  (LPCWSTR)StrName, XmlEscape(std::wstring((LPCWSTR)StrText)).c_str(), m_iGroupId, iZIndex,
                  wp.flags, wp.showCmd, long(wp.ptMinPosition.x), long(wp.ptMinPosition.y),
                  long(wp.ptMaxPosition.x), long(wp.ptMaxPosition.y), long(wp.rcNormalPosition.left),
                  long(wp.rcNormalPosition.right), long(wp.rcNormalPosition.top), long(wp.rcNormalPosition.bottom),
                  m_bLockSplit ? 1 : 0, m_bLockGroupId ? 1 : 0, m_bCrossLink ? 1 : 0);

    for (CWnd* p = GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) {
        CPlexarView* pView = DYNAMIC_DOWNCAST(CPlexarView, CWnd::FromHandlePermanent(p->GetSafeHwnd()));
        if (!pView)
            return fail(L"当前窗体类型不支持保存");
        StrXml += pView->ToXml();
    }
    StrXml += L"</" + StrName + L"> \n";

    if (lpszPath && *lpszPath && !SaveXmlFile(lpszPath, (LPCWSTR)StrXml))
        return fail(L"保存文件失败");
    return StrXml;
}

int CMPIChildFrame::FromXml(TiXmlElement* pElement)
{
    if (!pElement || !pElement->Value() || std::strcmp(pElement->Value(), GetXmlElementValue()) != 0)
        return 0;

    WINDOWPLACEMENT wp = {};
    wp.length = sizeof(wp);
    m_iGroupId = AttrInt(pElement, "GroupId", 0);
    wp.flags = static_cast<UINT>(AttrInt(pElement, "flag", 0));
    wp.showCmd = static_cast<UINT>(AttrInt(pElement, "showCmd", 1));
    if (wp.showCmd == 0)
        wp.showCmd = SW_SHOWNORMAL;
    wp.ptMinPosition.x = AttrLong(pElement, "ptMinPosition.x");
    wp.ptMinPosition.y = AttrLong(pElement, "ptMinPosition.y");
    wp.ptMaxPosition.x = AttrLong(pElement, "ptMaxPosition.x");
    wp.ptMaxPosition.y = AttrLong(pElement, "ptMaxPosition.y");
    wp.rcNormalPosition.left = AttrLong(pElement, "NormalPosition.left");
    wp.rcNormalPosition.right = AttrLong(pElement, "NormalPosition.right");
    wp.rcNormalPosition.top = AttrLong(pElement, "NormalPosition.top");
    wp.rcNormalPosition.bottom = AttrLong(pElement, "NormalPosition.bottom");
    if (const char* p = pElement->Attribute("lockGroupId"))
        m_bLockGroupId = std::atoi(p) != 0;
    if (const char* p = pElement->Attribute("CrossLink"))
        m_bCrossLink = std::atoi(p) != 0;

    m_bLoadingXml = true;
    SetWindowText(L"");
    m_bMaxSize = wp.showCmd == SW_SHOWMAXIMIZED;
    SetWindowPlacement(&wp);
    InitialUpdateFrame(GetAppDocument(), TRUE);

    if (const char* p = pElement->Attribute("lockSplit"))
        SetLockedSplit(std::atoi(p) != 0);

    // The first content element the frame knows; splitters come with the view framework,
    // so a layout that starts with one has no usable content here.
    int iResult = 0;
    for (TiXmlElement* pChild = pElement->FirstChildElement(); pChild; pChild = pChild->NextSiblingElement()) {
        const char* pszName = pChild->Value();
        if (std::strcmp(pszName, "TabSplitWnd") == 0 || std::strcmp(pszName, "DualSplitWnd") == 0)
            break;
        if (std::strcmp(pszName, CPlexarView::GetXmlElementValue()) == 0) {
            iResult = CreatePlexarViewFromXml(pChild, nullptr, 0);
            break;
        }
    }
    m_bLoadingXml = false;
    RecalcLayout(TRUE);
    return iResult;
}

int CMPIChildFrame::CreatePlexarViewFromXml(TiXmlElement* pElement, CWnd* pParent, int iPane)
{
    CPlexarView* pView = nullptr;
    if (pParent) {
        pView = static_cast<CPlexarView*>(RUNTIME_CLASS(CPlexarView)->CreateObject());
        if (!pView->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, iPane, &m_Context))
            return 0;  // the view deleted itself
    } else {
        m_Context.m_pNewViewClass = RUNTIME_CLASS(CPlexarView);
        pView = DYNAMIC_DOWNCAST(CPlexarView, CreateView(&m_Context, AFX_IDW_PANE_FIRST));
        if (!pView)
            return 0;
    }
    return pView->FromXml(pParent, pElement);
}

CWrapView* CMPIChildFrame::CreateWrapView(CWnd* pParent, UINT nID)
{
    if (!pParent || !pParent->m_hWnd)
        return nullptr;
    CCreateContext Context;
    Context.m_pCurrentFrame = this;
    auto* pWrap = static_cast<CWrapView*>(RUNTIME_CLASS(CWrapView)->CreateObject());
    if (!pWrap->Create(nullptr, nullptr, WS_CHILD | WS_VISIBLE, CRect(0, 0, 0, 0), pParent, nID, &Context))
        return nullptr;  // the view deleted itself
    return pWrap;
}

CPlexarView* CMPIChildFrame::GetFirstPlexarView() const
{
    if (!m_hWnd)
        return nullptr;
    for (CWnd* p = GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT))
        if (CPlexarView* pView = DYNAMIC_DOWNCAST(CPlexarView, p))
            return pView;
    return nullptr;
}

namespace {
// Every view manager below the window (a page pane may hold splitters of default views).
void TellViewManagers(CWnd* pParent, bool bLock)
{
    for (CWnd* p = pParent->GetWindow(GW_CHILD); p; p = p->GetWindow(GW_HWNDNEXT)) {
        if (CIoViewManager* pManager = DYNAMIC_DOWNCAST(CIoViewManager, p))
            pManager->SetLockGroupId(bLock);
        else
            TellViewManagers(p, bLock);
    }
}
} // namespace

bool CMPIChildFrame::ChangeLockGroupId(bool bLock)
{
    if (!CanChangeLockGroupId())
        return false;
    m_bLockGroupId = bLock;
    if (m_hWnd)
        TellViewManagers(this, bLock);
    return true;
}

void CMPIChildFrame::SetActiveIoView(CIoViewBase* pView)
{
    m_pActiveIoView = pView;
    if (pView || !m_hWnd)
        return;
    if (CPlexarView* pFirst = GetFirstPlexarView()) {
        SetActiveView(pFirst, FALSE);
        m_pActiveIoView = pFirst->GetIoViewManager().GetActiveIoView();
    }
}

// ---- the document template ------------------------------------------------------------------------

CMPIDocTemplate::CMPIDocTemplate(UINT nIDResource, CRuntimeClass* pDocClass, CRuntimeClass* pFrameClass)
    : CMultiDocTemplate(nIDResource, pDocClass, pFrameClass, nullptr)
{
}

CDocument* CMPIDocTemplate::CreateNewDocument()
{
    CDocument* pDoc = CMultiDocTemplate::CreateNewDocument();
    if (pDoc && !pDoc->OnNewDocument()) {
        RemoveDocument(pDoc);
        delete pDoc;
        return nullptr;
    }
    return pDoc;
}

CDocument* CMPIDocTemplate::OpenDocumentFile(LPCTSTR, BOOL)
{
    POSITION pos = GetFirstDocPosition();
    return pos ? GetNextDoc(pos) : nullptr;
}

CMPIChildFrame* CMPIDocTemplate::CreateMPIChildFrame(CMPIDocTemplate* pTemplate, UINT nId)
{
    if (!pTemplate)
        return nullptr;
    POSITION pos = pTemplate->GetFirstDocPosition();
    CDocument* pDoc = pos ? pTemplate->GetNextDoc(pos) : nullptr;
    if (!pDoc)
        return nullptr;

    CCreateContext context;
    context.m_pCurrentDoc = pDoc;
    context.m_pNewDocTemplate = pTemplate;
    auto* pFrame = static_cast<CMPIChildFrame*>(pTemplate->m_pFrameClass->CreateObject());
    if (!pFrame)
        return nullptr;
    // A frame whose window was made and failed has deleted itself with it.
    if (!pFrame->LoadFrame(nId, WS_OVERLAPPEDWINDOW | FWS_ADDTOTITLE, NULL, &context))
        return nullptr;
    CString StrTitle;
    if (StrTitle.LoadString(nId))
        pFrame->SetTitle(StrTitle);
    pTemplate->InitialUpdateFrame(pFrame, pDoc, FALSE);
    pFrame->ShowWindow(SW_HIDE);
    pTemplate->m_aFrames.Add(pFrame);
    return pFrame;
}

CMPIChildFrame* CMPIDocTemplate::GetFrameAt(int iIndex) const
{
    return iIndex >= 0 && iIndex < m_aFrames.GetSize() ? m_aFrames[iIndex] : nullptr;
}

int CMPIDocTemplate::FindFrame(const CMPIChildFrame* pFrame) const
{
    for (int i = 0; i < m_aFrames.GetSize(); ++i)
        if (m_aFrames[i] == pFrame)
            return i;
    return -1;
}
