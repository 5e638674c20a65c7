// The GDI+-shaped API (namespace Gdiplus): names, values and semantics of the
// Windows classes, implemented in platform/src/gdiplus over QPainter/QImage.
// Objects own an opaque native part (Gp*), as GDI+'s wrapper classes do.
#pragma once

#include "wingdi.h"

// Image encoders are named by CLSID as on Windows.
typedef GUID CLSID;
// A 16-bit identifier. StringFormat's constructor and FontFamily::GetFamilyName default it to 0,
// the neutral language on Windows.
typedef WORD LANGID;
typedef uint16_t UINT16;

// The window DC for Graphics(HWND): the window module installs these (GetDC /
// ReleaseDC). While unset, Graphics(HWND) is created in an error state.
extern HDC (*g_pfnGdiplusGetWindowDC)(HWND hwnd);
// Takes the window as well as the DC, so a DC goes back together with the window it was obtained
// for. It is a plain global like the getter above: install the two as a pair before the first
// Graphics(HWND) is built.
extern int (*g_pfnGdiplusReleaseWindowDC)(HWND hwnd, HDC hdc);

// ---- pixel formats (global macros, as on Windows) ------------------------------
#define PixelFormatIndexed 0x00010000
// The flags start at bit 16, above the byte holding the bits per pixel (bits 8-15) and the byte
// holding the format's index (bits 0-7). The three parts can therefore be ORed together and picked
// apart again with shifts and masks.
#define PixelFormatGDI 0x00020000
#define PixelFormatAlpha 0x00040000
// Colour channels are already multiplied by alpha. Both formats that carry this flag also carry
// PixelFormatAlpha, so IsAlphaPixelFormat alone does not tell straight from premultiplied pixels.
#define PixelFormatPAlpha 0x00080000
// Marks the formats with 16 bits a channel: the grey one and the 48 and 64 bit ones below. None of
// them has the GDI flag.
#define PixelFormatExtended 0x00100000
#define PixelFormatCanonical 0x00200000
// Undefined and DontCare are both 0, so a stored 0 cannot tell the two apart, and
// GetPixelFormatSize gives 0 bits for it. Check for it before working out a stride.
#define PixelFormatUndefined 0
#define PixelFormatDontCare 0
// Worked out: 1 | 0x100 | 0x10000 | 0x20000 = 0x00030101, which reads back as index 1, 1 bit per
// pixel, palette based and known to GDI.
#define PixelFormat1bppIndexed (1 | (1 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat4bppIndexed (2 | (4 << 8) | PixelFormatIndexed | PixelFormatGDI)
#define PixelFormat8bppIndexed (3 | (8 << 8) | PixelFormatIndexed | PixelFormatGDI)
// Four formats share a depth of 16 bits, so the depth alone does not name a format; the index in
// the low byte (4 to 7 here) keeps them distinct.
#define PixelFormat16bppGrayScale (4 | (16 << 8) | PixelFormatExtended)
#define PixelFormat16bppRGB555 (5 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppRGB565 (6 | (16 << 8) | PixelFormatGDI)
#define PixelFormat16bppARGB1555 (7 | (16 << 8) | PixelFormatAlpha | PixelFormatGDI)
#define PixelFormat24bppRGB (8 | (24 << 8) | PixelFormatGDI)
// 32 bits are stored per pixel but the Alpha flag is absent: the fourth byte is padding and must
// not be read as opacity. The value is 0x00022009.
#define PixelFormat32bppRGB (9 | (32 << 8) | PixelFormatGDI)
// Worked out: 10 | 0x2000 | 0x40000 | 0x20000 | 0x200000 = 0x0026200A. This is the format
// Bitmap(width, height) takes when none is given.
#define PixelFormat32bppARGB (10 | (32 << 8) | PixelFormatAlpha | PixelFormatGDI | PixelFormatCanonical)
// Same layout and depth as the format above, but premultiplied: half transparent pure red is about
// (128, 128, 0, 0) here in A, R, G, B order and (128, 255, 0, 0) there. Mixing the two up darkens
// or brightens translucent edges.
#define PixelFormat32bppPARGB (11 | (32 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatGDI)
#define PixelFormat48bppRGB (12 | (48 << 8) | PixelFormatExtended)
#define PixelFormat64bppARGB (13 | (64 << 8) | PixelFormatAlpha | PixelFormatCanonical | PixelFormatExtended)
#define PixelFormat64bppPARGB (14 | (64 << 8) | PixelFormatAlpha | PixelFormatPAlpha | PixelFormatExtended)
// One more than the highest index in use (14), so it bounds the low byte of a format and not the
// whole value: 0x0026200A is far above 15, while its index, 10, is below it.
#define PixelFormatMax 15

namespace Gdiplus {

typedef float REAL;
typedef DWORD ARGB;
typedef INT PixelFormat;
// Ticket handed out by Graphics::Save and consumed by Graphics::Restore. It and GraphicsContainer
// are both plain UINTs, so the compiler does not notice when one is passed for the other.
typedef UINT GraphicsState;
typedef UINT GraphicsContainer;
typedef DWORD PROPID;

#define REAL_MAX 3.402823466e+38F
// The smallest positive normal float, not the most negative value; a search for a maximum has to
// start from -REAL_MAX.
#define REAL_MIN 1.175494351e-38F
// The gap between 1.0 and the next float. RectF::IsEmptyArea compares sides with it as an absolute
// limit that does not scale with the size of the coordinates.
#define REAL_EPSILON 1.192092896e-07F
// The greatest distance allowed between a curve and the line segments that replace it.
// GraphicsPath uses it as the default in Flatten, Widen and Outline; a smaller value gives more
// segments.
#define FlatnessDefault 0.25f

// Success is 0, so "if (status)" is true on failure. Compare with Ok to keep call sites readable.
enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
    ProfileNotFound = 21
};

