#include "app/SharedTexts.h"

namespace {

template <size_t N>
std::array<CString, N> SharedMakeExcelColumns()
{
    std::array<CString, N> a;
    for (size_t i = 0; i < N; ++i) {
        wchar_t s[3] = {};
        if (i < 26) {
            s[0] = wchar_t(L'A' + i);
        } else {
            s[0] = wchar_t(L'A' + i / 26 - 1);
            s[1] = wchar_t(L'A' + i % 26);
        }
        a[i] = s;
    }
    return a;
}

}  // namespace

const std::array<CString, kSuggestionWordCount> gSuggestionWords = {
    CString(L"买入"), CString(L"卖出"), CString(L"持有"), CString(L"观望")};

CString GetSuggestionWord(int iCode)
{
    return iCode >= 0 && iCode < kSuggestionWordCount ? gSuggestionWords[size_t(iCode)] : CString();
}

const std::array<CString, 78> gExcelColumns78 = SharedMakeExcelColumns<78>();
const std::array<CString, 52> gExcelColumns52 = SharedMakeExcelColumns<52>();

const std::array<CString, 6> gSellListHeaders = {CString(L"序号"),   CString(L"股票代码"), CString(L"股票名称"),
                                                 CString(L"卖出价"), CString(L"卖出时间"), CString(L"卖出原因")};

// "本文件由程序加扰保存请勿手工修改" in GBK.
extern const char gCheckPhrase[] = "\xB1\xBE\xCE\xC4\xBC\xFE\xD3\xC9\xB3\xCC\xD0\xF2\xBC\xD3\xC8\xC5"
                                   "\xB1\xA3\xB4\xE6\xC7\xEB\xCE\xF0\xCA\xD6\xB9\xA4\xD0\xDE\xB8\xC4";
// Constant initialisation: right even for a reader that runs during static initialisation.
const int32_t gCheckPhraseLength = int32_t(sizeof gCheckPhrase - 1);
