/*
 * Names the record function numbers and parameter constants that the writer emits. Each enum has a
 * fixed underlying type, so a value can be cast straight into a 16-bit parameter word, or into a
 * 32-bit raster operation that is split into two words. The header sizes at the end fix the layout
 * of what Writer::finish puts before the records.
 */
#pragma once

#include <cstdint>

// Function numbers of the version 3.0 metafile records and the constants of
// their parameters, as published in the format's description.
namespace metafile::rec {

// Each value is written into the 16-bit function word that follows a record's 32-bit size in
// words.
enum Function : std::uint16_t {
    Eof = 0x0000,
    SaveDc = 0x001E,
    RealizePalette = 0x0035,
    CreatePalette = 0x00F7,
    SetBkMode = 0x0102,
    SetMapMode = 0x0103,
    SetRop2 = 0x0104,
    SetPolyFillMode = 0x0106,
    SetStretchBltMode = 0x0107,
    RestoreDc = 0x0127,
    InvertRegion = 0x012A,
    PaintRegion = 0x012B,
    SelectClipRegion = 0x012C,
    SelectObject = 0x012D,
    SetTextAlign = 0x012E,
    DibCreatePatternBrush = 0x0142,
    DeleteObject = 0x01F0,
    CreatePatternBrush = 0x01F9,
    SetBkColor = 0x0201,
    SetTextColor = 0x0209,
    SetWindowOrg = 0x020B,
    SetWindowExt = 0x020C,
    OffsetWindowOrg = 0x020F,
    LineTo = 0x0213,
    MoveTo = 0x0214,
    FillRegion = 0x0228,
    SelectPalette = 0x0234,
    CreatePenIndirect = 0x02FA,
    CreateFontIndirect = 0x02FB,
    CreateBrushIndirect = 0x02FC,
    Polygon = 0x0324,
    Polyline = 0x0325,
    ScaleWindowExt = 0x0410,
    ExcludeClipRect = 0x0415,
    IntersectClipRect = 0x0416,
    Ellipse = 0x0418,
    Rectangle = 0x041B,
    SetPixel = 0x041F,
    FrameRegion = 0x0429,
    TextOut = 0x0521,
    PolyPolygon = 0x0538,
    RoundRect = 0x061C,
    PatBlt = 0x061D,
    CreateRegion = 0x06FF,
    Arc = 0x0817,
    Pie = 0x081A,
    Chord = 0x0830,
    DibBitBlt = 0x0940,
    ExtTextOut = 0x0A32,
    DibStretchBlt = 0x0B41,
    StretchDib = 0x0F43,
};

// Pen styles (low nibble) and the end cap and join flags above them.
enum PenStyle : std::uint16_t {
    PsSolid = 0, PsDash = 1, PsDot = 2, PsDashDot = 3, PsDashDotDot = 4,
    PsNull = 5, PsInsideFrame = 6,
    PsEndCapRound = 0x0000, PsEndCapSquare = 0x0100, PsEndCapFlat = 0x0200,
    PsJoinRound = 0x0000, PsJoinBevel = 0x1000, PsJoinMiter = 0x2000,
};

// Writer writes BsSolid from createBrush, BsNull from createNullBrush and BsHatched from
// createHatchBrush.
enum BrushStyle : std::uint16_t { BsSolid = 0, BsNull = 1, BsHatched = 2, BsPattern = 3, BsDibPattern = 5 };

enum HatchStyle : std::uint16_t {
    HsHorizontal = 0, HsVertical = 1, HsFDiagonal = 2, HsBDiagonal = 3, HsCross = 4, HsDiagCross = 5,
};

enum BkMode : std::uint16_t { Transparent = 1, Opaque = 2 };
enum PolyFillMode : std::uint16_t { Alternate = 1, Winding = 2 };

// Test the fields through their masks, not as single bits. For example, align 26 gives 26 &
// TaHorizontalMask = 2 (TaRight) and 26 & TaVerticalMask = 24 (TaBaseline), and TaUpdateCp is
// clear.
enum TextAlign : std::uint16_t {
    TaUpdateCp = 1,
    TaLeft = 0, TaRight = 2, TaCenter = 6, TaHorizontalMask = 6,
    TaTop = 0, TaBottom = 8, TaBaseline = 24, TaVerticalMask = 24,
};

// Writer::extTextOut writes the four rectangle words only when the options carry one of its own
// opaque or clip bits.
enum ExtTextOutOptions : std::uint16_t { EtoOpaque = 0x0002, EtoClipped = 0x0004 };

// These are 32-bit, so Writer stores them as a low word followed by a high word.
enum RasterOp : std::uint32_t {
    SrcCopy = 0x00CC0020,
    SrcPaint = 0x00EE0086,
    SrcAnd = 0x008800C6,
    SrcInvert = 0x00660046,
    PatCopy = 0x00F00021,
    Blackness = 0x00000042,
    Whiteness = 0x00FF0062,
    DstInvert = 0x00550009,
};

// Writer::stretchDIB always uses DibRgbColors and writes an explicit colour table.
enum DibColors : std::uint16_t { DibRgbColors = 0, DibPalColors = 1 };

// Writer::finish writes this first, in little-endian order.
inline constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7u;
// The 22 bytes are the key (4), a zero word (2), four box edges (8), units per inch (2), a
// reserved 32-bit zero (4) and the checksum (2).
inline constexpr int kPlaceableHeaderBytes = 22;
// Writer::finish fills these nine words with 2+2+2+4+2+4+2 bytes.
inline constexpr int kMetaHeaderWords = 9;

}  // namespace metafile::rec
