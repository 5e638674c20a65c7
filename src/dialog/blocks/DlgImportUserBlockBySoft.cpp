#include "dialog/blocks/DlgImportUserBlockBySoft.h"

#include "app/AppServices.h"
#include "app/PlexarDoc.h"
#include "centerhub/AbsCenterManager.h"
#include "centerhub/UserBlockManager.h"
#include "commdlg.h"
#include "commonlib/Thread.h"
#include "export/ImportUserBlock.h"
#include "ioview/chart/ChartIndexHelpers.h"
#include "quotemodel/Language.h"
#include "quotemodel/MerchManager.h"

#include <chrono>
#include <thread>

// ---- the details ---------------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgImpUserBlockDetails, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgImpUserBlockDetails, CDialogEx)
END_MESSAGE_MAP()

CDlgImpUserBlockDetails::CDlgImpUserBlockDetails(CWnd* pParent) : CDialogEx(IDD, pParent) {}

void CDlgImpUserBlockDetails::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
}

BOOL CDlgImpUserBlockDetails::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_LABELTIP | LVS_EX_GRIDLINES);
    m_List.InsertColumn(0, LgConvertTS(L"商品代码"), LVCFMT_LEFT, 140);
    m_List.InsertColumn(1, LgConvertTS(L"商品名称"), LVCFMT_LEFT, 140);
    FillList();
    ModifyStyleEx(0, WS_EX_LAYOUTRTL);
    return TRUE;
}

void CDlgImpUserBlockDetails::SetSoftUserBlock(const T_SoftUserBlock* pBlock)
{
    if (!pBlock)
        return;
    m_pBlock = pBlock;
    FillList();
}

void CDlgImpUserBlockDetails::ClearSoftUserBlock()
{
    m_pBlock = nullptr;
    if (::IsWindow(m_List.GetSafeHwnd()))
        m_List.DeleteAllItems();
}

void CDlgImpUserBlockDetails::FillList()
{
    if (!m_pBlock || !::IsWindow(m_List.GetSafeHwnd()))
        return;
    SetDlgItemText(IDC_SOFT, m_pBlock->m_StrSoftName);
    CString StrCount;
    StrCount.Format(LgConvertTS(L"个股数：%d"), int(m_pBlock->m_aMerchs.size()));
    SetDlgItemText(IDC_COUNT, StrCount);
    m_List.DeleteAllItems();
    for (const T_SoftMerchItem& Item : m_pBlock->m_aMerchs) {
        const int iRow = m_List.InsertItem(m_List.GetItemCount(), Item.m_StrCode);
        m_List.SetItemText(iRow, 1, Item.m_StrName);
    }
}

// ---- the import dialog -----------------------------------------------------------------------------

IMPLEMENT_DYNAMIC(CDlgImportUserBlockBySoft, CDialogEx)

BEGIN_MESSAGE_MAP(CDlgImportUserBlockBySoft, CDialogEx)
    ON_BN_CLICKED(IDC_IMPORT, &CDlgImportUserBlockBySoft::OnBtnImport)
    ON_BN_CLICKED(IDC_BATCH, &CDlgImportUserBlockBySoft::OnBtnBatchImport)
    ON_BN_CLICKED(IDC_EXIT, &CDlgImportUserBlockBySoft::OnBtnExit)
    ON_BN_CLICKED(IDC_PICK_FOLDER, &CDlgImportUserBlockBySoft::OnBtnPickFolder)
    ON_WM_CLOSE()
    ON_WM_MOVE()
    ON_NOTIFY(NM_CLICK, IDC_LIST, &CDlgImportUserBlockBySoft::OnListClick)
    ON_MESSAGE(UM_SearchProgress, &CDlgImportUserBlockBySoft::OnSearchProgress)
    ON_MESSAGE(UM_SearchFilled, &CDlgImportUserBlockBySoft::OnSearchFilled)
    ON_MESSAGE(UM_SearchEnded, &CDlgImportUserBlockBySoft::OnSearchEnded)
