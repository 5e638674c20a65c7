#include "dialog/options/DlgOptAlarmBase.h"

#include "app/AppServices.h"
#include "app/MainFrm.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "ctrlpack/SkinManager.h"
#include "dialog/alarm/AlarmTone.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"

BEGIN_MESSAGE_MAP(CDlgOptAlarmBase, CDialogEx)
    ON_WM_CLOSE()
    ON_WM_SIZE()
    ON_WM_CTLCOLOR()
    ON_NOTIFY(NM_DBLCLK, COptAlarmResultList::kGridId, &CDlgOptAlarmBase::OnGridDblClick)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_ALARM_ON, &CDlgOptAlarmBase::OnAlarmOnClicked)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_NO_PROMPT, &CDlgOptAlarmBase::OnNoPromptClicked)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_CLEAR, &CDlgOptAlarmBase::OnClearClicked)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_PROMPT_PANEL, &CDlgOptAlarmBase::OnPromptPanel)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_SOUND_NONE, &CDlgOptAlarmBase::OnSoundClicked)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_SOUND_SYSTEM, &CDlgOptAlarmBase::OnSoundClicked)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_SOUND_CUSTOM, &CDlgOptAlarmBase::OnCustomSound)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_POPUP, &CDlgOptAlarmBase::OnSoundClicked)
    ON_BN_CLICKED(CDlgOptAlarmBase::IDC_STATUS_BAR, &CDlgOptAlarmBase::OnSoundClicked)
END_MESSAGE_MAP()

CDlgOptAlarmBase::CDlgOptAlarmBase(UINT nIDD, const T_OptResultColumn* pColumns, int iColumns, bool bSizeColumnsOnFirst)
    : CDialogEx(nIDD, nullptr, FALSE, 0xFFFFFF), m_nIDD(nIDD), m_List(pColumns, iColumns, bSizeColumnsOnFirst)
{
}

CDlgOptAlarmBase::~CDlgOptAlarmBase()
{
    CUiNotifyCenter::GetInistance()->UnRegister(this);
}

BOOL CDlgOptAlarmBase::CreateHidden(CWnd* pParent)
{
    return CDialogEx::Create(m_nIDD, pParent);
}

void CDlgOptAlarmBase::PostNcDestroy()
{
    CDialogEx::PostNcDestroy();
    ClearFramePointer();
    delete this;
}

void CDlgOptAlarmBase::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    if (GetDlgItem(IDC_ALARM_ON))
        DDX_Check(pDX, IDC_ALARM_ON, m_iAlarmFlag);
    if (GetDlgItem(IDC_NO_PROMPT))
        DDX_Check(pDX, IDC_NO_PROMPT, m_iPromptFlag);
    if (GetDlgItem(IDC_SOUND_NONE))
        DDX_Radio(pDX, IDC_SOUND_NONE, m_iSoundIndex);
}

BOOL CDlgOptAlarmBase::PreTranslateMessage(MSG* pMsg)
{
    if (pMsg && pMsg->message == WM_KEYDOWN && (pMsg->wParam == VK_ESCAPE || pMsg->wParam == VK_RETURN))
        return TRUE;
    return CDialogEx::PreTranslateMessage(pMsg);
}

void CDlgOptAlarmBase::OnClose()
{
    ShowWindow(SW_HIDE);
}

void CDlgOptAlarmBase::OnSize(UINT nType, int cx, int cy)
{
    CDialogEx::OnSize(nType, cx, cy);
    LayoutControls();
}

bool CDlgOptAlarmBase::IsWhiteSkin() const
{
    return CSkinManager::GetSkinType() == 1;
}

COLORREF CDlgOptAlarmBase::StaticTextColor(int) const
{
    // Black on the white skin; the black skin's own light text colour there, so it stays legible.
    return IsWhiteSkin() ? RGB(0, 0, 0) : RGB(0xC8, 0xC8, 0xC8);
}

HBRUSH CDlgOptAlarmBase::OnCtlColor(CDC* pDC, CWnd* pWnd, UINT nCtlColor)
{
    HBRUSH hbr = CDialogEx::OnCtlColor(pDC, pWnd, nCtlColor);
    if (pDC && pWnd && (nCtlColor == CTLCOLOR_STATIC || nCtlColor == CTLCOLOR_BTN))
        pDC->SetTextColor(StaticTextColor(pWnd->GetDlgCtrlID()));
    return hbr;
}

unsigned CDlgOptAlarmBase::CollectAlarmType(int iSoundIndex, bool bPopUp, bool bStatusBar)
{
    unsigned u = iSoundIndex == 0 ? kAlarmTypeNoSound : iSoundIndex == 1 ? kAlarmTypeSystemSound
                 : iSoundIndex == 2                   ? kAlarmTypeCustomSound
                                                      : 0u;
    if (bPopUp)
        u |= kAlarmTypePopup;
    if (bStatusBar)
        u |= kAlarmTypeBalloon;
    return u;
}

