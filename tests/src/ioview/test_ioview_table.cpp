// The view-type table: every kind of view by id, XML name, group and class; aliases;
// display names that follow the interface language; the menu groups.
#include "ioview/base/IoViewBase.h"
#include "ioview/base/IoViewManager.h"
#include "ioview/report/IoViewReport.h"
#include "quotemodel/Language.h"

#include <gtest/gtest.h>

#include <memory>
#include <set>

namespace {

class VbDerivedReport : public CIoViewReport {
    DECLARE_DYNCREATE(VbDerivedReport)
};
IMPLEMENT_DYNCREATE(VbDerivedReport, CIoViewReport)

// The language restored after a test that switches it.
struct LanguageGuard {
    E_LanguageType old = CLanguage::GetInistance().GetLanguageType();
    ~LanguageGuard()
    {
        CLanguage::GetInistance().SetLanguageType(old);
        CIoViewManager::TranslateIoViewObjects();
    }
};

}  // namespace

TEST(IoViewTable, EveryXmlNameCreatesItsClass)
{
    ASSERT_EQ(CIoViewManager::GetIoViewObjectCount(), 76);
    ASSERT_EQ(CIoViewManager::GetIoViewObjects(), CIoViewManager::GetIoViewObject(0));
    int iCreated = 0;
    for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i) {
        const T_IoViewObject* pObject = CIoViewManager::GetIoViewObject(i);
        SCOPED_TRACE(std::string(CT2A(pObject->m_StrXmlName, CP_UTF8)));
        const T_IoViewObject* pByName = CIoViewManager::FindIoViewObjectByXmlName(pObject->m_StrXmlName);
        ASSERT_NE(pByName, nullptr);
        ASSERT_NE(pObject->m_pRuntimeClass, nullptr);
        ASSERT_EQ(pByName->m_pRuntimeClass, pObject->m_pRuntimeClass);
        std::unique_ptr<CObject> pNew(pByName->m_pRuntimeClass->CreateObject());
        auto* pView = dynamic_cast<CIoViewBase*>(pNew.get());
        ASSERT_NE(pView, nullptr);
        EXPECT_EQ(CIoViewManager::GetIoViewString(pView), pObject->m_StrXmlName);
        EXPECT_EQ(pView->GetIoViewXmlName(), pObject->m_StrXmlName);
        // What a view writes as its kind reads back as the same kind; these views have no
        // default element.
        static const std::set<UINT> kNoDefault = {
            33415,  // the add-user-block panel
            33417,  // the containers
            33419,
            33428,  // the indicator-trend view
            33431,  // the curated list
            33380,  // the compact Hong Kong panel
            33401,  // the short-term monitor
            33372,  // the valuation panel
            33406,  // the graph host
            33363,  // the ranking board: a new one shows its first board
            33430,  // the tiny quote table
            33361,  // the extended Hong Kong panel
            33421,  // the A/H comparison
            33426,  // the bull/bear contract report
            33360,  // the finance data panel
            33379,  // the Hong Kong single-security panel
            33383,  // the warrants report: empty until a source fills it
            33387,  // the main warrants list
            33385,  // the Hong Kong turnover statistics
            33365,  // the Hong Kong buy/sell panel
            33418,  // the broker board
            33364,  // the futures report: empty until a product is searched
            33427,  // the composite board: a new one ranks its first tab
            33424,  // the block member list
            33359,  // the market-profile hourglass
            33378,  // the composite ranking board: built from its page element
            33384,  // the market profile from ticks
            33402,  // the multi-cycle grid: built from its page element
            33420,  // the merchandise grid: built from its page element
            33382,  // the options T-quote: its code comes from its page element
            33405,  // the new-stock report: its mode comes from its view manager
            33423,  // the merchandise ecotope: it follows its page's merchandise
        };
        const bool bNoDefault = kNoDefault.count(pObject->m_uID) > 0;
        if (bNoDefault)
            EXPECT_TRUE(pView->GetDefaultXML().IsEmpty());
        else
            EXPECT_NE(pView->GetDefaultXML().Find(L"IoViewType=\"" + pObject->m_StrXmlName + L"\""), -1);
        ++iCreated;
    }
    EXPECT_EQ(iCreated, CIoViewManager::GetIoViewObjectCount());
}

