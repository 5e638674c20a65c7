// The synchronisation view: the synchronised blocks, their subscriptions, the worker's notices
// and the dialog that edits the list.
#include "ioview/export/IoViewSyncExcel.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "commonlib/FileUtil.h"
#include "commonlib/PathFactory.h"
#include "dialog/export/DlgSyncExcel.h"
#include "quotemodel/Language.h"
#include "quotemodel/Merch.h"
#include "quotemodel/MmiComm.h"

#include "afxdlgs.h"

#include <algorithm>

// Keeps one worksheet per merchandise block filled with current data through a worker thread. A
// block given to AddSyncBlock either extends one already synchronised or waits in m_aPendingBlocks
// while PrepareSyncThread readies the worker; OnSyncReady then creates and writes its sheet, moves
// it to m_aSyncBlocks and subscribes its merchandise. From then on the OnVData callbacks rewrite
// rows of the blocks in m_aSyncBlocks, and the worker's messages about a vanished sheet or Excel
// take blocks out again. m_mapSheetNames serves waiting and synchronised blocks alike, and
// m_aSmartAttendMerchs is shared by the blocks, with one entry per merchandise.
IMPLEMENT_DYNCREATE(CIoViewSyncExcel, CIoViewBase)

BEGIN_MESSAGE_MAP(CIoViewSyncExcel, CIoViewBase)
    ON_WM_CREATE()
    ON_WM_SIZE()
    ON_WM_TIMER()
    ON_MESSAGE(UM_SYNC_SHEETGONE, &CIoViewSyncExcel::OnSheetGone)
    ON_MESSAGE(UM_SYNC_EXCELGONE, &CIoViewSyncExcel::OnExcelGone)
    ON_MESSAGE(UM_SYNC_READY, &CIoViewSyncExcel::OnSyncReady)
    ON_MESSAGE(UM_SYNC_NOTICE, &CIoViewSyncExcel::OnSyncNotice)
END_MESSAGE_MAP()

CIoViewSyncExcel* CIoViewSyncExcel::s_pInstance = nullptr;

namespace {

// Null when there is no document yet or it is of another class; GetInstance then tries again on
// its next call.
CAbsCenterManager* SyncAppCenterManager()
{
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    return pDoc ? pDoc->m_pAbsCenterManager : nullptr;
}

// Two objects count as the same merchandise when market and code agree, so lists filled from
// different places compare correctly. A null equals only another null.
bool SyncSameMerch(const CMerch* a, const CMerch* b)
{
    if (a == b)
        return true;
    return a && b && a->GetMarketId() == b->GetMarketId() && a->GetCode() == b->GetCode();
}

} // namespace


CIoViewSyncExcel::CIoViewSyncExcel() = default;

CIoViewSyncExcel::~CIoViewSyncExcel()
{
    // Only the registered instance clears the pointer, so destroying another object of this class
    // leaves the current one reachable.
    if (s_pInstance == this)
        s_pInstance = nullptr;
}

// Each call completes what an earlier one could not: the object is made once, its window as soon
// as the main window exists, and the center manager is set as soon as the document has one. The
// result can therefore lack a window or a center manager early in the run.
CIoViewSyncExcel* CIoViewSyncExcel::GetInstance()
{
    if (!s_pInstance)
        s_pInstance = new CIoViewSyncExcel;
    if (!::IsWindow(s_pInstance->GetSafeHwnd())) {
        CWnd* pMain = AfxGetMainWnd();
        if (pMain && ::IsWindow(pMain->GetSafeHwnd()))
            s_pInstance->Create(WS_CHILD | WS_VISIBLE, pMain, CRect(0, 0, 0, 0), 0xFFFF);
    }
    if (!s_pInstance->GetCenterManager())
        if (CAbsCenterManager* pCenter = SyncAppCenterManager())
            s_pInstance->SetCenterManager(pCenter);
    return s_pInstance;
}