// ---- enumerations -----------------------------------------------------------------
enum Unit { UnitWorld, UnitDisplay, UnitPixel, UnitPoint, UnitInch, UnitDocument, UnitMillimeter };
// Bit flags. The constructors and AddString take the style as an INT because combinations need not
// have a name: bold and underlined is 1 | 4 = 5, which no enumerator carries.
enum FontStyle {
    FontStyleRegular = 0,
    FontStyleBold = 1,
    FontStyleItalic = 2,
    FontStyleBoldItalic = 3,
    FontStyleUnderline = 4,
    FontStyleStrikeout = 8
};
enum DashStyle { DashStyleSolid, DashStyleDash, DashStyleDot, DashStyleDashDot, DashStyleDashDotDot, DashStyleCustom };
// The values match those of LineCap for the same shapes (flat 0, round 2, triangle 3). 1 is
// skipped because it is the square cap there, which has no dash counterpart.
enum DashCap { DashCapFlat = 0, DashCapRound = 2, DashCapTriangle = 3 };
enum LineCap {
    LineCapFlat = 0,
    LineCapSquare = 1,
    LineCapRound = 2,
    LineCapTriangle = 3,
    LineCapNoAnchor = 0x10,
    LineCapSquareAnchor = 0x11,
    LineCapRoundAnchor = 0x12,
    LineCapDiamondAnchor = 0x13,
    LineCapArrowAnchor = 0x14,
    // Stands for a cap drawn by a CustomLineCap object. The object itself is set through
    // Pen::SetCustomStartCap or SetCustomEndCap, as this value alone carries no shape.
    LineCapCustom = 0xff,
    // Separates anchors from plain caps by the high half of the byte: LineCapArrowAnchor 0x14 &
    // 0xf0 gives 0x10, LineCapRound 0x02 & 0xf0 gives 0. LineCapCustom gives 0xf0, so test for a
    // non-zero result only if custom caps should count too.
    LineCapAnchorMask = 0xf0
};
enum LineJoin { LineJoinMiter = 0, LineJoinBevel = 1, LineJoinRound = 2, LineJoinMiterClipped = 3 };
enum PenAlignment { PenAlignmentCenter = 0, PenAlignmentInset = 1 };
// Values 0 to 4 line up with BrushType below: a pen's type is the kind of brush that colours its
// line. Keep the two lists in step.
enum PenType {
    PenTypeSolidColor = 0,
    PenTypeHatchFill = 1,
    PenTypeTextureFill = 2,
    PenTypePathGradient = 3,
    PenTypeLinearGradient = 4,
    PenTypeUnknown = -1
};
enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4
};
// Alternate is the even-odd rule, Winding counts the direction of the edges. For two nested
// rectangles drawn in the same direction, Alternate leaves the inner one as a hole (two crossings)
// and Winding fills it (a count of 2, not 0).
enum FillMode { FillModeAlternate, FillModeWinding };
// The shared base of the quality settings that follow. Each reuses -1 to 2 for Invalid, Default,
// Low and High and numbers its own modes from 3 on.
enum QualityMode { QualityModeInvalid = -1, QualityModeDefault = 0, QualityModeLow = 1, QualityModeHigh = 2 };
enum SmoothingMode {
    SmoothingModeInvalid = QualityModeInvalid,
    SmoothingModeDefault = QualityModeDefault,
    SmoothingModeHighSpeed = QualityModeLow,
    SmoothingModeHighQuality = QualityModeHigh,
    // Counting goes on from HighQuality (2), so None is 3 and AntiAlias is 4. Inserting a mode
    // here would shift the later values away from those of Windows.
    SmoothingModeNone,
    SmoothingModeAntiAlias,
    SmoothingModeAntiAlias8x4 = SmoothingModeAntiAlias,
    // The alias before it repeats 4, so this one is 5 and not 6.
    SmoothingModeAntiAlias8x8
};
enum InterpolationMode {
    InterpolationModeInvalid = QualityModeInvalid,
    InterpolationModeDefault = QualityModeDefault,
    InterpolationModeLowQuality = QualityModeLow,
    InterpolationModeHighQuality = QualityModeHigh,
    // Continues from 2: Bilinear 3, Bicubic 4, NearestNeighbor 5, HighQualityBilinear 6,
    // HighQualityBicubic 7.
    InterpolationModeBilinear,
    InterpolationModeBicubic,
    InterpolationModeNearestNeighbor,
    InterpolationModeHighQualityBilinear,
    InterpolationModeHighQualityBicubic
};
enum PixelOffsetMode {
    PixelOffsetModeInvalid = QualityModeInvalid,
    PixelOffsetModeDefault = QualityModeDefault,
    PixelOffsetModeHighSpeed = QualityModeLow,
    PixelOffsetModeHighQuality = QualityModeHigh,
    // None (3) places pixel centres on whole coordinates; Half (4) shifts by half a pixel so that
    // whole coordinates fall on pixel edges. The choice shows as a half pixel blur or offset when
    // images are scaled or shapes are antialiased.
    PixelOffsetModeNone,
    PixelOffsetModeHalf
};
// SourceOver blends by alpha; SourceCopy replaces the destination pixel, alpha included. Filling
// with a fully transparent colour changes nothing in the first mode and erases in the second.
enum CompositingMode { CompositingModeSourceOver, CompositingModeSourceCopy };
enum CompositingQuality {
    CompositingQualityInvalid = QualityModeInvalid,
    CompositingQualityDefault = QualityModeDefault,
    CompositingQualityHighSpeed = QualityModeLow,
    CompositingQualityHighQuality = QualityModeHigh,
    CompositingQualityGammaCorrected,
    CompositingQualityAssumeLinear
};
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit,
    TextRenderingHintSingleBitPerPixel,
    TextRenderingHintAntiAliasGridFit,
    TextRenderingHintAntiAlias,
    TextRenderingHintClearTypeGridFit
};
// The current area is the left operand and the new shape the right one. Exclude is current minus
// new and Complement is new minus current, so swapping these two reverses the result.
enum CombineMode {
    CombineModeReplace,
    CombineModeIntersect,
    CombineModeUnion,
    CombineModeXor,
    CombineModeExclude,
    CombineModeComplement
};
// Decides on which side the new step is multiplied. After Translate(10, 0), a Prepend of Scale(2,
// 2) scales first, so x = 1 becomes 1 * 2 + 10 = 12; an Append scales last and gives (1 + 10) * 2
// = 22. The methods below that take an order default to Prepend.
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
// Coordinates pass from world to page through the world transform, and from page to device through
// the page unit and page scale. Graphics::TransformPoints converts between any two of these.
enum CoordinateSpace { CoordinateSpaceWorld, CoordinateSpacePage, CoordinateSpaceDevice };
enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
// What fills the area past one copy of a texture or image. The Flip modes mirror every other tile,
// so neighbouring edges match and no seam shows; Clamp does not repeat at all.
enum WrapMode { WrapModeTile, WrapModeTileFlipX, WrapModeTileFlipY, WrapModeTileFlipXY, WrapModeClamp };
enum LinearGradientMode {
    LinearGradientModeHorizontal,
    LinearGradientModeVertical,
    LinearGradientModeForwardDiagonal,
    LinearGradientModeBackwardDiagonal
};
// Numbering is implicit from 0 to HatchStyleSolidDiamond at 52, so order is part of the interface:
// a style added in the middle would renumber the rest.
enum HatchStyle {
    HatchStyleHorizontal,
    HatchStyleVertical,
    HatchStyleForwardDiagonal,
    HatchStyleBackwardDiagonal,
    HatchStyleCross,
    HatchStyleDiagonalCross,
    HatchStyle05Percent,
    HatchStyle10Percent,
    HatchStyle20Percent,
    HatchStyle25Percent,
    HatchStyle30Percent,
    HatchStyle40Percent,
    HatchStyle50Percent,
    HatchStyle60Percent,
    HatchStyle70Percent,
    HatchStyle75Percent,
    HatchStyle80Percent,
    HatchStyle90Percent,
    HatchStyleLightDownwardDiagonal,
    HatchStyleLightUpwardDiagonal,
    HatchStyleDarkDownwardDiagonal,
    HatchStyleDarkUpwardDiagonal,
    HatchStyleWideDownwardDiagonal,
    HatchStyleWideUpwardDiagonal,
    HatchStyleLightVertical,
    HatchStyleLightHorizontal,
    HatchStyleNarrowVertical,
    HatchStyleNarrowHorizontal,
    HatchStyleDarkVertical,
    HatchStyleDarkHorizontal,
    HatchStyleDashedDownwardDiagonal,
    HatchStyleDashedUpwardDiagonal,
    HatchStyleDashedHorizontal,
    HatchStyleDashedVertical,
    HatchStyleSmallConfetti,
    HatchStyleLargeConfetti,
    HatchStyleZigZag,
    HatchStyleWave,
    HatchStyleDiagonalBrick,
    HatchStyleHorizontalBrick,
    HatchStyleWeave,
    HatchStylePlaid,
    HatchStyleDivot,
    HatchStyleDottedGrid,
    HatchStyleDottedDiamond,
    HatchStyleShingle,
    HatchStyleTrellis,
    HatchStyleSphere,
    HatchStyleSmallGrid,
    HatchStyleSmallCheckerBoard,
    HatchStyleLargeCheckerBoard,
    HatchStyleOutlinedDiamond,
    HatchStyleSolidDiamond,
    // Not a pattern but the number of them, 53: one past HatchStyleSolidDiamond.
    HatchStyleTotal,
    // An alias of HatchStyleCross (4). It stands after Total because an enumerator without a value
    // that followed it would continue from 5.
    HatchStyleLargeGrid = HatchStyleCross,
    HatchStyleMin = HatchStyleHorizontal,
    // Evaluates to 52. A valid style satisfies HatchStyleMin <= style <= HatchStyleMax;
    // HatchStyleTotal itself is outside the range.
    HatchStyleMax = HatchStyleTotal - 1
};
// Near and Far follow the reading direction: Near is the left edge for left-to-right text and the
// right edge once StringFormatFlagsDirectionRightToLeft is set.
enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter = 1,
    StringTrimmingWord = 2,
    StringTrimmingEllipsisCharacter = 3,
    StringTrimmingEllipsisWord = 4,
    StringTrimmingEllipsisPath = 5
};
enum StringFormatFlags {
    StringFormatFlagsDirectionRightToLeft = 0x00000001,
    StringFormatFlagsDirectionVertical = 0x00000002,
    StringFormatFlagsNoFitBlackBox = 0x00000004,
    StringFormatFlagsDisplayFormatControl = 0x00000020,
    StringFormatFlagsNoFontFallback = 0x00000400,
    // Without this flag, spaces at the end of a line are left out of measured widths, so text
    // placed piece by piece by its measured width would run together.
    StringFormatFlagsMeasureTrailingSpaces = 0x00000800,
    StringFormatFlagsNoWrap = 0x00001000,
    StringFormatFlagsLineLimit = 0x00002000,
    StringFormatFlagsNoClip = 0x00004000,
    // 0x80000000 as a literal is unsigned; the cast makes it a negative INT like the INT that
    // carries the flags. Test it with "!= 0", as "> 0" fails when only this bit is set.
    StringFormatFlagsBypassGDI = (INT)0x80000000
};
enum StringDigitSubstitute {
    StringDigitSubstituteUser = 0,
    StringDigitSubstituteNone = 1,
    StringDigitSubstituteNational = 2,
    StringDigitSubstituteTraditional = 3
};
// None draws an '&' as an ordinary character, Show drops it and underlines the next one, Hide
// drops it without underlining.
enum HotkeyPrefix { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };
enum GenericFontFamily { GenericFontFamilySerif, GenericFontFamilySansSerif, GenericFontFamilyMonospace };
enum ImageType { ImageTypeUnknown, ImageTypeBitmap, ImageTypeMetafile };
enum ImageFlags {
    ImageFlagsNone = 0,
    ImageFlagsScalable = 0x0001,
    ImageFlagsHasAlpha = 0x0002,
    ImageFlagsHasTranslucent = 0x0004,
    ImageFlagsPartiallyScalable = 0x0008,
    ImageFlagsColorSpaceRGB = 0x0010,
    ImageFlagsColorSpaceCMYK = 0x0020,
    ImageFlagsColorSpaceGRAY = 0x0040,
    ImageFlagsColorSpaceYCBCR = 0x0080,
    ImageFlagsColorSpaceYCCK = 0x0100,
    ImageFlagsHasRealDPI = 0x1000,
    ImageFlagsHasRealPixelSize = 0x2000,
    ImageFlagsReadOnly = 0x00010000,
    ImageFlagsCaching = 0x00020000
};
// Bits that combine: reading and writing is 1 | 2 = 3. With UserInputBuf the caller fills in Scan0
// and Stride of the BitmapData before LockBits, which then uses that buffer instead of supplying
// one.
enum ImageLockMode { ImageLockModeRead = 0x0001, ImageLockModeWrite = 0x0002, ImageLockModeUserInputBuf = 0x0004 };
// Sixteen names for eight distinct results. The turn is clockwise and comes first, the flip
// second.
enum RotateFlipType {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    // A vertical mirror equals a half turn followed by a horizontal mirror: (x, y) becomes (-x,
    // -y) and then (x, -y). The aliases below follow from the same identity, so a switch over this
    // type needs just the cases 0 to 7 and repeating an alias would not compile.
    RotateNoneFlipY = Rotate180FlipX,
    Rotate90FlipY = Rotate270FlipX,
    Rotate180FlipY = RotateNoneFlipX,
    Rotate270FlipY = Rotate90FlipX,
    RotateNoneFlipXY = Rotate180FlipNone,
    Rotate90FlipXY = Rotate270FlipNone,
    // A half turn and a flip on both axes cancel out, which leaves 0, no change.
    Rotate180FlipXY = RotateNoneFlipNone,
    Rotate270FlipXY = Rotate90FlipNone
};
enum ColorAdjustType {
    ColorAdjustTypeDefault,
    ColorAdjustTypeBitmap,
    ColorAdjustTypeBrush,
    ColorAdjustTypePen,
    ColorAdjustTypeText,
    // Equals 5, the number of specific types before it, so it can size a table with one slot per
    // type. ColorAdjustTypeAny, at 6, lies outside such a table.
    ColorAdjustTypeCount,
    ColorAdjustTypeAny
};
enum ColorMatrixFlags { ColorMatrixFlagsDefault = 0, ColorMatrixFlagsSkipGrays = 1, ColorMatrixFlagsAltGray = 2 };
// One byte per path point: the kind in the low three bits and flags above it. A Bezier point that
// also closes its figure is 3 | 0x80 = 0x83, so mask with 0x07 before comparing the kind.
enum PathPointType {
    PathPointTypeStart = 0,
    PathPointTypeLine = 1,
    // Bezier points come in groups of three (two control points and the end point); the start is
    // the point before them in the path.
    PathPointTypeBezier = 3,
    PathPointTypePathTypeMask = 0x07,
    PathPointTypeDashMode = 0x10,
    PathPointTypePathMarker = 0x20,
    PathPointTypeCloseSubpath = 0x80,
    PathPointTypeBezier3 = 3
};
enum DebugEventLevel { DebugEventLevelFatal, DebugEventLevelWarning };
// Tells how to read the memory behind EncoderParameter::Value, since that pointer is untyped.
enum EncoderParameterValueType {
    EncoderParameterValueTypeByte = 1,
    EncoderParameterValueTypeASCII = 2,
    EncoderParameterValueTypeShort = 3,
    EncoderParameterValueTypeLong = 4,
    EncoderParameterValueTypeRational = 5,
    EncoderParameterValueTypeLongRange = 6,
    EncoderParameterValueTypeUndefined = 7,
    EncoderParameterValueTypeRationalRange = 8
};

// The result is in bits, not bytes. For 0x0026200A the shift gives 0x2620 and the mask 0x20 = 32.
// A row of 5 pixels at 24 bits takes 5 * 24 / 8 = 15 bytes, which padding to a multiple of 4 makes
// 16.
inline UINT GetPixelFormatSize(PixelFormat pf) { return (pf >> 8) & 0xff; }
// Comparing with 0 turns the flag bit into a plain 1 or 0, so that the result can be compared with
// TRUE.
inline BOOL IsIndexedPixelFormat(PixelFormat pf) { return (pf & PixelFormatIndexed) != 0; }
// True for straight and premultiplied alpha alike; PixelFormat32bppRGB gives FALSE although it
// also takes 32 bits.
inline BOOL IsAlphaPixelFormat(PixelFormat pf) { return (pf & PixelFormatAlpha) != 0; }
inline BOOL IsExtendedPixelFormat(PixelFormat pf) { return (pf & PixelFormatExtended) != 0; }
inline BOOL IsCanonicalPixelFormat(PixelFormat pf) { return (pf & PixelFormatCanonical) != 0; }

// ---- start-up ------------------------------------------------------------------------
typedef VOID(WINAPI* DebugEventProc)(DebugEventLevel level, CHAR* message);
// Hook and unhook are paired by a token of their own, separate from the one GdiplusStartup
// returns.
typedef Status(WINAPI* NotificationHookProc)(ULONG_PTR* token);
typedef VOID(WINAPI* NotificationUnhookProc)(ULONG_PTR token);
// Polled during a long image operation; returning TRUE stops it. The VOID* is the callbackData
// given to the drawing call.
typedef BOOL(CALLBACK* ImageAbort)(VOID*);
typedef ImageAbort DrawImageAbort;
typedef ImageAbort GetThumbnailImageAbort;

// A default-constructed object is a complete request: version 1, no debug callback and neither
// suppression. Callers normally pass it unchanged.
struct GdiplusStartupInput {
    UINT32 GdiplusVersion;
    DebugEventProc DebugEventCallback;
    // When TRUE, the program takes over the background thread's work through the hook functions in
    // GdiplusStartupOutput, so that structure must then be supplied to GdiplusStartup.
    BOOL SuppressBackgroundThread;
    BOOL SuppressExternalCodecs;
    GdiplusStartupInput(DebugEventProc debugEventCallback = NULL, BOOL suppressBackgroundThread = FALSE,
                        BOOL suppressExternalCodecs = FALSE)
        : GdiplusVersion(1), DebugEventCallback(debugEventCallback),
          SuppressBackgroundThread(suppressBackgroundThread), SuppressExternalCodecs(suppressExternalCodecs)
    {
    }
};

// Filled in by GdiplusStartup. It matters when the background thread is suppressed; otherwise the
// output argument can be NULL.
struct GdiplusStartupOutput {
    NotificationHookProc NotificationHook;
    NotificationUnhookProc NotificationUnhook;
};

// Comes before the first use of the classes below. Keep the token it writes, since GdiplusShutdown
// needs that same value.
Status WINAPI GdiplusStartup(ULONG_PTR* token, const GdiplusStartupInput* input, GdiplusStartupOutput* output);
// Objects from this namespace must be gone before this call. A Graphics that is a local variable
// in the same scope is destroyed after it, so put such objects in an inner block or delete them
// first.
VOID WINAPI GdiplusShutdown(ULONG_PTR token);

// Native parts, defined in platform/src/gdiplus.
struct GpPen;
// Incomplete types here: the header can hold pointers to them but cannot create, read or delete
// them. That is why the wrappers' destructors are declared without a body and have to stay in the
// sources.
struct GpBrush;
struct GpImage;
struct GpGraphics;
struct GpPath;
struct GpRegion;
struct GpFont;
struct GpFontFamily;
struct GpStringFormat;
struct GpImageAttributes;
struct GpCachedBitmap;
struct GpCustomLineCap;
struct GpAccess; // the implementation's way to the native parts

// The classes refer to each other in both directions (Region takes a Graphics, Graphics takes a
// Region), so the names are declared ahead of the definitions.
class Graphics;
class GraphicsPath;
class Region;
class Image;
class Bitmap;
class Brush;
class Pen;
class Font;
class FontFamily;
class FontCollection;
class StringFormat;
class ImageAttributes;
class Matrix;
class CachedBitmap;
class CustomLineCap;

// Empty on purpose of the interface alone: it adds no data, no allocation functions and no virtual
// destructor. Delete an object through its own class, or through Image, Brush, CustomLineCap or
// FontCollection, whose destructors are virtual, and not through a GdiplusBase pointer.
class GdiplusBase {
};

// ---- geometry ---------------------------------------------------------------------------
class SizeF {
public:
    SizeF() : Width(0), Height(0) {}
    SizeF(const SizeF& s) = default;
    SizeF(REAL width, REAL height) : Width(width), Height(height) {}
    SizeF& operator=(const SizeF&) = default;
    SizeF operator+(const SizeF& s) const { return SizeF(Width + s.Width, Height + s.Height); }
    // Nothing is clamped: (3, 3) - (5, 1) gives (-2, 2), so a difference may have negative sides.
    SizeF operator-(const SizeF& s) const { return SizeF(Width - s.Width, Height - s.Height); }
    // Exact float comparison. Sizes reached by different calculations can differ in the last bit
    // and compare unequal.
    BOOL Equals(const SizeF& s) const { return Width == s.Width && Height == s.Height; }
    // Needs both sides to be zero: 0 x 5 is not Empty here, whereas a RectF of that size has an
    // empty area.
    BOOL Empty() const { return Width == 0.0f && Height == 0.0f; }
    REAL Width, Height;
};