TEST(IoViewTable, IdsAreUniqueAndAliasesMapToTheChartViews)
{
    std::set<UINT> ids;
    for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i) {
        const UINT uId = CIoViewManager::GetIoViewObject(i)->m_uID;
        EXPECT_TRUE(ids.insert(uId).second) << uId;
        EXPECT_TRUE(uId >= 33351 && uId <= 33435);
        EXPECT_TRUE(uId < 33388 || uId > 33394) << uId;
        EXPECT_NE(uId, 33412u);
        EXPECT_NE(uId, 33414u);
    }
    const struct {
        UINT alias, target;
        const wchar_t* xml;
    } cases[] = {{33388, 33352, L"IoViewKLine"}, {33389, 33351, L"IoViewTrend"}, {33390, 33353, L"IoViewTick"}};
    for (const auto& c : cases) {
        const T_IoViewObject* p = CIoViewManager::FindIoViewObjectById(c.alias);
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->m_uID, c.target);
        EXPECT_EQ(p->m_StrXmlName, CString(c.xml));
        EXPECT_TRUE(CIoViewManager::GetIoViewStringById(c.alias).IsEmpty());
        EXPECT_TRUE(CIoViewManager::GetIoViewNameById(c.alias).IsEmpty());
    }
    EXPECT_EQ(CIoViewManager::FindIoViewObjectById(33412), nullptr);
    EXPECT_EQ(CIoViewManager::GetIoViewNameById(33413), CString(L"网页"));
    EXPECT_EQ(CIoViewManager::GetIoViewStringById(33358), CString(L"IoViewReport"));
}

// The menu masks, the splitter mode and the drag flag of every entry: menu mask 1 for the
// list of panels below, -1 for the rest; only the graph host asks for the whole splitter
// (mode 2) and only the quote list lets its own test decide on drag areas.
TEST(IoViewTable, MenuMasksSplitModesAndDragFlags)
{
    static const std::set<UINT> kMaskOne = {33368, 33407, 33367, 33370, 33369, 33374, 33371, 33372, 33397, 33403,
                                            33396, 33408, 33409, 33410, 33411, 33415, 33386, 33395, 33416, 33422};
    ASSERT_EQ(CIoViewManager::GetIoViewObjectCount(), 76);
    for (int i = 0; i < CIoViewManager::GetIoViewObjectCount(); ++i) {
        const T_IoViewObject* p = CIoViewManager::GetIoViewObject(i);
        SCOPED_TRACE(p->m_uID);
        EXPECT_EQ(p->m_iMenuMask, kMaskOne.count(p->m_uID) ? 1 : -1);
        EXPECT_EQ(p->m_iSplitMaxMode, p->m_uID == 33406 ? 2 : 0);
        EXPECT_EQ(p->m_bDragView != FALSE, p->m_uID == 33358);
    }
    EXPECT_EQ(CIoViewManager::GetIoViewObject(7)->m_uID, 33358u);
    EXPECT_EQ(CIoViewManager::GetIoViewObject(40)->m_uID, 33406u);
}

TEST(IoViewTable, NamesAreExactAndTheFirstNewsEntryWins)
{
    EXPECT_EQ(CIoViewManager::FindIoViewObjectByXmlName(L"ioviewkline"), nullptr);
    EXPECT_EQ(CIoViewManager::FindIoViewObjectByXmlName(L""), nullptr);
    EXPECT_EQ(CIoViewManager::FindIoViewObjectByXmlName(L"IoViewNews"), CIoViewManager::GetIoViewObject(5));
    EXPECT_EQ(CIoViewManager::FindIoViewObjectByXmlName(L"IoViewNews")->m_uID, 33356u);
    EXPECT_EQ(CIoViewManager::FindIoViewObjectByRuntimeClass(nullptr), nullptr);
    EXPECT_EQ(CIoViewManager::FindIoViewObjectByIoView(nullptr), nullptr);
    EXPECT_EQ(CIoViewManager::GetIoViewGroupByIoView(nullptr), 0);
    EXPECT_TRUE(CIoViewManager::GetIoViewShowName(nullptr).IsEmpty());
}

