// The formula manager's files: export of one user formula as a scrambled group file, and
// import of a group file (scrambled or plain) or of a single-formula file.
#include "dialog/formula/DlgFormularManager.h"

#include "app/AppServices.h"
#include "app/FileScrambler.h"
#include "commonlib/CodeFile.h"
#include "commonlib/XmlHelper.h"
#include "indicalc/FormulaLib.h"
#include "quotemodel/Language.h"

#include <memory>

namespace {

// Moves formulas between the library's user store and files on disk. Export takes the formula
// selected in the current pane, writes it as plain XML and then scrambles that file in place.
// Import decodes and parses a temporary copy of the chosen file and takes one formula from it,
// provided the library does not know the name yet. Both import formats end in the same order:
// store, hot key, remembered name, refill.
CString FmFilesTr(LPCTSTR pszKey, LPCTSTR pszText) { return CLanguage::GetInistance().TranslateText(pszKey, pszText); }

// The process's current folder, put back when the file dialog moved it.
class CFmKeepCurrentFolder {
public:
    // Reads the folder at construction, so the object must exist before the file dialog runs. If
    // the folder cannot be read the string stays empty and Restore does nothing.
    CFmKeepCurrentFolder()
    {
        wchar_t sz[MAX_PATH] = {};
        if (::GetCurrentDirectoryW(MAX_PATH - 1, sz) > 0)
            m_StrFolder = sz;
    }
    void Restore() const
    {
        if (!m_StrFolder.IsEmpty())
            ::SetCurrentDirectoryW(m_StrFolder);
    }

private:
    CString m_StrFolder;
};

}  // namespace

bool CDlgFormularManager::AskSavePath(const CString& StrName, CString& StrPath)
{
    CFmKeepCurrentFolder Folder;
    const CString StrFilter = FmFilesTr(L"dlgformularmanager_856_0", L"用户指标文件(*.xml)") + L"|*.xml||";
    // The default extension is added when the user types none: "MA" comes back as "MA.xml", an
    // ending that import accepts.
    CFileDialog Dlg(FALSE, L"xml", StrName, 0, StrFilter, this);
    if (Dlg.DoModal() != IDOK)
        return false;
    // Restoring before the path is read is harmless, because GetPathName returns a full path that
    // does not depend on the current folder.
    Folder.Restore();
    StrPath = Dlg.GetPathName();
    return !StrPath.IsEmpty();
}

bool CDlgFormularManager::AskOpenPath(CString& StrPath)
{
    CFmKeepCurrentFolder Folder;
    // "All Files" lets the user pick any extension; ImportFormulaFile turns down the ones it does
    // not handle.
    CFileDialog Dlg(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                    L"xml,exp文件 (*.xml)|*.xml|(*.exp)|*.exp|All Files (*.*)|*.*||", this);
    if (Dlg.DoModal() != IDOK)
        return false;
    Folder.Restore();
    StrPath = Dlg.GetPathName();
    return !StrPath.IsEmpty();
}

// ---- export ------------------------------------------------------------------------------------------

void CDlgFormularManager::OnBtnExport()
{
    CFormularContent* pFormula = GetCurrentSelection();
    if (!pFormula || pFormula->name.IsEmpty())
        return;
    // The password is asked before the path, so a refusal ends the export before any file is
    // touched.
    if (pFormula->bProtected && !CheckPasswordOf(*pFormula))
        return;
    CString StrPath;
    if (!AskSavePath(pFormula->name, StrPath))
        return;
    if (ExportFormulaFile(StrPath, pFormula))
        EncryptFileInPlace(StrPath);
}

