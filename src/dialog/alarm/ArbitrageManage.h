// Arbitrage models (a spread of two legs, or a butterfly of three) and the one store
// that keeps them for the lists, charts and alarms. UI thread.
#pragma once

#include "afx.h"
#include "dialog/alarm/ArbitrageFormula.h"
#include "quotemodel/MerchKLineNode.h"

#include <functional>
#include <list>
#include <map>
#include <set>
#include <tinyxml.h>
#include <vector>

class CMerch;
class CMerchManager;

// What a value column of an arbitrage shows.
enum E_ArbitrageHead {
    EAHName = 0,
    EAHOppositeSpread,   // long legs bought at the ask, short legs sold at the bid
    EAHQueuedSpread,     // long legs bid, short legs offered
    EAHLatestSpread,
    EAHSpreadChange,     // latest spread - previous-close spread
    EAHPriceA,
    EAHPriceB,
    EAHPriceC,
    EAHOpenSpread,
    EAHPrevCloseSpread,
    EAHPrevSettleSpread,
    EAHSettleSpread,
    EAHCount
};

enum E_ArbitrageModel { EABTwoLegs = 0, EABButterfly = 1 };
// 0 "多/空": long legs over short legs; 1 "多-空": long legs less short legs.
enum E_ArbPriceDifference { EAPDRatio = 0, EAPDDifference = 1 };

// One leg: its merchandise, the other merchandise its formula names, and the formula.
struct T_ArbLeg {
    CMerch* m_pMerch = nullptr;
    CArray<CMerch*, CMerch*> m_aOtherMerch;
    CArbitrageFormula* m_pFormula = nullptr;  // owned

    T_ArbLeg() = default;
    T_ArbLeg(const T_ArbLeg& o);
    T_ArbLeg& operator=(const T_ArbLeg& o);
    ~T_ArbLeg() { delete m_pFormula; }
};

class CArbitrage {
public:
    // The value GetPrice gives when a price is missing (the smallest positive normal float).
    static float NoValue();
    static bool IsNoValue(float f) { return f == NoValue(); }

    CString GetShowName() const;
    float GetPrice(int eHead) const;
    int GetSaveDec() const { return m_iSaveDec; }
    bool IsNeedCMerch() const { return m_eArbitrage == EABButterfly; }
    // The legs first (A, B, and C for a butterfly), then the merchandise their formulas
    // name, each once. bAll 0 stops after the legs.
    void GetOtherMerchs(CArray<CMerch*, CMerch*>& aMerchs, int bAll = 1) const;
    bool UsesMerch(const CMerch* pMerch) const;

    // A leg's price after its formula, each variable taking FieldOf its merchandise (a
    // price above zero, else no value); without a formula the leg's own price. NoValue
    // when a value is missing or the formula cannot be evaluated.
    static float ConvertLeg(const T_ArbLeg& Leg, const std::function<float(const CMerch&)>& FieldOf);

    // From the bars of every merchandise GetOtherMerchs names (ascending times), the bars of
    // leg A and leg B after their formulas and the spread's, on the bar times all of them
    // have. 0 when the model lacks a leg or a merchandise has no bars in the map.
    static int CombineArbitrageKLine(const CArbitrage& Arb, const std::map<const CMerch*, const CKLineArray*>& mapKLines,
                                     CKLineArray& aLegA, CKLineArray& aLegB, CKLineArray& aSpread);
    // The spread of three leg values by the model and kind (NoValue when one is missing).
    float Spread(float fA, float fB, float fC) const;

    // The child element "Arbitrage" of a view's settings, merchandise by market and code.
    CStringA ToXml() const;
    int FromXml(const TiXmlElement* pParent, const CMerchManager* pMerchs);
    void ToXmlElement(TiXmlElement& e) const;
    int FromXmlElement(const TiXmlElement& e, const CMerchManager* pMerchs);

    // The same definition: legs, formulas, model, kind and decimals.
    bool operator==(const CArbitrage& o) const;
    bool operator!=(const CArbitrage& o) const { return !(*this == o); }
    // A strict order agreeing with ==, for sets of arbitrages.
    bool operator<(const CArbitrage& o) const;

    T_ArbLeg m_MerchA;
    T_ArbLeg m_MerchB;
    T_ArbLeg m_MerchC;
    E_ArbitrageModel m_eArbitrage = EABTwoLegs;
    E_ArbPriceDifference m_eArbPrice = EAPDRatio;
    int m_iSaveDec = 3;
};

class CArbitrageNotify {
public:
    virtual void OnArbitrageAdd(const CArbitrage& Arb) = 0;
    virtual void OnArbitrageDel(const CArbitrage& Arb) = 0;
    virtual void OnArbitrageModify(const CArbitrage& ArbOld, const CArbitrage& ArbNew) = 0;

protected:
    ~CArbitrageNotify() = default;
};

class CArbitrageManage {
public:
    static CArbitrageManage* Instance();

    // A definition equal to one stored is not stored twice (false).
    bool AddArbitrage(const CArbitrage& Arb);
    // The stored definition equal to Arb, stored first when there is none (a page's view
    // names a model the user may already have); null only when it cannot be stored.
    const CArbitrage* FindOrAddArbitrage(const CArbitrage& Arb);
    // False when no stored definition equals ArbOld, or ArbNew equals another one.
    bool ModifyArbitrage(const CArbitrage& ArbOld, const CArbitrage& ArbNew);
    bool DelArbitrage(const CArbitrage& Arb);
    void Clear();

    const std::list<CArbitrage>& GetArbitrageDataRef() const { return m_aArbitrages; }
    void GetArbitrageDatas(CArray<CArbitrage, const CArbitrage&>& aOut) const;
    // The stored definition equal to Arb (its address stays valid until it is deleted).
    const CArbitrage* FindStored(const CArbitrage& Arb) const;
    bool IsStored(const CArbitrage* pArb) const;
    // Every merchandise any definition needs (legs and formula merchandise), each once.
    void GetArbitrageMerchs(CArray<CMerch*, CMerch*>& aOut) const;
    // The definitions that use the merchandise.
    void GetArbitrageDatasByMerch(const CMerch* pMerch, std::set<CArbitrage>& setOut) const;

    void AddNotify(CArbitrageNotify* pNotify);
    void DelNotify(CArbitrageNotify* pNotify);

    // The user's store: every change is written back to the file it was loaded from.
    // A damaged file is set aside. Definitions whose merchandise the directory does not
    // know are not offered but kept in the file.
    int LoadFrom(const CString& StrPath, const CMerchManager& Merchs);
    bool SaveTo(const CString& StrPath) const;
    const CString& GetStorePath() const { return m_StrPath; }

private:
    CArbitrageManage() = default;
    std::list<CArbitrage>::iterator Find(const CArbitrage& Arb);
    void Save() const;

    std::list<CArbitrage> m_aArbitrages;  // elements stay where they are until deleted
    std::vector<CArbitrageNotify*> m_aNotifies;
    CString m_StrPath;
    std::vector<TiXmlElement> m_aUnresolved;
};
