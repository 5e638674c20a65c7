// The message-box and toast wrappers hand the skinned boxes the right owner, texts,
// type, skin flag and extra text.
#include "app/AppServices.h"
#include "app/PlexarApp.h"
#include "ctrlpack/SkinManager.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

namespace {

// Calls the message-box and toast wrappers with both output sinks replaced and compares the
// arguments that arrive there. A Recorder keeps the last box and the last toast, so a test reads
// them before its next call of the same kind. LanguageScope and Recorder change process-wide state
// and put the old value back in their destructors, which also holds when an assertion leaves a
// test early.
struct BoxCall {
    HWND owner = nullptr;
    std::wstring text, caption, extra;
    int type = -1;
    bool white = false;
};

// Both sinks capture this, so a Recorder must stay where it was built until its destructor has put
// the old sinks back; a copy would restore them a second time.
struct Recorder {
    BoxCall box;
    int boxes = 0;
    std::vector<std::wstring> toastTexts;
    HWND centerOn = nullptr, parent = nullptr;
    int kind = -1, ms = -1;
    bool white = false, sequence = false;
    app_services::TipsBoxSink oldBox;
    app_services::ToastSink oldToast;
    Recorder()
    {
        oldBox = app_services::SetTipsBoxSink([this](HWND o, std::wstring t, std::wstring c, int ty, bool w,
                                                     std::wstring e) {
            // The braces follow the member order of BoxCall, where extra stands before type, and
            // not the order of the sink's parameters.
            box = {o, t, c, e, ty, w};
            ++boxes;
            // One fixed answer, even for box types without a No button, lets the first test see
            // that the wrappers return the sink's result unchanged.
            return IDNO;
        });
        oldToast = app_services::SetToastSink([this](HWND c, HWND p, std::vector<std::wstring> t, int k, bool w,
                                                     int m, bool s) {
            centerOn = c, parent = p, toastTexts = t, kind = k, white = w, ms = m, sequence = s;
        });
    }
    ~Recorder()
    {
        app_services::SetTipsBoxSink(oldBox);
        app_services::SetToastSink(oldToast);
    }
};

struct LanguageScope {
    // The old language is read in the initializer list, before the body sets the new one.
    explicit LanguageScope(E_LanguageType e) : old(CLanguage::GetInistance().GetLanguageType())
    {
        CLanguage::GetInistance().SetLanguageType(e);
    }
    ~LanguageScope() { CLanguage::GetInistance().SetLanguageType(old); }
    E_LanguageType old;
};

TEST(AppServices, MessageBoxWrappersPassTypeTextsAndCaption)
{
    LanguageScope traditional(ELTTraditionalChinese);
    const std::wstring simplified = L"数据错误";
    const std::wstring converted = LgConvertTS(simplified.c_str()).GetString();
    ASSERT_NE(converted, simplified);  // the table below relies on a visible conversion

    Recorder rec;
    // Only compared, so it need not be a real window.
    const HWND owner = reinterpret_cast<HWND>(0x1234);
    struct Case {
        const char* what;
        // Lambdas without captures convert to this plain pointer, which lets wrappers with
        // different parameters share one table.
        int (*call)(HWND, const wchar_t*);
        // False for TipsMessage, which takes no owner; the active window is expected then.
        bool ownerPassed;
        std::wstring caption, extra;
        int type;
        bool convertedText;
    };
    const Case cases[] = {
        {"Ex converted", [](HWND o, const wchar_t* t) { return TipsMessageBoxEx(o, t, L"标题", MB_YESNO, true, L"说明"); },
         true, L"標題", L"說明", MB_YESNO, true},
        {"Ex as given", [](HWND o, const wchar_t* t) { return TipsMessageBoxEx(o, t, L"标题", MB_OKCANCEL, false, nullptr); },
         true, L"标题", L"", MB_OKCANCEL, false},
        {"TipsMessage", [](HWND, const wchar_t* t) { return TipsMessage(t, MB_ICONEXCLAMATION); }, false, L"", L"",
         MB_ICONEXCLAMATION, true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.call(owner, simplified.c_str()), IDNO) << c.what;
        EXPECT_EQ(rec.box.text, c.convertedText ? converted : simplified) << c.what;
        EXPECT_EQ(rec.box.caption, c.caption) << c.what;
        EXPECT_EQ(rec.box.extra, c.extra) << c.what;
        EXPECT_EQ(rec.box.type, c.type) << c.what;
        if (c.ownerPassed)
            EXPECT_EQ(rec.box.owner, owner) << c.what;
        else
            EXPECT_EQ(rec.box.owner, ::GetActiveWindow()) << c.what;
    }
}

TEST(AppServices, MissingCaptionIsTheApplicationTitleAndNullTextIsEmpty)
{
    Recorder rec;
    TipsMessageBoxEx(nullptr, nullptr, nullptr, MB_OK, false, nullptr);
    EXPECT_EQ(rec.box.owner, nullptr);
    EXPECT_EQ(rec.box.text, L"");
    // The null check keeps std::wstring from being built from a null pointer.
    EXPECT_EQ(rec.box.caption, std::wstring(AfxGetAppName() ? AfxGetAppName() : L""));
}

TEST(AppServices, SkinFlagIsWhiteOnlyForSkinOne)
{
    Recorder rec;
    // The skin is process-wide; the EXPECT checks do not leave the test, so the restoring call at
    // the end is reached after a failed one too.
    const int old = CSkinManager::GetSkinType();
    for (int skin : {0, 1}) {
        CSkinManager::Ins()->ChangeSkinType(skin, CString(), false);
        TipsMessage(L"x", MB_OK);
        EXPECT_EQ(rec.box.white, skin == 1);
        ShowToastMessage(L"y");
        EXPECT_EQ(rec.white, skin == 1);
    }
    CSkinManager::Ins()->ChangeSkinType(old, CString(), false);
}

TEST(AppServices, ToastsAreNotConvertedAndCarryKindAndTime)
{
    LanguageScope traditional(ELTTraditionalChinese);
    Recorder rec;
    const HWND where = reinterpret_cast<HWND>(0x42);
    // Traditional Chinese is on, where the box wrappers convert this same text; the toast must
    // still carry the simplified one.
    ShowToastMessage(L"数据错误");
    EXPECT_EQ(rec.toastTexts, std::vector<std::wstring>{L"数据错误"});
    EXPECT_EQ(rec.kind, 0);
    EXPECT_EQ(rec.ms, 2000);
    EXPECT_FALSE(rec.sequence);
    // Kind 3 and 1500 ms differ from the 0 and 2000 of the plain call, so a default used in their
    // place would show.
    ShowToastMessageAt(where, L"完成", 3, 1500);
    EXPECT_EQ(rec.centerOn, where);
    EXPECT_EQ(rec.parent, ::GetActiveWindow());
    EXPECT_EQ(rec.kind, 3);
    EXPECT_EQ(rec.ms, 1500);
    ShowToastSequenceAt(where, {L"一", L"二"}, 2, 900);
    EXPECT_TRUE(rec.sequence);
    EXPECT_EQ(rec.toastTexts.size(), 2u);
}

} // namespace
