// Pictures: drawing an image (or a frame of an image strip) and loading images
// from the program's resources.
#pragma once

#include "atltypes.h"
#include "gdiplus.h"
#include "wintypes.h"

// Draws frame `frameIndex` of an image made of `frameCount` frames side by side
// (1: the whole image) into `rect`: stretched to fill it when `stretch`, else at
// its own size centred in it (clipped to it).
void DrawImage(Gdiplus::Graphics& graphics, Gdiplus::Image* image, const CRect& rect, int frameCount = 1,
               int frameIndex = 0, BOOL stretch = TRUE);
inline void DrawImage(Gdiplus::Graphics* graphics, Gdiplus::Image* image, const CRect& rect, int frameCount = 1,
                      int frameIndex = 0, BOOL stretch = TRUE)
{
    if (graphics)
        DrawImage(*graphics, image, rect, frameCount, frameIndex, stretch);
}

// A GDI+ bitmap decoded from resource `id` of type `type` (L"PNG" by default);
// the caller deletes it. Null when the resource is missing or not an image.
Gdiplus::Image* ImageFromIDResource(UINT id, const wchar_t* type = L"PNG");
bool ImageFromIDResource(UINT id, const wchar_t* type, Gdiplus::Image*& image);
// A GDI+ bitmap decoded from image bytes (PNG, BMP, JPEG, GIF, ICO); caller deletes.
Gdiplus::Image* ImageFromBytes(const void* data, size_t size);
// A picture read from a file; caller deletes. Null for an empty path, a missing file or
// one that is not a picture, so a caller never keeps an image that failed to load.
Gdiplus::Image* ImageFromFile(const wchar_t* path);
