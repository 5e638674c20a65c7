// The gdi32-shaped C API (plus the user32 painting helpers that sit on it:
// FillRect, DrawText, DrawEdge, system colours, icons, LoadImage).
// Implemented in platform/src/gdi over QPainter. Values are Windows' own.
#pragma once

#include "wintypes.h"

// ---- raster operations --------------------------------------------------------
#define SRCCOPY 0x00CC0020
#define SRCPAINT 0x00EE0086
// Bits 16 to 23 of a raster operation are its truth table, built from pattern 0xF0, source 0xCC
// and destination 0xAA. SRCAND is 0xCC & 0xAA = 0x88, SRCPAINT is 0xCC | 0xAA = 0xEE, and
// DSTINVERT is the complement of 0xAA, 0x55.
#define SRCAND 0x008800C6
#define SRCINVERT 0x00660046
#define SRCERASE 0x00440328
#define NOTSRCCOPY 0x00330008
#define NOTSRCERASE 0x001100A6
#define MERGECOPY 0x00C000CA
#define MERGEPAINT 0x00BB0226
#define PATCOPY 0x00F00021
#define PATPAINT 0x00FB0A09
#define PATINVERT 0x005A0049
#define DSTINVERT 0x00550009
#define BLACKNESS 0x00000042
#define WHITENESS 0x00FF0062
// This and CAPTUREBLT are flags to OR onto an operation, for example SRCCOPY | CAPTUREBLT =
// 0x40CC0020. They lie in the top byte, which MAKEROP4 fills with the background operation, so the
// two uses collide.
#define NOMIRRORBITMAP 0x80000000
#define CAPTUREBLT 0x40000000
// Packs two operations for MaskBlt: the background's truth table moves to the top byte and the
// foreground code stays whole. MAKEROP4(SRCCOPY, PATCOPY) shifts 0x00F00021 to 0xF0002100, masks
// it to 0xF0000000 and yields 0xF0CC0020.
#define MAKEROP4(fore, back) (DWORD)((((back) << 8) & 0xFF000000) | (fore))

// A mode minus one is a four-bit truth table over pen 1100 and destination 1010. R2_MASKPEN is 9,
// so 8 = 1000, which is pen AND destination; R2_COPYPEN is 13, so 12 = 1100, the pen itself.
// Counting from 1 leaves 0 free as the failure result of SetROP2.
#define R2_BLACK 1
#define R2_NOTMERGEPEN 2
#define R2_MASKNOTPEN 3
#define R2_NOTCOPYPEN 4
#define R2_MASKPENNOT 5
#define R2_NOT 6
#define R2_XORPEN 7
#define R2_NOTMASKPEN 8
#define R2_MASKPEN 9
#define R2_NOTXORPEN 10
#define R2_NOP 11
#define R2_MERGENOTPEN 12
#define R2_COPYPEN 13
#define R2_MERGEPENNOT 14
#define R2_MERGEPEN 15
#define R2_WHITE 16
#define R2_LAST 16

// ---- pens -------------------------------------------------------------------------
#define PS_SOLID 0
#define PS_DASH 1
#define PS_DOT 2
#define PS_DASHDOT 3
#define PS_DASHDOTDOT 4
#define PS_NULL 5
#define PS_INSIDEFRAME 6
#define PS_USERSTYLE 7
#define PS_ALTERNATE 8
// A pen style packs four fields, to be taken out with their masks. PS_GEOMETRIC | PS_JOIN_MITER |
// PS_ENDCAP_FLAT | PS_DASH is 0x00012201, and masking with PS_ENDCAP_MASK gives 0x200. PS_SOLID,
// PS_ENDCAP_ROUND, PS_JOIN_ROUND and PS_COSMETIC are 0, so a plain bit test cannot find them: mask
// first, then compare.
#define PS_STYLE_MASK 0x0000000F
#define PS_ENDCAP_ROUND 0x00000000
#define PS_ENDCAP_SQUARE 0x00000100
#define PS_ENDCAP_FLAT 0x00000200
#define PS_ENDCAP_MASK 0x00000F00
#define PS_JOIN_ROUND 0x00000000
#define PS_JOIN_BEVEL 0x00001000
#define PS_JOIN_MITER 0x00002000
#define PS_JOIN_MASK 0x0000F000
#define PS_COSMETIC 0x00000000
#define PS_GEOMETRIC 0x00010000
#define PS_TYPE_MASK 0x000F0000

// ---- brushes ------------------------------------------------------------------------
#define BS_SOLID 0
#define BS_NULL 1
#define BS_HOLLOW BS_NULL
#define BS_HATCHED 2
#define BS_PATTERN 3
#define BS_INDEXED 4
#define BS_DIBPATTERN 5
#define BS_DIBPATTERNPT 6
#define BS_PATTERN8X8 7
#define BS_DIBPATTERN8X8 8
#define BS_MONOPATTERN 9

#define HS_HORIZONTAL 0
#define HS_VERTICAL 1
#define HS_FDIAGONAL 2
#define HS_BDIAGONAL 3
#define HS_CROSS 4
#define HS_DIAGCROSS 5

// ---- stock objects --------------------------------------------------------------------
#define WHITE_BRUSH 0
#define LTGRAY_BRUSH 1
#define GRAY_BRUSH 2
#define DKGRAY_BRUSH 3
#define BLACK_BRUSH 4
#define NULL_BRUSH 5
#define HOLLOW_BRUSH NULL_BRUSH
#define WHITE_PEN 6
#define BLACK_PEN 7
#define NULL_PEN 8
#define OEM_FIXED_FONT 10
#define ANSI_FIXED_FONT 11
#define ANSI_VAR_FONT 12
#define SYSTEM_FONT 13
#define DEVICE_DEFAULT_FONT 14
#define DEFAULT_PALETTE 15
#define SYSTEM_FIXED_FONT 16
#define DEFAULT_GUI_FONT 17
#define DC_BRUSH 18
#define DC_PEN 19
// Upper bound for GetStockObject indexes. The numbering has a hole at 9, between NULL_PEN and
// OEM_FIXED_FONT, so a loop up to STOCK_LAST has to cope with an index that names no object.
#define STOCK_LAST 19

// ---- object types -----------------------------------------------------------------------
#define OBJ_PEN 1
#define OBJ_BRUSH 2
#define OBJ_DC 3
#define OBJ_METADC 4
#define OBJ_PAL 5
#define OBJ_FONT 6
#define OBJ_BITMAP 7
#define OBJ_REGION 8
#define OBJ_METAFILE 9
#define OBJ_MEMDC 10
#define OBJ_EXTPEN 11
#define OBJ_ENHMETADC 12
#define OBJ_ENHMETAFILE 13
#define OBJ_COLORSPACE 14

// Meant for comparison with DWORD results. Where long has 64 bits this is the positive number
// 4294967295, which equals a DWORD with its 32 bits set but not an int holding -1.
#define GDI_ERROR (0xFFFFFFFFL)
// The cast through LONG_PTR widens -1 to pointer size first, so the handle has its upper half set
// too on 64-bit builds.
#define HGDI_ERROR ((HANDLE)(LONG_PTR)-1)

// ---- modes ------------------------------------------------------------------------------
#define TRANSPARENT 1
#define OPAQUE 2

#define ALTERNATE 1
#define WINDING 2

#define BLACKONWHITE 1
#define WHITEONBLACK 2
#define COLORONCOLOR 3
#define HALFTONE 4
#define STRETCH_ANDSCANS BLACKONWHITE
#define STRETCH_ORSCANS WHITEONBLACK
#define STRETCH_DELETESCANS COLORONCOLOR
#define STRETCH_HALFTONE HALFTONE

#define AD_COUNTERCLOCKWISE 1
#define AD_CLOCKWISE 2

#define GM_COMPATIBLE 1
#define GM_ADVANCED 2

#define MM_TEXT 1
#define MM_LOMETRIC 2
#define MM_HIMETRIC 3
#define MM_LOENGLISH 4
#define MM_HIENGLISH 5
#define MM_TWIPS 6
#define MM_ISOTROPIC 7
#define MM_ANISOTROPIC 8

#define LAYOUT_RTL 0x00000001
#define LAYOUT_BITMAPORIENTATIONPRESERVED 0x00000008

