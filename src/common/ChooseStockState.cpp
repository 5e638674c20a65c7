#include "common/ChooseStockState.h"
#include "plugquote/PluginComm.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"

IMPLEMENT_DYNAMIC(CChooseStockState, CWnd)

BEGIN_MESSAGE_MAP(CChooseStockState, CWnd)
    ON_WM_TIMER()
END_MESSAGE_MAP()

CChooseStockState* CChooseStockState::Instance()
{
    // Kept for the process: its window may be asked for until the very end.
    static CChooseStockState* s_pIns = new CChooseStockState;
    if (!::IsWindow(s_pIns->GetSafeHwnd()))
        s_pIns->CreateEx(0, L"Static", L"ChooseStock", WS_POPUP, CRect(0, 0, 0, 0), nullptr, 0);
    return s_pIns;
}

CChooseStockState::~CChooseStockState()
{
    m_aListeners.RemoveAll();
    if (::IsWindow(GetSafeHwnd()))
        DestroyWindow();
}

void CChooseStockState::SetState(int iState)
{
    m_iState = iState;
    // A listener may leave while it is told: walk a copy and skip those that left.
    CArray<IChooseStockStateListener*, IChooseStockStateListener*> aCopy;
    aCopy.Copy(m_aListeners);
    for (INT_PTR i = 0; i < aCopy.GetSize(); ++i) {
        IChooseStockStateListener* p = aCopy[i];
        bool bStill = false;
        for (INT_PTR j = 0; j < m_aListeners.GetSize() && !bStill; ++j)
            bStill = m_aListeners[j] == p;
        if (p && bStill)
            p->OnChooseStockStateChanged();
    }
}

void CChooseStockState::AddStateListener(IChooseStockStateListener* pListener)
{
    if (!pListener)
        return;
    for (INT_PTR i = 0; i < m_aListeners.GetSize(); ++i)
        if (m_aListeners[i] == pListener)
            return;
    m_aListeners.Add(pListener);
}

void CChooseStockState::RemoveStateListener(IChooseStockStateListener* pListener)
{
    if (!pListener)
        return;
    for (INT_PTR i = m_aListeners.GetSize() - 1; i >= 0; --i)
        if (m_aListeners[i] == pListener)
            m_aListeners.RemoveAt(i);
}

void CChooseStockState::OnTimer(UINT_PTR nIDEvent)
{
    if (nIDEvent == kTimerRequestStatus) {
        auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
        if (pDoc && pDoc->m_pAbsCenterManager)
            RequestChooseStockStatus(pDoc->m_pAbsCenterManager);
    }
    CWnd::OnTimer(nIDEvent);
}

bool CChooseStockState::RequestChooseStockStatus(CAbsCenterManager* pManager)
{
    // The answer comes back as the center manager's stock-picking status message to the frame.
    if (!pManager)
        return false;
    CMmiReqChooseStockStatus Req;
    return pManager->RequestPluginData(&Req, -1) >= 0;
}