void CIoViewSyncExcel::DestroyInstance()
{
    CIoViewSyncExcel* pView = s_pInstance;
    // Cleared before the window goes, so that code running during the destruction finds no
    // instance through PeekInstance.
    s_pInstance = nullptr;
    if (!pView)
        return;
    if (::IsWindow(pView->GetSafeHwnd()))
        pView->DestroyWindow();
    // PostNcDestroy is empty in this class, so DestroyWindow leaves the object alive and it has to
    // be deleted here.
    delete pView;
}

void CIoViewSyncExcel::PrepareSyncThread()
{
    CSyncExcelThread* pThread = CSyncExcelThread::GetSyncThread();
    if (!pThread)
        return;
    // The worker shows no window: the workbook is chosen here, before it opens it, once for
    // the blocks that wait for the same preparation.
    if (!pThread->HasWorkbook() && s_pInstance && !s_pInstance->m_bPreparing)
        pThread->SetWorkbookPath(s_pInstance->ChooseWorkbookPath());
    // Stays set until OnSyncReady answers. With three blocks added in a row, the first call may
    // show the file dialog and the other two skip it, even if the user cancelled.
    if (s_pInstance)
        s_pInstance->m_bPreparing = true;
    // Without an instance the worker gets a null window as its owner.
    pThread->SetOwner(s_pInstance ? s_pInstance->GetSafeHwnd() : nullptr, UM_SYNC_SHEETGONE, UM_SYNC_EXCELGONE);
}

void CIoViewSyncExcel::StopSyncThread()
{
    CSyncExcelThread::StopSyncThread();
}

// Peeks at the worker instead of getting it, so that asking starts none. Once a workbook is set
// the worker's own state decides; before that the answer is whether a live view could be had at
// all.
bool CIoViewSyncExcel::IsLiveView() const
{
    CSyncExcelThread* pThread = CSyncExcelThread::PeekSyncThread();
    if (pThread && pThread->HasWorkbook())
        return pThread->IsLive();
    return CSyncExcelThread::LiveViewAvailable();
}

// The dialog appears only when the default file already exists; otherwise that path is returned
// without asking. An empty result means the user cancelled.
CString CIoViewSyncExcel::ChooseWorkbookPath()
{
    CString StrUser;
    if (CAbsCenterManager* pCenter = GetCenterManager())
        StrUser = pCenter->GetUserName();
    const CString StrBase = LgConvertTS(L"同步到Excel数据");
    const CString StrFolder = CPathFactory::GetPrivateExcelPath(StrUser);
    // The folder has to exist before the default path in it is handed out, as that path may be
    // returned for a file still to be created.
    _tcheck_if_mkdir(StrFolder.GetString());
    const CString StrDefault = StrFolder + StrBase + L".xlsx";
    if (::GetFileAttributesW(StrDefault) == INVALID_FILE_ATTRIBUTES)
        return StrDefault;
    CFileDialog Dlg(TRUE, L"xlsx", StrBase + L".xlsx", OFN_HIDEREADONLY | OFN_OVERWRITEPROMPT,
                    L"Microsoft Office Excel工作簿(*.xlsx)|*.xlsx||", AfxGetMainWnd());
    // lpstrInitialDir only points at this string's buffer, so the string has to live until DoModal
    // has returned.
    CString StrInitial = m_StrLastFolder.IsEmpty() ? StrFolder : m_StrLastFolder;
    Dlg.m_ofn.lpstrInitialDir = StrInitial.GetString();
    if (Dlg.DoModal() != IDOK)
        return CString();
    CString StrPath = Dlg.GetPathName();
    int iSlash = std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\'));
    // The trailing separator is kept: "D:\data\a.xlsx" leaves "D:\data\". A cancelled dialog does
    // not get here and keeps the earlier folder.
    if (iSlash >= 0)
        m_StrLastFolder = StrPath.Left(iSlash + 1);
    return StrPath;
}