// ---- text alignment and output -----------------------------------------------------------
#define TA_NOUPDATECP 0
#define TA_UPDATECP 1
#define TA_LEFT 0
#define TA_RIGHT 2
// TA_CENTER contains the bit of TA_RIGHT, and TA_BASELINE (24) that of TA_BOTTOM (8). With
// TA_CENTER | TA_BASELINE = 30, testing 30 & TA_RIGHT is non-zero although the text is centred;
// mask with TA_CENTER and compare the result instead.
#define TA_CENTER 6
#define TA_TOP 0
#define TA_BOTTOM 8
#define TA_BASELINE 24
#define TA_RTLREADING 256
#define TA_MASK (TA_BASELINE + TA_CENTER + TA_UPDATECP + TA_RTLREADING)
#define VTA_BASELINE TA_BASELINE
// For vertical text the same bits are read with the axes turned, so VTA_LEFT is TA_BOTTOM (8) and
// VTA_BOTTOM is TA_RIGHT (2). The number alone does not tell which reading is meant.
#define VTA_LEFT TA_BOTTOM
#define VTA_RIGHT TA_TOP
#define VTA_CENTER TA_CENTER
#define VTA_BOTTOM TA_RIGHT
#define VTA_TOP TA_LEFT

#define ETO_OPAQUE 0x0002
#define ETO_CLIPPED 0x0004
#define ETO_GLYPH_INDEX 0x0010
#define ETO_RTLREADING 0x0080
#define ETO_NUMERICSLOCAL 0x0400
#define ETO_NUMERICSLATIN 0x0800
#define ETO_IGNORELANGUAGE 0x1000
#define ETO_PDY 0x2000

// DT_TOP and DT_LEFT are 0 and merely document the default; they cannot be tested for. By the
// DrawText convention DT_VCENTER and DT_BOTTOM take effect together with DT_SINGLELINE.
#define DT_TOP 0x00000000
#define DT_LEFT 0x00000000
#define DT_CENTER 0x00000001
#define DT_RIGHT 0x00000002
#define DT_VCENTER 0x00000004
#define DT_BOTTOM 0x00000008
#define DT_WORDBREAK 0x00000010
#define DT_SINGLELINE 0x00000020
#define DT_EXPANDTABS 0x00000040
// With this flag bits 8 to 15 of the format carry the tab width, and so stop being flags.
// DT_TABSTOP | (4 << 8) is 0x480, whose 0x400 would otherwise read as DT_CALCRECT.
// DRAWTEXTPARAMS::iTabLength avoids the clash.
#define DT_TABSTOP 0x00000080
#define DT_NOCLIP 0x00000100
#define DT_EXTERNALLEADING 0x00000200
// Measures instead of drawing: the rectangle passed in is resized to fit the text, which is why
// DrawTextW takes it as a non-const LPRECT. A caller that still needs the original rectangle must
// pass a copy.
#define DT_CALCRECT 0x00000400
#define DT_NOPREFIX 0x00000800
#define DT_INTERNAL 0x00001000
#define DT_EDITCONTROL 0x00002000
#define DT_PATH_ELLIPSIS 0x00004000
#define DT_END_ELLIPSIS 0x00008000
// Lets the shortened text with its ellipsis be written back into the caller's buffer. This fits
// DrawTextExW, whose text is a writable LPWSTR, and not a string literal.
#define DT_MODIFYSTRING 0x00010000
#define DT_RTLREADING 0x00020000
#define DT_WORD_ELLIPSIS 0x00040000
#define DT_NOFULLWIDTHCHARBREAK 0x00080000
#define DT_HIDEPREFIX 0x00100000
#define DT_PREFIXONLY 0x00200000

// ---- fonts ------------------------------------------------------------------------------------
#define LF_FACESIZE 32
#define LF_FULLFACESIZE 64

#define FW_DONTCARE 0
#define FW_THIN 100
#define FW_EXTRALIGHT 200
#define FW_ULTRALIGHT 200
#define FW_LIGHT 300
#define FW_NORMAL 400
#define FW_REGULAR 400
#define FW_MEDIUM 500
#define FW_SEMIBOLD 600
#define FW_DEMIBOLD 600
#define FW_BOLD 700
#define FW_EXTRABOLD 800
#define FW_ULTRABOLD 800
#define FW_HEAVY 900
#define FW_BLACK 900

#define ANSI_CHARSET 0
#define DEFAULT_CHARSET 1
#define SYMBOL_CHARSET 2
#define MAC_CHARSET 77
#define SHIFTJIS_CHARSET 128
#define HANGEUL_CHARSET 129
#define HANGUL_CHARSET 129
#define JOHAB_CHARSET 130
#define GB2312_CHARSET 134
#define CHINESEBIG5_CHARSET 136
#define GREEK_CHARSET 161
#define TURKISH_CHARSET 162
#define VIETNAMESE_CHARSET 163
#define HEBREW_CHARSET 177
#define ARABIC_CHARSET 178
#define BALTIC_CHARSET 186
#define RUSSIAN_CHARSET 204
#define THAI_CHARSET 222
#define EASTEUROPE_CHARSET 238
#define OEM_CHARSET 255

#define OUT_DEFAULT_PRECIS 0
#define OUT_STRING_PRECIS 1
#define OUT_CHARACTER_PRECIS 2
#define OUT_STROKE_PRECIS 3
#define OUT_TT_PRECIS 4
#define OUT_DEVICE_PRECIS 5
#define OUT_RASTER_PRECIS 6
#define OUT_TT_ONLY_PRECIS 7
#define OUT_OUTLINE_PRECIS 8
#define OUT_SCREEN_OUTLINE_PRECIS 9
#define OUT_PS_ONLY_PRECIS 10

#define CLIP_DEFAULT_PRECIS 0
#define CLIP_CHARACTER_PRECIS 1
#define CLIP_STROKE_PRECIS 2
#define CLIP_MASK 0xf
#define CLIP_LH_ANGLES (1 << 4)
#define CLIP_TT_ALWAYS (2 << 4)
#define CLIP_DFA_DISABLE (4 << 4)
#define CLIP_EMBEDDED (8 << 4)

#define DEFAULT_QUALITY 0
#define DRAFT_QUALITY 1
#define PROOF_QUALITY 2
#define NONANTIALIASED_QUALITY 3
#define ANTIALIASED_QUALITY 4
#define CLEARTYPE_QUALITY 5
#define CLEARTYPE_NATURAL_QUALITY 6

#define DEFAULT_PITCH 0
#define FIXED_PITCH 1
#define VARIABLE_PITCH 2
#define MONO_FONT 8

// The family sits in the high four bits of lfPitchAndFamily and the pitch in the low two, so they
// are ORed together: FIXED_PITCH | FF_MODERN is 0x31.
#define FF_DONTCARE (0 << 4)
#define FF_ROMAN (1 << 4)
#define FF_SWISS (2 << 4)
#define FF_MODERN (3 << 4)
#define FF_SCRIPT (4 << 4)
#define FF_DECORATIVE (5 << 4)

// Reads the opposite way to its name: in tmPitchAndFamily this bit is set for a variable-pitch
// font and clear for a fixed-pitch one. Do not mix it up with FIXED_PITCH, which has the same
// value 1 but belongs to LOGFONTW.
#define TMPF_FIXED_PITCH 0x01
#define TMPF_VECTOR 0x02
#define TMPF_TRUETYPE 0x04
#define TMPF_DEVICE 0x08

#define RASTER_FONTTYPE 0x0001
#define DEVICE_FONTTYPE 0x0002
#define TRUETYPE_FONTTYPE 0x0004

// ---- regions ----------------------------------------------------------------------------------
#define RGN_AND 1
#define RGN_OR 2
#define RGN_XOR 3
#define RGN_DIFF 4
#define RGN_COPY 5
#define RGN_MIN RGN_AND
#define RGN_MAX RGN_COPY

#ifndef ERROR
// Region functions return these codes, and 0 means failure; an empty result is NULLREGION (1),
// which is a success. RGN_ERROR expands to whatever ERROR is at the place of use, so a different
// ERROR from an earlier header changes it too.
#define ERROR 0
#endif
#define NULLREGION 1
#define SIMPLEREGION 2
#define COMPLEXREGION 3
#define RGN_ERROR ERROR

// ---- bitmaps, blending, gradients --------------------------------------------------------------
#define AC_SRC_OVER 0x00
#define AC_SRC_ALPHA 0x01

#define BI_RGB 0
#define BI_RLE8 1
#define BI_RLE4 2
#define BI_BITFIELDS 3
#define BI_JPEG 4
#define BI_PNG 5

#define DIB_RGB_COLORS 0
// Under this usage the colour table holds 16-bit indexes into the DC's palette instead of
// RGBQUADs, so an entry takes 2 bytes rather than 4 and the pixels of a packed DIB start earlier.
#define DIB_PAL_COLORS 1

#define CBM_INIT 0x04

#define GRADIENT_FILL_RECT_H 0x00000000
#define GRADIENT_FILL_RECT_V 0x00000001
#define GRADIENT_FILL_TRIANGLE 0x00000002
#define GRADIENT_FILL_OP_FLAG 0x000000ff