// Integer counterpart of SizeF. There is no conversion between the two, so code that mixes them
// converts each side by hand.
class Size {
public:
    Size() : Width(0), Height(0) {}
    Size(const Size& s) = default;
    Size(INT width, INT height) : Width(width), Height(height) {}
    Size& operator=(const Size&) = default;
    Size operator+(const Size& s) const { return Size(Width + s.Width, Height + s.Height); }
    Size operator-(const Size& s) const { return Size(Width - s.Width, Height - s.Height); }
    BOOL Equals(const Size& s) const { return Width == s.Width && Height == s.Height; }
    // As in SizeF, both sides must be 0; a negative or one-sided zero size is not reported as
    // empty.
    BOOL Empty() const { return Width == 0 && Height == 0; }
    INT Width, Height;
};

class PointF {
public:
    PointF() : X(0), Y(0) {}
    PointF(const PointF& p) = default;
    // Width becomes X and Height becomes Y. The constructor is not explicit, so a SizeF is
    // accepted silently wherever a PointF is expected.
    PointF(const SizeF& s) : X(s.Width), Y(s.Height) {}
    PointF(REAL x, REAL y) : X(x), Y(y) {}
    PointF& operator=(const PointF&) = default;
    PointF operator+(const PointF& p) const { return PointF(X + p.X, Y + p.Y); }
    // Gives the vector from p to this point, with negative parts when p lies further right or
    // down.
    PointF operator-(const PointF& p) const { return PointF(X - p.X, Y - p.Y); }
    BOOL Equals(const PointF& p) const { return X == p.X && Y == p.Y; }
    REAL X, Y;
};

class Point {
public:
    Point() : X(0), Y(0) {}
    Point(const Point& p) = default;
    // Implicit like the one in PointF: a Size passes as a Point without a cast.
    Point(const Size& s) : X(s.Width), Y(s.Height) {}
    Point(INT x, INT y) : X(x), Y(y) {}
    Point& operator=(const Point&) = default;
    Point operator+(const Point& p) const { return Point(X + p.X, Y + p.Y); }
    Point operator-(const Point& p) const { return Point(X - p.X, Y - p.Y); }
    BOOL Equals(const Point& p) const { return X == p.X && Y == p.Y; }
    INT X, Y;
};