bool CDlgFormularManager::ExportFormulaFile(const CString& StrPath, CFormularContent* pFormula)
{
    if (StrPath.IsEmpty() || !pFormula || !m_pLib || !m_pLib->m_pUserIndex)
        return false;
    CIndexContentXml* pUser = m_pLib->m_pUserIndex;
    T_IndexMapPtr* pEntry = pUser->Get(pFormula->name);
    // The lookup goes by name, so a different formula with the same name could be found; comparing
    // pointers rules that out. The entry's XML element is required because it is what gets
    // written.
    if (!pEntry || pEntry->pContent != pFormula || !pEntry->pElement) {
        AfxMessageBox(L"无法写入文件 " + StrPath + L"：公式不是用户公式。", MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    // Through the XML library: every name is quoted and escaped.
    TiXmlDocument Doc;
    TiXmlElement* pRoot = ConstructPlexarAppXmlDocHeader(Doc, "index", "1.0", "0");
    const int iKind = pEntry->pContent->m_eFormularType;
    CIndexGroup* pGroup = pUser->GetGroup(iKind);
    const bool bKnownKind = iKind == EFTNormal || iKind == EFTCdtChose || iKind == EFTClrKLine || iKind == EFTTradeChose;
    // The last condition protects subs.front() below, which needs at least one subgroup.
    if (pRoot && pGroup && bKnownKind && (!pGroup->HasSubgroups() || !pGroup->subs.empty())) {
        TiXmlElement Group("group1");
        SetXmlAttrW(&Group, "name", pGroup->name.GetString());
        Group.SetAttribute("type", iKind);
        if (pGroup->HasSubgroups()) {
            TiXmlElement Sub("group2");
            SetXmlAttrW(&Sub, "name", pGroup->subs.front().name.GetString());
            // InsertEndChild stores a clone. The store's own element therefore stays untouched,
            // and each local element must be complete before it is inserted into its parent:
            // formula into Sub, Sub into Group, Group into the root.
            Sub.InsertEndChild(*pEntry->pElement);
            Group.InsertEndChild(Sub);
        } else {
            Group.InsertEndChild(*pEntry->pElement);
        }
        pRoot->InsertEndChild(Group);
    }
    if (!SaveTiXmlDoc(Doc, StrPath.GetString())) {
        AfxMessageBox(L"无法写入文件 " + StrPath, MB_OK | MB_ICONEXCLAMATION);
        return false;
    }
    return true;
}

// ---- import ------------------------------------------------------------------------------------------

void CDlgFormularManager::OnBtnImport()
{
    CString StrPath;
    if (AskOpenPath(StrPath))
        ImportFormulaFile(StrPath);
}

// The caller owns the returned file and has to delete it.
CString CDlgFormularManager::MakeWorkingCopy(const CString& StrPath)
{
    wchar_t szFolder[MAX_PATH] = {}, szFile[MAX_PATH] = {};
    // GetTempFileNameW with 0 also creates the file. That is why the copy below must be allowed to
    // overwrite, and why a failed copy deletes it.
    if (::GetTempPathW(MAX_PATH, szFolder) == 0 || ::GetTempFileNameW(szFolder, L"fml", 0, szFile) == 0)
        return CString();
    if (!::CopyFileW(StrPath, szFile, FALSE)) {
        ::DeleteFileW(szFile);
        return CString();
    }
    return szFile;
}

int CDlgFormularManager::ImportFormulaFile(const CString& StrPath)
{
    // Only the text after the last dot counts: "a.b.xml" gives "xml", while "A.XML" gives "XML"
    // and is refused.
    const int iDot = StrPath.ReverseFind(L'.');
    const CString StrExt = iDot >= 0 ? StrPath.Mid(iDot + 1) : CString();
    const bool bSingle = StrExt == L"exp";
    if (!bSingle && StrExt != L"xml")
        return -1;
    // Decoding rewrites the file in place, so it works on a copy and the user's file keeps its
    // content.
    const CString StrWork = MakeWorkingCopy(StrPath);
    if (StrWork.IsEmpty())
        return -1;
    if (bSingle) {
        if (!CCodeFile::DeCodeFile(StrWork.GetString(), 1)) {
            ::DeleteFileW(StrWork);
            return -1;
        }
    } else {
        // A plain group file imports as well as a scrambled one.
        DecryptFileInPlace(StrWork);
    }
    const bool bAdded = bSingle ? ImportSingleFormulaFile(StrWork) : ImportGroupFormulaFile(StrWork);
    // A name that already exists shows two toasts: the importer's own, then this failure.
    ShowToastMessage(LgConvertTS(bAdded ? L"导入指标公式成功！" : L"导入指标公式失败！"), 0, 2000);
    ::DeleteFileW(StrWork);
    // 0 also covers a name already taken and a formula the store did not accept.
    return bAdded ? 1 : 0;
}

bool CDlgFormularManager::ImportSingleFormulaFile(const CString& StrPath)
{
    if (!m_pLib)
        return false;
    TiXmlDocument Doc;
    if (!LoadTiXmlDoc(Doc, StrPath.GetString()) || !Doc.RootElement())
        return false;
    const TiXmlElement* pRoot = Doc.RootElement();
    const TiXmlElement* pUserElement = pRoot->FirstChildElement("user");
    const TiXmlElement* pIndex = pRoot->FirstChildElement("index");
    // The user element only has to be present with a name attribute; its value is not used.
    if (!pUserElement || !pUserElement->Attribute("name") || !pIndex)
        return false;
    // Freed on return; the store keeps its own copy, so nothing may hold on to this pointer.
    auto pContent = std::make_unique<CFormularContent>();
    pContent->InitNew();
    if (!pContent->_FromXml(*pIndex) || pContent->name.IsEmpty())
        return false;
    // Tested before anything is stored, so a clash leaves the store, hot keys and remembered name
    // as they were.
    if (m_pLib->GetFomular(pContent->name)) {
        ShowToastMessage(LgConvertTS(pContent->name +
                                     FmFilesTr(L"dlgformularmanager_852_0", L" :指标已经存在, 导入失败")),
                         0, 2000);
        return false;
    }
    if (!AddToUserStore(*pContent))
        return false;
    AddHotKey(*pContent);
    // Must be set before RefreshAll, which selects the row by this name while refilling.
    m_aStrRemembered[m_iCurrentPane] = pContent->name;
    RefreshAll();
    return true;
}

// Adds at most one formula, however many the file holds.
bool CDlgFormularManager::ImportGroupFormulaFile(const CString& StrPath)
{
    if (!m_pLib)
        return false;
    // pFirst below points into this local object and is valid only until the function returns.
    CIndexContentXml Loaded;
    if (!Loaded.Load(StrPath, false, false))
        return false;
    // The first formula of the first group present, kinds in the panes' order.
    CFormularContent* pFirst = nullptr;
    // The order of this list decides, not the order in the file: with both an EFTTradeChose and an
    // EFTCdtChose formula present, the EFTCdtChose one is taken.
    for (int iKind : {EFTNormal, EFTCdtChose, EFTTradeChose, EFTClrKLine}) {
        CIndexGroup* pGroup = Loaded.GetGroup(iKind);
        if (!pGroup)
            continue;
        for (const CString& StrName : pGroup->AllNames())
            if (T_IndexMapPtr* p = Loaded.Get(StrName); p && p->pContent) {
                pFirst = p->pContent;
                break;
            }
        // The break above leaves only the loop over names; this one ends the loop over kinds, so a
        // later group cannot replace the find.
        if (pFirst)
            break;
    }
    if (!pFirst)
        return false;  // nothing to add: told as a failure
    // A formula of that name stays as it is: an import never replaces one.
    if (m_pLib->GetFomular(pFirst->name)) {
        ShowToastMessage(LgConvertTS(pFirst->name +
                                     FmFilesTr(L"dlgformularmanager_852_0", L" :指标已经存在, 导入失败")),
                         0, 2000);
        return false;
    }
    if (!AddToUserStore(*pFirst))
        return false;
    AddHotKey(*pFirst);
    m_aStrRemembered[m_iCurrentPane] = pFirst->name;
    RefreshAll();
    return true;
}
