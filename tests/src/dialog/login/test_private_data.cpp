// The user's private data archive: fetched from the tests' local HTTP server and unpacked
// only inside the private folder.
#include "afx.h"
#include "commonlib/Zip.h"
#include "dialog/login/PrivateDataDownload.h"
#include "platform_test_http.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace fs = std::filesystem;

namespace {

// Binary mode keeps the bytes as they are on disk, which MakeZip needs to hand on a whole archive.
// A file that can't be opened gives an empty string, not an error.
std::string ReadAll(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// A zip of the given files (name -> text); "../" may stand in a name through the "zz_" spelling.
std::string MakeZip(const fs::path& work, const std::vector<std::pair<std::string, std::string>>& files)
{
    // Each archive starts from an empty work folder, so none of them holds files left by the call
    // before.
    fs::remove_all(work);
    fs::create_directories(work);
    std::vector<std::wstring> names;
    for (const auto& f : files) {
        std::ofstream(work / f.first, std::ios::binary) << f.second;
        names.push_back(fs::path(f.first).wstring());
    }
    // The zip lies beside the work folder, outside the files being packed. Each call uses the same
    // name, so the bytes are read into memory before returning.
    const fs::path zip = work.parent_path() / "made.zip";
    EXPECT_TRUE(CMyZip::Zip_PackFiles(zip.wstring().c_str(), work.wstring().c_str(), names));
    std::string bytes = ReadAll(zip);
    // Both spellings have three bytes, so the lengths and offsets inside the zip stay right. The
    // loop reaches each place where the format stores the name: "zz_evil.txt" becomes
    // "../evil.txt" in the entry's header and in the central directory.
    for (size_t at = bytes.find("zz_"); at != std::string::npos; at = bytes.find("zz_", at))
        bytes.replace(at, 3, "../");
    return bytes;
}

} // namespace

TEST(PrivateData, UnpackedOnlyInsideThePrivateFolder)
{
    const fs::path root = fs::temp_directory_path() / ("private-data-" + std::to_string(::GetCurrentProcessId()));
    fs::remove_all(root);
    const fs::path work = root / "work";
    const std::string good = MakeZip(work, {{"a.txt", "A"}, {"b.txt", "B"}});
    const std::string escape = MakeZip(work, {{"ok.txt", "o"}, {"zz_evil.txt", "E"}});
    const std::string key = MakeZip(work, {{"seal.key", "K"}});
    // The handler captures the archives by reference. They are declared before the server, so they
    // outlive it.
    testhttp::LocalHttpServer server([&](const testhttp::Request& rq) {
        testhttp::Reply r;
        r.contentType = "application/zip";
        if (rq.path == "/good")
            r.body = good;
        else if (rq.path == "/escape")
            r.body = escape;
        else if (rq.path == "/key")
            r.body = key;
        else
            r.status = 404;
        return r;
    });
    // The user's name also names the downloaded zip: a failed unpacking leaves ann.zip and not
    // even the harmless ok.txt, while a refused archive leaves nothing.
    const struct {
        std::string path;  // empty: no address
        std::wstring user;
        CPrivateDataDownload::EResult result;
        std::vector<std::string> files;  // what the private folder holds afterwards
    } cases[] = {
        {"/good", L"ann", CPrivateDataDownload::EDone, {"a.txt", "b.txt"}},
        {"/good", L"../up", CPrivateDataDownload::EDone, {"a.txt", "b.txt"}},
        {"/escape", L"ann", CPrivateDataDownload::EUnpackFailed, {"ann.zip"}},
        {"/key", L"ann", CPrivateDataDownload::ERefused, {}},
        {"/missing", L"ann", CPrivateDataDownload::EDownloadFailed, {}},
        {"", L"ann", CPrivateDataDownload::ENoAddress, {}},
    };
    for (const auto& c : cases) {
        // The private folder lies one level below home, so a name that climbs by one "../" would
        // land in home, where the last two checks look.
        const fs::path folder = root / "home" / "private";
        fs::remove_all(root / "home");
        fs::create_directories(folder);
        CPrivateDataDownload download;
        const CString url = c.path.empty() ? CString() : CString(server.WUrl(c.path).c_str());
        // Start succeeds even without an address; the outcome comes from Wait.
        ASSERT_TRUE(download.Start(url, CString(folder.wstring().c_str()), CString(c.user.c_str())));
        EXPECT_EQ(download.Wait(), c.result) << c.path;
        std::vector<std::string> files;
        for (const auto& e : fs::directory_iterator(folder))
            files.push_back(e.path().filename().string());
        // A directory iterator gives no fixed order, so the names are sorted to match the table.
        std::sort(files.begin(), files.end());
        EXPECT_EQ(files, c.files) << c.path;
        if (c.result == CPrivateDataDownload::EDone) {
            EXPECT_EQ(ReadAll(folder / "a.txt"), "A");
        }
        EXPECT_FALSE(fs::exists(root / "home" / "evil.txt"));
        EXPECT_FALSE(fs::exists(root / "home" / "up.zip"));
    }
    fs::remove_all(root);
}