TEST(IoViewTable, ADerivedClassAnswersForItsFirstListedBase)
{
    VbDerivedReport view;
    EXPECT_EQ(CIoViewManager::GetIoViewString(&view), CString(L"IoViewReport"));
    EXPECT_EQ(CIoViewManager::GetIoViewGroupByIoView(&view), 2);
    EXPECT_TRUE(CIoViewManager::GetIoViewShowName(&view).IsEmpty());
    CIoViewReport report;
    EXPECT_EQ(CIoViewManager::GetIoViewShowName(&report), CString(L"报价列表"));
}

TEST(IoViewTable, GroupsAndTheirViewTypes)
{
    ASSERT_EQ(CIoViewManager::GetIoViewGroupObjectCount(), 4);
    EXPECT_EQ(CIoViewManager::GetIoViewGroupObject(4), nullptr);
    EXPECT_EQ(CIoViewManager::GetIoViewGroupObject(-1), nullptr);
    EXPECT_EQ(CIoViewManager::GetIoViewGroupObject(1)->m_iGroupId, 2);
    CArray<long, long> aIds;
    aIds.Add(1);
    CIoViewManager::GetIoViewIdsByGroup(3, aIds);
    ASSERT_EQ(aIds.GetSize(), 2);
    EXPECT_EQ(aIds[0], 33354);
    EXPECT_EQ(aIds[1], 33366);
    CIoViewManager::GetIoViewIdsByGroup(1, aIds);
    ASSERT_EQ(aIds.GetSize(), 3);
    EXPECT_EQ(aIds[2], 33353);
    const T_IoViewGroupObject* pGroup = CIoViewManager::FindIoViewGroupObjectByName(L"报价表");
    ASSERT_NE(pGroup, nullptr);
    EXPECT_EQ(pGroup->m_iGroupId, 2);
    EXPECT_EQ(CIoViewManager::FindIoViewGroupObjectByName(L"报价"), nullptr);
}

TEST(IoViewTable, DisplayNamesFollowTheLanguage)
{
    LanguageGuard guard;
    // Before any translation two entries start with their own short forms.
    CLanguage::GetInistance().SetLanguageType(ELTTraditionalChinese);
    CIoViewManager::TranslateIoViewObjects();
    EXPECT_EQ(CIoViewManager::GetIoViewObject(53)->m_StrShowName, CString(L"國際期貨"));
    EXPECT_EQ(CIoViewManager::GetIoViewObject(75)->m_StrShowName, CString(L"動態選股按鈕"));
    EXPECT_EQ(CIoViewManager::GetIoViewObject(1)->m_StrShowName, CString(L"Ｋ線分析"));
    // The stored names never change.
    EXPECT_EQ(CIoViewManager::GetIoViewObject(53)->m_StrName, CString(L"国际期货"));

    CLanguage::GetInistance().SetLanguageType(ELTSimplifiedChinese);
    CIoViewManager::TranslateIoViewObjects();
    EXPECT_EQ(CIoViewManager::GetIoViewObject(53)->m_StrShowName, CString(L"国际期货"));
    EXPECT_EQ(CIoViewManager::GetIoViewObject(75)->m_StrShowName, CString(L"动态选股按钮"));
    EXPECT_EQ(CIoViewManager::GetIoViewGroupObject(0)->m_StrName, CString(L"图表"));
    EXPECT_EQ(CIoViewManager::GetIoViewGroupObject(3)->m_StrShortName, CString(L"资"));
}
