/*
 * Keeps the session for the rest of the program: it fetches the center manager with its
 * components, runs the login dialog and then loads what belongs to the user. PrepareLogin acquires
 * the manager, and RunLoginDialog and the Load methods follow. The component pointers are borrowed
 * from the manager, so ReleaseCenterManager clears them together, and AcquireCenterManager calls
 * it before fetching a new set. The remaining methods hand out session values, local data paths
 * and the adapter address.
 */
#include "app/PlexarDoc.h"
#include "commonlib/FileUtil.h"
#include "dialog/alarm/AlarmCenter.h"
#include "dialog/login/GatepassHelper.h"

#include "alarm/FutureIndexAlarmCenter.h"
#include "alarm/FutureIndexSignalService.h"
#include "app/AppServices.h"
#include "cefclient/ClientApp.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/BlockConfig.h"
#include "centerhub/ReportScheme.h"
#include "commonlib/CodeFile.h"
#include "commonlib/PathFactory.h"
#include "config/ConfigManager.h"
#include "config/UserPrivateConfig.h"
#include "ctrlpack/FaceScheme.h"
#include "dialog/login/DlgNewLogin.h"
#include "dialog/login/DlgTradeLogin.h"
#include "line5/Line5Program.h"
#include "line5/login/LoginDlg.h"
#include "iphlpapi.h"
#include "stores/LocalKLineSource.h"

#include <cstdlib>
#include <vector>

IMPLEMENT_DYNCREATE(CPlexarDoc, CDocument)

BEGIN_MESSAGE_MAP(CPlexarDoc, CDocument)
END_MESSAGE_MAP()

CPlexarDoc::CPlexarDoc() : m_strSessionId(CCodeFile::GenerateRandmd5()) {}

// The header only forward-declares CLocalKLineSource, so the destructor belongs here, where the
// unique_ptr sees the full type it has to delete.
CPlexarDoc::~CPlexarDoc()
{
    m_aHotKeys.RemoveAll();
    delete m_pFutureIndexAlarmCenter;
    m_pFutureIndexAlarmCenter = nullptr;
    delete m_pFutureIndexSignalService;  // stops its worker
    m_pFutureIndexSignalService = nullptr;
    ReleaseCenterManager();
    m_pAbsCenterManager = nullptr;
    CBlockConfig::DeleteInstance();
}

BOOL CPlexarDoc::PrepareLogin()
{
    const BOOL bCenter = AcquireCenterManager();
    // Registered whatever the center manager answered, as the login expects.
    const bool bRegistered = CHttpExtendDataManager::Instance()->RegisterWithPlugin();
    // Both results are already computed, so a failed center manager does not skip the
    // registration.
    return bCenter && bRegistered;
}

// An early FALSE keeps the manager and the components fetched so far; the next call or the
// destructor gives them back through ReleaseCenterManager.
BOOL CPlexarDoc::AcquireCenterManager()
{
    // Gives up the manager of an earlier login first, otherwise its reference would be lost when
    // the pointer is overwritten.
    ReleaseCenterManager();
    m_pAbsCenterManager = GetCenterManagerObj(1);
    if (!m_pAbsCenterManager)
        return FALSE;
    m_pQuoteCommHolder = m_pAbsCenterManager->GetQuoteCommHolder();
    if (!m_pQuoteCommHolder)
        return FALSE;
    m_pAuthClient = m_pAbsCenterManager->GetAuthClientHolder();
    if (!m_pAuthClient)
        return FALSE;
    m_pNewsClient = m_pAbsCenterManager->GetNewsClient();
    if (!m_pNewsClient)
        return FALSE;
    if (IsLine5Program()) {
        m_pAbsCenterManager->SetLine5Login(true);
        m_pGatepass = m_pAbsCenterManager->GetGatepass();
    }

    CConfigManager* cfg = CConfigManager::Instance();
    struct Pair {
        CString item;
        CString path;
    };
    // Each entry couples a configured item with its local image path, once for simplified (false)
    // and once for traditional (true) Chinese.
    const Pair pairs[] = {
        {cfg->GetLoginLeft(false), CPathFactory::GetImageLoginTopPathSimple()},
        {cfg->GetLoginLeft(true), CPathFactory::GetImageLoginTopPathTraditional()},
        {cfg->GetHomeBottomAdvst(false), CPathFactory::GetImageHomeAdvsPathSimple()},
        {cfg->GetHomeBottomAdvst(true), CPathFactory::GetImageHomeAdvsPathTraditional()},
        {cfg->GetWelcomAdvs(false), CPathFactory::GetImageWelcomePathSimple()},
        {cfg->GetWelcomAdvs(true), CPathFactory::GetImageWelcomePathTraditional()},
        {cfg->GetAboutUsAdvs(false), CPathFactory::GetImageAboutImgPathSimple()},
        {cfg->GetAboutUsAdvs(true), CPathFactory::GetImageAboutImgPathTraditional()},
    };
    for (const Pair& p : pairs)
        m_pAbsCenterManager->SetImageItem(p.item, p.path);
    return TRUE;
}

