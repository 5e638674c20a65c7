/*
 * Fetches a user's private data archive and unpacks it into a folder, on one worker thread at a
 * time. Start launches Run, which downloads, checks the entry names and only then unpacks; the
 * outcome is left in m_eResult, where EPending marks a run still going, and Wait joins the thread
 * and returns it.
 */
#include "dialog/login/PrivateDataDownload.h"

#include "commonlib/HttpReq.h"
#include "commonlib/Zip.h"
#include "afx.h"

#include <algorithm>
#include <cctype>
#include <string>
#include <vector>

namespace {
// Files of the installation itself that live in the private folder: never replaced by an
// archive from outside.
bool IsInstallationFile(std::string name)
{
    // Windows ignores case in file names, so "Seal.KEY" has to match as well.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    return name == "seal.key" || name == "userinfo.xml";
}
} // namespace

CPrivateDataDownload::~CPrivateDataDownload()
{
    // The worker writes to this object, and destroying a joinable std::thread ends the program, so
    // the destructor waits.
    if (m_Worker.joinable())
        m_Worker.join();
}

CString CPrivateDataDownload::ArchiveName(const CString& StrUser)
{
    // The name becomes part of a path: "tom" gives "tom.zip", while "a/b" falls back to the fixed
    // name.
    if (StrUser.IsEmpty() || StrUser == L"." || StrUser == L".." || StrUser.FindOneOf(L"/\\:") >= 0)
        return L"userdata.zip";
    return StrUser + L".zip";
}

CPrivateDataDownload::EResult CPrivateDataDownload::Run(const CString& StrUrl, const CString& StrFolder,
                                                        const CString& StrUser)
{
    if (StrUrl.IsEmpty() || StrFolder.IsEmpty())
        return ENoAddress;
    CString StrDir = StrFolder;
    if (StrDir.Right(1) != L"/" && StrDir.Right(1) != L"\\")
        StrDir += L"/";
    const CString StrZip = StrDir + ArchiveName(StrUser);
    WebClient client(L"Mozilla/5.0");
    client.SetTimeouts(100, 200);
    if (!client.DownloadFile(StrUrl, StrZip))
        return EDownloadFailed;  // the client leaves no partial file
    std::vector<std::string> names;
    // An archive whose entries cannot be listed is refused too.
    bool bRefused = !CMyZip::ListEntries(StrZip, names);
    for (const std::string& n : names)
        bRefused = bRefused || IsInstallationFile(n);
    if (bRefused) {
        ::DeleteFileW(StrZip);
        return ERefused;
    }
    // Unpacking refuses an archive with a name leading out of the folder, before it writes.
    if (!CMyZip::Zip_UnPackFiles(StrZip, StrDir))
        return EUnpackFailed;  // the archive stays for a look
    ::DeleteFileW(StrZip);
    return EDone;
}

bool CPrivateDataDownload::Start(const CString& StrUrl, const CString& StrFolder, const CString& StrUser)
{
    if (m_Worker.joinable()) {
        if (m_eResult.load() == EPending)
            return false;
        // A finished thread stays joinable, and assigning over it would end the program.
        m_Worker.join();
    }
    if (StrUrl.IsEmpty()) {
        m_eResult = ENoAddress;
        return true;
    }
    // Set before the thread starts; afterwards it could overwrite the worker's result.
    m_eResult = EPending;
    m_Worker = std::thread([this, StrUrl, StrFolder, StrUser] { m_eResult = Run(StrUrl, StrFolder, StrUser); });
    return true;
}

CPrivateDataDownload::EResult CPrivateDataDownload::Wait()
{
    if (m_Worker.joinable())
        m_Worker.join();
    return m_eResult.load();
}

CPrivateDataDownload& TheUserPrivateDataDownload()
{
    // Destroyed at program exit, which therefore waits for a download still running.
    static CPrivateDataDownload s_Download;
    return s_Download;
}