// ---- GetDeviceCaps ---------------------------------------------------------------------------------
#define DRIVERVERSION 0
#define TECHNOLOGY 2
#define HORZSIZE 4
#define VERTSIZE 6
#define HORZRES 8
#define VERTRES 10
#define BITSPIXEL 12
#define PLANES 14
#define NUMBRUSHES 16
#define NUMPENS 18
#define NUMMARKERS 20
#define NUMFONTS 22
#define NUMCOLORS 24
#define PDEVICESIZE 26
#define CURVECAPS 28
#define LINECAPS 30
#define POLYGONALCAPS 32
#define TEXTCAPS 34
#define CLIPCAPS 36
#define RASTERCAPS 38
#define ASPECTX 40
#define ASPECTY 42
#define ASPECTXY 44
#define LOGPIXELSX 88
#define LOGPIXELSY 90
#define SIZEPALETTE 104
#define NUMRESERVED 106
#define COLORRES 108
#define PHYSICALWIDTH 110
#define PHYSICALHEIGHT 111
#define PHYSICALOFFSETX 112
#define PHYSICALOFFSETY 113
#define SCALINGFACTORX 114
#define SCALINGFACTORY 115
#define VREFRESH 116
#define DESKTOPVERTRES 117
#define DESKTOPHORZRES 118
#define BLTALIGNMENT 119
#define SHADEBLENDCAPS 120
#define COLORMGMTCAPS 121

// Answers of GetDeviceCaps(TECHNOLOGY), not text flags, despite the shared prefix: DT_RASDISPLAY
// and DT_CENTER are both 1.
#define DT_PLOTTER 0
#define DT_RASDISPLAY 1
#define DT_RASPRINTER 2
#define DT_RASCAMERA 3
#define DT_CHARSTREAM 4
#define DT_METAFILE 5
#define DT_DISPFILE 6

#define RC_BITBLT 1
#define RC_BANDING 2
#define RC_SCALING 4
#define RC_BITMAP64 8
#define RC_GDI20_OUTPUT 0x0010
#define RC_DI_BITMAP 0x0080
#define RC_PALETTE 0x0100
#define RC_DIBTODEV 0x0200
#define RC_STRETCHBLT 0x0800
#define RC_FLOODFILL 0x1000
#define RC_STRETCHDIB 0x2000

#define SB_NONE 0x00000000
#define SB_CONST_ALPHA 0x00000001
#define SB_PIXEL_ALPHA 0x00000002
#define SB_PREMULT_ALPHA 0x00000004
#define SB_GRAD_RECT 0x00000010
#define SB_GRAD_TRI 0x00000020

// ---- images and icons ----------------------------------------------------------------------------------
#define IMAGE_BITMAP 0
#define IMAGE_ICON 1
#define IMAGE_CURSOR 2
#define IMAGE_ENHMETAFILE 3

#define LR_DEFAULTCOLOR 0x00000000
#define LR_MONOCHROME 0x00000001
#define LR_COLOR 0x00000002
#define LR_COPYRETURNORG 0x00000004
#define LR_COPYDELETEORG 0x00000008
#define LR_LOADFROMFILE 0x00000010
#define LR_LOADTRANSPARENT 0x00000020
#define LR_DEFAULTSIZE 0x00000040
#define LR_VGACOLOR 0x00000080
#define LR_LOADMAP3DCOLORS 0x00001000
#define LR_CREATEDIBSECTION 0x00002000
#define LR_COPYFROMRESOURCE 0x00004000
#define LR_SHARED 0x00008000

#define DI_MASK 0x0001
#define DI_IMAGE 0x0002
#define DI_NORMAL 0x0003
#define DI_COMPAT 0x0004
#define DI_DEFAULTSIZE 0x0008
#define DI_NOMIRROR 0x0010

// ---- DrawEdge / DrawFrameControl --------------------------------------------------------------------------
#define BDR_RAISEDOUTER 0x0001
#define BDR_SUNKENOUTER 0x0002
#define BDR_RAISEDINNER 0x0004
#define BDR_SUNKENINNER 0x0008
#define BDR_OUTER (BDR_RAISEDOUTER | BDR_SUNKENOUTER)
#define BDR_INNER (BDR_RAISEDINNER | BDR_SUNKENINNER)
#define BDR_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define BDR_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
#define EDGE_RAISED (BDR_RAISEDOUTER | BDR_RAISEDINNER)
#define EDGE_SUNKEN (BDR_SUNKENOUTER | BDR_SUNKENINNER)
// An edge is an outer and an inner line, each raised or sunken. Opposite directions give the
// groove, EDGE_ETCHED = 0x0002 | 0x0004 = 0x0006, and the ridge, EDGE_BUMP = 0x0001 | 0x0008 =
// 0x0009.
#define EDGE_ETCHED (BDR_SUNKENOUTER | BDR_RAISEDINNER)
#define EDGE_BUMP (BDR_RAISEDOUTER | BDR_SUNKENINNER)

#define BF_LEFT 0x0001
#define BF_TOP 0x0002
#define BF_RIGHT 0x0004
#define BF_BOTTOM 0x0008
#define BF_TOPLEFT (BF_TOP | BF_LEFT)
#define BF_TOPRIGHT (BF_TOP | BF_RIGHT)
#define BF_BOTTOMLEFT (BF_BOTTOM | BF_LEFT)
#define BF_BOTTOMRIGHT (BF_BOTTOM | BF_RIGHT)
#define BF_RECT (BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM)
// Switches from border sides to a single diagonal, and the side bits then name the corner where it
// ends. BF_DIAGONAL_ENDTOPRIGHT is 0x0010 | 0x0002 | 0x0004 = 0x0016, which contains BF_TOPRIGHT,
// so look at this bit before reading the sides.
#define BF_DIAGONAL 0x0010
#define BF_DIAGONAL_ENDTOPRIGHT (BF_DIAGONAL | BF_TOP | BF_RIGHT)
#define BF_DIAGONAL_ENDTOPLEFT (BF_DIAGONAL | BF_TOP | BF_LEFT)
#define BF_DIAGONAL_ENDBOTTOMLEFT (BF_DIAGONAL | BF_BOTTOM | BF_LEFT)
#define BF_DIAGONAL_ENDBOTTOMRIGHT (BF_DIAGONAL | BF_BOTTOM | BF_RIGHT)
#define BF_MIDDLE 0x0800
#define BF_SOFT 0x1000
// Has DrawEdge shrink the caller's rectangle to the area inside the edge, ready for drawing the
// content; this is why its rect parameter is not const.
#define BF_ADJUST 0x2000
#define BF_FLAT 0x4000
#define BF_MONO 0x8000

#define DFC_CAPTION 1
#define DFC_MENU 2
#define DFC_SCROLL 3
#define DFC_BUTTON 4
#define DFC_POPUPMENU 5

// The low state values depend on the DFC_ type given with them: 0x0001 is DFCS_CAPTIONMIN,
// DFCS_MENUCHECK, DFCS_SCROLLDOWN or DFCS_BUTTONRADIOIMAGE. Some are plain numbers, not bits
// (DFCS_SCROLLRIGHT is 3). From DFCS_INACTIVE on, the values are independent flags that can be
// ORed on.
#define DFCS_CAPTIONCLOSE 0x0000
#define DFCS_CAPTIONMIN 0x0001
#define DFCS_CAPTIONMAX 0x0002
#define DFCS_CAPTIONRESTORE 0x0003
#define DFCS_CAPTIONHELP 0x0004
#define DFCS_MENUARROW 0x0000
#define DFCS_MENUCHECK 0x0001
#define DFCS_MENUBULLET 0x0002
#define DFCS_MENUARROWRIGHT 0x0004
#define DFCS_SCROLLUP 0x0000
#define DFCS_SCROLLDOWN 0x0001
#define DFCS_SCROLLLEFT 0x0002
#define DFCS_SCROLLRIGHT 0x0003
#define DFCS_SCROLLCOMBOBOX 0x0005
#define DFCS_SCROLLSIZEGRIP 0x0008
#define DFCS_SCROLLSIZEGRIPRIGHT 0x0010
#define DFCS_BUTTONCHECK 0x0000
#define DFCS_BUTTONRADIOIMAGE 0x0001
#define DFCS_BUTTONRADIOMASK 0x0002
#define DFCS_BUTTONRADIO 0x0004
#define DFCS_BUTTON3STATE 0x0008
#define DFCS_BUTTONPUSH 0x0010
#define DFCS_INACTIVE 0x0100
#define DFCS_PUSHED 0x0200
#define DFCS_CHECKED 0x0400
#define DFCS_TRANSPARENT 0x0800
#define DFCS_HOT 0x1000
#define DFCS_ADJUSTRECT 0x2000
#define DFCS_FLAT 0x4000
#define DFCS_MONO 0x8000

