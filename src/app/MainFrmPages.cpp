// The frame's page commands.
#include "app/MainFrm.h"
#include "app/PlexarApp.h"
#include "app/PlexarDoc.h"
#include "ioview/base/MPIChildFrame.h"

#include <tinyxml.h>

#include <string>

CRect CMainFrame::CalcChildFrameRect()
{
    // New pages cascade from the client area's top-left corner.
    return CRect(0, 0, 0, 0);
}

void CMainFrame::NewBlankChildFrame()
{
    CPlexarApp* pApp = GetPlexarApp();
    if (!pApp || !pApp->m_pDocTemplate)
        return;

    BOOL bWasMaximized = FALSE;
    if (m_hWndMDIClient && ::GetWindow(m_hWndMDIClient, GW_CHILD)) {
        CMDIChildWnd* pActive = MDIGetActive(&bWasMaximized);
        if (auto* pPage = DYNAMIC_DOWNCAST(CMPIChildFrame, pActive))
            bWasMaximized = pPage->IsMaxSizeState() ? TRUE : bWasMaximized;
    }

    CMPIDocTemplate* pTemplate = pApp->m_pDocTemplate;
    POSITION pos = pTemplate->GetFirstDocPosition();
    if (!pos || !pTemplate->GetNextDoc(pos)) {
        auto* pDoc = dynamic_cast<CPlexarDoc*>(pTemplate->CreateNewDocument());
        if (!pDoc)
            return;
        if (!pApp->m_pDocument)
            pApp->m_pDocument = pDoc;
    }

    const CRect rc = CalcChildFrameRect();
    CMPIChildFrame* pFrame = CMPIDocTemplate::CreateMPIChildFrame(pTemplate, kFrameResource);
    if (!pFrame)
        return;
    pFrame->SetCfmName(L"null");

    CString StrXml;
    CMPIChildFrame::MakeDefaultXml(StrXml, 1, rc);
    const std::string utf8(CW2A(StrXml, CP_UTF8));
    TiXmlDocument doc;
    doc.Parse(utf8.c_str(), nullptr, TIXML_ENCODING_UTF8);
    pFrame->FromXml(doc.RootElement());
    pFrame->SetActiveIoView(nullptr);
    pFrame->SetChildFrameTitle(AfxGetAppName());

    if (bWasMaximized && !pFrame->IsMaxSizeState())
        pFrame->PostMessage(UM_ChildFrameToggleMax, 0, 0);
}