// A corner and a size, unlike a GDI RECT, which stores right and bottom. Copying the four numbers
// of a RECT straight in would make the width and height too large by the left and top values.
class RectF {
public:
    RectF() : X(0), Y(0), Width(0), Height(0) {}
    RectF(REAL x, REAL y, REAL width, REAL height) : X(x), Y(y), Width(width), Height(height) {}
    RectF(const PointF& location, const SizeF& size) : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    // Allocates with new; the caller deletes the copy.
    RectF* Clone() const { return new RectF(X, Y, Width, Height); }
    // Writes through the pointer without testing it, so it must not be NULL. The same holds for
    // GetSize and GetBounds.
    VOID GetLocation(PointF* point) const { point->X = X; point->Y = Y; }
    VOID GetSize(SizeF* size) const { size->Width = Width; size->Height = Height; }
    VOID GetBounds(RectF* rect) const { *rect = *this; }
    REAL GetLeft() const { return X; }
    REAL GetTop() const { return Y; }
    // The first coordinate past the rectangle, not the last one inside it: X = 10 and Width = 5
    // give 15.
    REAL GetRight() const { return X + Width; }
    REAL GetBottom() const { return Y + Height; }
    // One side that is zero, negative or no greater than REAL_EPSILON is enough. Intersect and
    // Union use it to turn their result into a return value.
    BOOL IsEmptyArea() const { return Width <= REAL_EPSILON || Height <= REAL_EPSILON; }
    BOOL Equals(const RectF& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    // Left and top edges belong to the rectangle, right and bottom do not: for (0, 0, 10, 10) the
    // point (0, 0) is inside and (10, 5) is not. Rectangles laid edge to edge therefore never both
    // claim a point.
    BOOL Contains(REAL x, REAL y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const PointF& pt) const { return Contains(pt.X, pt.Y); }
    BOOL Contains(const RectF& r) const
    {
        // The far edges may coincide here, unlike in the point test, so a rectangle contains
        // itself.
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    // The amounts apply to each side, hence the factor 2: (10, 10, 20, 20) inflated by (5, 5)
    // becomes (5, 5, 30, 30). Negative amounts shrink and may take the size below zero, as a width
    // of 20 with dx = -15 gives -10.
    VOID Inflate(REAL dx, REAL dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
    VOID Inflate(const PointF& point) { Inflate(point.X, point.Y); }
    // Passes this rectangle both as the result and as an operand. That works because the static
    // version finishes its four edges before it writes to c.
    BOOL Intersect(const RectF& rect) { return Intersect(*this, *this, rect); }
    static BOOL Intersect(RectF& c, const RectF& a, const RectF& b)
    {
        // The overlap runs from the larger of the near edges to the smaller of the far ones. Keep
        // the four locals: c may be the same object as a or b.
        REAL right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
        REAL bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
        REAL left = a.GetLeft() > b.GetLeft() ? a.GetLeft() : b.GetLeft();
        REAL top = a.GetTop() > b.GetTop() ? a.GetTop() : b.GetTop();
        // Stored even without an overlap. For x ranges 0..10 and 20..30, left is 20 and right is
        // 10, so Width becomes -10; the FALSE returned below is the signal not to use c.
        c.X = left; c.Y = top; c.Width = right - left; c.Height = bottom - top;
        return !c.IsEmptyArea();
    }
    BOOL IntersectsWith(const RectF& r) const
    {
        // Strict comparisons: rectangles that merely share an edge do not intersect. This agrees
        // with Intersect, whose overlap would have a zero side, except for overlaps no larger than
        // REAL_EPSILON.
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() && GetBottom() > r.GetTop();
    }
    static BOOL Union(RectF& c, const RectF& a, const RectF& b)
    {
        // The smallest rectangle around both operands, found before c is written so that c may
        // alias one of them. Empty operands are not skipped: (10, 10, 5, 5) with a default (0, 0,
        // 0, 0) gives (0, 0, 15, 15), so start a running union from the first real rectangle.
        REAL right = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
        REAL bottom = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
        REAL left = a.GetLeft() < b.GetLeft() ? a.GetLeft() : b.GetLeft();
        REAL top = a.GetTop() < b.GetTop() ? a.GetTop() : b.GetTop();
        c.X = left; c.Y = top; c.Width = right - left; c.Height = bottom - top;
        return !c.IsEmptyArea();
    }
    VOID Offset(const PointF& point) { Offset(point.X, point.Y); }
    // Moves the corner and leaves the size alone, so right and bottom move along with it.
    VOID Offset(REAL dx, REAL dy) { X += dx; Y += dy; }
    REAL X, Y, Width, Height;
};

// Integer twin of RectF with the same edge rules, except that an area is empty from 0 down and not
// from REAL_EPSILON.
class Rect {
public:
    Rect() : X(0), Y(0), Width(0), Height(0) {}
    Rect(INT x, INT y, INT width, INT height) : X(x), Y(y), Width(width), Height(height) {}
    Rect(const Point& location, const Size& size) : X(location.X), Y(location.Y), Width(size.Width), Height(size.Height) {}
    // A heap copy that belongs to the caller.
    Rect* Clone() const { return new Rect(X, Y, Width, Height); }
    VOID GetLocation(Point* point) const { point->X = X; point->Y = Y; }
    VOID GetSize(Size* size) const { size->Width = Width; size->Height = Height; }
    VOID GetBounds(Rect* rect) const { *rect = *this; }
    INT GetLeft() const { return X; }
    INT GetTop() const { return Y; }
    INT GetRight() const { return X + Width; }
    INT GetBottom() const { return Y + Height; }
    BOOL IsEmptyArea() const { return Width <= 0 || Height <= 0; }
    BOOL Equals(const Rect& r) const { return X == r.X && Y == r.Y && Width == r.Width && Height == r.Height; }
    // Half open, so a rectangle of width 10 at 0 holds exactly the columns 0 to 9, which are 10
    // pixels.
    BOOL Contains(INT x, INT y) const { return x >= X && x < X + Width && y >= Y && y < Y + Height; }
    BOOL Contains(const Point& pt) const { return Contains(pt.X, pt.Y); }
    BOOL Contains(const Rect& r) const
    {
        return X <= r.X && r.GetRight() <= GetRight() && Y <= r.Y && r.GetBottom() <= GetBottom();
    }
    // Grows by dx on the left and dx on the right. It does not keep the size positive, so check
    // IsEmptyArea after shrinking.
    VOID Inflate(INT dx, INT dy) { X -= dx; Y -= dy; Width += 2 * dx; Height += 2 * dy; }
    VOID Inflate(const Point& point) { Inflate(point.X, point.Y); }
    // Overwrites this rectangle with the overlap, even when the answer is FALSE; use
    // IntersectsWith to ask without changing anything.
    BOOL Intersect(const Rect& rect) { return Intersect(*this, *this, rect); }
    static BOOL Intersect(Rect& c, const Rect& a, const Rect& b)
    {
        // For (0, 0, 10, 10) and (5, 5, 10, 10): right and bottom are min(10, 15) = 10, left and
        // top are max(0, 5) = 5, and the result is (5, 5, 5, 5). The locals come first because the
        // member version passes *this as both c and a.
        INT right = a.GetRight() < b.GetRight() ? a.GetRight() : b.GetRight();
        INT bottom = a.GetBottom() < b.GetBottom() ? a.GetBottom() : b.GetBottom();
        INT left = a.GetLeft() > b.GetLeft() ? a.GetLeft() : b.GetLeft();
        INT top = a.GetTop() > b.GetTop() ? a.GetTop() : b.GetTop();
        c.X = left; c.Y = top; c.Width = right - left; c.Height = bottom - top;
        return !c.IsEmptyArea();
    }
    BOOL IntersectsWith(const Rect& r) const
    {
        // Touching edges do not count: 0..10 and 10..20 give FALSE because 10 < 10 fails.
        return GetLeft() < r.GetRight() && GetTop() < r.GetBottom() && GetRight() > r.GetLeft() && GetBottom() > r.GetTop();
    }
    static BOOL Union(Rect& c, const Rect& a, const Rect& b)
    {
        // Bounding box of both, gap included: 0..10 and 20..30 give 0..30. An operand with no area
        // still contributes its corner.
        INT right = a.GetRight() > b.GetRight() ? a.GetRight() : b.GetRight();
        INT bottom = a.GetBottom() > b.GetBottom() ? a.GetBottom() : b.GetBottom();
        INT left = a.GetLeft() < b.GetLeft() ? a.GetLeft() : b.GetLeft();
        INT top = a.GetTop() < b.GetTop() ? a.GetTop() : b.GetTop();
        c.X = left; c.Y = top; c.Width = right - left; c.Height = bottom - top;
        return !c.IsEmptyArea();
    }
    VOID Offset(const Point& point) { Offset(point.X, point.Y); }
    VOID Offset(INT dx, INT dy) { X += dx; Y += dy; }
    INT X, Y, Width, Height;
};

// ---- colour ---------------------------------------------------------------------------------
class Color {
public:
    // Opaque black, not transparent. Parameters that default to Color(), such as HatchBrush's back
    // colour, get this value.
    Color() : Argb((ARGB)Color::Black) {}
    Color(BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(255, r, g, b)) {}
    // Alpha comes first. With three arguments the first one is red, so adding an alpha at the end
    // of such a call shifts the channels.
    Color(BYTE a, BYTE r, BYTE g, BYTE b) : Argb(MakeARGB(a, r, g, b)) {}
    // Takes the value as it is, alpha included, and converts implicitly. A COLORREF is a 32-bit
    // number too but holds red in the low byte and no alpha: RGB(255, 0, 0) is 0x000000FF, which
    // here would mean fully transparent blue. Use FromCOLORREF for those.
    Color(ARGB argb) : Argb(argb) {}

    BYTE GetAlpha() const { return (BYTE)(Argb >> AlphaShift); }
    BYTE GetA() const { return GetAlpha(); }
    // The cast drops what is left above the wanted byte: 0x80FF1020 >> 16 is 0x80FF, and as a BYTE
    // it is 0xFF.
    BYTE GetRed() const { return (BYTE)(Argb >> RedShift); }
    BYTE GetR() const { return GetRed(); }
    BYTE GetGreen() const { return (BYTE)(Argb >> GreenShift); }
    BYTE GetG() const { return GetGreen(); }
    BYTE GetBlue() const { return (BYTE)(Argb >> BlueShift); }
    BYTE GetB() const { return GetBlue(); }
    ARGB GetValue() const { return Argb; }
    VOID SetValue(ARGB argb) { Argb = argb; }
    // A COLORREF has no opacity, so alpha becomes 255 and whatever alpha this colour had is lost.
    VOID SetFromCOLORREF(COLORREF rgb) { Argb = MakeARGB(255, GetRValue(rgb), GetGValue(rgb), GetBValue(rgb)); }
    // Alpha is discarded, not blended: half transparent red comes back as full red.
    COLORREF ToCOLORREF() const { return RGB(GetRed(), GetGreen(), GetBlue()); }
    // Opaque colour from a GDI COLORREF.
    static Color FromCOLORREF(COLORREF rgb)
    {
        Color c;
        c.SetFromCOLORREF(rgb);
        return c;
    }
    static ARGB MakeARGB(BYTE a, BYTE r, BYTE g, BYTE b)
    {
        // Each byte is widened to ARGB before the shift. Without the cast it would be promoted to
        // a signed int, where an alpha of 0x80 or more shifted by 24 does not fit. MakeARGB(0x80,
        // 0xFF, 0x10, 0x20) gives 0x80FF1020.
        return ((ARGB)b << BlueShift) | ((ARGB)g << GreenShift) | ((ARGB)r << RedShift) | ((ARGB)a << AlphaShift);
    }

    // The underlying type is fixed to ARGB because the values with 0xFF on top exceed a signed
    // int. They are numbers and not Color objects; the constructor that takes an ARGB turns them
    // into one.
    enum : ARGB {
        AliceBlue = 0xFFF0F8FF,
        AntiqueWhite = 0xFFFAEBD7,
        Aqua = 0xFF00FFFF,
        Aquamarine = 0xFF7FFFD4,
        Azure = 0xFFF0FFFF,
        Beige = 0xFFF5F5DC,
        Bisque = 0xFFFFE4C4,
        Black = 0xFF000000,
        BlanchedAlmond = 0xFFFFEBCD,
        Blue = 0xFF0000FF,
        BlueViolet = 0xFF8A2BE2,
        Brown = 0xFFA52A2A,
        BurlyWood = 0xFFDEB887,
        CadetBlue = 0xFF5F9EA0,
        Chartreuse = 0xFF7FFF00,
        Chocolate = 0xFFD2691E,
        Coral = 0xFFFF7F50,
        CornflowerBlue = 0xFF6495ED,
        Cornsilk = 0xFFFFF8DC,
        Crimson = 0xFFDC143C,
        Cyan = 0xFF00FFFF,
        DarkBlue = 0xFF00008B,
        DarkCyan = 0xFF008B8B,
        DarkGoldenrod = 0xFFB8860B,
        // Lighter than Gray (0xA9 against 0x80 per channel), despite the name; the names follow
        // the web colours.
        DarkGray = 0xFFA9A9A9,
        DarkGreen = 0xFF006400,
        DarkKhaki = 0xFFBDB76B,
        DarkMagenta = 0xFF8B008B,
        DarkOliveGreen = 0xFF556B2F,
        DarkOrange = 0xFFFF8C00,
        DarkOrchid = 0xFF9932CC,
        DarkRed = 0xFF8B0000,
        DarkSalmon = 0xFFE9967A,
        DarkSeaGreen = 0xFF8FBC8B,
        DarkSlateBlue = 0xFF483D8B,
        DarkSlateGray = 0xFF2F4F4F,
        DarkTurquoise = 0xFF00CED1,
        DarkViolet = 0xFF9400D3,
        DeepPink = 0xFFFF1493,
        DeepSkyBlue = 0xFF00BFFF,
        DimGray = 0xFF696969,
        DodgerBlue = 0xFF1E90FF,
        Firebrick = 0xFFB22222,
        FloralWhite = 0xFFFFFAF0,
        ForestGreen = 0xFF228B22,
        Fuchsia = 0xFFFF00FF,
        Gainsboro = 0xFFDCDCDC,
        GhostWhite = 0xFFF8F8FF,
        Gold = 0xFFFFD700,
        Goldenrod = 0xFFDAA520,
        Gray = 0xFF808080,
        // Half intensity green. Full green, 0xFF00FF00, is called Lime.
        Green = 0xFF008000,
        GreenYellow = 0xFFADFF2F,
        Honeydew = 0xFFF0FFF0,
        HotPink = 0xFFFF69B4,
        IndianRed = 0xFFCD5C5C,
        Indigo = 0xFF4B0082,
        Ivory = 0xFFFFFFF0,
        Khaki = 0xFFF0E68C,
        Lavender = 0xFFE6E6FA,
        LavenderBlush = 0xFFFFF0F5,
        LawnGreen = 0xFF7CFC00,
        LemonChiffon = 0xFFFFFACD,
        LightBlue = 0xFFADD8E6,
        LightCoral = 0xFFF08080,
        LightCyan = 0xFFE0FFFF,
        LightGoldenrodYellow = 0xFFFAFAD2,
        LightGray = 0xFFD3D3D3,
        LightGreen = 0xFF90EE90,
        LightPink = 0xFFFFB6C1,
        LightSalmon = 0xFFFFA07A,
        LightSeaGreen = 0xFF20B2AA,
        LightSkyBlue = 0xFF87CEFA,
        LightSlateGray = 0xFF778899,
        LightSteelBlue = 0xFFB0C4DE,
        LightYellow = 0xFFFFFFE0,
        Lime = 0xFF00FF00,
        LimeGreen = 0xFF32CD32,
        Linen = 0xFFFAF0E6,
        Magenta = 0xFFFF00FF,
        Maroon = 0xFF800000,
        MediumAquamarine = 0xFF66CDAA,
        MediumBlue = 0xFF0000CD,
        MediumOrchid = 0xFFBA55D3,
        MediumPurple = 0xFF9370DB,
        MediumSeaGreen = 0xFF3CB371,
        MediumSlateBlue = 0xFF7B68EE,
        MediumSpringGreen = 0xFF00FA9A,
        MediumTurquoise = 0xFF48D1CC,
        MediumVioletRed = 0xFFC71585,
        MidnightBlue = 0xFF191970,
        MintCream = 0xFFF5FFFA,
        MistyRose = 0xFFFFE4E1,
        Moccasin = 0xFFFFE4B5,
        NavajoWhite = 0xFFFFDEAD,
        Navy = 0xFF000080,
        OldLace = 0xFFFDF5E6,
        Olive = 0xFF808000,
        OliveDrab = 0xFF6B8E23,
        Orange = 0xFFFFA500,
        OrangeRed = 0xFFFF4500,
        Orchid = 0xFFDA70D6,
        PaleGoldenrod = 0xFFEEE8AA,
        PaleGreen = 0xFF98FB98,
        PaleTurquoise = 0xFFAFEEEE,
        PaleVioletRed = 0xFFDB7093,
        PapayaWhip = 0xFFFFEFD5,
        PeachPuff = 0xFFFFDAB9,
        Peru = 0xFFCD853F,
        Pink = 0xFFFFC0CB,
        Plum = 0xFFDDA0DD,
        PowderBlue = 0xFFB0E0E6,
        Purple = 0xFF800080,
        Red = 0xFFFF0000,
        RosyBrown = 0xFFBC8F8F,
        RoyalBlue = 0xFF4169E1,
        SaddleBrown = 0xFF8B4513,
        Salmon = 0xFFFA8072,
        SandyBrown = 0xFFF4A460,
        SeaGreen = 0xFF2E8B57,
        SeaShell = 0xFFFFF5EE,
        Sienna = 0xFFA0522D,
        Silver = 0xFFC0C0C0,
        SkyBlue = 0xFF87CEEB,
        SlateBlue = 0xFF6A5ACD,
        SlateGray = 0xFF708090,
        Snow = 0xFFFFFAFA,
        SpringGreen = 0xFF00FF7F,
        SteelBlue = 0xFF4682B4,
        Tan = 0xFFD2B48C,
        Teal = 0xFF008080,
        Thistle = 0xFFD8BFD8,
        Tomato = 0xFFFF6347,
        // Alpha 0 over white channels, so it is not equal to 0x00000000. To find out whether a
        // colour is invisible, test GetAlpha() == 0 and not equality with this value.
        Transparent = 0x00FFFFFF,
        Turquoise = 0xFF40E0D0,
        Violet = 0xFFEE82EE,
        Wheat = 0xFFF5DEB3,
        White = 0xFFFFFFFF,
        WhiteSmoke = 0xFFF5F5F5,
        Yellow = 0xFFFFFF00,
        YellowGreen = 0xFF9ACD32
    };
    // Bit positions of the channels in Argb. The methods above can use them although they come
    // later, because member function bodies see the whole class.
    enum { AlphaShift = 24, RedShift = 16, GreenShift = 8, BlueShift = 0 };
    // Bits of the channels in place, for use on the whole value: (argb & RedMask) >> RedShift is
    // the red byte.
    enum : ARGB { AlphaMask = 0xff000000, RedMask = 0x00ff0000, GreenMask = 0x0000ff00, BlueMask = 0x000000ff };

protected:
    // The sole state of a Color: 0xAARRGGBB, not premultiplied.
    ARGB Argb;
};

// ---- plain data ------------------------------------------------------------------------------
struct ColorMatrix {
    // Applied to the row vector [R G B A 1] with channels scaled to 0..1. Rows are inputs and
    // columns outputs, and the fifth row adds constants. An identity matrix with m[3][3] = 0.5
    // halves the opacity; m[4][0] = 0.2 adds 0.2 to red.
    REAL m[5][5];
};

// One entry of the table given to ImageAttributes::SetRemapTable. Colours include alpha, so
// oldColor has to match in all four channels.
struct ColorMap {
    Color oldColor;
    Color newColor;
};

// Describes locked pixels between Bitmap::LockBits and UnlockBits. Pass the same object, with its
// fields untouched, to both.
class BitmapData {
public:
    UINT Width;
    UINT Height;
    // Bytes from one row to the next, padding included, and negative for a bottom-up image. Step
    // by it instead of Width times the pixel size: row y starts at (BYTE*)Scan0 + y * Stride.
    INT Stride;
    // The member shares its name with the typedef, which the class body therefore cannot also use
    // as the type here; hence INT.
    INT PixelFormat; // a PixelFormat value
    // Address of the top row. With a negative Stride that row lies at the high end of the memory.
    // It is valid until UnlockBits.
    VOID* Scan0;
    UINT_PTR Reserved;
};

class CharacterRange {
public:
    CharacterRange() : First(0), Length(0) {}
    CharacterRange(INT first, INT length) : First(first), Length(length) {}
    // Returns nothing, so assignments cannot be chained: a = b = c does not compile for this type.
    VOID operator=(const CharacterRange& rhs) { First = rhs.First; Length = rhs.Length; }
    INT First;
    INT Length;
};

// Value points at the caller's data, which has to live until the Save that uses it is done.
// NumberOfValues counts elements of the given Type, not bytes.
class EncoderParameter {
public:
    GUID Guid;
    ULONG NumberOfValues;
    ULONG Type;
    VOID* Value;
};

class EncoderParameters {
public:
    UINT Count;
    // Declared with one element but used as the first of Count. For n parameters, allocate
    // sizeof(EncoderParameters) + (n - 1) * sizeof(EncoderParameter) bytes; for one, a local
    // variable is enough.
    EncoderParameter Parameter[1];
};

class ImageCodecInfo {
public:
    // The encoder's identity, which Image::Save takes. FormatID below names the file format
    // instead and does not serve for saving.
    CLSID Clsid;
    GUID FormatID;
    // The strings are pointers and not arrays. In GDI+ their text lies in the same block after the
    // entries, so copy what is needed before freeing the array.
    const WCHAR* CodecName;
    const WCHAR* DllName;
    const WCHAR* FormatDescription;
    const WCHAR* FilenameExtension;
    const WCHAR* MimeType;
    DWORD Flags;
    DWORD Version;
    DWORD SigCount;
    DWORD SigSize;
    const BYTE* SigPattern;
    const BYTE* SigMask;
};

// Bit flags found in ImageCodecInfo::Flags; test them with &, since an entry combines several.
enum ImageCodecFlags {
    ImageCodecFlagsEncoder = 0x00000001,
    ImageCodecFlagsDecoder = 0x00000002,
    ImageCodecFlagsSupportBitmap = 0x00000004,
    ImageCodecFlagsSupportVector = 0x00000008,
    ImageCodecFlagsSeekableEncode = 0x00000010,
    ImageCodecFlagsBlockingDecode = 0x00000020,
    ImageCodecFlagsBuiltin = 0x00010000,
    ImageCodecFlagsSystem = 0x00020000,
    ImageCodecFlagsUser = 0x00040000
};

// Encoders for BMP, JPEG, GIF, TIFF and PNG (image/bmp, image/jpeg, ...).
Status GetImageEncodersSize(UINT* numEncoders, UINT* size);
// Second step of two: GetImageEncodersSize gives the number of entries and the size in bytes, the
// caller allocates that many bytes, then passes both numbers here. The size can exceed numEncoders
// * sizeof(ImageCodecInfo), so do not compute it.
Status GetImageEncoders(UINT numEncoders, UINT size, ImageCodecInfo* encoders);
Status GetImageDecodersSize(UINT* numDecoders, UINT* size);
Status GetImageDecoders(UINT numDecoders, UINT size, ImageCodecInfo* decoders);

// Well-known GUIDs (Windows' values).
extern const GUID ImageFormatUndefined;
// The raw format of a bitmap created in memory and not read from a file. It has no encoder of its
// own; choose another format when saving.
extern const GUID ImageFormatMemoryBMP;
extern const GUID ImageFormatBMP;
extern const GUID ImageFormatEMF;
extern const GUID ImageFormatWMF;
extern const GUID ImageFormatJPEG;
extern const GUID ImageFormatPNG;
extern const GUID ImageFormatGIF;
extern const GUID ImageFormatTIFF;
extern const GUID ImageFormatEXIF;
extern const GUID ImageFormatIcon;
// The dimension to pass to GetFrameCount and SelectActiveFrame for animation frames; multi-page
// files use FrameDimensionPage.
extern const GUID FrameDimensionTime;
extern const GUID FrameDimensionResolution;
extern const GUID FrameDimensionPage;
// Goes into EncoderParameter::Guid with a single value of type EncoderParameterValueTypeLong from
// 0 to 100; used for JPEG.
extern const GUID EncoderQuality;

// ---- matrix ----------------------------------------------------------------------------------------
// Row-vector convention as GDI+: [x y 1] * | m11 m12 0 | m21 m22 0 | dx dy 1 |.
class Matrix : public GdiplusBase {
public:
    friend struct GpAccess;
    // Starts as the identity, so the transform methods can be called on it directly.
    Matrix();
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    // Maps the rectangle's upper left, upper right and lower left corners onto the three points of
    // dstplg, in that order. The fourth corner follows, as the image is a parallelogram. A
    // rectangle without area has no such mapping.
    Matrix(const RectF& rect, const PointF* dstplg);
    Matrix(const Rect& rect, const Point* dstplg);
    ~Matrix() = default;
    Matrix* Clone() const;
    // Writes six values in the order m11, m12, m21, m22, dx, dy; the array must have room for
    // them.
    Status GetElements(REAL* m) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    // Index 4 is dx and 5 is dy, since the elements are stored row by row without the constant
    // third column.
    REAL OffsetX() const { return m_[4]; }
    REAL OffsetY() const { return m_[5]; }
    Status Reset();
    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL offsetX, REAL offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL scaleX, REAL scaleY, MatrixOrder order = MatrixOrderPrepend);
    // In degrees and clockwise on screen, because y grows downwards.
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    // The same as moving center to the origin, rotating and moving back, so center is the one
    // point that stays where it is.
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(REAL shearX, REAL shearY, MatrixOrder order = MatrixOrderPrepend);
    // Works in place. A matrix that flattens the plane, such as one with a scale of 0, has no
    // inverse; IsInvertible tells beforehand.
    Status Invert();
    Status TransformPoints(PointF* pts, INT count = 1) const;
    // Results are integers again, so repeated transforms of the same points accumulate rounding.
    // Keep PointF originals when that matters.
    Status TransformPoints(Point* pts, INT count = 1) const;
    // Leaves out dx and dy: under a pure translation by (10, 0), the vector (3, 4) stays (3, 4),
    // while TransformPoints makes the point (13, 4). Use it for distances and directions.
    Status TransformVectors(PointF* pts, INT count = 1) const;
    Status TransformVectors(Point* pts, INT count = 1) const;
    BOOL IsInvertible() const;
    BOOL IsIdentity() const;
    BOOL Equals(const Matrix* matrix) const;
    Status GetLastStatus() const;

private:
    // Copying is deleted, so pass a Matrix by pointer or reference and use Clone, whose result the
    // caller deletes, for a second one.
    Matrix(const Matrix&) = delete;
    Matrix& operator=(const Matrix&) = delete;
    // Const because getters record a result too; lastResult is mutable for that reason.
    Status SetStatus(Status s) const;
    void Combine(const REAL* other, MatrixOrder order);
    REAL m_[6];
    mutable Status lastResult;
    friend class Graphics;
    friend class GraphicsPath;
    friend class Region;
    friend class Brush;
    friend class LinearGradientBrush;
    friend class TextureBrush;
    friend class Pen;
};

// ---- string format -------------------------------------------------------------------------------
class StringFormat : public GdiplusBase {
public:
    friend struct GpAccess;
    StringFormat(INT formatFlags = 0, LANGID language = 0);
    // Copies the settings of another format. It takes a pointer, as the copy constructor is
    // deleted.
    StringFormat(const StringFormat* format);
    ~StringFormat();
    // A shared object: do not delete it. It is const; Clone it first to change a setting.
    static const StringFormat* GenericDefault();
    // Also shared. It lays text out without the extra margin of the default format, so its
    // measured widths suit text placed piece by piece.
    static const StringFormat* GenericTypographic();
    StringFormat* Clone() const;
    // Replaces the whole set. To add one flag, pass GetFormatFlags() | flag, or the others are
    // lost.
    Status SetFormatFlags(INT flags);
    INT GetFormatFlags() const;
    // Across the line, horizontal for ordinary text; SetLineAlignment places the lines along the
    // other axis. Centring in a rectangle needs both.
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment() const;
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment() const;
    Status SetHotkeyPrefix(HotkeyPrefix hotkeyPrefix);
    HotkeyPrefix GetHotkeyPrefix() const;
    // Each stop is a distance from the one before, not from the start of the line: with an offset
    // of 0 and stops {50, 100}, tabs land at 50 and 150.
    Status SetTabStops(REAL firstTabOffset, INT count, const REAL* tabStops);
    INT GetTabStopCount() const;
    Status GetTabStops(INT count, REAL* firstTabOffset, REAL* tabStops) const;
    Status SetDigitSubstitution(LANGID language, StringDigitSubstitute substitute);
    LANGID GetDigitSubstitutionLanguage() const;
    StringDigitSubstitute GetDigitSubstitutionMethod() const;
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming() const;
    // Chooses the character ranges that Graphics::MeasureCharacterRanges reports, one region per
    // range.
    Status SetMeasurableCharacterRanges(INT rangeCount, const CharacterRange* ranges);
    INT GetMeasurableCharacterRangeCount() const;
    Status GetLastStatus() const;

private:
    StringFormat(const StringFormat&) = delete;
    StringFormat& operator=(const StringFormat&) = delete;
    Status SetStatus(Status s) const;
    GpStringFormat* nativeFormat;
    // Plays the part of lastResult in the other classes; mutable so that the const getters can
    // record a failure.
    mutable Status lastError;
    friend class Graphics;
    friend class GraphicsPath;
};

// ---- fonts -----------------------------------------------------------------------------------------------
class FontCollection : public GdiplusBase {
public:
    FontCollection() = default;
    virtual ~FontCollection() = default;
    INT GetFamilyCount() const;
    // The caller supplies an array of at least numSought default-constructed families, sized with
    // GetFamilyCount, and reads back how many were filled.
    Status GetFamilies(INT numSought, FontFamily* gpfamilies, INT* numFound) const;
    // A constant answer: failures of the calls above show in their own return values and not here.
    Status GetLastStatus() const { return Ok; }
};

class InstalledFontCollection : public FontCollection {
public:
    InstalledFontCollection() = default;
};

class FontFamily : public GdiplusBase {
public:
    friend struct GpAccess;
    FontFamily();
    // `name` is a Windows face name; it goes through the GDI face-name map.
    FontFamily(const WCHAR* name, const FontCollection* fontCollection = NULL);
    ~FontFamily();
    // Shared like the generic string formats: the caller does not delete it. The same goes for the
    // serif and monospace ones.
    static const FontFamily* GenericSansSerif();
    static const FontFamily* GenericSerif();
    static const FontFamily* GenericMonospace();
    // The array parameter is really a pointer, so the compiler does not check its size; the buffer
    // must hold LF_FACESIZE characters.
    Status GetFamilyName(WCHAR name[LF_FACESIZE], LANGID language = 0) const;
    FontFamily* Clone() const;
    BOOL IsAvailable() const;
    BOOL IsStyleAvailable(INT style) const;
    // Design units, as TrueType reports them (em height 2048 for the usual fonts).
    UINT16 GetEmHeight(INT style) const;
    // Scale by the em height to get a real length: an ascent of 1536 in an em of 2048, at a 16
    // pixel size, is 1536 * 16 / 2048 = 12 pixels.
    UINT16 GetCellAscent(INT style) const;
    UINT16 GetCellDescent(INT style) const;
    // Distance between baselines, which can exceed ascent plus descent; use this and not their sum
    // to step lines.
    UINT16 GetLineSpacing(INT style) const;
    Status GetLastStatus() const;

private:
    FontFamily(const FontFamily&) = delete;
    FontFamily& operator=(const FontFamily&) = delete;
    Status SetStatus(Status s) const;
    GpFontFamily* nativeFamily;
    mutable Status lastResult;
    friend class Font;
    friend class FontCollection;
    friend class GraphicsPath;
    friend class Graphics;
};

class Font : public GdiplusBase {
public:
    friend struct GpAccess;
    Font(HDC hdc);
    Font(HDC hdc, const LOGFONTW* logfont);
    Font(HDC hdc, const HFONT hfont);
    // emSize is in the given unit, which defaults to points: 12 means 12 / 72 inch, or 16 pixels
    // at 96 dpi. Pass UnitPixel for a size that must not depend on the resolution.
    Font(const FontFamily* family, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint);
    Font(const WCHAR* familyName, REAL emSize, INT style = FontStyleRegular, Unit unit = UnitPoint,
         const FontCollection* fontCollection = NULL);
    ~Font();
    Status GetLogFontW(const Graphics* g, LOGFONTW* logfontW) const;
    Font* Clone() const;
    BOOL IsAvailable() const;
    INT GetStyle() const;
    REAL GetSize() const;
    Unit GetUnit() const;
    Status GetLastStatus() const;
    // Line spacing in the graphics' units / at the given resolution.
    REAL GetHeight(const Graphics* graphics) const;
    // For a 12 point font at 96 dpi the em is 16 pixels; with a line spacing of 2560 for an em of
    // 2048 the height is 16 * 2560 / 2048 = 20 pixels.
    REAL GetHeight(REAL dpi) const;
    // Fills a FontFamily the caller has already constructed; the default constructor exists for
    // this use.
    Status GetFamily(FontFamily* family) const;

private:
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;
    // Wraps a native font that already exists, together with the status of its creation. Private,
    // so only this class and its friends can hand in a raw pointer.
    Font(GpFont* font, Status status) : nativeFont(font), lastResult(status) {}
    Status SetStatus(Status s) const;
    GpFont* nativeFont;
    mutable Status lastResult;
    friend class Graphics;
};

// ---- images ---------------------------------------------------------------------------------------------
struct PropertyItem {
    PROPID id;
    // Size of value in bytes, not in elements. Divide by the element size of type to get the
    // number of entries.
    ULONG length;
    WORD type;
    VOID* value;
};
// An array with one four-byte delay per frame, in hundredths of a second: a length of 40 means 10
// frames, and an entry of 5 means 50 ms.
#define PropertyTagFrameDelay 0x5100
// How often an animation repeats, as a single short; 0 means without end.
#define PropertyTagLoopCount 0x5101
#define PropertyTagTypeShort 3
#define PropertyTagTypeLong 4

class Image : public GdiplusBase {
public:
    friend struct GpAccess;
    Image(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    // Virtual, so a Bitmap may be deleted through an Image pointer, which is what Clone and
    // GetThumbnailImage return.
    virtual ~Image();
    // Returns an object made with new, which the caller deletes. Getting a pointer does not mean
    // the file was read: check GetLastStatus.
    static Image* FromFile(const WCHAR* filename, BOOL useEmbeddedColorManagement = FALSE);
    virtual Image* Clone();
    // Takes the encoder's CLSID, found by matching MimeType in the list from GetImageEncoders, and
    // not one of the ImageFormat GUIDs. The file name's extension does not choose the format.
    Status Save(const WCHAR* filename, const CLSID* clsidEncoder, const EncoderParameters* encoderParams = NULL);
    UINT GetWidth();
    UINT GetHeight();
    Status GetPhysicalDimension(SizeF* size);
    Status GetBounds(RectF* srcRect, Unit* srcUnit);
    REAL GetHorizontalResolution();
    REAL GetVerticalResolution();
    UINT GetFlags();
    Status GetRawFormat(GUID* format);
    PixelFormat GetPixelFormat();
    ImageType GetType() const;
    Image* GetThumbnailImage(UINT thumbWidth, UINT thumbHeight, GetThumbnailImageAbort callback = NULL,
                             VOID* callbackData = NULL);
    // Changes the image in place. Turns by 90 or 270 degrees swap width and height, so read the
    // size again afterwards.
    Status RotateFlip(RotateFlipType rotateFlipType);
    // Animated GIF frames (time dimension) and their delays.
    UINT GetFrameDimensionsCount();
    Status GetFrameDimensionsList(GUID* dimensionIDs, UINT count);
    UINT GetFrameCount(const GUID* dimensionID);
    // Frames count from 0 to GetFrameCount - 1. The choice is part of the image's state, and
    // drawing or reading pixels afterwards concerns that frame.
    Status SelectActiveFrame(const GUID* dimensionID, UINT frameIndex);
    UINT GetPropertyCount();
    Status GetPropertyIdList(UINT numOfProperty, PROPID* list);
    UINT GetPropertyItemSize(PROPID propId);
    // propSize and the buffer come from GetPropertyItemSize. That is more than
    // sizeof(PropertyItem), because the data that value points to is placed in the same buffer;
    // freeing the buffer frees both.
    Status GetPropertyItem(PROPID propId, UINT propSize, PropertyItem* buffer);
    Status GetLastStatus() const;

protected:
    Image(GpImage* image = NULL, Status status = Ok);
    Status SetStatus(Status s) const;
    GpImage* nativeImage;
    mutable Status lastResult;
    // Not mutable, unlike lastResult: const methods such as SetStatus cannot change it, so the
    // outcome of loading is kept apart from that of later calls.
    Status loadStatus;

private:
    Image(const Image&) = delete;
    Image& operator=(const Image&) = delete;
    friend class Graphics;
    friend class TextureBrush;
    friend class CachedBitmap;
    friend class Bitmap;
};

class Bitmap : public Image {
public:
    friend struct GpAccess;
    Bitmap(const WCHAR* filename, BOOL useIcm = FALSE);
    Bitmap(INT width, INT height, PixelFormat format = PixelFormat32bppARGB);
    // Wraps the caller's pixels (as GDI+ does); they must outlive the bitmap.
    Bitmap(INT width, INT height, INT stride, PixelFormat format, BYTE* scan0);
    Bitmap(INT width, INT height, Graphics* target);
    Bitmap(HBITMAP hbm, HPALETTE hpal);
    Bitmap(HICON hicon);
    Bitmap(const BITMAPINFO* gdiBitmapInfo, VOID* gdiBitmapData);
    // Hides Image::FromFile and returns a Bitmap pointer, so no cast is needed.
    static Bitmap* FromFile(const WCHAR* filename, BOOL useIcm = FALSE);
    static Bitmap* FromHBITMAP(HBITMAP hbm, HPALETTE hpal);
    static Bitmap* FromHICON(HICON hicon);
    static Bitmap* FromBITMAPINFO(const BITMAPINFO* gdiBitmapInfo, VOID* gdiBitmapData);
    // Returns Image*, so the result needs a cast to be used as a Bitmap. The overloads below copy
    // a part in a chosen format and return Bitmap* directly.
    Image* Clone() override;
    Bitmap* Clone(const Rect& rect, PixelFormat format);
    Bitmap* Clone(INT x, INT y, INT width, INT height, PixelFormat format);
    Bitmap* Clone(const RectF& rect, PixelFormat format);
    Bitmap* Clone(REAL x, REAL y, REAL width, REAL height, PixelFormat format);
    // flags is a combination of ImageLockMode bits. The pixels are presented in the requested
    // format, converted if the bitmap uses another one, and Scan0 points at the corner of rect and
    // not of the whole bitmap.
    Status LockBits(const Rect* rect, UINT flags, PixelFormat format, BitmapData* lockedBitmapData);
    // Needed after every successful LockBits: changes made through a converted buffer reach the
    // bitmap here, and Scan0 must not be used afterwards.
    Status UnlockBits(BitmapData* lockedBitmapData);
    Status GetPixel(INT x, INT y, Color* color);
    Status SetPixel(INT x, INT y, const Color& color);
    // Sets the dpi and leaves the pixels alone, but the DrawImage overloads without a size draw
    // the bitmap larger or smaller as a result.
    Status SetResolution(REAL xdpi, REAL ydpi);
    // A new DIB section; transparent pixels are composed over `colorBackground`.
    Status GetHBITMAP(const Color& colorBackground, HBITMAP* hbmReturn);
    // The caller owns the new icon and releases it with DestroyIcon.
    Status GetHICON(HICON* hicon);

protected:
    // Hands a ready native image and its status to the base class; for use by derived code, as it
    // is protected.
    Bitmap(GpImage* image, Status status) : Image(image, status) {}
};

class CachedBitmap : public GdiplusBase {
public:
    friend struct GpAccess;
    // Takes a copy fitted to the given Graphics. Later changes to the bitmap do not show, and a
    // change of display format calls for a new object.
    CachedBitmap(Bitmap* bitmap, Graphics* graphics);
    ~CachedBitmap();
    // Returns the stored value without resetting it, so it can be asked repeatedly.
    Status GetLastStatus() const { return lastResult; }

private:
    CachedBitmap(const CachedBitmap&) = delete;
    CachedBitmap& operator=(const CachedBitmap&) = delete;
    GpCachedBitmap* nativeCachedBitmap;
    mutable Status lastResult;
    friend class Graphics;
};

class ImageAttributes : public GdiplusBase {
public:
    friend struct GpAccess;
    ImageAttributes();
    ~ImageAttributes();
    ImageAttributes* Clone() const;
    // Sets "no adjustment" for this type explicitly, whereas Reset removes its settings so that
    // those of the default type apply again.
    Status SetToIdentity(ColorAdjustType type = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorMatrix(const ColorMatrix* colorMatrix, ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    // Pixels whose channels all lie between those of colorLow and colorHigh become transparent.
    // Pass the same colour twice to key out a single one.
    Status SetColorKey(const Color& colorLow, const Color& colorHigh, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetGamma(REAL gamma, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType type = ColorAdjustTypeDefault);
    // mapSize counts entries, not bytes.
    Status SetRemapTable(UINT mapSize, const ColorMap* map, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType type = ColorAdjustTypeDefault);
    // Governs what is sampled outside the image. Scaling blends edge pixels with it, which can
    // leave pale borders; WrapModeTileFlipXY mirrors the image there and avoids them. The colour
    // is used with WrapModeClamp and defaults to opaque black.
    Status SetWrapMode(WrapMode wrap, const Color& color = Color(), BOOL clamp = FALSE);
    Status GetLastStatus() const;

private:
    ImageAttributes(const ImageAttributes&) = delete;
    ImageAttributes& operator=(const ImageAttributes&) = delete;
    Status SetStatus(Status s) const;
    GpImageAttributes* nativeImageAttr;
    mutable Status lastResult;
    friend class Graphics;
    friend class TextureBrush;
};

// ---- brushes ------------------------------------------------------------------------------------------------
class Brush : public GdiplusBase {
public:
    friend struct GpAccess;
    // Virtual because Clone and Pen::GetBrush return a Brush pointer, through which the caller
    // deletes the derived object.
    virtual ~Brush();
    virtual Brush* Clone() const;
    BrushType GetType() const;
    Status GetLastStatus() const;

protected:
    // Derived classes may start with no native brush and attach one in their own constructor body.
    Brush(GpBrush* brush = NULL, Status status = Ok) : nativeBrush(brush), lastResult(status) {}
    Status SetStatus(Status s) const;
    GpBrush* nativeBrush;
    mutable Status lastResult;

private:
    Brush(const Brush&) = delete;
    Brush& operator=(const Brush&) = delete;
    friend class Graphics;
    friend class Pen;
};

class SolidBrush : public Brush {
public:
    SolidBrush(const Color& color);
    Status GetColor(Color* color) const;
    Status SetColor(const Color& color);
};

class LinearGradientBrush : public Brush {
public:
    // The colours change along the line from point1 to point2 and are constant across it. The two
    // points must differ, or there is no direction.
    LinearGradientBrush(const PointF& point1, const PointF& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const Point& point1, const Point& point2, const Color& color1, const Color& color2);
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, LinearGradientMode mode);
    // The angle is in degrees, clockwise from the x axis. With isAngleScalable it is adapted to
    // the rectangle's proportions, so 45 follows the diagonal of a rectangle that is not square.
    LinearGradientBrush(const RectF& rect, const Color& color1, const Color& color2, REAL angle,
                        BOOL isAngleScalable = FALSE);
    LinearGradientBrush(const Rect& rect, const Color& color1, const Color& color2, REAL angle,
                        BOOL isAngleScalable = FALSE);
    Status SetLinearColors(const Color& color1, const Color& color2);
    // Writes two colours, start and end, so the argument must be an array of at least 2.
    Status GetLinearColors(Color* colors) const;
    Status GetRectangle(RectF* rect) const;
    Status GetRectangle(Rect* rect) const;
    Status SetGammaCorrection(BOOL useGammaCorrection);
    BOOL GetGammaCorrection() const;
    INT GetBlendCount() const;
    // A factor is the share of the end colour at its position. Positions rise from 0 to 1 and must
    // include both ends: factors {0, 1, 0} at {0, 0.5, 1} run from the first colour to the second
    // and back.
    Status SetBlend(const REAL* blendFactors, const REAL* blendPositions, INT count);
    Status GetBlend(REAL* blendFactors, REAL* blendPositions, INT count) const;
    INT GetInterpolationColorCount() const;
    // Several colours along the gradient, with positions again from 0 to 1. They take the place of
    // the two colours given at construction.
    Status SetInterpolationColors(const Color* presetColors, const REAL* blendPositions, INT count);
    Status GetInterpolationColors(Color* presetColors, REAL* blendPositions, INT count) const;
    Status SetBlendBellShape(REAL focus, REAL scale = 1.0f);
    // focus is where the end colour peaks, between 0 and 1, and scale is how much of it is reached
    // there: focus 0.5 and scale 1 give the three-point blend of the example at SetBlend.
    Status SetBlendTriangularShape(REAL focus, REAL scale = 1.0f);
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const;
};

class HatchBrush : public Brush {
public:
    // The gaps between the hatch lines are painted too, in opaque black by default, since that is
    // what Color() is. Pass a colour with alpha 0 to let the background show.
    HatchBrush(HatchStyle hatchStyle, const Color& foreColor, const Color& backColor = Color());
    HatchStyle GetHatchStyle() const;
    Status GetForegroundColor(Color* color) const;
    Status GetBackgroundColor(Color* color) const;
};

class TextureBrush : public Brush {
public:
    TextureBrush(Image* image, WrapMode wrapMode = WrapModeTile);
    // In spite of its name, dstRect selects the part of the image that forms the tile. Use the
    // transform to place or scale the tiles on the target.
    TextureBrush(Image* image, WrapMode wrapMode, const RectF& dstRect);
    TextureBrush(Image* image, WrapMode wrapMode, const Rect& dstRect);
    TextureBrush(Image* image, WrapMode wrapMode, REAL dstX, REAL dstY, REAL dstWidth, REAL dstHeight);
    TextureBrush(Image* image, WrapMode wrapMode, INT dstX, INT dstY, INT dstWidth, INT dstHeight);
    TextureBrush(Image* image, const RectF& dstRect, const ImageAttributes* imageAttributes = NULL);
    TextureBrush(Image* image, const Rect& dstRect, const ImageAttributes* imageAttributes = NULL);
    // A new copy of the texture; the caller deletes it.
    Image* GetImage() const;
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode() const;
};

// ---- pens and line caps ---------------------------------------------------------------------------------------
class CustomLineCap : public GdiplusBase {
public:
    friend struct GpAccess;
    // Either path may be NULL, but one is needed to give the cap a shape. Coordinates are in units
    // of the pen width, with the line's end at the origin.
    CustomLineCap(const GraphicsPath* fillPath, const GraphicsPath* strokePath, LineCap baseCap = LineCapFlat,
                  REAL baseInset = 0);
    virtual ~CustomLineCap();
    CustomLineCap* Clone() const;
    Status SetStrokeCaps(LineCap startCap, LineCap endCap);
    Status SetBaseCap(LineCap baseCap);
    LineCap GetBaseCap() const;
    Status SetBaseInset(REAL inset);
    REAL GetBaseInset() const;
    Status SetWidthScale(REAL widthScale);
    REAL GetWidthScale() const;
    Status GetLastStatus() const { return lastResult; }

protected:
    // For derived classes that build their native cap in another way than from two paths.
    CustomLineCap();
    GpCustomLineCap* nativeCap;
    mutable Status lastResult;

private:
    CustomLineCap(const CustomLineCap&) = delete;
    CustomLineCap& operator=(const CustomLineCap&) = delete;
    friend class Pen;
};

class AdjustableArrowCap : public CustomLineCap {
public:
    // Height is the length along the line and comes before width. Both are scaled by the pen's
    // width, so a thicker pen gets a larger arrow.
    AdjustableArrowCap(REAL height, REAL width, BOOL isFilled = TRUE);
    Status SetHeight(REAL height);
    REAL GetHeight() const;
    Status SetWidth(REAL width);
    REAL GetWidth() const;
    Status SetMiddleInset(REAL middleInset);
    REAL GetMiddleInset() const;
    Status SetFillState(BOOL isFilled);
    BOOL IsFilled() const;
};

class Pen : public GdiplusBase {
public:
    friend struct GpAccess;
    // Color converts from a number, so a bare ARGB value is accepted here as well.
    Pen(const Color& color, REAL width = 1.0f);
    Pen(const Brush* brush, REAL width = 1.0f);
    ~Pen();
    Pen* Clone() const;
    Status SetWidth(REAL width);
    REAL GetWidth() const;
    Status SetLineCap(LineCap startCap, LineCap endCap, DashCap dashCap);
    Status SetStartCap(LineCap startCap);
    Status SetEndCap(LineCap endCap);
    Status SetDashCap(DashCap dashCap);
    LineCap GetStartCap() const;
    LineCap GetEndCap() const;
    DashCap GetDashCap() const;
    Status SetCustomStartCap(const CustomLineCap* customCap);
    Status SetCustomEndCap(const CustomLineCap* customCap);
    Status SetLineJoin(LineJoin lineJoin);
    LineJoin GetLineJoin() const;
    // Limits how far a sharp corner may stick out, as a ratio to the line width; past the limit
    // the corner is cut, so acute angles do not grow long spikes.
    Status SetMiterLimit(REAL miterLimit);
    REAL GetMiterLimit() const;
    Status SetAlignment(PenAlignment penAlignment);
    PenAlignment GetAlignment() const;
    // Acts on the shape of the pen's tip and not on the line's position: scaling x by 3 makes
    // vertical strokes three times as wide as horizontal ones.
    Status SetTransform(const Matrix* matrix);
    Status GetTransform(Matrix* matrix) const;
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    PenType GetPenType() const;
    Status SetColor(const Color& color);
    Status GetColor(Color* color) const;
    Status SetBrush(const Brush* brush);
    // A new brush that the caller deletes; changing it does not affect the pen until SetBrush is
    // called.
    Brush* GetBrush() const;
    DashStyle GetDashStyle() const;
    Status SetDashStyle(DashStyle dashStyle);
    REAL GetDashOffset() const;
    Status SetDashOffset(REAL dashOffset);
    // Lengths are in pen widths, dash first and then gap: {3, 1} with a width of 2 draws 6 units
    // and skips 2. Setting a pattern makes the style DashStyleCustom.
    Status SetDashPattern(const REAL* dashArray, INT count);
    INT GetDashPatternCount() const;
    Status GetDashPattern(REAL* dashArray, INT count) const;
    // Splits the line lengthwise. The values are rising fractions of the width, in pairs of stripe
    // start and end: {0, 0.3, 0.7, 1} draws two stripes with an empty middle.
    Status SetCompoundArray(const REAL* compoundArray, INT count);
    INT GetCompoundArrayCount() const;
    Status GetLastStatus() const;

private:
    Pen(const Pen&) = delete;
    Pen& operator=(const Pen&) = delete;
    Status SetStatus(Status s) const;
    GpPen* nativePen;
    mutable Status lastResult;
    friend class Graphics;
    friend class GraphicsPath;
};

// ---- paths and regions ---------------------------------------------------------------------------------------------
class GraphicsPath : public GdiplusBase {
public:
    friend struct GpAccess;
    GraphicsPath(FillMode fillMode = FillModeAlternate);
    // points and types run in parallel and both have count entries; types holds the PathPointType
    // bytes.
    GraphicsPath(const PointF* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
    GraphicsPath(const Point* points, const BYTE* types, INT count, FillMode fillMode = FillModeAlternate);
    ~GraphicsPath();
    GraphicsPath* Clone() const;
    Status Reset();
    FillMode GetFillMode() const;
    Status SetFillMode(FillMode fillmode);
    // The next segment begins a new figure and is not joined to the last point; the earlier figure
    // stays open.
    Status StartFigure();
    // Joins the last point to the start of the current figure. Drawing a line back by hand leaves
    // the ends with caps instead of a proper corner.
    Status CloseFigure();
    Status CloseAllFigures();
    Status SetMarker();
    Status ClearMarkers();
    Status Reverse();
    Status GetLastPoint(PointF* lastPoint) const;

    Status AddLine(const PointF& pt1, const PointF& pt2);
    // Overloads for REAL and INT stand side by side, so a call mixing the two, or passing doubles,
    // is ambiguous and does not compile. Make the four arguments the same type, with an f on
    // literals.
    Status AddLine(REAL x1, REAL y1, REAL x2, REAL y2);
    Status AddLine(const Point& pt1, const Point& pt2);
    Status AddLine(INT x1, INT y1, INT x2, INT y2);
    Status AddLines(const PointF* points, INT count);
    Status AddLines(const Point* points, INT count);
    // Angles are in degrees, clockwise from the x axis. The rectangle bounds the whole ellipse and
    // not just the arc, and a line links the arc to an open figure before it.
    Status AddArc(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddArc(const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status AddArc(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status AddBezier(const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status AddBezier(REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status AddBezier(const Point& pt1, const Point& pt2, const Point& pt3, const Point& pt4);
    Status AddBezier(INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
    // Neighbouring curves share an end point, so count must be 3 * n + 1: 4 points for one curve,
    // 7 for two.
    Status AddBeziers(const PointF* points, INT count);
    Status AddBeziers(const Point* points, INT count);
    // Cardinal splines; tension 0.5 unless given.
    Status AddCurve(const PointF* points, INT count);
    Status AddCurve(const PointF* points, INT count, REAL tension);
    // offset is the index of the first point drawn and numberOfSegments the pieces from there on.
    // Points outside that span still shape the curve's ends, so offset + numberOfSegments must be
    // below count.
    Status AddCurve(const PointF* points, INT count, INT offset, INT numberOfSegments, REAL tension);
    Status AddCurve(const Point* points, INT count);
    Status AddCurve(const Point* points, INT count, REAL tension);
    Status AddCurve(const Point* points, INT count, INT offset, INT numberOfSegments, REAL tension);
    Status AddClosedCurve(const PointF* points, INT count);
    Status AddClosedCurve(const PointF* points, INT count, REAL tension);
    Status AddClosedCurve(const Point* points, INT count);
    Status AddClosedCurve(const Point* points, INT count, REAL tension);
    Status AddRectangle(const RectF& rect);
    Status AddRectangle(const Rect& rect);
    Status AddRectangles(const RectF* rects, INT count);
    Status AddRectangles(const Rect* rects, INT count);
    Status AddEllipse(const RectF& rect);
    Status AddEllipse(REAL x, REAL y, REAL width, REAL height);
    Status AddEllipse(const Rect& rect);
    Status AddEllipse(INT x, INT y, INT width, INT height);
    Status AddPie(const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status AddPie(REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status AddPie(const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status AddPie(INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status AddPolygon(const PointF* points, INT count);
    Status AddPolygon(const Point* points, INT count);
    // With connect set, the first figure of the added path continues the last open figure of this
    // one; closed figures cannot be joined.
    Status AddPath(const GraphicsPath* addingPath, BOOL connect);
    // Adds the outlines of the glyphs. emSize is in the path's own units and not in points, so
    // convert a point size as points * dpi / 72. A length of -1 means the text ends with a null.
    Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                     const PointF& origin, const StringFormat* format);
    Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                     const RectF& layoutRect, const StringFormat* format);
    Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                     const Point& origin, const StringFormat* format);
    Status AddString(const WCHAR* string, INT length, const FontFamily* family, INT style, REAL emSize,
                     const Rect& layoutRect, const StringFormat* format);

    Status Transform(const Matrix* matrix);
    // Replaces the curves by line segments for good; Clone first if the curves are still needed.
    Status Flatten(const Matrix* matrix = NULL, REAL flatness = FlatnessDefault);
    // Turns the path into the outline of the stroke the pen would draw, so it should then be
    // filled and not drawn.
    Status Widen(const Pen* pen, const Matrix* matrix = NULL, REAL flatness = FlatnessDefault);
    Status Outline(const Matrix* matrix = NULL, REAL flatness = FlatnessDefault);
    // With a pen, room for the line's width is included; without one, the box surrounds the bare
    // geometry.
    Status GetBounds(RectF* bounds, const Matrix* matrix = NULL, const Pen* pen = NULL) const;
    Status GetBounds(Rect* bounds, const Matrix* matrix = NULL, const Pen* pen = NULL) const;
    INT GetPointCount() const;
    // count is the room in the array and should be at least GetPointCount. GetPathPoints returns
    // the matching points in the same order.
    Status GetPathTypes(BYTE* types, INT count) const;
    Status GetPathPoints(PointF* points, INT count) const;
    Status GetPathPoints(Point* points, INT count) const;
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = NULL) const;
    BOOL IsVisible(const PointF& point, const Graphics* g = NULL) const;
    BOOL IsVisible(INT x, INT y, const Graphics* g = NULL) const;
    BOOL IsVisible(const Point& point, const Graphics* g = NULL) const;
    // Asks whether the point lies on the stroke the pen would draw; IsVisible asks about the
    // filled inside.
    BOOL IsOutlineVisible(REAL x, REAL y, const Pen* pen, const Graphics* g = NULL) const;
    BOOL IsOutlineVisible(const PointF& point, const Pen* pen, const Graphics* g = NULL) const;
    BOOL IsOutlineVisible(INT x, INT y, const Pen* pen, const Graphics* g = NULL) const;
    BOOL IsOutlineVisible(const Point& point, const Pen* pen, const Graphics* g = NULL) const;
    Status GetLastStatus() const;

private:
    GraphicsPath(const GraphicsPath&) = delete;
    GraphicsPath& operator=(const GraphicsPath&) = delete;
    Status SetStatus(Status s) const;
    GpPath* nativePath;
    mutable Status lastResult;
    friend class Graphics;
    friend class Region;
    friend class CustomLineCap;
};

class Region : public GdiplusBase {
public:
    friend struct GpAccess;
    // Infinite, not empty. Call MakeEmpty before collecting shapes with Union, or the result stays
    // infinite.
    Region();
    Region(const RectF& rect);
    Region(const Rect& rect);
    Region(const GraphicsPath* path);
    Region(HRGN hRgn);
    ~Region();
    static Region* FromHRGN(HRGN hRgn);
    Region* Clone() const;
    Status MakeInfinite();
    Status MakeEmpty();
    Status Intersect(const Rect& rect);
    Status Intersect(const RectF& rect);
    Status Intersect(const GraphicsPath* path);
    Status Intersect(const Region* region);
    Status Union(const Rect& rect);
    Status Union(const RectF& rect);
    Status Union(const GraphicsPath* path);
    Status Union(const Region* region);
    Status Xor(const Rect& rect);
    Status Xor(const RectF& rect);
    Status Xor(const GraphicsPath* path);
    Status Xor(const Region* region);
    // Removes the shape from this region.
    Status Exclude(const Rect& rect);
    Status Exclude(const RectF& rect);
    Status Exclude(const GraphicsPath* path);
    Status Exclude(const Region* region);
    // The reverse of Exclude: what remains is the part of the shape that lies outside this region.
    Status Complement(const Rect& rect);
    Status Complement(const RectF& rect);
    Status Complement(const GraphicsPath* path);
    Status Complement(const Region* region);
    Status Translate(REAL dx, REAL dy);
    Status Translate(INT dx, INT dy);
    Status Transform(const Matrix* matrix);
    Status GetBounds(Rect* rect, const Graphics* g) const;
    Status GetBounds(RectF* rect, const Graphics* g) const;
    // A new GDI region (device pixels); the caller deletes it.
    HRGN GetHRGN(const Graphics* g) const;
    // The Graphics is needed because the question is answered in its device pixels; a sliver
    // thinner than a pixel may count as empty.
    BOOL IsEmpty(const Graphics* g) const;
    BOOL IsInfinite(const Graphics* g) const;
    BOOL IsVisible(INT x, INT y, const Graphics* g = NULL) const;
    BOOL IsVisible(const Point& point, const Graphics* g = NULL) const;
    BOOL IsVisible(REAL x, REAL y, const Graphics* g = NULL) const;
    BOOL IsVisible(const PointF& point, const Graphics* g = NULL) const;
    // g has no default here, while the REAL overload below has one. A call with four integers and
    // no Graphics therefore converts them and lands in the REAL version.
    BOOL IsVisible(INT x, INT y, INT width, INT height, const Graphics* g) const;
    BOOL IsVisible(const Rect& rect, const Graphics* g = NULL) const;
    BOOL IsVisible(REAL x, REAL y, REAL width, REAL height, const Graphics* g = NULL) const;
    BOOL IsVisible(const RectF& rect, const Graphics* g = NULL) const;
    BOOL Equals(const Region* region, const Graphics* g) const;
    Status GetLastStatus() const;

private:
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;
    Status SetStatus(Status s) const;
    GpRegion* nativeRegion;
    mutable Status lastResult;
    friend class Graphics;
};

// ---- graphics --------------------------------------------------------------------------------------------------------
class Graphics : public GdiplusBase {
public:
    friend struct GpAccess;
    // Draws on whatever the DC draws on, in its logical coordinates and clip.
    Graphics(HDC hdc);
    Graphics(HDC hdc, HANDLE hdevice);
    Graphics(HWND hwnd, BOOL icm = FALSE);
    // Draws into the image itself, so the image must outlive this object.
    Graphics(Image* image);
    ~Graphics();
    // The From functions allocate with new, and the caller deletes the result.
    static Graphics* FromHDC(HDC hdc);
    static Graphics* FromHDC(HDC hdc, HANDLE hdevice);
    static Graphics* FromHWND(HWND hwnd, BOOL icm = FALSE);
    static Graphics* FromImage(Image* image);

    VOID Flush(FlushIntention intention = FlushIntentionFlush);
    // Between GetHDC and ReleaseHDC the target belongs to GDI, so make no other calls on this
    // Graphics in between. The DC does not carry over its transform or clip.
    HDC GetHDC();
    VOID ReleaseHDC(HDC hdc);
    Status GetLastStatus() const;

    Status SetRenderingOrigin(INT x, INT y);
    Status GetRenderingOrigin(INT* x, INT* y) const;
    Status SetCompositingMode(CompositingMode compositingMode);
    CompositingMode GetCompositingMode() const;
    Status SetCompositingQuality(CompositingQuality compositingQuality);
    CompositingQuality GetCompositingQuality() const;
    Status SetTextRenderingHint(TextRenderingHint newMode);
    TextRenderingHint GetTextRenderingHint() const;
    Status SetTextContrast(UINT contrast);
    UINT GetTextContrast() const;
    Status SetInterpolationMode(InterpolationMode interpolationMode);
    InterpolationMode GetInterpolationMode() const;
    Status SetSmoothingMode(SmoothingMode smoothingMode);
    SmoothingMode GetSmoothingMode() const;
    Status SetPixelOffsetMode(PixelOffsetMode pixelOffsetMode);
    PixelOffsetMode GetPixelOffsetMode() const;

    // Replaces the world transform, whereas the methods below multiply into it. To undo a change,
    // save the old one with GetTransform or use Save and Restore.
    Status SetTransform(const Matrix* matrix);
    Status ResetTransform();
    Status MultiplyTransform(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    // With the default order the call made last acts first on the coordinates, so Translate
    // followed by Rotate turns the drawing about the translated origin.
    Status TranslateTransform(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status GetTransform(Matrix* matrix) const;
    Status SetPageUnit(Unit unit);
    Status SetPageScale(REAL scale);
    Unit GetPageUnit() const;
    REAL GetPageScale() const;
    REAL GetDpiX() const;
    REAL GetDpiY() const;
    // Converts the array in place. World to Device gives pixel positions, and the reverse maps a
    // mouse position back to drawing coordinates.
    Status TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, PointF* pts, INT count) const;
    Status TransformPoints(CoordinateSpace destSpace, CoordinateSpace srcSpace, Point* pts, INT count) const;
    Status GetNearestColor(Color* color) const;

    Status DrawLine(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2);
    Status DrawLine(const Pen* pen, const PointF& pt1, const PointF& pt2);
    Status DrawLine(const Pen* pen, INT x1, INT y1, INT x2, INT y2);
    Status DrawLine(const Pen* pen, const Point& pt1, const Point& pt2);
    Status DrawLines(const Pen* pen, const PointF* points, INT count);
    Status DrawLines(const Pen* pen, const Point* points, INT count);
    Status DrawArc(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status DrawArc(const Pen* pen, const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status DrawBezier(const Pen* pen, REAL x1, REAL y1, REAL x2, REAL y2, REAL x3, REAL y3, REAL x4, REAL y4);
    Status DrawBezier(const Pen* pen, const PointF& pt1, const PointF& pt2, const PointF& pt3, const PointF& pt4);
    Status DrawBezier(const Pen* pen, INT x1, INT y1, INT x2, INT y2, INT x3, INT y3, INT x4, INT y4);
    Status DrawBezier(const Pen* pen, const Point& pt1, const Point& pt2, const Point& pt3, const Point& pt4);
    Status DrawBeziers(const Pen* pen, const PointF* points, INT count);
    Status DrawBeziers(const Pen* pen, const Point* points, INT count);
    Status DrawRectangle(const Pen* pen, const RectF& rect);
    Status DrawRectangle(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawRectangle(const Pen* pen, const Rect& rect);
    // The outline runs along x + width and y + height. With a one pixel pen it covers width + 1
    // columns, so pass width - 1 to stay inside an area that FillRectangle covers with width.
    Status DrawRectangle(const Pen* pen, INT x, INT y, INT width, INT height);
    Status DrawRectangles(const Pen* pen, const RectF* rects, INT count);
    Status DrawRectangles(const Pen* pen, const Rect* rects, INT count);
    Status DrawEllipse(const Pen* pen, const RectF& rect);
    Status DrawEllipse(const Pen* pen, REAL x, REAL y, REAL width, REAL height);
    Status DrawEllipse(const Pen* pen, const Rect& rect);
    Status DrawEllipse(const Pen* pen, INT x, INT y, INT width, INT height);
    Status DrawPie(const Pen* pen, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status DrawPie(const Pen* pen, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status DrawPolygon(const Pen* pen, const PointF* points, INT count);
    Status DrawPolygon(const Pen* pen, const Point* points, INT count);
    Status DrawPath(const Pen* pen, const GraphicsPath* path);
    // Cardinal splines through the points; tension 0.5 unless given.
    Status DrawCurve(const Pen* pen, const PointF* points, INT count);
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, REAL tension);
    // numberOfSegments counts pieces and not points: drawing 5 points in full from offset 0 takes
    // 4.
    Status DrawCurve(const Pen* pen, const PointF* points, INT count, INT offset, INT numberOfSegments,
                     REAL tension = 0.5f);
    Status DrawCurve(const Pen* pen, const Point* points, INT count);
    Status DrawCurve(const Pen* pen, const Point* points, INT count, REAL tension);
    Status DrawCurve(const Pen* pen, const Point* points, INT count, INT offset, INT numberOfSegments,
                     REAL tension = 0.5f);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, INT count);
    Status DrawClosedCurve(const Pen* pen, const PointF* points, INT count, REAL tension);
    Status DrawClosedCurve(const Pen* pen, const Point* points, INT count);
    Status DrawClosedCurve(const Pen* pen, const Point* points, INT count, REAL tension);

    // Sets pixels to the colour without blending, alpha included, and keeps to the current clip.
    Status Clear(const Color& color);
    Status FillRectangle(const Brush* brush, const RectF& rect);
    Status FillRectangle(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillRectangle(const Brush* brush, const Rect& rect);
    Status FillRectangle(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillRectangles(const Brush* brush, const RectF* rects, INT count);
    Status FillRectangles(const Brush* brush, const Rect* rects, INT count);
    Status FillPolygon(const Brush* brush, const PointF* points, INT count);
    // The version without a fill mode uses FillModeAlternate, so a star drawn with crossing lines
    // keeps a hole in its centre unless Winding is given.
    Status FillPolygon(const Brush* brush, const PointF* points, INT count, FillMode fillMode);
    Status FillPolygon(const Brush* brush, const Point* points, INT count);
    Status FillPolygon(const Brush* brush, const Point* points, INT count, FillMode fillMode);
    Status FillEllipse(const Brush* brush, const RectF& rect);
    Status FillEllipse(const Brush* brush, REAL x, REAL y, REAL width, REAL height);
    Status FillEllipse(const Brush* brush, const Rect& rect);
    Status FillEllipse(const Brush* brush, INT x, INT y, INT width, INT height);
    Status FillPie(const Brush* brush, const RectF& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, REAL x, REAL y, REAL width, REAL height, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, const Rect& rect, REAL startAngle, REAL sweepAngle);
    Status FillPie(const Brush* brush, INT x, INT y, INT width, INT height, REAL startAngle, REAL sweepAngle);
    Status FillPath(const Brush* brush, const GraphicsPath* path);
    Status FillClosedCurve(const Brush* brush, const PointF* points, INT count);
    Status FillClosedCurve(const Brush* brush, const PointF* points, INT count, FillMode fillMode,
                           REAL tension = 0.5f);
    Status FillClosedCurve(const Brush* brush, const Point* points, INT count);
    Status FillClosedCurve(const Brush* brush, const Point* points, INT count, FillMode fillMode,
                           REAL tension = 0.5f);
    Status FillRegion(const Brush* brush, const Region* region);

    // The text wraps at the rectangle's width, and the format's alignment, trimming and clipping
    // refer to this rectangle. A length of -1 stands for null-terminated text.
    Status DrawString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                      const StringFormat* stringFormat, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin, const Brush* brush);
    Status DrawString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                      const StringFormat* stringFormat, const Brush* brush);
    // Measure with the same font, format and text hint as the drawing. The two counters are
    // optional and tell how much of the text fits, which is how a long text is split over pages.
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         const StringFormat* stringFormat, RectF* boundingBox, INT* codepointsFitted = NULL,
                         INT* linesFilled = NULL) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const SizeF& layoutRectSize,
                         const StringFormat* stringFormat, SizeF* size, INT* codepointsFitted = NULL,
                         INT* linesFilled = NULL) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         const StringFormat* stringFormat, RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                         RectF* boundingBox) const;
    Status MeasureString(const WCHAR* string, INT length, const Font* font, const PointF& origin,
                         RectF* boundingBox) const;
    // regions is an array of regionCount constructed Region objects, one for each range set with
    // SetMeasurableCharacterRanges.
    Status MeasureCharacterRanges(const WCHAR* string, INT length, const Font* font, const RectF& layoutRect,
                                  const StringFormat* stringFormat, INT regionCount, Region* regions) const;

    Status DrawImage(Image* image, const PointF& point);
    // No size is given, so the image is drawn at its physical size: 300 pixels at 72 dpi take 300
    // * 96 / 72 = 400 pixels on a 96 dpi target. Pass width and height to draw pixel for pixel.
    Status DrawImage(Image* image, REAL x, REAL y);
    Status DrawImage(Image* image, const RectF& rect);
    Status DrawImage(Image* image, REAL x, REAL y, REAL width, REAL height);
    Status DrawImage(Image* image, const Point& point);
    Status DrawImage(Image* image, INT x, INT y);
    Status DrawImage(Image* image, const Rect& rect);
    Status DrawImage(Image* image, INT x, INT y, INT width, INT height);
    // count is 3: the places of the image's upper left, upper right and lower left corners.
    // Swapping points mirrors or shears the picture.
    Status DrawImage(Image* image, const PointF* destPoints, INT count);
    Status DrawImage(Image* image, const Point* destPoints, INT count);
    Status DrawImage(Image* image, REAL x, REAL y, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight, Unit srcUnit);
    Status DrawImage(Image* image, INT x, INT y, INT srcx, INT srcy, INT srcwidth, INT srcheight, Unit srcUnit);
    // Source values select the part to draw, in srcUnit, normally UnitPixel, and the destination
    // is in world units. Scaling happens when the two sizes differ.
    Status DrawImage(Image* image, const RectF& destRect, REAL srcx, REAL srcy, REAL srcwidth, REAL srcheight,
                     Unit srcUnit, const ImageAttributes* imageAttributes = NULL, DrawImageAbort callback = NULL,
                     VOID* callbackData = NULL);
    Status DrawImage(Image* image, const Rect& destRect, INT srcx, INT srcy, INT srcwidth, INT srcheight,
                     Unit srcUnit, const ImageAttributes* imageAttributes = NULL, DrawImageAbort callback = NULL,
                     VOID* callbackData = NULL);
    Status DrawImage(Image* image, const PointF* destPoints, INT count, REAL srcx, REAL srcy, REAL srcwidth,
                     REAL srcheight, Unit srcUnit, const ImageAttributes* imageAttributes = NULL,
                     DrawImageAbort callback = NULL, VOID* callbackData = NULL);
    Status DrawImage(Image* image, const Point* destPoints, INT count, INT srcx, INT srcy, INT srcwidth,
                     INT srcheight, Unit srcUnit, const ImageAttributes* imageAttributes = NULL,
                     DrawImageAbort callback = NULL, VOID* callbackData = NULL);
    Status DrawImage(Image* image, const RectF& destRect, const RectF& sourceRect, Unit srcUnit,
                     const ImageAttributes* imageAttributes = NULL);
    // The position is the sole thing to choose: a cached bitmap is drawn without scaling or
    // rotation, so only a translation in the transform is acceptable.
    Status DrawCachedBitmap(CachedBitmap* cb, INT x, INT y);

    Status SetClip(const Graphics* g, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const RectF& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const Rect& rect, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const GraphicsPath* path, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const Region* region, CombineMode combineMode = CombineModeReplace);
    Status SetClip(HRGN hRgn, CombineMode combineMode = CombineModeReplace);
    // Can only make the clip smaller. To widen it again, use ResetClip or restore a saved state.
    Status IntersectClip(const RectF& rect);
    Status IntersectClip(const Rect& rect);
    Status IntersectClip(const Region* region);
    Status ExcludeClip(const RectF& rect);
    Status ExcludeClip(const Rect& rect);
    Status ExcludeClip(const Region* region);
    Status ResetClip();
    // Moves the clip and not the drawing; the transform methods move the drawing.
    Status TranslateClip(REAL dx, REAL dy);
    Status TranslateClip(INT dx, INT dy);
    Status GetClip(Region* region) const;
    Status GetClipBounds(RectF* rect) const;
    Status GetClipBounds(Rect* rect) const;
    BOOL IsClipEmpty() const;
    // The clip cut down to the target's own area, so it is finite even when no clip is set and
    // suits skipping items that lie outside.
    Status GetVisibleClipBounds(RectF* rect) const;
    Status GetVisibleClipBounds(Rect* rect) const;
    BOOL IsVisibleClipEmpty() const;
    BOOL IsVisible(INT x, INT y) const;
    BOOL IsVisible(const Point& point) const;
    BOOL IsVisible(INT x, INT y, INT width, INT height) const;
    BOOL IsVisible(const Rect& rect) const;
    BOOL IsVisible(REAL x, REAL y) const;
    BOOL IsVisible(const PointF& point) const;
    BOOL IsVisible(REAL x, REAL y, REAL width, REAL height) const;
    BOOL IsVisible(const RectF& rect) const;

    GraphicsState Save() const;
    // Returns to the given state and discards those saved after it: with A and then B saved,
    // restoring A makes B invalid. Pair the calls like brackets.
    Status Restore(GraphicsState gstate);
    GraphicsContainer BeginContainer();
    // Inside the container, srcrect is mapped onto dstrect: from (0, 0, 100, 100) to (0, 0, 50,
    // 50), drawing is halved on top of the outer transform.
    GraphicsContainer BeginContainer(const RectF& dstrect, const RectF& srcrect, Unit unit);
    GraphicsContainer BeginContainer(const Rect& dstrect, const Rect& srcrect, Unit unit);
    // Takes the value from BeginContainer and brings back the transform, clip and quality settings
    // from before it. A value from Save belongs to Restore instead.
    Status EndContainer(GraphicsContainer state);

private:
    Graphics(const Graphics&) = delete;
    Graphics& operator=(const Graphics&) = delete;
    Status SetStatus(Status s) const;
    GpGraphics* nativeGraphics;
    // Mutable, so const calls such as MeasureString and GetClip can record their outcome for
    // GetLastStatus.
    mutable Status lastResult;
    friend class Region;
    friend class GraphicsPath;
    friend class Font;
    friend class Bitmap;
    friend class CachedBitmap;
};

} // namespace Gdiplus