// May be called repeatedly: each pointer is null afterwards, and a null one is skipped or
// harmlessly deleted.
void CPlexarDoc::ReleaseCenterManager()
{
    // The components belong to the center manager: they go with its release.
    delete m_pAuthHelper;
    m_pAuthHelper = nullptr;
    if (m_pAlarmCenter)
        m_pAlarmCenter->SetCenterManager(nullptr);  // it listens to the manager that goes
    if (m_pAbsCenterManager) {
        m_pAbsCenterManager->Release();
        m_pAbsCenterManager = nullptr;
    }
    m_pQuoteCommHolder = nullptr;
    m_pAuthClient = nullptr;
    m_pNewsClient = nullptr;
    m_pGatepass = nullptr;
}

// DoModal pumps messages, so this method can be entered again while a dialog is open; m_pDlgLogin
// is the guard. The micro-trade setting is tested first and wins over the line-5 program.
BOOL CPlexarDoc::RunLoginDialog(BOOL bFirstLogin)
{
    if (m_pDlgLogin)
        return TRUE;
    INT_PTR result = IDCANCEL;
    if (CConfigManager::Instance()->IsNeedMicroTrade()) {
        CDlgTradeLogin dlg(this, nullptr);
        m_pDlgLogin = &dlg;
        dlg.SetFirstLogin(bFirstLogin);
        result = dlg.DoModal();
    } else if (IsLine5Program()) {
        CLoginDlg dlg;
        m_pDlgLogin = &dlg;
        result = dlg.DoModal();
    } else {
        CDlgNewLogin dlg(this, nullptr);
        m_pDlgLogin = &dlg;
        dlg.SetFirstLogin(bFirstLogin);
        result = dlg.DoModal();
    }
    // The dialogs are locals of the branches above and are gone by now, so the pointer must not
    // outlive them.
    m_pDlgLogin = nullptr;
    return result == IDOK;
}

void CPlexarDoc::LoadUserSchemes()
{
    if (!m_pAbsCenterManager)
        return;
    const CString user = m_pAbsCenterManager->GetUserName();
    CReportScheme::Instance()->Construct(user);
    CFaceScheme::Instance()->Contruct(user);
}

void CPlexarDoc::LoadUserPrivateConfig()
{
    if (!m_pAbsCenterManager)
        return;
    const CString path = CPathFactory::GetUserPrivateConfig(m_pAbsCenterManager->GetUserName());
    // The converted UTF-8 text is a temporary that lives until the end of this statement, which
    // covers the Load call.
    CUserPrivateConfig::Instance()->Load(CW2A(path.GetString(), CP_UTF8));
    m_bRealtimePriceLineOn = CUserPrivateConfig::Instance()->GetRealtimePriceLineOn() ? 1 : 0;
}

// Copies handed out earlier by GetRandomSessionId keep the old value.
void CPlexarDoc::RegenerateSessionId() { m_strSessionId = CCodeFile::GenerateRandmd5(); }