// ---- palettes --------------------------------------------------------------------------------------------------
#define PC_RESERVED 0x01
#define PC_EXPLICIT 0x02
#define PC_NOCOLLAPSE 0x04
// The top byte of a COLORREF tells its kind: 0 for plain RGB, 2 for a palette-matched colour, 1
// for a palette index. Code that compares colours or takes them apart must allow for it, since
// PALETTERGB(r, g, b) differs from RGB(r, g, b) for the same colour.
#define PALETTERGB(r, g, b) (0x02000000 | RGB(r, g, b))
// The WORD cast cuts the index to 16 bits so that it cannot spill into the tag byte: both
// PALETTEINDEX(3) and PALETTEINDEX(0x10003) give 0x01000003.
#define PALETTEINDEX(i) ((COLORREF)(0x01000000 | (DWORD)(WORD)(i)))

// ---- structures ---------------------------------------------------------------------------------------------------
typedef struct tagLOGPEN {
    UINT lopnStyle;
    // A POINT, though a pen has one width: x holds it and y is ignored.
    POINT lopnWidth;
    COLORREF lopnColor;
} LOGPEN, *PLOGPEN, *LPLOGPEN;

typedef struct tagEXTLOGPEN {
    DWORD elpPenStyle;
    DWORD elpWidth;
    UINT elpBrushStyle;
    COLORREF elpColor;
    ULONG_PTR elpHatch;
    DWORD elpNumEntries;
    // The first element of an array that runs past the end of the structure, with elpNumEntries
    // elements in total. A pen with three entries needs room for two more DWORDs than
    // sizeof(EXTLOGPEN), so ask GetObjectW for the size before allocating.
    DWORD elpStyleEntry[1];
} EXTLOGPEN, *PEXTLOGPEN, *LPEXTLOGPEN;

typedef struct tagLOGBRUSH {
    UINT lbStyle;
    COLORREF lbColor;
    // What this holds follows from lbStyle: an HS_ value for BS_HATCHED, a bitmap handle for
    // BS_PATTERN, nothing of use for BS_SOLID. It is pointer-sized so that a handle fits; passing
    // it through a 32-bit integer would cut the handle.
    ULONG_PTR lbHatch;
} LOGBRUSH, *PLOGBRUSH, *LPLOGBRUSH;
typedef LOGBRUSH PATTERN;

typedef struct tagLOGFONTW {
    // The sign selects the measure: negative is the character height, positive the cell height
    // including internal leading, 0 a default size. A 10 point font at 96 dpi is -(10 * 96 / 72) =
    // -13; with +13 the glyphs come out smaller.
    LONG lfHeight;
    LONG lfWidth;
    // In tenths of a degree, counterclockwise from the x axis: 900 makes the text run upwards.
    LONG lfEscapement;
    LONG lfOrientation;
    LONG lfWeight;
    BYTE lfItalic;
    BYTE lfUnderline;
    BYTE lfStrikeOut;
    BYTE lfCharSet;
    BYTE lfOutPrecision;
    BYTE lfClipPrecision;
    BYTE lfQuality;
    BYTE lfPitchAndFamily;
    // The NUL counts, so a face name has at most 31 characters; longer family names must be cut
    // before they are copied in.
    WCHAR lfFaceName[LF_FACESIZE];
} LOGFONTW, *PLOGFONTW, *LPLOGFONTW;
typedef LOGFONTW LOGFONT;
typedef LOGFONTW* PLOGFONT;
typedef LOGFONTW* LPLOGFONT;

typedef struct tagTEXTMETRICW {
    // Ascent plus descent. Internal leading is already part of it and external leading is not:
    // ascent 13, descent 3 and external leading 1 give a height of 16 and a line spacing of 17.
    LONG tmHeight;
    LONG tmAscent;
    LONG tmDescent;
    LONG tmInternalLeading;
    LONG tmExternalLeading;
    LONG tmAveCharWidth;
    LONG tmMaxCharWidth;
    LONG tmWeight;
    LONG tmOverhang;
    LONG tmDigitizedAspectX;
    LONG tmDigitizedAspectY;
    WCHAR tmFirstChar;
    WCHAR tmLastChar;
    WCHAR tmDefaultChar;
    WCHAR tmBreakChar;
    BYTE tmItalic;
    BYTE tmUnderlined;
    BYTE tmStruckOut;
    BYTE tmPitchAndFamily;
    BYTE tmCharSet;
} TEXTMETRICW, *PTEXTMETRICW, *LPTEXTMETRICW;
typedef TEXTMETRICW TEXTMETRIC;
typedef TEXTMETRICW* PTEXTMETRIC;
typedef TEXTMETRICW* LPTEXTMETRIC;

// The advance of a character is abcA + abcB + abcC. The outer two are signed because a glyph may
// overhang its cell: -1 + 9 + -1 advances 7. As abcB is unsigned, the sum is computed unsigned, so
// store it in an int before comparing it with negative numbers.
typedef struct _ABC {
    int abcA;
    UINT abcB;
    int abcC;
} ABC, *PABC, *LPABC;

typedef struct tagBITMAP {
    LONG bmType;
    LONG bmWidth;
    LONG bmHeight;
    LONG bmWidthBytes;
    WORD bmPlanes;
    WORD bmBitsPixel;
    LPVOID bmBits;
} BITMAP, *PBITMAP, *LPBITMAP;

// Blue comes first in memory, whereas a COLORREF has red in its low byte. Copying a COLORREF over
// an RGBQUAD therefore swaps the two: pure red, 0x000000FF, turns into blue on a little-endian
// machine.
typedef struct tagRGBQUAD {
    BYTE rgbBlue;
    BYTE rgbGreen;
    BYTE rgbRed;
    BYTE rgbReserved;
} RGBQUAD, *LPRGBQUAD;

typedef struct tagRGBTRIPLE {
    BYTE rgbtBlue;
    BYTE rgbtGreen;
    BYTE rgbtRed;
} RGBTRIPLE;

typedef struct tagBITMAPINFOHEADER {
    DWORD biSize;
    // In pixels; the bytes per row are derived from it and rounded up to a multiple of 4:
    // ((biWidth * biBitCount + 31) / 32) * 4. Five pixels at 24 bits are 15 bytes of data in a row
    // of 16.
    LONG biWidth;
    // Positive means the first row in memory is the bottom one, negative that it is the top one.
    // Use the absolute value for sizes and the sign to choose the row order.
    LONG biHeight;
    WORD biPlanes;
    WORD biBitCount;
    DWORD biCompression;
    DWORD biSizeImage;
    LONG biXPelsPerMeter;
    LONG biYPelsPerMeter;
    // Zero stands for the full table at 8 bits or fewer, so biBitCount 8 with biClrUsed 0 means
    // 256 entries, not none. The offset of the pixels in a packed DIB depends on this.
    DWORD biClrUsed;
    DWORD biClrImportant;
} BITMAPINFOHEADER, *PBITMAPINFOHEADER, *LPBITMAPINFOHEADER;

typedef struct tagBITMAPINFO {
    BITMAPINFOHEADER bmiHeader;
    // Has room for one entry, while the real table may be longer. An 8-bit bitmap needs the
    // 40-byte header plus 256 * 4 bytes, 1064 in total, so a BITMAPINFO on the stack is too small
    // to receive its colour table.
    RGBQUAD bmiColors[1];
} BITMAPINFO, *PBITMAPINFO, *LPBITMAPINFO;

#pragma pack(push, 2)
// Mirrors the 14 bytes at the start of a .bmp file. The 2-byte packing keeps bfSize directly
// behind bfType; with normal alignment two padding bytes would slip in, and the fields after
// bfType would be read from the wrong place.
typedef struct tagBITMAPFILEHEADER {
    WORD bfType;
    DWORD bfSize;
    WORD bfReserved1;
    WORD bfReserved2;
    // Counted from the start of the file, not from the end of the headers: a 24-bit image without
    // a colour table has 14 + 40 = 54.
    DWORD bfOffBits;
} BITMAPFILEHEADER, *PBITMAPFILEHEADER, *LPBITMAPFILEHEADER;
#pragma pack(pop)

typedef struct tagDIBSECTION {
    BITMAP dsBm;
    BITMAPINFOHEADER dsBmih;
    DWORD dsBitfields[3];
    HANDLE dshSection;
    DWORD dsOffset;
} DIBSECTION, *PDIBSECTION, *LPDIBSECTION;