END_MESSAGE_MAP()


CDlgImportUserBlockBySoft::CDlgImportUserBlockBySoft(const CString& StrBlockName, CWnd* pParent)
    : CDialogEx(IDD, pParent), m_StrBlockName(StrBlockName)
{
}

CDlgImportUserBlockBySoft::~CDlgImportUserBlockBySoft()
{
    // A search still running (the window went with its owner) finishes before the scanner goes.
    JoinSearch();
    if (m_pDetails && m_pDetails->GetSafeHwnd())
        m_pDetails->DestroyWindow();
}

void CDlgImportUserBlockBySoft::DoDataExchange(CDataExchange* pDX)
{
    CDialogEx::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_List);
    DDX_Control(pDX, IDC_PROGRESS, m_Progress);
    DDX_Control(pDX, IDC_STATUS, m_Status);
    DDX_Control(pDX, IDC_BATCH, m_BtnBatch);
}

BOOL CDlgImportUserBlockBySoft::OnInitDialog()
{
    CDialogEx::OnInitDialog();
    CLanguage::GetInistance().TranslateDialog(this, IDD);
    m_List.SetExtendedStyle(m_List.GetExtendedStyle() | LVS_EX_FULLROWSELECT | LVS_EX_CHECKBOXES | LVS_EX_GRIDLINES);
    const struct {
        const wchar_t* m_pszCaption;
        int m_iWidth;
    } kColumns[] = {{L"软件", 150}, {L"用户名", 100}, {L"个股数", 100}, {L"详情", 100}};
    for (int i = 0; i < int(sizeof kColumns / sizeof kColumns[0]); ++i)
        m_List.InsertColumn(i, LgConvertTS(kColumns[i].m_pszCaption), LVCFMT_LEFT, kColumns[i].m_iWidth);

    m_pDetails = std::make_unique<CDlgImpUserBlockDetails>(this);
    if (!m_pDetails->Create(CDlgImpUserBlockDetails::IDD, this))
        m_pDetails.reset();
    else
        m_pDetails->ShowWindow(SW_HIDE);

    m_Progress.ShowWindow(SW_HIDE);
    m_BtnBatch.SetTextColor(RGB(0, 0, 255));
    m_BtnBatch.SetBkColor(GetBkgndColor());
    m_Status.SetWindowText(LgConvertTS(L" 正在扫描已安装股票软件的自选股，请稍后..."));
    m_Status.SetTextColor(RGB(0, 0, 0));
    m_Status.SetBkColor(RGB(238, 240, 248));
    m_Status.ShowWindow(SW_HIDE);
    StartSearch(CString());
    return TRUE;
}

void CDlgImportUserBlockBySoft::ShowSearchControls(bool bShow)
{
    m_Progress.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
    m_Status.ShowWindow(bShow ? SW_SHOW : SW_HIDE);
}

