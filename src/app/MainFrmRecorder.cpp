// The main frame's hosting of the optional quote recorder.
#include "app/MainFrm.h"

#include "stores/RecordDataCenter.h"

void CMainFrame::StartQuoteRecorder(CAbsCenterManager* pCenter)
{
    if (m_pRecordDataCenter || !pCenter)
        return;
    m_pRecordDataCenter = new CRecordDataCenter(pCenter);
    m_pRecordDataCenter->Start();  // a failed start stays until the frame goes (its timer included)
}

void CMainFrame::StopQuoteRecorder()
{
    if (!m_pRecordDataCenter)
        return;
    m_pRecordDataCenter->Stop();
    delete m_pRecordDataCenter;
    m_pRecordDataCenter = nullptr;
}

void CMainFrame::OnQuoteRecorderTimer(UINT_PTR nIDEvent)
{
    if (m_pRecordDataCenter)
        m_pRecordDataCenter->OnTimer(nIDEvent);
}