// Passed to AlphaBlend by value. SourceConstantAlpha scales the whole source, 255 leaving it as it
// is. With AC_SRC_ALPHA in AlphaFormat the source's colours must already be multiplied by their
// alpha: red 200 at alpha 128 is stored as 200 * 128 / 255 = 100.
typedef struct _BLENDFUNCTION {
    BYTE BlendOp;
    BYTE BlendFlags;
    BYTE SourceConstantAlpha;
    BYTE AlphaFormat;
} BLENDFUNCTION, *PBLENDFUNCTION;

// Channels have 16 bits with the 8-bit value in the upper byte, so full red is 0xFF << 8 = 0xFF00.
// Storing 0xFF unshifted gives almost black.
typedef USHORT COLOR16;
typedef struct _TRIVERTEX {
    LONG x;
    LONG y;
    COLOR16 Red;
    COLOR16 Green;
    COLOR16 Blue;
    COLOR16 Alpha;
} TRIVERTEX, *PTRIVERTEX, *LPTRIVERTEX;

// The members are indexes into the vertex array given to GradientFill, not coordinates. Two
// vertices and the mesh {0, 1} fill one rectangle.
typedef struct _GRADIENT_RECT {
    ULONG UpperLeft;
    ULONG LowerRight;
} GRADIENT_RECT, *PGRADIENT_RECT, *LPGRADIENT_RECT;

typedef struct _GRADIENT_TRIANGLE {
    ULONG Vertex1;
    ULONG Vertex2;
    ULONG Vertex3;
} GRADIENT_TRIANGLE, *PGRADIENT_TRIANGLE, *LPGRADIENT_TRIANGLE;

typedef struct tagDRAWTEXTPARAMS {
    // The caller sets this to sizeof(DRAWTEXTPARAMS) before the call. uiLengthDrawn goes the other
    // way: DrawTextExW fills it with the number of characters processed.
    UINT cbSize;
    int iTabLength;
    int iLeftMargin;
    int iRightMargin;
    UINT uiLengthDrawn;
} DRAWTEXTPARAMS, *LPDRAWTEXTPARAMS;

typedef struct tagPALETTEENTRY {
    BYTE peRed;
    BYTE peGreen;
    BYTE peBlue;
    BYTE peFlags;
} PALETTEENTRY, *PPALETTEENTRY, *LPPALETTEENTRY;

typedef struct tagLOGPALETTE {
    WORD palVersion;
    WORD palNumEntries;
    PALETTEENTRY palPalEntry[1];
} LOGPALETTE, *PLOGPALETTE, *LPLOGPALETTE;

// Maps x' = x * eM11 + y * eM21 + eDx and y' = x * eM12 + y * eM22 + eDy. With eM11 = 2, eM21 = 0
// and eDx = 10, x = 5 becomes 20. eM12 feeds y and eM21 feeds x, which is easily mixed up when
// porting a matrix.
typedef struct tagXFORM {
    FLOAT eM11;
    FLOAT eM12;
    FLOAT eM21;
    FLOAT eM22;
    FLOAT eDx;
    FLOAT eDy;
} XFORM, *PXFORM, *LPXFORM;

#define RDH_RECTANGLES 1
typedef struct _RGNDATAHEADER {
    DWORD dwSize;
    DWORD iType;
    DWORD nCount;
    DWORD nRgnSize;
    RECT rcBound;
} RGNDATAHEADER, *PRGNDATAHEADER;

typedef struct _RGNDATA {
    RGNDATAHEADER rdh;
    // Start of nCount RECTs that continue past the structure, so the allocation is the header plus
    // nCount * sizeof(RECT). Take the size from GetRegionData with a null buffer instead of
    // sizeof(RGNDATA).
    char Buffer[1];
} RGNDATA, *PRGNDATA, *LPRGNDATA;

// Icons: HICON wraps a colour image and a mask as on Windows.
#ifndef VEXA_HAVE_ICONINFO
#define VEXA_HAVE_ICONINFO
typedef struct _ICONINFO {
    BOOL fIcon;
    DWORD xHotspot;
    DWORD yHotspot;
    HBITMAP hbmMask;
    HBITMAP hbmColor;
} ICONINFO, *PICONINFO;
#endif

// ---- objects ---------------------------------------------------------------------------------------------------------
HPEN CreatePen(int style, int width, COLORREF color);
HPEN CreatePenIndirect(const LOGPEN* lp);
// styles and styleCount belong to PS_USERSTYLE, where they list dash and gap lengths in turn; for
// other styles pass 0 and null. The colour comes from lb, not from a parameter of its own.
HPEN ExtCreatePen(DWORD style, DWORD width, const LOGBRUSH* lb, DWORD styleCount, const DWORD* styles);
HBRUSH CreateSolidBrush(COLORREF color);
HBRUSH CreateHatchBrush(int hatch, COLORREF color);
HBRUSH CreatePatternBrush(HBITMAP bitmap);
HBRUSH CreateBrushIndirect(const LOGBRUSH* lb);
// Packed means one block of memory: header, colour table, then pixels, with no pointer between
// them. usage decides the size of a table entry and so where the pixels begin.
HBRUSH CreateDIBPatternBrushPt(const void* packedDib, UINT usage);
HFONT CreateFontIndirectW(const LOGFONTW* lf);
// The parameters follow the order of the LOGFONTW fields. Those from italic to pitchAndFamily are
// DWORDs here but BYTEs there, so only values up to 255 have a counterpart in the structure.
HFONT CreateFontW(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                  DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                  DWORD pitchAndFamily, LPCWSTR faceName);
#define CreateFontIndirect CreateFontIndirectW
#define CreateFont CreateFontW

// Font files of the program's own: the families of the file (a TrueType or
// OpenType font or collection; '\\' separators allowed) become usable by name
// in CreateFont until the file is removed again. Returns the number of
// families added, 0 when the file is missing or no font. Adding a file again
// counts up and removing it counts down; the fonts go at zero. FR_PRIVATE and
// FR_NOT_ENUM are accepted (the fonts are the process's own anyway);
// RemoveFontResourceEx must give the flags the file was added with. The
// caller broadcasts WM_FONTCHANGE, as on Windows.
#define FR_PRIVATE 0x10
#define FR_NOT_ENUM 0x20
int AddFontResourceW(LPCWSTR lpszFilename);
int AddFontResourceExW(LPCWSTR name, DWORD fl, PVOID res);
BOOL RemoveFontResourceW(LPCWSTR lpFileName);
BOOL RemoveFontResourceExW(LPCWSTR name, DWORD fl, PVOID pdv);
#define AddFontResource AddFontResourceW
#define AddFontResourceEx AddFontResourceExW
#define RemoveFontResource RemoveFontResourceW
#define RemoveFontResourceEx RemoveFontResourceExW
// Rows in bits are padded to 2 bytes, not to 4 as in a DIB: five pixels at 1 bit take 2 bytes per
// row here and 4 there. Passing DIB rows shears the image for such widths.
HBITMAP CreateBitmap(int width, int height, UINT planes, UINT bitCount, const void* bits);
HBITMAP CreateBitmapIndirect(const BITMAP* bm);
// The bitmap takes its format from hdc. By GDI's rules a new memory DC holds a 1x1 monochrome
// bitmap, so pass the DC that will be drawn to, not the memory DC just made from it, or the result
// is monochrome.
HBITMAP CreateCompatibleBitmap(HDC hdc, int width, int height);
HBITMAP CreateDiscardableBitmap(HDC hdc, int width, int height);
// On success *bits points at the pixels, which belong to the bitmap: they go with DeleteObject and
// must not be freed separately. Call GdiFlush before touching them directly, so that pending
// drawing has reached the memory.
HBITMAP CreateDIBSection(HDC hdc, const BITMAPINFO* bmi, UINT usage, void** bits, HANDLE section, DWORD offset);
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER* bmih, DWORD init, const void* bits, const BITMAPINFO* bmi,
                       UINT usage);