// ---- the synchronised blocks --------------------------------------------------------------------------

CString CIoViewSyncExcel::MakeSheetName(const CString& StrBlockName, const CStringArray& aTaken)
{
    CString StrName;
    for (int i = 0; i < StrBlockName.GetLength(); ++i) {
        wchar_t c = StrBlockName[i];
        // Each forbidden or control character becomes one underscore, so "A/B" gives "A_B" and the
        // length stays the same.
        StrName += (wcschr(L"[]:*?/\\", c) || c < 0x20) ? L'_' : c;
    }
    StrName.Trim();
    StrName.Trim(L'\'');
    if (StrName.IsEmpty())
        StrName = L"Sheet";
    StrName = StrName.Left(excel::kMaxSheetNameLength);
    auto taken = [&](const CString& s) {
        for (INT_PTR i = 0; i < aTaken.GetSize(); ++i)
            if (aTaken[i].CompareNoCase(s) == 0)
                return true;
        return false;
    };
    CString StrUnique = StrName;
    // Numbering starts at 2 and ends at the first free name: with "A_B" and "a_b(2)" taken, the
    // result is "A_B(3)".
    for (int n = 2; taken(StrUnique); ++n) {
        CString StrSuffix;
        StrSuffix.Format(L"(%d)", n);
        // The suffix is put on the base name, not on the previous try, and the base is shortened
        // to make room: a name of 31 characters keeps its first 28 before "(2)".
        StrUnique = StrName.Left(excel::kMaxSheetNameLength - StrSuffix.GetLength()) + StrSuffix;
    }
    return StrUnique;
}

// A block without an assigned name falls back to its own name, which may not be a valid sheet
// name; AssignSheetName therefore runs when a block starts waiting.
CString CIoViewSyncExcel::GetSheetName(const CString& StrBlockName) const
{
    auto it = m_mapSheetNames.find(StrBlockName);
    return it != m_mapSheetNames.end() ? it->second : StrBlockName;
}

void CIoViewSyncExcel::AssignSheetName(const CString& StrBlockName)
{
    // A name once given is kept. SetSyncBlocks relies on this to put a block that stays back on
    // its former sheet.
    if (m_mapSheetNames.count(StrBlockName))
        return;
    CStringArray aTaken;
    // The map also holds the names of waiting blocks, so two blocks added before the worker is
    // ready cannot get the same sheet.
    for (const auto& Entry : m_mapSheetNames)
        aTaken.Add(Entry.second);
    m_mapSheetNames[StrBlockName] = MakeSheetName(StrBlockName, aTaken);
}

// Returns the index of the block with the same name, or the array's size when there is none;
// callers test for that size. aNew receives the merchandise that block lacks, without nulls or
// repeats: with A and B held and B, C, C given, it is just C. When no block is found, everything
// given counts as new.
int CIoViewSyncExcel::FindNewMerchs(const CArray<T_Block, const T_Block&>& aBlocks, const T_Block& Block,
                                    CArray<CMerch*, CMerch*>& aNew)
{
    aNew.RemoveAll();
    int iFound = int(aBlocks.GetSize());
    for (int i = 0; i < int(aBlocks.GetSize()); ++i)
        if (aBlocks[i].m_StrName == Block.m_StrName) {
            iFound = i;
            break;
        }
    for (INT_PTR i = 0; i < Block.m_aMerchs.GetSize(); ++i) {
        CMerch* pMerch = Block.m_aMerchs[i];
        if (!pMerch)
            continue;
        bool bHeld = false;
        if (iFound < int(aBlocks.GetSize()))
            for (INT_PTR j = 0; j < aBlocks[iFound].m_aMerchs.GetSize() && !bHeld; ++j)
                bHeld = SyncSameMerch(aBlocks[iFound].m_aMerchs[j], pMerch);
        for (INT_PTR j = 0; j < aNew.GetSize() && !bHeld; ++j)
            bHeld = SyncSameMerch(aNew[j], pMerch);
        if (!bHeld)
            aNew.Add(pMerch);
    }
    return iFound;
}

