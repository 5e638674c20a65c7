// A merchandise change of the K-line view over the embedded market: the new merchandise's
// bars come without a further request, and its board index is the one overlay.
#include "ioview/kline/kline_core_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using klinetest::KLineCenterTest;

namespace {

class KLineBoardIndex : public KLineCenterTest {
protected:
    // Changes the merchandise as the page does and lets the view's timer add the board index.
    void Open(int iMarketId, const wchar_t* pszCode)
    {
        CMerch* p = Find(iMarketId, pszCode);
        ASSERT_NE(p, nullptr) << pszCode;
        view.OnVDataMerchChanged(p->GetMarketId(), p->GetCode(), p);
        for (int i = 0; i < 3; ++i) {
            platform::test::MakeTimersDue(view.m_hWnd);
            Settle();
        }
    }
    std::vector<std::wstring> Overlays() const
    {
        std::vector<std::wstring> a;
        for (INT_PTR i = 0; i < view.m_MerchParamArray.GetSize(); ++i)
            if (!view.m_MerchParamArray[i]->m_bMainMerch)
                a.push_back(view.m_MerchParamArray[i]->m_pMerchNode->GetCode().GetString());
        return a;
    }
};

}  // namespace

TEST_F(KLineBoardIndex, EachChangeReplacesTheBoardIndex)
{
    ASSERT_NO_FATAL_FAILURE(Start());
    const struct {
        int iMarketId;
        const wchar_t* pszCode;
        const wchar_t* pszIndex;
    } steps[] = {
        {1, L"600000", L"000001"},     // Shanghai: the Shanghai composite
        {1001, L"000858", L"399001"},  // Shenzhen main board: the Shenzhen component
        {1008, L"300750", L"399102"},  // ChiNext: its own index
        {1, L"601318", L"000001"},
        {1, L"600036", L"000001"},     // the same board: the index stays, once
    };
    for (const auto& s : steps) {
        ASSERT_NO_FATAL_FAILURE(Open(s.iMarketId, s.pszCode));
        // The change alone asks for the new merchandise's bars (the page's group change
        // forces no update).
        EXPECT_GT(view.Main()->m_iShowCountInFullList, 100) << CStringA(s.pszCode).GetString();
        EXPECT_EQ(Overlays(), std::vector<std::wstring>({s.pszIndex})) << "after " << CStringA(s.pszCode).GetString();
        for (INT_PTR i = 0; i < view.m_aSmartAttendMerchs.GetSize(); ++i) {
            const CString StrCode = view.m_aSmartAttendMerchs[i].m_pMerch->GetCode();
            EXPECT_TRUE(StrCode == s.pszCode || StrCode == s.pszIndex) << "an old index still attended";
        }
    }
}