// With null bits the call fills in the header of bmi, so the usual order is one call for the size,
// an allocation, then a second call for the rows. bitmap must not be selected into a DC meanwhile.
// The table behind bmi needs full room at 8 bits or fewer.
int GetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, void* bits, BITMAPINFO* bmi, UINT usage);
int SetDIBits(HDC hdc, HBITMAP bitmap, UINT start, UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
int SetDIBitsToDevice(HDC hdc, int xDest, int yDest, DWORD w, DWORD h, int xSrc, int ySrc, UINT startScan,
                      UINT lines, const void* bits, const BITMAPINFO* bmi, UINT usage);
int StretchDIBits(HDC hdc, int xDest, int yDest, int destWidth, int destHeight, int xSrc, int ySrc, int srcWidth,
                  int srcHeight, const void* bits, const BITMAPINFO* bmi, UINT usage, DWORD rop);
LONG GetBitmapBits(HBITMAP bitmap, LONG count, LPVOID bits);
LONG SetBitmapBits(HBITMAP bitmap, DWORD count, const void* bits);
BOOL GetBitmapDimensionEx(HBITMAP bitmap, LPSIZE size);
BOOL SetBitmapDimensionEx(HBITMAP bitmap, int x, int y, LPSIZE oldSize);
HPALETTE CreatePalette(const LOGPALETTE* lp);
HPALETTE CreateHalftonePalette(HDC hdc);
HPALETTE SelectPalette(HDC hdc, HPALETTE pal, BOOL forceBackground);
UINT RealizePalette(HDC hdc);
UINT GetPaletteEntries(HPALETTE pal, UINT start, UINT count, LPPALETTEENTRY entries);
UINT SetPaletteEntries(HPALETTE pal, UINT start, UINT count, const PALETTEENTRY* entries);
UINT GetNearestPaletteIndex(HPALETTE pal, COLORREF color);
COLORREF GetNearestColor(HDC hdc, COLORREF color);

// Select the object out of its DC first, by putting back what SelectObject returned. Stock objects
// and the brushes of GetSysColorBrush are shared and are not the caller's to delete.
BOOL DeleteObject(HGDIOBJ obj);
// The kind of object decides what is written: LOGPEN, LOGBRUSH, LOGFONTW or BITMAP, and for a DIB
// section a DIBSECTION when size has room for it. A null out returns the number of bytes needed.
int GetObjectW(HGDIOBJ obj, int size, LPVOID out);
// As macros, these aliases rename every later use of the word, methods of classes included. A
// class with a GetObject member must be declared and called with this header seen in both places,
// or in neither, else the linker looks for two different names.
#define GetObject GetObjectW
DWORD GetObjectType(HGDIOBJ obj);
HGDIOBJ GetStockObject(int index);
// Returns the object of the same kind that was selected before; keep it and select it back before
// deleting obj or the DC. For a region the result is a code such as SIMPLEREGION instead, not a
// handle to restore.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj);
HGDIOBJ GetCurrentObject(HDC hdc, UINT type);
BOOL UnrealizeObject(HGDIOBJ obj);
BOOL GdiFlush();
// Has an effect on drawing while the stock DC_BRUSH is selected or passed; the colour is kept in
// the DC, so one shared brush serves many colours without creating objects.
COLORREF SetDCBrushColor(HDC hdc, COLORREF color);
COLORREF GetDCBrushColor(HDC hdc);
COLORREF SetDCPenColor(HDC hdc, COLORREF color);
COLORREF GetDCPenColor(HDC hdc);

// ---- device contexts --------------------------------------------------------------------------------------------------
HDC CreateCompatibleDC(HDC hdc);
HDC CreateDCW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* initData);
HDC CreateICW(LPCWSTR driver, LPCWSTR device, LPCWSTR output, const void* initData);
#define CreateDC CreateDCW
#define CreateIC CreateICW
BOOL DeleteDC(HDC hdc);
int SaveDC(HDC hdc);
// A positive savedDC is a level returned by SaveDC, a negative one counts back from the top. After
// two saves returning 1 and 2, RestoreDC(hdc, -1) undoes the second, while RestoreDC(hdc, 1)
// undoes both, and level 2 is gone.
BOOL RestoreDC(HDC hdc, int savedDC);
int GetDeviceCaps(HDC hdc, int index);
COLORREF SetTextColor(HDC hdc, COLORREF color);
COLORREF GetTextColor(HDC hdc);
COLORREF SetBkColor(HDC hdc, COLORREF color);
COLORREF GetBkColor(HDC hdc);
int SetBkMode(HDC hdc, int mode);
int GetBkMode(HDC hdc);
int SetROP2(HDC hdc, int rop2);
int GetROP2(HDC hdc);
UINT SetTextAlign(HDC hdc, UINT align);
UINT GetTextAlign(HDC hdc);
int SetTextCharacterExtra(HDC hdc, int extra);
int GetTextCharacterExtra(HDC hdc);
// Spreads breakExtra over breakCount spaces in later text output and measuring. Measure the line
// with (0, 0) set, pass the missing width and the number of spaces, draw, and then reset to (0,
// 0), or the next line is stretched too.
BOOL SetTextJustification(HDC hdc, int breakExtra, int breakCount);
int SetPolyFillMode(HDC hdc, int mode);
int GetPolyFillMode(HDC hdc);
int SetStretchBltMode(HDC hdc, int mode);
int GetStretchBltMode(HDC hdc);
int SetArcDirection(HDC hdc, int dir);
int GetArcDirection(HDC hdc);
int SetGraphicsMode(HDC hdc, int mode);
int GetGraphicsMode(HDC hdc);
DWORD SetLayout(HDC hdc, DWORD layout);
DWORD GetLayout(HDC hdc);
int SetMapMode(HDC hdc, int mode);
int GetMapMode(HDC hdc);
// Device x is (x - window origin) * viewport extent / window extent + viewport origin. With window
// origin 100, extents 1 and 2 and viewport origin 10, logical 150 becomes 50 * 2 + 10 = 110.
// Viewport values are device units, window values logical ones.
BOOL SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetViewportOrgEx(HDC hdc, LPPOINT pt);
BOOL OffsetViewportOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
BOOL SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetWindowOrgEx(HDC hdc, LPPOINT pt);
BOOL OffsetWindowOrgEx(HDC hdc, int dx, int dy, LPPOINT old);
// The extents can be changed in MM_ISOTROPIC and MM_ANISOTROPIC; the other mapping modes fix them.
// In MM_ISOTROPIC set the window extent first, since the viewport extent is then adjusted to keep
// both axes at the same scale.
BOOL SetViewportExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetViewportExtEx(HDC hdc, LPSIZE size);
BOOL SetWindowExtEx(HDC hdc, int x, int y, LPSIZE old);
BOOL GetWindowExtEx(HDC hdc, LPSIZE size);
BOOL ScaleViewportExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
BOOL ScaleWindowExtEx(HDC hdc, int xn, int xd, int yn, int yd, LPSIZE old);
BOOL SetBrushOrgEx(HDC hdc, int x, int y, LPPOINT old);
BOOL GetBrushOrgEx(HDC hdc, LPPOINT pt);
BOOL LPtoDP(HDC hdc, LPPOINT pts, int count);
BOOL DPtoLP(HDC hdc, LPPOINT pts, int count);
BOOL GetCurrentPositionEx(HDC hdc, LPPOINT pt);
// Needs SetGraphicsMode(hdc, GM_ADVANCED) beforehand. The transform applies ahead of the window
// and viewport mapping and must be back at identity before the DC can return to GM_COMPATIBLE.
BOOL SetWorldTransform(HDC hdc, const XFORM* xf);
BOOL GetWorldTransform(HDC hdc, LPXFORM xf);
// MWT_LEFTMULTIPLY applies xf before the current transform, MWT_RIGHTMULTIPLY after it. With a
// current scale of 2 and xf a shift by 10, x = 5 gives (5 + 10) * 2 = 30 on the left and 5 * 2 +
// 10 = 20 on the right. MWT_IDENTITY ignores xf.
BOOL ModifyWorldTransform(HDC hdc, const XFORM* xf, DWORD mode);
#define MWT_IDENTITY 1
#define MWT_LEFTMULTIPLY 2
#define MWT_RIGHTMULTIPLY 3

