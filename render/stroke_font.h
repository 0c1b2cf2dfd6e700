// Stroke font: the 608-byte glyph records of Dane/Romans.Lzs, their loading and vector text
// drawing.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "render/canvas.h"

namespace vz {

// Number of stroke slots in a record; strokeCount never uses more.
constexpr int kMaxGlyphStrokes = 150;
// Records in the font file, one per Windows-1250 character code.
constexpr int kGlyphCount = 256;
// On-disk size of one record: strokeCount, advance and four coordinate arrays.
constexpr std::size_t kGlyphRecordSize = 4 + 4 + 4 * kMaxGlyphStrokes;
// Size of a complete font file.
constexpr std::size_t kGlyphFileSize = kGlyphCount * kGlyphRecordSize;
// Font units per scale factor: a coordinate c is drawn c / 50 factors from the pen.
constexpr float kFontUnitsPerFactor = 50.0f;
// The longest text DrawVectorText draws; characters beyond it are ignored.
constexpr std::size_t kMaxVectorTextLength = 255;

// One glyph: strokes as (startX, startY) -> (endX, endY) in font units, abscissae along the
// text, ordinates upward; advance is the glyph's width in font units. Stored little-endian
// in this field order with no padding.
struct GlyphRecord {
    std::int32_t strokeCount = 0;
    float advance = 0.0f;
    std::array<std::uint8_t, kMaxGlyphStrokes> startX{};
    std::array<std::uint8_t, kMaxGlyphStrokes> startY{};
    std::array<std::uint8_t, kMaxGlyphStrokes> endX{};
    std::array<std::uint8_t, kMaxGlyphStrokes> endY{};

    // Strokes that are drawn: strokeCount limited to 0..150, so no slot outside the record
    // is ever read.
    int UsedStrokes() const;
    // Width used to move the pen: advance, or 0 when it is not a finite number.
    float UsedAdvance() const;

    bool operator==(const GlyphRecord&) const = default;
};

// The whole font in memory, indexed by character code; an all-zero record draws nothing
// and has width 0.
using GlyphTable = std::array<GlyphRecord, kGlyphCount>;

// Decodes one record from its kGlyphRecordSize bytes.
GlyphRecord DecodeGlyphRecord(const unsigned char* bytes);
// Encodes one record into kGlyphRecordSize bytes.
void EncodeGlyphRecord(const GlyphRecord& glyph, unsigned char* bytes);

enum class FontLoadStatus {
    Ok,         // 256 records read
    Missing,    // no file at the path
    Unreadable, // the path cannot be opened or read (a folder, no permission, I/O error)
    Short,      // fewer than 256 whole records
};

struct FontLoadResult {
    FontLoadStatus status = FontLoadStatus::Ok;
    int recordsRead = 0; // records stored in the table, 0..256
    std::string message; // user-facing text of the failure; empty when status is Ok

    bool ok() const { return status == FontLoadStatus::Ok; }
};

// Reads the first 256 records of the font file at path into table; a longer file is read
// no further. On failure the records read before it are kept and every other entry is
// reset to zero. `path` is taken byte for byte (any encoding of folder names); only a
// regular file is read, and opening it never waits (a FIFO at the path is refused).
FontLoadResult LoadGlyphTable(const std::string& path, GlyphTable& table);

// Draws utf8Text (converted to Windows-1250 codes) with the stroke font in the canvas's
// current pen colour, changing nothing else on the canvas.
// sx, sy: pixels per 50 font units along and across the text; (x0, y0): pixel origin, the
// left end of the baseline; angle: direction of the text in degrees, counter-clockwise as
// seen, 0 = left to right. Nothing is drawn unless -1 < x0 < paintBoxWidth.
void DrawVectorText(Canvas& canvas, const GlyphTable& glyphs, int paintBoxWidth,
                    std::string_view utf8Text, float sx, float sy, float x0, float y0, float angle);

} // namespace vz