// Takes one of three ways: a synchronised block whose sheet still exists gets only its missing
// merchandise, a waiting block of that name is extended in the list, and any other block joins the
// waiting list. The last two end in PrepareSyncThread, and their cells are written in OnSyncReady.
void CIoViewSyncExcel::AddSyncBlock(const T_Block& Block)
{
    CSyncExcelThread* pThread = CSyncExcelThread::GetSyncThread();
    if (!pThread)
        return;
    bool bExists = false;
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        if (m_aSyncBlocks[i].m_StrName == Block.m_StrName) {
            bExists = pThread->SheetExists(GetSheetName(Block.m_StrName)) != FALSE;
            break;
        }
    // The user may have deleted the sheet: the block is then synchronised anew.
    if (!bExists)
        RemoveSyncBlock(Block.m_StrName);
    CArray<CMerch*, CMerch*> aNew;
    int iFound = FindNewMerchs(m_aSyncBlocks, Block, aNew);
    if (iFound < int(m_aSyncBlocks.GetSize())) {
        if (aNew.IsEmpty())
            return;
        T_Block& Found = m_aSyncBlocks[iFound];
        // The new rows go below those held, so the held count is passed before Append raises it.
        // ForgetRows follows the append because the remembered row positions belong to the old
        // list.
        AppendMerchRows(Found, int(Found.m_aMerchs.GetSize()), aNew);
        Found.m_aMerchs.Append(aNew);
        ForgetRows(Found.m_StrName);
        AttendMerchs(aNew, true);
        return;
    }
    iFound = FindNewMerchs(m_aPendingBlocks, Block, aNew);
    if (iFound < int(m_aPendingBlocks.GetSize())) {
        m_aPendingBlocks[iFound].m_aMerchs.Append(aNew);
    } else {
        m_aPendingBlocks.Add(Block);
        AssignSheetName(Block.m_StrName);
    }
    PrepareSyncThread();
}

void CIoViewSyncExcel::RemoveSyncBlock(const CString& StrName)
{
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i) {
        if (m_aSyncBlocks[i].m_StrName != StrName)
            continue;
        m_aSyncBlocks.RemoveAt(i);
        m_mapPriceCopies.erase(StrName);
        m_mapSheetNames.erase(StrName);
        // Blocks can share merchandise, so the subscription list is rebuilt from the blocks that
        // remain instead of dropping the removed block's entries. Nothing is sent, since those
        // blocks asked for their data earlier.
        m_aSmartAttendMerchs.RemoveAll();
        for (INT_PTR j = 0; j < m_aSyncBlocks.GetSize(); ++j)
            AttendMerchs(m_aSyncBlocks[j].m_aMerchs, false);
        return;
    }
}

void CIoViewSyncExcel::RemoveAllSyncBlocks()
{
    while (!m_aSyncBlocks.IsEmpty()) {
        INT_PTR n = m_aSyncBlocks.GetSize();
        RemoveSyncBlock(m_aSyncBlocks[0].m_StrName);
        // Ends the loop if a pass removed nothing, which would otherwise repeat forever.
        if (m_aSyncBlocks.GetSize() == n)
            break;
    }
}