void CDlgImportUserBlockBySoft::StartSearch(const CString& StrFolder)
{
    if (m_bSearching)
        return;
    JoinSearch();
    // The rows and the details point into the scanner's results, which the search extends.
    m_List.DeleteAllItems();
    if (m_pDetails) {
        m_pDetails->ClearSoftUserBlock();
        m_pDetails->ShowWindow(SW_HIDE);
    }
    m_bSearching = 1;
    m_Progress.SetPos(0);
    ShowSearchControls(true);
    const HWND hWnd = GetSafeHwnd();
    m_hSearchWnd = hWnd;
    m_SearchThread = std::thread([this, hWnd, StrFolder] {
        SetThreadName("SearchUserBlockFile");
        ::PostMessage(hWnd, UM_SearchProgress, 15, 0);
        bool bFailed = false;
        try {
            RunScans(StrFolder);
        } catch (...) {
            bFailed = true;
        }
        ::PostMessage(hWnd, UM_SearchProgress, 75, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        ::PostMessage(hWnd, UM_SearchProgress, 100, 0);
        ::PostMessage(hWnd, UM_SearchFilled, bFailed ? 1 : 0, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
        ::PostMessage(hWnd, UM_SearchEnded, 0, 0);  // the last thing the thread does
    });
}

void CDlgImportUserBlockBySoft::JoinSearch()
{
    if (m_SearchThread.joinable())
        m_SearchThread.join();
}

void CDlgImportUserBlockBySoft::RunScans(const CString& StrFolder)
{
    if (!StrFolder.IsEmpty()) {
        m_Scanner.ScanUserFolder(StrFolder);
        return;
    }
    m_Scanner.ScanTdx();
    ::PostMessage(m_hSearchWnd, UM_SearchProgress, 45, 0);
    m_Scanner.ScanDzh();
}

LRESULT CDlgImportUserBlockBySoft::OnSearchProgress(WPARAM wParam, LPARAM)
{
    m_Progress.SetPos(int(wParam));
    return 0;
}

LRESULT CDlgImportUserBlockBySoft::OnSearchFilled(WPARAM wParam, LPARAM)
{
    FillSoftList();
    if (wParam)
        ShowToastMessage(LgConvertTS(L"搜索自选股时出错，已找到的自选股列在下面."), 0, 2000);
    return 0;
}

LRESULT CDlgImportUserBlockBySoft::OnSearchEnded(WPARAM, LPARAM)
{
    ShowSearchControls(false);
    JoinSearch();
    m_bSearching = 0;
    return 0;
}

void CDlgImportUserBlockBySoft::FillSoftList()
{
    m_List.DeleteAllItems();
    for (const T_SoftUserBlock& Block : m_Scanner.m_aResults) {
        const int iRow = m_List.InsertItem(m_List.GetItemCount(), Block.m_StrSoftName);
        m_List.SetItemText(iRow, 1, Block.m_StrUserName);
        CString StrCount;
        StrCount.Format(L"%d", int(Block.m_aMerchs.size()));
        m_List.SetItemText(iRow, 2, StrCount);
        m_List.SetItemText(iRow, 3, LgConvertTS(L"查看"));
        m_List.SetItemData(iRow, DWORD_PTR(&Block));
    }
}

void CDlgImportUserBlockBySoft::OnBtnImport()
{
    if (m_bSearching)
        return;
    CUserBlockManager* pBlocks = CUserBlockManager::Instance();
    auto* pDoc = dynamic_cast<CPlexarDoc*>(GetAppDocument());
    CMerchManager* pManager = pDoc && pDoc->m_pAbsCenterManager ? pDoc->m_pAbsCenterManager->GetMerchManager() : nullptr;
    const T_Block* pBlock = pBlocks->GetBlock(m_StrBlockName);
    const INT_PTR iBefore = pBlock ? pBlock->m_aMerchs.GetSize() : 0;
    bool bTicked = false;
    for (int i = 0; i < m_List.GetItemCount(); ++i) {
        if (!m_List.GetCheck(i))
            continue;
        bTicked = true;
        const auto* pSoft = reinterpret_cast<const T_SoftUserBlock*>(m_List.GetItemData(i));
        if (!pSoft)
            continue;
        CArray<CMerch*, CMerch*> aMerchs;
        for (const T_SoftMerchItem& Item : pSoft->m_aMerchs) {
            // The market the list named, so that 000001 of Shenzhen does not become the index.
            CMerch* pMerch = pManager && Item.m_iMarketId >= 0 ? pManager->FindMerch(Item.m_StrCode, Item.m_iMarketId) : nullptr;
            if (pMerch || (FindTradeMerchByCodeAndName(Item.m_StrCode, pMerch) && pMerch))
                aMerchs.Add(pMerch);
        }
        if (!aMerchs.IsEmpty())
            pBlocks->AddMerchsToUserBlock(aMerchs, m_StrBlockName, TRUE, TRUE);
    }
    if (!bTicked) {
        ShowToastMessage(LgConvertTS(L"未选择导入内容"), 0, 2000);
        return;
    }
    // What the block gained: a merchandise already there, or in two lists, counts once.
    pBlock = pBlocks->GetBlock(m_StrBlockName);
    const int iAdded = pBlock ? int(pBlock->m_aMerchs.GetSize() - iBefore) : 0;
    if (iAdded <= 0) {
        ShowToastMessage(LgConvertTS(L"导入自选股失败，没有可添加的新股票"), 0, 2000);
        return;
    }
    CString StrText;
    StrText.Format(LgConvertTS(L"导入自选股数目：%d"), iAdded);
    ShowToastMessage(StrText, 0, 2000);
}

void CDlgImportUserBlockBySoft::OnBtnBatchImport()
{
    RunBatchImport(m_StrBlockName);
}

void CDlgImportUserBlockBySoft::RunBatchImport(const CString& StrBlockName)
{
    ImportUserBlockToGrid(StrBlockName);
}

void CDlgImportUserBlockBySoft::OnBtnExit()
{
    PostMessage(WM_CLOSE);
}

bool CDlgImportUserBlockBySoft::PickFolder(CString& StrFolder)
{
    wchar_t szName[MAX_PATH] = {};
    const CString StrTitle = LgConvertTS(L"请选择其他行情软件的安装目录");
    BROWSEINFOW Info = {};
    Info.hwndOwner = GetSafeHwnd();
    Info.pszDisplayName = szName;
    Info.lpszTitle = StrTitle;
    Info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    PIDLIST_ABSOLUTE pidl = SHBrowseForFolderW(&Info);
    if (!pidl)
        return false;
    wchar_t szPath[MAX_PATH] = {};
    const BOOL bOk = SHGetPathFromIDListW(pidl, szPath);
    ILFree(pidl);
    if (!bOk || !szPath[0])
        return false;
    StrFolder = szPath;
    return true;
}

void CDlgImportUserBlockBySoft::OnBtnPickFolder()
{
    if (m_bSearching)
        return;
    CString StrFolder;
    if (PickFolder(StrFolder))
        StartSearch(StrFolder);
}

void CDlgImportUserBlockBySoft::OnCancel()
{
    if (m_bSearching) {
        TipsMessage(L"文件正在搜索，请稍后退出！", MB_OK | MB_ICONQUESTION);
        return;
    }
    CDialogEx::OnCancel();
}

void CDlgImportUserBlockBySoft::OnClose()
{
    OnCancel();
}

void CDlgImportUserBlockBySoft::OnMove(int x, int y)
{
    CDialogEx::OnMove(x, y);
    if (m_pDetails && m_pDetails->GetSafeHwnd())
        PlaceDetails();
}

void CDlgImportUserBlockBySoft::PlaceDetails()
{
    if (!m_pDetails || !m_pDetails->GetSafeHwnd())
        return;
    CRect rc;
    GetWindowRect(&rc);
    m_pDetails->SetWindowPos(nullptr, rc.right + kDetailsGap, rc.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDlgImportUserBlockBySoft::OnListClick(NMHDR* pNMHDR, LRESULT* pResult)
{
    *pResult = 0;
    const auto* pItem = reinterpret_cast<const NMITEMACTIVATE*>(pNMHDR);
    if (!pItem || pItem->iItem < 0 || pItem->iSubItem != 3 || !m_pDetails)
        return;
    const auto* pSoft = reinterpret_cast<const T_SoftUserBlock*>(m_List.GetItemData(pItem->iItem));
    if (!pSoft)
        return;
    m_pDetails->SetSoftUserBlock(pSoft);
    PlaceDetails();
    m_pDetails->ShowWindow(SW_SHOW);
}
