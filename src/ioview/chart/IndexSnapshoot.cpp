/*
 * Holds lists of indicators under a merchandise type and a time interval, and turns them into an
 * XML element and back. SetItem files a list and GetItem looks one up, while HasMerchType asks by
 * type alone. ToXmlString writes the whole map as nested MerchType, List and item elements, and
 * FromXml reads that form back after checking its ranges. The values 22 and 14 stand for no type
 * and no interval, so FromXml accepts neither.
 */
#include "ioview/chart/IndexSnapshoot.h"

#include "commonlib/CodeConvert.h"
#include "quotemodel/Merch.h"

#include <tinyxml.h>

#include <algorithm>
#include <cstdlib>

void CIndexSnapshoot::SetItem(const T_IndexSnapshootList& List)
{
    if (List.iMerchType == T_IndexSnapshootList::kNoMerchType)
        return;
    // A new type gets an empty vector here, which the push_back below fills at once. A key in the
    // map therefore means at least one list, and HasMerchType relies on that.
    std::vector<T_IndexSnapshootList>& aLists = m_mapLists[List.iMerchType];
    for (T_IndexSnapshootList& Old : aLists)
        if (Old.iTimeInterval == List.iTimeInterval) {
            Old = List;
            return;
        }
    aLists.push_back(List);
}

// The reference points into the stored lists or at m_Empty. Do not keep it across SetItem,
// ToXmlString or FromXml, which can move, reorder or replace the lists.
const T_IndexSnapshootList& CIndexSnapshoot::GetItem(int iMerchType, int iTimeInterval) const
{
    if (iMerchType == T_IndexSnapshootList::kNoMerchType)
        return m_Empty;
    // Uses find rather than operator[], so that a lookup does not create a key and make
    // HasMerchType answer true.
    auto it = m_mapLists.find(iMerchType);
    if (it == m_mapLists.end())
        return m_Empty;
    for (const T_IndexSnapshootList& List : it->second)
        if (List.iTimeInterval == iTimeInterval)
            return List;
    return m_Empty;
}

int CIndexSnapshoot::GetMerchType(const CMerch* pMerch)
{
    return pMerch ? int(pMerch->GetReportType()) : T_IndexSnapshootList::kNoMerchType;
}

bool CIndexSnapshoot::HasMerchType(const CMerch* pMerch) const
{
    // A null merchandise gives type 22, which is not stored as a key, so the answer is false.
    return m_mapLists.count(GetMerchType(pMerch)) != 0;
}

void CIndexSnapshoot::ToXmlString(CString& StrXml)
{
    if (m_mapLists.empty())
        return;
    TiXmlElement Root("IndexSnapshoot");
    for (auto& [iType, aLists] : m_mapLists) {
        // Sorts the stored lists themselves, which is why this method is not const. Intervals
        // stored as 5, 2 are written as 2, 5; GetItem searches from the front and does not need
        // the order.
        std::sort(aLists.begin(), aLists.end(), [](const T_IndexSnapshootList& a, const T_IndexSnapshootList& b) {
            return a.iTimeInterval < b.iTimeInterval;
        });
        TiXmlElement Type("MerchType");
        Type.SetAttribute("Type", iType);
        for (const T_IndexSnapshootList& List : aLists) {
            TiXmlElement ListElement("List");
            ListElement.SetAttribute("TimeInterval", List.iTimeInterval);
            for (const T_IndexSnapshootItem& Item : List.aItems) {
                TiXmlElement ItemElement("item");
                ItemElement.SetAttribute("main", Item.bMain ? 1 : 0);
                ItemElement.SetAttribute("formular", UnicodeToUtf8(Item.StrFormular.GetString()).c_str());
                ItemElement.SetAttribute("formularType", Item.iFormularType);
                ItemElement.SetAttribute("adapterMerchType", Item.iAdapterMerchType);
                // InsertEndChild stores a copy of the element, so attributes and children must be
                // complete before it is inserted. Items therefore go into the list first, and the
                // list into its type after the item loop.
                ListElement.InsertEndChild(ItemElement);
            }
            Type.InsertEndChild(ListElement);
        }
        Root.InsertEndChild(Type);
    }
    TiXmlPrinter Printer;
    // Stream printing leaves out indentation and line breaks.
    Printer.SetStreamPrinting();
    Root.Accept(&Printer);
    StrXml = Utf8ToUnicode(Printer.CStr()).c_str();
}

void CIndexSnapshoot::FromXml(TiXmlNode* pNode)
{
    if (!pNode || pNode->ValueStr() != "IndexSnapshoot")
        return;
    for (TiXmlElement* pType = pNode->FirstChildElement("MerchType"); pType;
         pType = pType->NextSiblingElement("MerchType")) {
        const char* pszType = pType->Attribute("Type");
        if (!pszType)
            continue;
        const int iType = std::atoi(pszType);
        // 21 is the last type below kNoMerchType (22).
        if (iType < 0 || iType > 21)
            continue;
        std::vector<T_IndexSnapshootList> aLists;
        for (TiXmlElement* pList = pType->FirstChildElement("List"); pList; pList = pList->NextSiblingElement("List")) {
            const char* pszInterval = pList->Attribute("TimeInterval");
            if (!pszInterval)
                continue;
            const int iInterval = std::atoi(pszInterval);
            // 13 is the last interval below kNoInterval (14).
            if (iInterval < 0 || iInterval > 13)
                continue;
            T_IndexSnapshootList List;
            List.iTimeInterval = iInterval;
            List.iMerchType = iType;
            for (TiXmlElement* pItem = pList->FirstChildElement("item"); pItem;
                 pItem = pItem->NextSiblingElement("item")) {
                const char* pszMain = pItem->Attribute("main");
                const char* pszName = pItem->Attribute("formular");
                const char* pszKind = pItem->Attribute("formularType");
                const char* pszAdapter = pItem->Attribute("adapterMerchType");
                // An item lacking one of its four attributes is dropped alone; the rest of its
                // list is still read.
                if (!pszMain || !pszName || !pszKind || !pszAdapter)
                    continue;
                T_IndexSnapshootItem Item;
                Item.bMain = std::atoi(pszMain) != 0;
                // Written as UTF-8, so read back as UTF-8 (names like "风警线" survive).
                Item.StrFormular = Utf8ToUnicode(pszName).c_str();
                Item.iFormularType = std::atoi(pszKind);
                Item.iAdapterMerchType = std::atoi(pszAdapter);
                List.aItems.push_back(Item);
            }
            if (!List.aItems.empty())
                aLists.push_back(List);
        }
        // Replaces the type's whole vector. If intervals 2 and 5 were stored and the element names
        // just 5, GetItem then returns the empty list for 2. A type without a usable list keeps
        // what it had.
        if (!aLists.empty())
            m_mapLists[iType] = aLists;
    }
}