// Replaces the whole selection: everything is taken out and each wanted block is added again, so
// even an unchanged block passes through the waiting list and is written anew. Only sheets of
// blocks that stay are cleared first, since a shorter new list would leave old rows below it.
void CIoViewSyncExcel::SetSyncBlocks(const CArray<T_Block, const T_Block&>& aBlocks)
{
    m_aPendingBlocks.RemoveAll();
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        for (INT_PTR j = 0; j < aBlocks.GetSize(); ++j)
            if (m_aSyncBlocks[i].m_StrName == aBlocks[j].m_StrName)
                ClearBlockArea(m_aSyncBlocks[i]);
    // The sheets of the blocks that stay keep their names.
    std::map<CString, CString> mapKeep;
    for (INT_PTR j = 0; j < aBlocks.GetSize(); ++j)
        if (auto it = m_mapSheetNames.find(aBlocks[j].m_StrName); it != m_mapSheetNames.end())
            mapKeep.insert(*it);
    RemoveAllSyncBlocks();
    // Set after the removal, which drops names from the map, and before the adding, which would
    // otherwise assign new ones. Names of blocks no longer wanted become free here.
    m_mapSheetNames = mapKeep;
    for (INT_PTR j = 0; j < aBlocks.GetSize(); ++j)
        AddSyncBlock(aBlocks[j]);
}

void CIoViewSyncExcel::ShowSyncDialog()
{
    CDlgSyncExcel Dlg(AfxGetMainWnd());
    Dlg.SetLiveView(IsLiveView());
    CArray<T_Block, const T_Block&> aEdited;
    // The edited list goes to its own array, because SetSyncBlocks empties m_aSyncBlocks while it
    // still reads its argument.
    if (Dlg.EditBlocks(m_aSyncBlocks, aEdited))
        SetSyncBlocks(aEdited);
}

void CIoViewSyncExcel::ReportFailedBlocks(const CString& StrText)
{
    TipsMessageBox(StrText, L"同步失败", MB_ICONEXCLAMATION, true);
}

void CIoViewSyncExcel::ShowNotice(const T_SyncNotice& Notice)
{
    TipsMessageBoxEx(nullptr, Notice.m_StrText, Notice.m_StrCaption, Notice.m_nType, true);
}

// ---- subscriptions ----------------------------------------------------------------------------------

void CIoViewSyncExcel::AttendMerchs(const CArray<CMerch*, CMerch*>& aMerchs, bool bSend)
{
    // Bit 1 makes RequestMerchData also ask for the public file. It is set for the whole batch as
    // soon as any synchronised block has finance columns, so a new block must be in m_aSyncBlocks
    // before its merchandise is attended.
    const int iFlags = 8 | (AnyFinanceColumns() ? 1 : 0);
    CSmartAttendMerchArray aNew;
    for (INT_PTR i = 0; i < aMerchs.GetSize(); ++i) {
        CMerch* pMerch = aMerchs[i];
        if (!pMerch)
            continue;
        bool bHeld = false;
        // Checked against both the entries held and those of this batch, so merchandise found in
        // several blocks, or twice in one, is requested once.
        for (INT_PTR j = 0; j < m_aSmartAttendMerchs.GetSize() && !bHeld; ++j)
            bHeld = SyncSameMerch(m_aSmartAttendMerchs[j].m_pMerch, pMerch);
        for (INT_PTR j = 0; j < aNew.GetSize() && !bHeld; ++j)
            bHeld = SyncSameMerch(aNew[j].m_pMerch, pMerch);
        if (bHeld)
            continue;
        CSmartAttendMerch Attend;
        Attend.m_pMerch = pMerch;
        Attend.m_iDataServiceTypes = iFlags;
        aNew.Add(Attend);
    }
    if (aNew.IsEmpty())
        return;
    m_aSmartAttendMerchs.Append(aNew);
    // With bSend false the entries are only recorded; RequestViewData uses that to collect all
    // blocks and send one request.
    if (bSend)
        RequestMerchData(aNew);
}