// Without a client or a user the previous text stays as it is.
void CPlexarDoc::StoreAuthText()
{
    // The embedded market's authentication client has no text value of its own:
    // the session code of the logged-in user stands for it.
    if (m_pAuthClient && m_pAuthClient->GetUser())
        m_strAuthText = CW2A(m_pAuthClient->GetUser()->m_StrSessionCode.GetString(), CP_UTF8);
}

void CPlexarDoc::SetCalendarTipIp(std::string strIp)
{
    m_strCalendarTipIp = std::move(strIp);
    // A separate flag, so that an empty address also counts as set.
    m_iCalendarTipIpSet = 1;
}

CString CPlexarDoc::FormatFirstEthernetAddress(const _IP_ADAPTER_INFO* pList)
{
    for (const IP_ADAPTER_INFO* p = pList; p; p = p->Next) {
        if (p->Type != MIB_IF_TYPE_ETHERNET)
            continue;
        CString s;
        // Two digits per byte keep leading zeros: 00 1A 2B 3C 4D 5E becomes "001A2B3C4D5E".
        s.Format(L"%02X%02X%02X%02X%02X%02X", p->Address[0], p->Address[1], p->Address[2], p->Address[3],
                 p->Address[4], p->Address[5]);
        return s;
    }
    return CString();
}

CString CPlexarDoc::GetMacAddress()
{
    ULONG size = sizeof(IP_ADAPTER_INFO);
    std::vector<unsigned char> buf(size);
    DWORD rc = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()), &size);
    // The first call offers room for one adapter; with more, it fails with this code and stores
    // the needed size in size for the second try.
    if (rc == ERROR_BUFFER_OVERFLOW) {
        try {
            buf.assign(size, 0);
        } catch (...) {
            return CString();
        }
        rc = GetAdaptersInfo(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()), &size);
    }
    if (rc != ERROR_SUCCESS)
        return CString();
    return FormatFirstEthernetAddress(reinterpret_cast<PIP_ADAPTER_INFO>(buf.data()));
}

bool CPlexarDoc::GetLocalDataFilePath(int iKind, int iMarketId, const CString& StrCode, CString& StrPath) const
{
    StrPath.Empty();
    if (iKind != 0 || !IsPlainFileCode(StrCode))  // the code becomes part of a file name
        return false;
    // No separator is added after the data folder. Market 1 with code 600000 gives
    // "weight/1_600000.wgt" below it.
    StrPath.Format(L"%sweight/%d_%s.wgt", (LPCWSTR)CPathFactory::GetMarketDataDir(), iMarketId, (LPCWSTR)StrCode);
    return true;
}

// The document owns the returned source. A changed user folder replaces it and destroys the old
// one, so callers should ask again instead of keeping the pointer.
IKLineDataSource* CPlexarDoc::GetKLineDataSource()
{
    const CString StrPrivate = m_pAbsCenterManager ? m_pAbsCenterManager->GetUserPrivateFolder() : CString();
    if (StrPrivate.IsEmpty())
        return nullptr;
    const CString StrFolder = StrPrivate + L"/kline/day/";
    if (!m_pKLineSource || m_pKLineSource->GetFolder() != StrFolder)
        m_pKLineSource = std::make_unique<CLocalKLineSource>(StrFolder, CPathFactory::GetMarketDataDir());
    return m_pKLineSource.get();
}

void CPlexarDoc::SetTitle(LPCTSTR lpszTitle)
{
    // The page's child frame carries the document title.
    CView* pLast = nullptr;
    // Walks to the end of the view list, so with several views the last one's parent gets the
    // text.
    POSITION pos = GetFirstViewPosition();
    while (pos)
        pLast = GetNextView(pos);
    if (pLast && pLast->GetParent())
        pLast->GetParent()->SetWindowText(lpszTitle);
    CDocument::SetTitle(lpszTitle);
}

void CPlexarDoc::OnCloseDocument()
{
    // The application deletes the document itself after closing it.
    m_bAutoDelete = FALSE;
    // With m_bAutoDelete off, the base class closes the frames but leaves this object alive.
    CDocument::OnCloseDocument();
}
