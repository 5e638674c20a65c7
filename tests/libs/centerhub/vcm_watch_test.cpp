// The user's VCM watch list: what a new user starts with, the system entries at the head and
// not deletable, enable / add / delete, the list kept per user across logins, and a damaged
// file set aside.
#include "centerhub_test_util.h"

#include "centerhub/VcmWatchList.h"
#include "quotemodel/Merch.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <fstream>
#include <string>
#include <vector>

using namespace centerhub_test;

namespace {

// Writes each entry as its code with "+" if enabled or "-" if not, in list order, so that one
// comparison covers membership, order and flags: a disabled 00700 becomes "00700-". Each entry
// must have its merchandise, as the pointer is used unchecked.
std::vector<std::wstring> Codes(const CVcmWatchList& l)
{
    std::vector<std::wstring> v;
    for (const T_VcmWatchEntry& e : l.GetEntries())
        v.push_back(std::wstring(e.m_pMerch->GetCode().GetString()) + (e.m_iEnable ? L"+" : L"-"));
    return v;
}

}  // namespace

TEST(VcmWatch, SystemEntriesLeadAndStayPerUser)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "vcmwatch");
    ManagerHolder m(CreateCenterManager(c));
    EXPECT_EQ(m->GetVcmWatchList(), nullptr) << "no user yet";
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    // Fetched anew after each login below; once logged out the manager returns null, so this
    // pointer is used only during alice's first session.
    CVcmWatchList* l = m->GetVcmWatchList();
    ASSERT_NE(l, nullptr);
    // A new user: the two system entries, then the shares under the mechanism.
    EXPECT_EQ(Codes(*l), (std::vector<std::wstring>{L"HSICC+", L"HHICC+", L"00700+", L"09988+"}));
    CMerch* hsicc = Find(m.p, 2006, L"HSICC");
    CMerch* hhicc = Find(m.p, 2006, L"HHICC");
    CMerch* tencent = Find(m.p, 2002, L"00700");
    CMerch* hsbc = Find(m.p, 2002, L"00005");
    ASSERT_TRUE(hsicc && hhicc && tencent && hsbc);
    EXPECT_TRUE(CVcmWatchList::IsSystemEntry(hhicc));
    EXPECT_FALSE(CVcmWatchList::IsSystemEntry(tencent));
    // The steps build on each other, so their order matters: "after" is the whole list once this
    // step and all before it have run. A new entry goes to the end, enabled, and a call that
    // returns false leaves the list as it was.
    const struct {
        const char* name;
        std::function<bool()> op;
        bool result;
        std::vector<std::wstring> after;
    } steps[] = {
        {"disable", [&] { return l->SetFlag(tencent, 0); }, true, {L"HSICC+", L"HHICC+", L"00700-", L"09988+"}},
        {"add", [&] { return l->Add(hsbc); }, true, {L"HSICC+", L"HHICC+", L"00700-", L"09988+", L"00005+"}},
        {"add again", [&] { return l->Add(hsbc); }, false, {L"HSICC+", L"HHICC+", L"00700-", L"09988+", L"00005+"}},
        {"a system entry is not deleted", [&] { return l->Remove(hhicc); }, false,
         {L"HSICC+", L"HHICC+", L"00700-", L"09988+", L"00005+"}},
        {"a system entry may be disabled", [&] { return l->SetFlag(hsicc, 0); }, true,
         {L"HSICC-", L"HHICC+", L"00700-", L"09988+", L"00005+"}},
        {"delete", [&] { return l->Remove(tencent); }, true, {L"HSICC-", L"HHICC+", L"09988+", L"00005+"}},
        {"delete what is not listed", [&] { return l->Remove(tencent); }, false, {L"HSICC-", L"HHICC+", L"09988+", L"00005+"}},
        {"enable what is not listed", [&] { return l->SetFlag(tencent, 1); }, false,
         {L"HSICC-", L"HHICC+", L"09988+", L"00005+"}},
    };
    for (const auto& s : steps) {
        SCOPED_TRACE(s.name);
        // The operation runs here and not when the table is built, so it has to come before the
        // list is read.
        EXPECT_EQ(s.op(), s.result);
        EXPECT_EQ(Codes(*l), s.after);
    }
    // Committed while alice is still logged in; her second login below must find these edits.
    ASSERT_TRUE(l->CommitChange());
    // Another user starts afresh; alice finds her list again.
    m->Logout();
    EXPECT_EQ(m->GetVcmWatchList(), nullptr);
    ASSERT_TRUE(m->OfflineLogin(L"bob", error));
    EXPECT_EQ(Codes(*m->GetVcmWatchList()), (std::vector<std::wstring>{L"HSICC+", L"HHICC+", L"00700+", L"09988+"}));
    m->Logout();
    ASSERT_TRUE(m->OfflineLogin(L"alice", error));
    // The deleted 00700 does not come back from the defaults, and the disabled HSICC stays
    // disabled.
    EXPECT_EQ(Codes(*m->GetVcmWatchList()), (std::vector<std::wstring>{L"HSICC-", L"HHICC+", L"09988+", L"00005+"}));
}

TEST(VcmWatch, ADamagedFileIsSetAsideAndTheDefaultsTaken)
{
    T_CenterConfig c = ManualConfig(10, 0, 7, "vcmwatch-damaged");
    const std::filesystem::path folder = std::filesystem::path(std::string(CW2A(c.m_StrPrivateRoot, CP_UTF8))) / "carol";
    std::filesystem::create_directories(folder);
    {
        // The inner scope closes the stream, so the text is on disk before the login reads it.
        std::ofstream f(folder / "vcm_watch.xml");
        f << "<XMLDATA data=\"vcm_watch\"><merch market=\"2002\" code=\"00005\"";  // cut short
    }
    ManagerHolder m(CreateCenterManager(c));
    CString error;
    ASSERT_TRUE(m->OfflineLogin(L"carol", error));
    ASSERT_NE(m->GetVcmWatchList(), nullptr);
    // The broken file named 00005, which is not in the list: nothing is taken from a file that
    // cannot be read whole.
    EXPECT_EQ(Codes(*m->GetVcmWatchList()), (std::vector<std::wstring>{L"HSICC+", L"HHICC+", L"00700+", L"09988+"}));
    int aside = 0;
    // rfind with position 0 tests for a prefix. Files whose name begins with "vcm_watch.xml" but
    // goes on after it count 1; the plain name counts 0, so it does not matter whether a new one
    // has been written.
    for (const auto& e : std::filesystem::directory_iterator(folder))
        aside += e.path().filename().string().rfind("vcm_watch.xml", 0) == 0 && e.path().filename() != "vcm_watch.xml";
    EXPECT_EQ(aside, 1);
}