void CIoViewSyncExcel::RequestMerchData(const CSmartAttendMerchArray& aEntries)
{
    CMmiReqRealtimePrice Req;
    for (INT_PTR i = 0; i < aEntries.GetSize(); ++i)
        if (CMerch* pMerch = aEntries[i].m_pMerch)
            AddRequestMerch(Req, pMerch->GetKey());
    // Without a center manager nothing is sent, though AttendMerchs has already recorded the
    // entries; a later RequestViewData rebuilds the list and asks again.
    if (!GetCenterManager() || Req.m_StrMerchCode.IsEmpty())
        return;
    DoRequestViewData(Req, 1, 0);
    if (AnyPluginColumns()) {
        // The two signal columns come from the merchandise index: its values now, then the
        // pushes of them after new deals.
        CMmiReqMerchIndex Index;
        CMmiReqPushPlugInMerchData Push(EPPTMerchIndex);
        for (INT_PTR i = 0; i < aEntries.GetSize(); ++i)
            if (CMerch* pMerch = aEntries[i].m_pMerch) {
                AddPluginRequestMerch(Index, pMerch->GetMarketId(), pMerch->GetCode());
                AddPushRequestMerch(Push, pMerch->GetMarketId(), pMerch->GetCode(), 1);
            }
        DoRequestViewData(Index, 1, 0);
        DoRequestViewData(Push, 1, 0);
    }
    // Prices go out as one request for all entries, whereas a public file request names a single
    // merchandise, hence one per entry.
    for (INT_PTR i = 0; i < aEntries.GetSize(); ++i) {
        CMerch* pMerch = aEntries[i].m_pMerch;
        if (!pMerch || !(aEntries[i].m_iDataServiceTypes & 1))
            continue;
        CMmiReqPublicFile File;
        File.m_iMarketId = pMerch->GetMarketId();
        File.m_StrMerchCode = pMerch->GetCode();
        File.m_ePublicFileType = E_PublicFileType(1);
        DoRequestViewData(File, 1, 0);
    }
}

void CIoViewSyncExcel::RequestViewData()
{
    m_aSmartAttendMerchs.RemoveAll();
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        AttendMerchs(m_aSyncBlocks[i].m_aMerchs, false);
    RequestMerchData(m_aSmartAttendMerchs);
}

void CIoViewSyncExcel::OnVDataForceUpdate()
{
    RequestViewData();
}

void CIoViewSyncExcel::OnVDataMerchChanged(int, const CString&, CMerch* pMerch)
{
    m_pMerchXml = pMerch;
}

// The same merchandise may be in several blocks, so each block is tried. With no row index given,
// WriteMerchRow covers every row that holds it.
void CIoViewSyncExcel::OnMerchPriceChanged(CMerch* pMerch, bool bForce)
{
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        WriteMerchRow(m_aSyncBlocks[i], pMerch, bForce);
}

void CIoViewSyncExcel::OnVDataRealtimePriceUpdate(CMerch* pMerch)
{
    OnMerchPriceChanged(pMerch, false);
}

void CIoViewSyncExcel::OnVDataPublicFileUpdate(CMerch* pMerch, E_PublicFileType eType)
{
    // The same file type that RequestMerchData asks for; others do not feed the sheets.
    if (int(eType) != 1)
        return;
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        if (HasFinanceColumns(m_aSyncBlocks[i]))
            WriteMerchRow(m_aSyncBlocks[i], pMerch, true);
}

void CIoViewSyncExcel::OnVDataPluginResp(const CMmiQuotePluginBase* pResp)
{
    const auto* pIndex = PluginCast<CMmiRespMerchIndex>(pResp);
    if (!pIndex || pIndex->m_iIndexSetId != -1)
        return;
    for (INT_PTR i = 0; i < pIndex->m_aItems.GetSize(); ++i) {
        const T_MerchIndexItem& Item = pIndex->m_aItems[i];
        CMerch* pMerch = ConvertMerchKeyToMerch(Item.m_iMarketId, Item.m_StrMerchCode);
        if (!pMerch)
            continue;
        // The signals are stored before any row is written, and also when no block shows them at
        // the moment. The rows are then forced, since a signal can change without a price change.
        T_PluginSignals& Signals = m_mapPluginSignals[pMerch];
        Signals.m_iSignal1 = int(Item.m_aValues[0]);
        Signals.m_iSignal2 = int(Item.m_aValues[1]);
        for (INT_PTR b = 0; b < m_aSyncBlocks.GetSize(); ++b)
            if (HasPluginColumns(m_aSyncBlocks[b]))
                WriteMerchRow(m_aSyncBlocks[b], pMerch, true);
    }
}

