// The user's private data: the service keeps the contents of the private folder as one zip
// archive; after a login it is fetched from the address the authentication client knows and
// unpacked over the private folder, on a worker so the window stays responsive.
#pragma once

#include "afxstr.h"

#include <atomic>
#include <thread>

class CPrivateDataDownload {
public:
    enum EResult { EPending = 0, ENoAddress, EDownloadFailed, ERefused, EUnpackFailed, EDone };

    CPrivateDataDownload() = default;
    ~CPrivateDataDownload();  // waits for a download in hand
    CPrivateDataDownload(const CPrivateDataDownload&) = delete;
    CPrivateDataDownload& operator=(const CPrivateDataDownload&) = delete;

    // Fetches StrUrl into "<StrFolder>/<user>.zip" and unpacks it into StrFolder; the archive
    // goes once unpacked. An empty address does nothing. A download already in hand stays the
    // only one (false).
    bool Start(const CString& StrUrl, const CString& StrFolder, const CString& StrUser);
    // Waits for the worker; the outcome.
    EResult Wait();
    EResult GetResult() const { return m_eResult.load(); }

    // The archive's file name for a user: the name itself, or "userdata" when it could name
    // a path of its own.
    static CString ArchiveName(const CString& StrUser);
    // The work itself, on the calling thread.
    static EResult Run(const CString& StrUrl, const CString& StrFolder, const CString& StrUser);

private:
    std::thread m_Worker;
    std::atomic<EResult> m_eResult{EPending};
};

// The one download of the program (the login dialogs and the main frame); it outlives them.
CPrivateDataDownload& TheUserPrivateDataDownload();