// ---- lines and shapes ----------------------------------------------------------------------------------------------------
BOOL MoveToEx(HDC hdc, int x, int y, LPPOINT old);
// Starts at the current position, leaves the end point undrawn and moves the position there. From
// 0 to 10 it lights 0 to 9, so joined segments do not paint their common point twice, which
// matters with R2_XORPEN.
BOOL LineTo(HDC hdc, int x, int y);
BOOL Polyline(HDC hdc, const POINT* pts, int count);
BOOL PolylineTo(HDC hdc, const POINT* pts, DWORD count);
BOOL PolyPolyline(HDC hdc, const POINT* pts, const DWORD* counts, DWORD polys);
BOOL Polygon(HDC hdc, const POINT* pts, int count);
// The polygons are filled as one shape, not one after another: under ALTERNATE an inner polygon
// becomes a hole, which separate Polygon calls cannot give.
BOOL PolyPolygon(HDC hdc, const POINT* pts, const INT* counts, int polys);
// Takes 3 * n + 1 points for n curves, the first being the start; PolyBezierTo starts from the
// current position and takes 3 * n. Two curves need 7 points here and 6 there.
BOOL PolyBezier(HDC hdc, const POINT* pts, DWORD count);
BOOL PolyBezierTo(HDC hdc, const POINT* pts, DWORD count);
// The right and bottom edges are excluded: with a thin pen, (0, 0, 10, 10) covers pixels 0 to 9.
// The outline uses the selected pen and the inside the selected brush, so select NULL_BRUSH for a
// bare frame.
BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom);
BOOL RoundRect(HDC hdc, int left, int top, int right, int bottom, int width, int height);
BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom);
// The start and end points need not lie on the curve: a ray from the centre through each of them
// cuts the ellipse there. SetArcDirection decides which of the two parts is drawn, and equal
// points give the whole ellipse.
BOOL Arc(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL ArcTo(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL AngleArc(HDC hdc, int x, int y, DWORD radius, FLOAT startAngle, FLOAT sweepAngle);
BOOL Pie(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
BOOL Chord(HDC hdc, int left, int top, int right, int bottom, int xStart, int yStart, int xEnd, int yEnd);
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush);
int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush);
// Inverting twice restores the pixels. DrawFocusRect toggles in the same way, so a second call
// with the same rectangle erases the first, and an unpaired call leaves marks behind.
BOOL InvertRect(HDC hdc, const RECT* rect);
BOOL DrawFocusRect(HDC hdc, const RECT* rect);
BOOL FillRgn(HDC hdc, HRGN rgn, HBRUSH brush);
BOOL FrameRgn(HDC hdc, HRGN rgn, HBRUSH brush, int width, int height);
BOOL PaintRgn(HDC hdc, HRGN rgn);
BOOL InvertRgn(HDC hdc, HRGN rgn);
COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color);
BOOL SetPixelV(HDC hdc, int x, int y, COLORREF color);
COLORREF GetPixel(HDC hdc, int x, int y);
// With FLOODFILLBORDER color is the boundary at which the fill stops; with FLOODFILLSURFACE it is
// the colour being replaced. The paint comes from the selected brush in both cases. FloodFill
// corresponds to the first.
BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF color, UINT type);
BOOL FloodFill(HDC hdc, int x, int y, COLORREF color);
#define FLOODFILLBORDER 0
#define FLOODFILLSURFACE 1

// ---- text ----------------------------------------------------------------------------------------------------------------
BOOL TextOutW(HDC hdc, int x, int y, LPCWSTR text, int count);
// dx gives the advance of each character and needs count entries, or twice as many with ETO_PDY,
// which adds a vertical step to each. ETO_OPAQUE with a rect and no text is a cheap way to fill a
// rectangle with the background colour.
BOOL ExtTextOutW(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count, const INT* dx);
LONG TabbedTextOutW(HDC hdc, int x, int y, LPCWSTR text, int count, int tabCount, const INT* tabStops, int tabOrigin);
// Width and height come packed in one number, width in the low word: 0x00100050 is 80 wide and 16
// high. TabbedTextOutW returns its extent in the same form.
DWORD GetTabbedTextExtentW(HDC hdc, LPCWSTR text, int count, int tabCount, const INT* tabStops);
int DrawTextW(HDC hdc, LPCWSTR text, int count, LPRECT rect, UINT format);
int DrawTextExW(HDC hdc, LPWSTR text, int count, LPRECT rect, UINT format, LPDRAWTEXTPARAMS params);
BOOL GetTextExtentPoint32W(HDC hdc, LPCWSTR text, int count, LPSIZE size);
BOOL GetTextExtentPointW(HDC hdc, LPCWSTR text, int count, LPSIZE size);
// dx receives running totals, not single widths: characters of 5, 7 and 6 give 5, 12, 18, and a
// maxExtent of 13 then makes fit 2. Take differences before handing the array to ExtTextOutW,
// which expects separate advances.
BOOL GetTextExtentExPointW(HDC hdc, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx, LPSIZE size);
BOOL GetTextMetricsW(HDC hdc, LPTEXTMETRICW tm);
// last is included, so widths needs last - first + 1 entries: 26 for 'a' to 'z'.
BOOL GetCharWidth32W(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharWidthW(HDC hdc, UINT first, UINT last, LPINT widths);
BOOL GetCharABCWidthsW(HDC hdc, UINT first, UINT last, LPABC abc);
int GetTextFaceW(HDC hdc, int count, LPWSTR face);
DWORD GetFontLanguageInfo(HDC hdc);
BOOL GrayStringW(HDC hdc, HBRUSH brush, void* proc, LPARAM data, int count, int x, int y, int w, int h);
#define TextOut TextOutW
#define ExtTextOut ExtTextOutW
#define TabbedTextOut TabbedTextOutW
#define GetTabbedTextExtent GetTabbedTextExtentW
#define DrawText DrawTextW
#define DrawTextEx DrawTextExW
#define GetTextExtentPoint32 GetTextExtentPoint32W
#define GetTextExtentPoint GetTextExtentPointW
#define GetTextExtentExPoint GetTextExtentExPointW
#define GetTextMetrics GetTextMetricsW
#define GetCharWidth32 GetCharWidth32W
#define GetCharWidth GetCharWidthW
#define GetCharABCWidths GetCharABCWidthsW
#define GetTextFace GetTextFaceW

// ---- bit block transfers ---------------------------------------------------------------------------------------------------
BOOL BitBlt(HDC hdcDest, int x, int y, int cx, int cy, HDC hdcSrc, int x1, int y1, DWORD rop);
// Source and destination extents of opposite sign mirror the image along that axis. How pixels are
// merged when shrinking follows SetStretchBltMode, which has to be set on hdcDest beforehand.
BOOL StretchBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, DWORD rop);
BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop);
// rop is a pair built by MAKEROP4: the foreground operation applies where the monochrome mask is 1
// and the background one where it is 0.
BOOL MaskBlt(HDC hdcDest, int xDest, int yDest, int width, int height, HDC hdcSrc, int xSrc, int ySrc, HBITMAP mask,
             int xMask, int yMask, DWORD rop);
BOOL AlphaBlend(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                int hSrc, BLENDFUNCTION blend);
BOOL TransparentBlt(HDC hdcDest, int xDest, int yDest, int wDest, int hDest, HDC hdcSrc, int xSrc, int ySrc, int wSrc,
                    int hSrc, UINT transparent);
// mode tells how mesh is read: GRADIENT_RECTs for the two rectangle fills, GRADIENT_TRIANGLEs for
// GRADIENT_FILL_TRIANGLE. nMesh counts those elements, not bytes, and their indexes must stay
// below nVertices.
BOOL GradientFill(HDC hdc, PTRIVERTEX vertices, ULONG nVertices, PVOID mesh, ULONG nMesh, ULONG mode);

// ---- regions and clipping -----------------------------------------------------------------------------------------------------
HRGN CreateRectRgn(int left, int top, int right, int bottom);
HRGN CreateRectRgnIndirect(const RECT* rect);
HRGN CreateRoundRectRgn(int left, int top, int right, int bottom, int w, int h);
HRGN CreateEllipticRgn(int left, int top, int right, int bottom);
HRGN CreateEllipticRgnIndirect(const RECT* rect);
HRGN CreatePolygonRgn(const POINT* pts, int count, int fillMode);
HRGN CreatePolyPolygonRgn(const POINT* pts, const INT* counts, int polys, int fillMode);
HRGN ExtCreateRegion(const XFORM* xf, DWORD count, const RGNDATA* data);
// dest must already be a region, for instance an empty one from CreateRectRgn(0, 0, 0, 0); its old
// content is replaced, and it may also be one of the sources. RGN_DIFF takes src2 away from src1,
// so the order matters there. RGN_COPY ignores src2.
int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode);
BOOL EqualRgn(HRGN a, HRGN b);
int OffsetRgn(HRGN rgn, int dx, int dy);
BOOL PtInRegion(HRGN rgn, int x, int y);
BOOL RectInRegion(HRGN rgn, const RECT* rect);
int GetRgnBox(HRGN rgn, LPRECT rect);
BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom);
DWORD GetRegionData(HRGN rgn, DWORD count, LPRGNDATA data);
// The DC takes a copy, so the caller still owns rgn and may delete it at once. The region is in
// device units, unlike the logical coordinates of IntersectClipRect, so under a mapping the two do
// not agree on the same numbers. A null rgn removes the clipping.
int SelectClipRgn(HDC hdc, HRGN rgn);
int ExtSelectClipRgn(HDC hdc, HRGN rgn, int mode);
int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom);
int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom);
int OffsetClipRgn(HDC hdc, int dx, int dy);
int GetClipBox(HDC hdc, LPRECT rect);
// The result is not a region type: 1 means rgn was filled, 0 that the DC has no clip region and -1
// an error. rgn must exist before the call.
int GetClipRgn(HDC hdc, HRGN rgn);
BOOL PtVisible(HDC hdc, int x, int y);
BOOL RectVisible(HDC hdc, const RECT* rect);
// Paths: enough for BeginPath ... FillPath/StrokePath/SelectClipPath.
BOOL BeginPath(HDC hdc);
BOOL EndPath(HDC hdc);
BOOL AbortPath(HDC hdc);
// Works on a path finished by EndPath and uses it up, so a StrokePath afterwards finds nothing. To
// fill and outline the same path use StrokeAndFillPath.
BOOL FillPath(HDC hdc);
BOOL StrokePath(HDC hdc);
BOOL StrokeAndFillPath(HDC hdc);
BOOL SelectClipPath(HDC hdc, int mode);
HRGN PathToRegion(HDC hdc);
// Closes with a joined corner. A LineTo back to the first point leaves two separate ends there,
// which shows with wide pens.
BOOL CloseFigure(HDC hdc);
// The path becomes the outline of the area the selected pen would paint along it
// (only pens wider than one device pixel).
BOOL WidenPath(HDC hdc);