bool CDlgOptAlarmBase::ShouldPopUp(const CAlarmCenterBase* pCentre)
{
    return pCentre && pCentre->GetAlarmFlag() && !pCentre->GetPromptFlag() && (pCentre->GetAlarmtType() & kAlarmTypePopup);
}

void CDlgOptAlarmBase::InitSharedControls()
{
    CUiNotifyCenter::GetInistance()->Register(this);
    SetIsNeedDragScale(FALSE);  // LayoutControls places them
    if (m_pCentre)
        ShowAlarmType(m_pCentre->GetAlarmtType());
    CenterWindow();
}

void CDlgOptAlarmBase::ShowAlarmType(unsigned uBits)
{
    if (uBits & kAlarmTypeNoSound)
        m_iSoundIndex = 0;
    else if (uBits & kAlarmTypeSystemSound)
        m_iSoundIndex = 1;
    else if (uBits & kAlarmTypeCustomSound)
        m_iSoundIndex = 2;
    if (uBits & kAlarmTypePopup)
        CheckDlgButton(IDC_POPUP, BST_CHECKED);
    if (uBits & kAlarmTypeBalloon)
        CheckDlgButton(IDC_STATUS_BAR, BST_CHECKED);
}

void CDlgOptAlarmBase::ApplyAlarmType()
{
    if (!m_pCentre)
        return;
    UpdateData(TRUE);
    m_pCentre->SetAlarmType(CollectAlarmType(m_iSoundIndex, IsDlgButtonChecked(IDC_POPUP) == BST_CHECKED,
                                             IsDlgButtonChecked(IDC_STATUS_BAR) == BST_CHECKED));
}

void CDlgOptAlarmBase::OnSoundClicked()
{
    ApplyAlarmType();
}

void CDlgOptAlarmBase::OnCustomSound()
{
    if (!m_pCentre)
        return;
    CString StrChosen;
    if (m_fnPickSoundFile) {
        StrChosen = m_fnPickSoundFile();
    } else {
        CFileDialog Dlg(TRUE, nullptr, nullptr,
                        OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT | OFN_NOCHANGEDIR | OFN_EXPLORER | OFN_ENABLESIZING,
                        CLanguage::GetInistance().TranslateText(L"dlgalarmsetting_853_0",
                                                                L"声音文件 (*.wav)|*.wav|所有文件 (*.*)|*.*||"),
                        this);
        if (Dlg.DoModal() == IDOK)
            StrChosen = Dlg.GetPathName();
    }
    if (!StrChosen.IsEmpty()) {
        const CString StrUser = m_pCenterManager ? m_pCenterManager->GetUserName() : CString();
        if (StrUser.IsEmpty())
            return;  // no place for the tone: nothing copied, the type stays
        // Only a WAV file is taken; anything else is refused with a message.
        InstallUserTone(StrChosen, CAlarmCenterNew::CustomSoundFile(StrUser), this);
    }
    ApplyAlarmType();
}

void CDlgOptAlarmBase::LoadFlags()
{
    if (m_pCentre) {
        m_iAlarmFlag = m_pCentre->GetAlarmFlag() ? 1 : 0;
        m_iPromptFlag = m_pCentre->GetPromptFlag() ? 1 : 0;
    }
    CheckDlgButton(IDC_ALARM_ON, m_iAlarmFlag ? BST_CHECKED : BST_UNCHECKED);
    CheckDlgButton(IDC_NO_PROMPT, m_iPromptFlag ? BST_CHECKED : BST_UNCHECKED);
}

void CDlgOptAlarmBase::OnAlarmOnClicked()
{
    if (!m_pCentre)
        return;
    UpdateData(TRUE);
    m_pCentre->SetAlarmFlag(m_iAlarmFlag);
}

void CDlgOptAlarmBase::OnNoPromptClicked()
{
    if (!m_pCentre)
        return;
    UpdateData(TRUE);
    m_pCentre->SetPromptFlag(m_iPromptFlag);
}

void CDlgOptAlarmBase::OnClearClicked()
{
    m_List.RemoveRows(nullptr);
}

void CDlgOptAlarmBase::OnGridDblClick(NMHDR* pNotify, LRESULT* pResult)
{
    if (pResult)
        *pResult = 0;
    const auto* pItem = reinterpret_cast<const NM_GRIDVIEW*>(pNotify);
    CMerch* pMerch = pItem ? m_List.GetRowMerch(pItem->iRow) : nullptr;
    if (!pMerch)
        return;
    if (auto* pMain = dynamic_cast<CMainFrame*>(AfxGetMainWnd()))
        pMain->ShowMerchInPage(pMerch->GetMarketId(), pMerch->GetCode(), 33351);
}