void CIoViewSyncExcel::OnVDataGridHeaderChanged(E_ReportType eReportType)
{
    // The cached columns have to go before the blocks are written, or the rows would still follow
    // the old header.
    m_mapColumnTypes.erase(int(eReportType));
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        if (m_aSyncBlocks[i].m_iHeadType == int(eReportType))
            WriteBlock(m_aSyncBlocks[i]);
}

bool CIoViewSyncExcel::HasFinanceColumns(const T_Block& Block) const
{
    CArray<T_HeadInfo, const T_HeadInfo&> aHeads;
    GetHeadInfoList(Block.m_iHeadType, aHeads);
    // Both ends count: columns 76 to 88 need the finance data, and 73 and 74, tested in
    // HasPluginColumns, the signals. Column 75 belongs to neither.
    for (INT_PTR i = 0; i < aHeads.GetSize(); ++i)
        if (aHeads[i].m_eReportHeader >= 76 && aHeads[i].m_eReportHeader <= 88)
            return true;
    return false;
}

bool CIoViewSyncExcel::HasPluginColumns(const T_Block& Block) const
{
    CArray<T_HeadInfo, const T_HeadInfo&> aHeads;
    GetHeadInfoList(Block.m_iHeadType, aHeads);
    for (INT_PTR i = 0; i < aHeads.GetSize(); ++i)
        if (aHeads[i].m_eReportHeader >= 73 && aHeads[i].m_eReportHeader <= 74)
            return true;
    return false;
}

bool CIoViewSyncExcel::AnyFinanceColumns() const
{
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        if (HasFinanceColumns(m_aSyncBlocks[i]))
            return true;
    return false;
}

bool CIoViewSyncExcel::AnyPluginColumns() const
{
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        if (HasPluginColumns(m_aSyncBlocks[i]))
            return true;
    return false;
}

// ---- window and the worker's notices ----------------------------------------------------------------

int CIoViewSyncExcel::OnCreate(LPCREATESTRUCT lpCreateStruct)
{
    if (CIoViewBase::OnCreate(lpCreateStruct) == -1)
        return -1;
    InitialIoViewFace(this);
    SetTimer(SYNC_VERIFY_TIMER, kVerifyPeriodMs, nullptr);
    MoveWindow(CRect(0, 0, 0, 0));
    return 0;
}

void CIoViewSyncExcel::OnSize(UINT nType, int cx, int cy)
{
    CIoViewBase::OnSize(nType, cx, cy);
    // MoveWindow brings on another OnSize, this time with 0 by 0; the test lets that one pass and
    // so ends the recursion.
    if (cx > 0 || cy > 0)
        MoveWindow(CRect(0, 0, 0, 0));  // never shown
}

void CIoViewSyncExcel::OnTimer(UINT_PTR nIDEvent)
{
    // Only while something is synchronised: the verification would otherwise start a worker.
    if (nIDEvent == SYNC_VERIFY_TIMER && !m_aSyncBlocks.IsEmpty())
        if (CSyncExcelThread* pThread = CSyncExcelThread::GetSyncThread())
            pThread->VerifySheets();
    CIoViewBase::OnTimer(nIDEvent);
}

// The handler owns the string in wParam and frees it on every path, so the sender must allocate it
// with new and not touch it after posting. A null or empty name is ignored.
LRESULT CIoViewSyncExcel::OnSheetGone(WPARAM wParam, LPARAM)
{
    std::unique_ptr<CString> pName(reinterpret_cast<CString*>(wParam));
    if (!pName || pName->IsEmpty())
        return 1;
    // The notice names the sheet; the block is the one shown there.
    for (INT_PTR i = 0; i < m_aSyncBlocks.GetSize(); ++i)
        if (GetSheetName(m_aSyncBlocks[i].m_StrName) == *pName) {
            RemoveSyncBlock(m_aSyncBlocks[i].m_StrName);
            break;
        }
    return 1;
}