// The points of the line from the start towards the end (the end left out), as
// LineTo would light them.
typedef VOID(CALLBACK* LINEDDAPROC)(int x, int y, LPARAM data);
// proc runs once per point with data handed through unchanged: from (0, 0) to (3, 0) it gets x =
// 0, 1 and 2.
BOOL LineDDA(int xStart, int yStart, int xEnd, int yEnd, LINEDDAPROC proc, LPARAM data);

// ---- user32 painting helpers ---------------------------------------------------------------------------------------------------
BOOL DrawEdge(HDC hdc, LPRECT rect, UINT edge, UINT flags);
BOOL DrawFrameControl(HDC hdc, LPRECT rect, UINT type, UINT state);
DWORD GetSysColor(int index);
HBRUSH GetSysColorBrush(int index);
BOOL SetSysColors(int count, const INT* indexes, const COLORREF* colors);

// DrawState: an image (text, icon, bitmap, or drawn by a callback) in a visual state.
typedef BOOL(CALLBACK* DRAWSTATEPROC)(HDC hdc, LPARAM data, WPARAM wData, int cx, int cy);
// The type takes the low bits of flags and the DSS_ state the bits above, so the two are ORed:
// DST_ICON | DSS_DISABLED is 0x0023. The types are numbers, not bits (DST_ICON is 3), so mask and
// compare. DST_COMPLEX goes with a DRAWSTATEPROC.
#define DST_COMPLEX 0x0000
#define DST_TEXT 0x0001
#define DST_PREFIXTEXT 0x0002
#define DST_ICON 0x0003
#define DST_BITMAP 0x0004
#define DSS_NORMAL 0x0000
#define DSS_UNION 0x0010
#define DSS_DISABLED 0x0020
#define DSS_MONO 0x0080
#define DSS_HIDEPREFIX 0x0200
#define DSS_PREFIXONLY 0x0400
#define DSS_RIGHT 0x8000
BOOL DrawStateW(HDC hdc, HBRUSH foreground, DRAWSTATEPROC proc, LPARAM data, WPARAM wData, int x, int y, int cx,
                int cy, UINT flags);
#define DrawState DrawStateW

// Moves the pixels of a rectangle of a DC and reports what the move uncovered
// (device units).
BOOL ScrollDC(HDC hdc, int dx, int dy, const RECT* scroll, const RECT* clip, HRGN update, LPRECT updateRect);

HICON CreateIconIndirect(PICONINFO info);
// The two bitmaps filled in are copies that belong to the caller: delete both with DeleteObject,
// or each call leaks them. hbmColor is null for a monochrome icon, whose mask then has double
// height with both parts stacked.
BOOL GetIconInfo(HICON icon, PICONINFO info);
HICON CopyIcon(HICON icon);
BOOL DestroyIcon(HICON icon);
BOOL DrawIcon(HDC hdc, int x, int y, HICON icon);
BOOL DrawIconEx(HDC hdc, int x, int y, HICON icon, int cx, int cy, UINT step, HBRUSH flickerFree, UINT flags);
// type decides what the returned HANDLE is and how it is released: DeleteObject for IMAGE_BITMAP,
// DestroyIcon for IMAGE_ICON. Images loaded with LR_SHARED are not the caller's to destroy.
HANDLE LoadImageW(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
HBITMAP LoadBitmapW(HINSTANCE inst, LPCWSTR name);
HANDLE CopyImage(HANDLE image, UINT type, int cx, int cy, UINT flags);
#define LoadImage LoadImageW
#define LoadBitmap LoadBitmapW

namespace platform::gdi {
// Resources (bitmaps and icons compiled into the program) are found by the
// resource module; it registers this loader. LoadImageW without
// LR_LOADFROMFILE and LoadBitmapW go through it.
typedef HANDLE (*ResourceImageLoader)(HINSTANCE inst, LPCWSTR name, UINT type, int cx, int cy, UINT flags);
// Register the loader before the first image is loaded from resources; loading with
// LR_LOADFROMFILE does not depend on it.
void SetResourceImageLoader(ResourceImageLoader loader);

// Writes a bitmap to an image file; the format follows the extension (.png, .bmp, .jpg).
BOOL SaveBitmapFile(HBITMAP bitmap, LPCWSTR path);

// The screen size reported by GetDeviceCaps(HORZRES/VERTRES) (default 1920x1080).
void SetScreenSize(int width, int height);
} // namespace platform::gdi

// ---- printing (gdi32/winspool as far as printing to a PDF file goes) --------------------------------
// The printer is a PDF writer: CreateDCW(L"WINSPOOL", ...) (any driver name but
// "DISPLAY") gives a printer DC; StartDoc opens the file named by DOCINFO's
// lpszOutput, else $VEXA_PRINT_TO_PDF, else "<temp>/vexa-print.pdf". Pages are
// A4 portrait at 300 dpi unless the DEVMODE passed says otherwise.
#ifndef DI_APPBANDING
typedef struct _DOCINFOW {
    int cbSize;
    LPCWSTR lpszDocName;
    LPCWSTR lpszOutput;
    LPCWSTR lpszDatatype;
    DWORD fwType;
} DOCINFOW, *LPDOCINFOW, DOCINFO, *LPDOCINFO;
#define DI_APPBANDING 0x00000001
#define DI_ROPS_READ_DESTINATION 0x00000002
#endif
#ifndef SP_ERROR
#define SP_ERROR (-1)
#define SP_APPABORT (-2)
#define SP_USERABORT (-3)
#define SP_OUTOFDISK (-4)
#define SP_OUTOFMEMORY (-5)
#endif
typedef BOOL(CALLBACK* ABORTPROC)(HDC, int);
// The calls nest: StartDoc, then StartPage, drawing and EndPage for each page, then EndDoc, or
// AbortDoc to give up. A result of zero or less means failure, such as SP_ERROR, and no page
// should be started then.
int StartDocW(HDC hdc, const DOCINFOW* lpdi);
int EndDoc(HDC hdc);
int AbortDoc(HDC hdc);
int StartPage(HDC hdc);
int EndPage(HDC hdc);
int SetAbortProc(HDC hdc, ABORTPROC proc);
#define StartDoc StartDocW

// DEVMODE as far as the PDF printer reads it (paper size, orientation, resolution).
#ifndef DM_ORIENTATION
#define CCHDEVICENAME 32
#define CCHFORMNAME 32
typedef struct _devicemodeW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    // Names the members that count; a value set without its bit is ignored by convention. A3
    // landscape is dmFields = DM_ORIENTATION | DM_PAPERSIZE = 3, with dmOrientation 2 and
    // dmPaperSize 8.
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;  // tenths of a millimetre
    // In the same unit as dmPaperLength. A4 is 2100 wide, which at 300 dpi makes 2100 * 300 / 254
    // = 2480 pixels.
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;  // dpi when positive
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
} DEVMODEW, *PDEVMODEW, *LPDEVMODEW, DEVMODE, *LPDEVMODE;
#define DM_ORIENTATION 0x00000001L
#define DM_PAPERSIZE 0x00000002L
#define DM_PAPERLENGTH 0x00000004L
#define DM_PAPERWIDTH 0x00000008L
#define DM_PRINTQUALITY 0x00000400L
#define DM_YRESOLUTION 0x00002000L
#define DMORIENT_PORTRAIT 1
#define DMORIENT_LANDSCAPE 2
#define DMPAPER_LETTER 1
#define DMPAPER_A3 8
#define DMPAPER_A4 9
#define DMPAPER_A5 11
#endif
