/*
 * Registers the font files named in an XML list with Windows and unregisters them when the store
 * is destroyed. The constructor runs LoadFontFile and then InstallFonts; the accepted names pass
 * between them in m_aListedFiles, while m_aInstalledFonts keeps the full paths that RemoveFonts
 * needs later. GetInstance gives null before Create has run and again after the process-wide store
 * is destroyed.
 */
#include "dialog/settings/FontList.h"

#include "commonlib/CodeConvert.h"
#include "commonlib/PathFactory.h"
#include <tinyxml.h>

namespace {
CFontList* g_pFontList = nullptr;
}

void CFontList::Create()
{
    static CFontList s_List;
    g_pFontList = &s_List;
}

CFontList* CFontList::GetInstance()
{
    return g_pFontList;
}

CFontList::CFontList() : CFontList(CPathFactory::GetPublicConfigPath() + L"font.xml", CPathFactory::GetFontPath()) {}

CFontList::CFontList(const CString& StrListFile, const CString& StrFontFolder)
    : m_StrListFile(StrListFile), m_StrFontFolder(StrFontFolder)
{
    // File names are appended directly, so "D:\Fonts" has to become "D:\Fonts/" first. An empty
    // folder stays empty.
    if (!m_StrFontFolder.IsEmpty() && m_StrFontFolder.Right(1) != L"/" && m_StrFontFolder.Right(1) != L"\\")
        m_StrFontFolder += L"/";
    LoadFontFile();
    InstallFonts();
}

CFontList::~CFontList()
{
    RemoveFonts();
    // A store built directly over another list file leaves the process-wide pointer alone.
    if (g_pFontList == this)
        g_pFontList = nullptr;
}

bool CFontList::IsPlainFileName(const CString& StrName)
{
    if (StrName.IsEmpty() || StrName == L"." || StrName == L"..")
        return false;
    // The colon rules out drive forms such as "C:a.ttf", which contain no slash.
    return StrName.FindOneOf(L"/\\:") < 0;
}

void CFontList::LoadFontFile()
{
    m_aListedFiles.RemoveAll();
    TiXmlDocument Doc;
    const CStringA StrPath(CW2A(m_StrListFile, CP_UTF8));
    if (StrPath.IsEmpty() || !Doc.LoadFile(StrPath.GetString(), TIXML_ENCODING_UTF8))
        return;
    TiXmlElement* pRoot = Doc.RootElement();
    if (!pRoot || std::string(pRoot->Value()) != "XMLDATA")
        return;
    for (TiXmlElement* p = pRoot->FirstChildElement("font"); p; p = p->NextSiblingElement("font")) {
        const char* pszFile = p->Attribute("file");
        if (!pszFile || !*pszFile)
            continue;
        const CString StrName(MultiChar2Unicode(65001, pszFile).c_str());
        if (!IsPlainFileName(StrName)) {
            TRACE(L"font.xml: \"%s\" is not a plain file name in the font folder; skipped\n", StrName.GetString());
            continue;
        }
        m_aListedFiles.Add(StrName);
    }
}

int CFontList::InstallFonts()
{
    int iCount = 0;
    for (INT_PTR i = 0; i < m_aListedFiles.GetSize(); ++i) {
        const CString StrPath = m_StrFontFolder + m_aListedFiles[i];
        // The call returns the number of fonts added, 0 on failure. Keeping only the successes
        // lets RemoveFonts undo exactly these.
        if (AddFontResourceW(StrPath) != 0) {
            m_aInstalledFonts.Add(StrPath);
            ++iCount;
        }
    }
    // Emptied so that a second call without a new LoadFontFile installs nothing twice and returns
    // 0.
    m_aListedFiles.RemoveAll();
    if (iCount > 0)
        BroadcastFontChange();
    return iCount;
}

void CFontList::RemoveFonts()
{
    for (INT_PTR i = 0; i < m_aInstalledFonts.GetSize(); ++i)
        RemoveFontResourceW(m_aInstalledFonts[i]);
    if (m_aInstalledFonts.GetSize() > 0)
        BroadcastFontChange();
    m_aInstalledFonts.RemoveAll();
}

void CFontList::BroadcastFontChange()
{
    ++m_iBroadcasts;
    ::SendMessage(HWND_BROADCAST, WM_FONTCHANGE, 0, 0);
}