LRESULT CIoViewSyncExcel::OnExcelGone(WPARAM, LPARAM)
{
    // Emptying the list also keeps the verification timer from starting a new worker after this
    // one has stopped.
    RemoveAllSyncBlocks();
    StopSyncThread();
    return 1;
}

// A nonzero wParam means the worker is ready; zero with lParam 1 means it failed and has already
// told the user. Each waiting block ends up either synchronised or in the failure list, and none
// keeps waiting.
LRESULT CIoViewSyncExcel::OnSyncReady(WPARAM wParam, LPARAM lParam)
{
    // Reset on failure too, so that the next block added can bring up the file dialog again.
    m_bPreparing = false;
    CSyncExcelThread* pThread = CSyncExcelThread::PeekSyncThread();
    CStringArray aFailed;
    CArray<T_Block, const T_Block&> aPending;
    aPending.Copy(m_aPendingBlocks);
    // Emptied before the work starts, so that a block added meanwhile joins a fresh list and is
    // not lost when this one is done.
    m_aPendingBlocks.RemoveAll();
    for (INT_PTR i = 0; i < aPending.GetSize(); ++i) {
        const T_Block& Block = aPending[i];
        // The order counts: the sheet must exist before its cells are written, and a failure at
        // any step skips the rest.
        bool bDone = wParam && pThread && pThread->CreateSheet(GetSheetName(Block.m_StrName)) && WriteBlock(Block);
        if (bDone) {
            // Added first, because AttendMerchs looks through m_aSyncBlocks to decide whether
            // finance data and signals are needed.
            m_aSyncBlocks.Add(Block);
            ForgetRows(Block.m_StrName);
            AttendMerchs(Block.m_aMerchs, true);
        } else {
            aFailed.Add(Block.m_StrName);
            // Frees the sheet name, so that a later attempt or another block can use it.
            m_mapSheetNames.erase(Block.m_StrName);
        }
    }
    // Without an office to show them the cells go into the workbook file: said once, where.
    if (wParam && pThread && !pThread->IsLive() && m_aSyncBlocks.GetSize() > 0 && !m_bToldFileSync) {
        m_bToldFileSync = true;
        CString StrPath = pThread->GetWorkbookPath();
        // Leaves the file name alone: in "D:\x\a.xlsx" the last separator is at 4, so the text
        // from 5 on is "a.xlsx". Without a separator, -1 + 1 gives 0 and the whole text stays.
        StrPath = StrPath.Mid(std::max(StrPath.ReverseFind(L'/'), StrPath.ReverseFind(L'\\')) + 1);
        ShowToastMessage(LgConvertTS(L"行情同步到工作簿 ") + StrPath, 0, 3000);
    }
    // Not prepared, and the worker said why: one box, not a second one over it.
    if (!aFailed.IsEmpty() && !(wParam == 0 && lParam == 1)) {
        CString StrText = L"同步板块添加失败:\r\n";
        for (INT_PTR i = 0; i < aFailed.GetSize(); ++i)
            StrText += L"    " + aFailed[i];
        ReportFailedBlocks(StrText);
    }
    return 1;
}

LRESULT CIoViewSyncExcel::OnSyncNotice(WPARAM wParam, LPARAM)
{
    // As in OnSheetGone, the handler takes over the object in wParam and frees it once the box has
    // been shown.
    std::unique_ptr<T_SyncNotice> pNotice(reinterpret_cast<T_SyncNotice*>(wParam));
    if (pNotice)
        ShowNotice(*pNotice);
    return 1;
}
