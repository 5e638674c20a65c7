// The panes the graph host stacks: a caption line, the market's trend picture, the long and
// short money bars and the suggested-position picture. They are plain objects, not windows:
// each draws into an off-screen surface covering its place in the host, when data change or
// the host is resized, and the host's paint only copies the surfaces. Colours and fonts come
// from the host's face. UI thread.
#pragma once

#include "afxwin.h"
#include "ctrlpack/FaceScheme.h"
#include "gdiplus.h"

#include <map>
#include <memory>
#include <vector>

class CIoViewBase;
class CMemDC;


// The light text colours the panes draw on their dark face; on a light face (the white skin)
// the face's colour eOnLight instead, so that the text stays readable.
COLORREF PaneTextColor(CIoViewBase* pHost, COLORREF clrOnDark, E_SysColor eOnLight = ESCText);

class IGraph {
public:
    enum E_GraphType { EGTBase = 0, EGTCaption = 1, EGTTrend = 2, EGTDKMoney = 3, EGTPosition = 4 };
    enum : int {
        kBandWidth = 40,     // the caption band at the left
        kBandDivider = 38,   // its divider line
        kCaptionGap = 5,     // between the rows of the vertical caption
    };

    IGraph(CIoViewBase* pHost, int iType, const CString& StrCaption);
    virtual ~IGraph();
    IGraph(const IGraph&) = delete;
    IGraph& operator=(const IGraph&) = delete;

    // A new surface for rc (host coordinates), filled with the target's background; the target
    // is only borrowed for the creation. The previous surface goes first.
    virtual void CreateSurface(CDC* pTarget, const CRect& rc);
    virtual void Draw() {}
    virtual void DrawBackground();
    virtual void EndDraw();

    // Frees the surface; nothing is copied back.
    void ReleaseSurface();
    // Copies the surface to pDC at its place in the host.
    void PaintTo(CDC* pDC);
    void SetMargins(int iLeft, int iTop, int iRight, int iBottom);
    // The surface rectangle moved to (0, 0); empty without a surface.
    CRect GetLocalRect() const;
    int GetType() const { return m_iType; }
    const CString& GetCaption() const { return m_StrCaption; }
    CDC* GetSurface() const;
    CRect GetSurfaceRect() const;

    // The rows of a vertical caption of n characters of height H in the content rectangle C:
    // centred vertically with gaps of 5 (less when the rows would not fit otherwise),
    // min(40, C.Width() / 3) - 3 wide.
    static std::vector<Gdiplus::RectF> CaptionRows(const CRect& rcContent, int iChars, float fRowHeight);

protected:
    // The local rectangle inset by the margins.
    CRect ContentRect() const;
    // The caption, one character a row, in the caption band (GDI+), in the font's face.
    void DrawVerticalCaption(Gdiplus::Graphics& Graphics, CFont& Font);

    std::unique_ptr<CMemDC> m_pSurface;
    CFont m_Font;
    CFont* m_pSavedFont = nullptr;
    COLORREF m_clrText = RGB(249, 249, 148);
    COLORREF m_clrSavedText = 0;
    int m_iType;
    CIoViewBase* m_pHost;
    CString m_StrCaption;
    int m_aMargins[4] = {0, 0, 0, 0};  // left, top, right, bottom
};

// "提示，以下数据仅供参考" centred on the plain background.
class CCaptionGraph : public IGraph {
public:
    explicit CCaptionGraph(CIoViewBase* pHost);
    void Draw() override;
    void DrawBackground() override;
};

// A picture chosen by key in the middle third, the caption down the band.
class CAnalysisGraph : public IGraph {
public:
    explicit CAnalysisGraph(CIoViewBase* pHost);
    // Stores the picture (owned by the host) under the key, replacing an earlier one.
    void AddImage(int iKey, Gdiplus::Image* pImage);
    // No picture, then the key's one when it was added.
    void SelectImage(int iKey);
    Gdiplus::Image* GetCurrentImage() const { return m_pCurrentImage; }
    Gdiplus::Image* GetImage(int iKey) const;
    void Draw() override;

    // Where a picture of that size goes in the area: centred, at its own size; larger than the
    // area it starts at the area's top-left corner.
    static CRect ImageRect(const CRect& rcArea, int iWidth, int iHeight);
    // The middle third of the content rectangle.
    static CRect MiddleThird(const CRect& rcContent);

protected:
    CAnalysisGraph(CIoViewBase* pHost, int iType, const CString& StrCaption);

    Gdiplus::Image* m_pCurrentImage = nullptr;
    CFont m_FontCaption;
    std::map<int, Gdiplus::Image*> m_mapImages;
};

// The suggested position, drawn as the analysis picture.
class CSuggestVolumnGraph : public CAnalysisGraph {
public:
    explicit CSuggestVolumnGraph(CIoViewBase* pHost);
};

// Long and short money as two gradient bars with their amounts and percentages.
class CDKMoneyGraph : public IGraph {
public:
    explicit CDKMoneyGraph(CIoViewBase* pHost);
    void SetData(float fLongAmount, float fShortAmount, float fLongPercent, float fShortPercent);
    // Only when all four figures are non-zero.
    bool HasData() const;
    void Draw() override;

    // The parts of the content rectangle C.
    struct T_Layout {
        CRect m_rcWork;
        CRect m_rcLongBar, m_rcShortBar;
        CRect m_rcLongText, m_rcShortText;
        CRect m_rcLongLabel, m_rcShortLabel;
    };
    static T_Layout CalcLayout(const CRect& rcContent);
    // The bar of a percentage (above 100: 100; below 0.00001: 1) in its area, a third of the
    // area's width from its left, a third of the rest wide.
    static CRect BarRect(const CRect& rcArea, float fPercent);

    float GetLongAmount() const { return m_afData[0]; }
    float GetShortAmount() const { return m_afData[1]; }
    float GetLongPercent() const { return m_afData[2]; }
    float GetShortPercent() const { return m_afData[3]; }

protected:
    void DrawBar(CDC* pDC, const CRect& rcArea, float fAmount, float fPercent, CRect rcText, COLORREF clrText,
                 COLORREF clrFrom, COLORREF clrTo);
    void DrawSideLabel(CDC* pDC, const CRect& rcArea, float fPercent, COLORREF clrDot, COLORREF clrText, bool bLong);

    float m_afData[4] = {0, 0, 0, 0};  // long amount, short amount, long %, short %
    CFont m_FontBar;
    CFont m_FontLabel;
};