void CDlgOptAlarmBase::PopUpOnAlarm()
{
    if (!ShouldPopUp(m_pCentre))
        return;
    if (m_fnPopUp) {
        m_fnPopUp();
    } else if (CWnd* pMain = AfxGetMainWnd(); pMain && ::IsWindow(pMain->GetSafeHwnd())) {
        const HWND hFore = ::GetForegroundWindow();
        const DWORD dwFore = hFore ? ::GetWindowThreadProcessId(hFore, nullptr) : 0;
        const DWORD dwOwn = ::GetCurrentThreadId();
        if (dwFore && dwFore != dwOwn)
            ::AttachThreadInput(dwOwn, dwFore, TRUE);
        pMain->ShowWindow(pMain->IsIconic() ? SW_RESTORE : SW_SHOW);
        pMain->SetWindowPos(&CWnd::wndTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        pMain->SetWindowPos(&CWnd::wndNoTopMost, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        pMain->SetForegroundWindow();
        if (dwFore && dwFore != dwOwn)
            ::AttachThreadInput(dwOwn, dwFore, FALSE);
    }
    ShowWindow(SW_SHOW);
    UpdateData(FALSE);
}

void CDlgOptAlarmBase::RemoveRowsOnChange(CMerch* pMerch, int iKind)
{
    if (iKind >= 21 || !m_pCentre)
        return;
    if (iKind == 2 && pMerch)
        m_List.RemoveRows(pMerch);
    else if (iKind == 3)
        m_List.RemoveRows(nullptr);
}

void CDlgOptAlarmBase::ShowControls(std::initializer_list<int> aIds, bool bShow)
{
    for (int iId : aIds)
        if (CWnd* p = GetDlgItem(iId))
            p->ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgOptAlarmBase::ShowPanel(int iPanel)
{
    m_iPanel = iPanel;
    ShowControls({IDC_SOUND_NONE, IDC_SOUND_SYSTEM, IDC_SOUND_CUSTOM, IDC_POPUP, IDC_STATUS_BAR}, iPanel == 1);
    ShowOwnPanel(iPanel);
}

void CDlgOptAlarmBase::LayoutBottomBar(const CRect& rc)
{
    if (!GetDlgItem(IDC_ALARM_ON))
        return;
    const int t = rc.bottom - 31, b = rc.bottom - 6;
    GetDlgItem(IDC_ALARM_ON)->MoveWindow(rc.left + 20, t, 100, b - t);
    if (CWnd* p = GetDlgItem(IDC_NO_PROMPT))
        p->MoveWindow(rc.left + 140, t, 100, b - t);
    if (CWnd* p = GetDlgItem(IDC_CLEAR))
        p->MoveWindow(rc.right - 75, t, 60, b - t);
}

CString CDlgOptAlarmBase::GetResultFileName() const
{
    const CString StrUser = m_pCenterManager ? m_pCenterManager->GetUserName() : CString();
    return StrUser.IsEmpty() ? CString() : ResultFileFor(StrUser);
}

CString CDlgOptAlarmBase::GetNowText() const
{
    return COptAlarmResultList::NowText(m_pCenterManager ? m_pCenterManager->GetServerTime().GetTime() : 0);
}

bool CDlgOptAlarmBase::IsResultExpired(const CString& StrTime) const
{
    return COptAlarmResultList::IsResultExpired(StrTime, m_pCenterManager ? m_pCenterManager->GetServerTime().GetTime() : 0,
                                                m_iKeepDays);
}

void CDlgOptAlarmBase::LoadResults()
{
    if (!m_pCenterManager)
        return;
    m_List.LoadResults(GetResultFileName(), m_pCenterManager->GetServerTime().GetTime());
}

void CDlgOptAlarmBase::SaveResults(int)
{
    // A failed write leaves the earlier file whole (it is replaced atomically).
    if (m_pCenterManager)
        m_List.SaveResults(GetResultFileName());
}

bool CDlgOptAlarmBase::UiNotifyUpdate()
{
    CLanguage::GetInistance().TranslateDialog(this, m_nIDD);
    m_List.SetGridHeaders();
    if (m_List.GetGrid().GetSafeHwnd())
        m_List.GetGrid().Invalidate();
    return true;
}

void CDlgOptAlarmBase::SkinNotifyUpdate(const E_SkinFaceUpdate& eUpdate)
{
    m_List.SetGridHeaders();
    if (int(eUpdate) != 2)
        return;
    m_List.GetScrollBar().InitResurceId(false);
    if (m_List.GetScrollBar().GetSafeHwnd())
        m_List.GetScrollBar().Invalidate();
    ResetSkin(0);
    if (::IsWindow(m_hWnd))
        Invalidate();
}
