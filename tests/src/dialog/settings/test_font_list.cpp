// The font list: the files of font.xml installed from the font folder and removed again, a
// file listed twice added and removed twice, no font-change broadcast for an empty list,
// entries that are not plain file names skipped, and a missing or damaged list that installs
// nothing.
#include "dialog/settings/FontList.h"

#include "afx.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace {

const char* const kFontSource = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono-Bold.ttf";

struct FontFolder {
    std::string root;
    FontFolder()
    {
        char tmpl[] = "/tmp/vexa-fontlist-XXXXXX";
        root = mkdtemp(tmpl);
        std::filesystem::create_directories(root + "/font");
        std::filesystem::copy_file(kFontSource, root + "/font/等宽粗体.ttf");
        std::filesystem::copy_file(kFontSource, root + "/secret.ttf");
    }
    ~FontFolder() { std::filesystem::remove_all(root); }
    CString List(const std::string& body) const
    {
        std::ofstream(root + "/font.xml") << body;
        return CString(CA2W((root + "/font.xml").c_str(), CP_UTF8));
    }
    CString Fonts() const { return CString(CA2W((root + "/font").c_str(), CP_UTF8)); }
};

std::string FontXml(const std::string& entries)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<XMLDATA version=\"1.0\" app=\"plexar\" data=\"font\">" +
           entries + "</XMLDATA>\n";
}

}  // namespace

TEST(FontList, InstallsTheListedFilesAndRemovesThemAgain)
{
    FontFolder folder;
    struct Case {
        const char* what;
        std::string body;
        int installed;
        int broadcastsAtStart;
    } const cases[] = {
        {"one file, Chinese name", FontXml("<font file=\"等宽粗体.ttf\"/>"), 1, 1},
        {"listed twice", FontXml("<font file=\"等宽粗体.ttf\"/><font file=\"等宽粗体.ttf\"/>"), 2, 1},
        {"empty list", FontXml(""), 0, 0},
        {"missing and empty names, other elements", FontXml("<font/><font file=\"\"/><fonts file=\"等宽粗体.ttf\"/>"), 0, 0},
        {"a file that is no font", FontXml("<font file=\"none.ttf\"/>"), 0, 0},
        {"not plain file names", FontXml("<font file=\"../secret.ttf\"/><font file=\"/tmp/x.ttf\"/><font file=\"..\\secret.ttf\"/><font file=\"..\"/>"), 0, 0},
        {"damaged list", "<XMLDATA><font file=\"等宽粗体.ttf\">", 0, 0},
        {"another root", "<FONTS><font file=\"等宽粗体.ttf\"/></FONTS>", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const CString StrList = folder.List(c.body);
        int broadcastsAtEnd = -1;
        {
            CFontList List(StrList, folder.Fonts());
            EXPECT_EQ(List.GetInstalledFonts().GetSize(), c.installed);
            EXPECT_EQ(List.GetFontChangeBroadcasts(), c.broadcastsAtStart);
            if (c.installed > 0) {
                // Installed for this process: the face is there to draw with.
                EXPECT_NE(List.GetInstalledFonts()[0].Find(L"等宽粗体.ttf"), -1);
            }
            List.RemoveFonts();
            broadcastsAtEnd = List.GetFontChangeBroadcasts();
            EXPECT_EQ(List.GetInstalledFonts().GetSize(), 0);
        }
        EXPECT_EQ(broadcastsAtEnd, c.installed > 0 ? 2 : 0);
        if (c.installed > 0) {
            // Removed as often as added: nothing is left to remove.
            EXPECT_FALSE(RemoveFontResourceW(folder.Fonts() + L"/等宽粗体.ttf"));
        }
    }
    // No list at all.
    CFontList Missing(CString(CA2W((folder.root + "/none.xml").c_str(), CP_UTF8)), folder.Fonts());
    EXPECT_EQ(Missing.GetInstalledFonts().GetSize(), 0);
    EXPECT_EQ(Missing.GetFontChangeBroadcasts(), 0);
}

TEST(FontList, PlainFileNames)
{
    struct Case {
        const wchar_t* name;
        bool plain;
    } const cases[] = {
        {L"a.ttf", true}, {L"黑体.ttc", true}, {L"..a.ttf", true}, {L"", false},        {L".", false},
        {L"..", false},   {L"../a.ttf", false}, {L"sub/a.ttf", false}, {L"..\\a.ttf", false}, {L"C:a.ttf", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CFontList::IsPlainFileName(c.name), c.plain) << CStringA(c.name).GetString();
}
