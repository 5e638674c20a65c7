// CRenderEngine: the drawing helpers of the controls (colours with alpha,
// images with source/corner/mask/fade, borders, plain and simple-HTML text) on
// any DC of the layer; CRenderClip limits drawing to a rectangle for a scope.
#pragma once

#include "duilib/UIManager.h"

namespace DuiLib {

class CRenderClip {
public:
    CRenderClip() = default;
    ~CRenderClip();
    CRenderClip(const CRenderClip&) = delete;
    CRenderClip& operator=(const CRenderClip&) = delete;

    RECT rcItem{0, 0, 0, 0};
    HDC hDC = nullptr;
    HRGN hRgn = nullptr;     // the clip in force
    HRGN hOldRgn = nullptr;  // the clip before (null: none)

    static void GenerateClip(HDC hDC, RECT rc, CRenderClip& clip);
    static void GenerateRoundClip(HDC hDC, RECT rc, RECT rcItem, int width, int height, CRenderClip& clip);
    static void UseOldClipBegin(HDC hDC, CRenderClip& clip);
    static void UseOldClipEnd(HDC hDC, CRenderClip& clip);
};

class CRenderEngine {
public:
    // 0xAARRGGBB -> COLORREF (alpha dropped).
    static DWORD AdjustColor(DWORD dwColor, short H, short S, short L);
    static COLORREF ToColorRef(DWORD dwColor);

    // Loads an image of the resources (zip or folder), by file name.
    static TImageInfo* LoadImage(STRINGorID bitmap, LPCTSTR type = NULL, DWORD mask = 0);
    static void FreeImage(TImageInfo* bitmap, bool bDelete = true);

    static void DrawColor(HDC hDC, const RECT& rc, DWORD color);
    static void DrawGradient(HDC hDC, const RECT& rc, DWORD dwFirst, DWORD dwSecond, bool bVertical, int nSteps);
    static void DrawLine(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle = PS_SOLID);
    // A frame of nSize pixels inside rc.
    static void DrawRect(HDC hDC, const RECT& rc, int nSize, DWORD dwPenColor, int nStyle = PS_SOLID);
    static void DrawRoundRect(HDC hDC, const RECT& rc, int width, int height, int nSize, DWORD dwPenColor,
                              int nStyle = PS_SOLID);
    // An image description into rcItem: "x.png" or "file='x.png' source='l,t,r,b'
    // dest='l,t,r,b' corner='l,t,r,b' mask='#FFFF00FF' fade='128' hole='false'
    // xtiled='false' ytiled='false'". False when the image cannot be loaded.
    static bool DrawImageString(HDC hDC, CPaintManagerUI* pManager, const RECT& rcItem, const RECT& rcPaint,
                                LPCTSTR pStrImage, LPCTSTR pStrModify = NULL);
    static void DrawText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                         int iFont, UINT uStyle);
    // Text with <b> <i> <u> <c #RRGGBB> <f n> <a link> <n> <p> tags ('{' '}' also delimit),
    // in font iFont unless <f> says otherwise. pLinks/sLinks receive the links' rectangles
    // and targets (nLinkRects: room in, count out).
    static void DrawHtmlText(HDC hDC, CPaintManagerUI* pManager, RECT& rc, LPCTSTR pstrText, DWORD dwTextColor,
                             RECT* pLinks, CDuiString* sLinks, int& nLinkRects, UINT uStyle, int iFont = -1);
    static SIZE GetTextSize(HDC hDC, CPaintManagerUI* pManager, LPCTSTR pstrText, int iFont, UINT uStyle);
};

} // namespace DuiLib
