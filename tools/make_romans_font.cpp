// Converts the Hershey Roman Simplex font (JHF text) into the 256-record stroke-font file
// Romans.Lzs.
//
// Usage: make_romans_font <rowmans.jhf> <output Romans.Lzs>
//
// The file holds 256 records of 608 bytes, one per Windows-1250 code, little-endian:
// int32 strokeCount, float32 advance, then 150 bytes each of startX, startY, endX, endY.
//
// Glyphs: ASCII 32..126 are the first 95 glyphs of the JHF file, in order. The degree sign
// (code 176) is Hershey glyph 718. The eighteen Polish letters are the base letter plus a
// diacritic drawn here in Hershey units (acute, dot above, ogonek, the stroke through
// l and L). Every other code is an empty record (no strokes, advance 0).
//
// Font units. Hershey coordinates are integers with y downward: capitals run from y = -12
// to the baseline y = 9 (21 units), descenders reach y = 16. The file wants non-negative
// bytes with ordinates upward, so
//     X = round((x - left) * s),   Y = round((lowest - y) * s),   s = 50 / 21,
// where left is the glyph's left bearing and lowest the lowest descender of the font
// (y = 16). s = 50 / 21 makes a capital exactly 50 units tall: 50 font units are one
// scale factor of the drawing routine, so the factor a caller passes is the height of a
// capital in pixels. The baseline then lies at ordinate 17, capitals reach 67, brackets 76
// and the accents over capitals 81, well inside a byte; the widest advance ('m') is about 71.
// advance is the Hershey width (right - left) * s, kept unrounded.
//
// A JHF polyline of n points becomes n - 1 strokes; strokes that shrink to a point after
// rounding are dropped. The tool stops with an error, writing nothing, if the input is
// malformed, a coordinate falls outside a byte or a glyph needs more than 150 strokes.

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iostream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kCodes = 256;
constexpr int kMaxStrokes = 150;
constexpr std::size_t kRecordSize = 4 + 4 + 4 * kMaxStrokes;
constexpr double kScale = 50.0 / 21.0; // font units per Hershey unit
constexpr int kFirstAscii = 32;
constexpr int kAsciiGlyphs = 95;      // 32..126
constexpr int kDegreeHersheyId = 718; // the degree sign in Hershey's numbering
constexpr int kDegreeCode = 176;      // its Windows-1250 code

struct Point {
    double x = 0, y = 0; // Hershey units, y downward
};
using Polyline = std::vector<Point>;

struct HersheyGlyph {
    int id = 0;
    int left = 0, right = 0;
    std::vector<Polyline> lines;
};

[[noreturn]] void Fail(const std::string& what) {
    throw std::runtime_error(what);
}

// Parses one JHF glyph: columns 1-5 the Hershey number, 6-8 the count of coordinate pairs
// (the bearing pair included), then the pairs as letters offset from 'R'; " R" lifts the pen.
HersheyGlyph ParseGlyph(const std::string& text) {
    if (text.size() < 10) Fail("JHF glyph too short: '" + text + "'");
    HersheyGlyph g;
    int pairs = 0;
    try {
        g.id = std::stoi(text.substr(0, 5));
        pairs = std::stoi(text.substr(5, 3));
    } catch (const std::exception&) {
        Fail("JHF glyph header not numeric: '" + text.substr(0, 8) + "'");
    }
    const std::string body = text.substr(8);
    if (pairs < 1 || body.size() != static_cast<std::size_t>(2 * pairs))
        Fail("JHF glyph " + std::to_string(g.id) + ": pair count does not match its data");
    g.left = body[0] - 'R';
    g.right = body[1] - 'R';
    Polyline line;
    for (std::size_t k = 2; k < body.size(); k += 2) {
        if (body[k] == ' ' && body[k + 1] == 'R') {
            if (!line.empty()) g.lines.push_back(line);
            line.clear();
            continue;
        }
        line.push_back({double(body[k] - 'R'), double(body[k + 1] - 'R')});
    }
    if (!line.empty()) g.lines.push_back(line);
    return g;
}

// Reads all glyphs of a JHF file. A glyph's data may continue over several lines.
std::vector<HersheyGlyph> ReadJhf(const std::string& path) {
    std::ifstream in(path);
    if (!in) Fail("cannot open " + path);
    std::vector<HersheyGlyph> glyphs;
    std::string line, pending;
    std::size_t wanted = 0;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (pending.empty()) {
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            if (line.size() < 8) Fail("JHF line too short: '" + line + "'");
            int pairs = 0;
            try {
                pairs = std::stoi(line.substr(5, 3));
            } catch (const std::exception&) {
                Fail("JHF glyph header not numeric: '" + line.substr(0, 8) + "'");
            }
            wanted = 8 + 2 * static_cast<std::size_t>(std::max(pairs, 0));
        }
        pending += line;
        if (pending.size() >= wanted) {
            glyphs.push_back(ParseGlyph(pending));
            pending.clear();
        }
    }
    if (!pending.empty()) Fail("JHF file ends inside a glyph");
    return glyphs;
}

double CentreX(const HersheyGlyph& g) {
    double lo = 1e9, hi = -1e9;
    for (const auto& l : g.lines)
        for (const auto& p : l) {
            lo = std::min(lo, p.x);
            hi = std::max(hi, p.x);
        }
    return (lo + hi) / 2;
}

// Diacritics in Hershey units of the base glyph. Lower-case letters have their x-height at
// y = -5, capitals their top at y = -12; marks sit two to three units above.
Polyline Acute(double cx, double bottom) {
    return {{cx - 1, bottom}, {cx + 2, bottom - 4}};
}
Polyline DotAbove(double cx, double centre) { // the diamond Hershey uses for the dot of i
    return {
        {cx - 1, centre}, {cx, centre + 1}, {cx + 1, centre}, {cx, centre - 1}, {cx - 1, centre}};
}
Polyline
Ogonek(double ax) { // hangs from (ax, baseline), bends left and ends in a tail to the right
    return {{ax, 9},          {ax - 1.5, 10.5}, {ax - 2, 12},
            {ax - 1.5, 13.3}, {ax - 0.5, 14},   {ax + 1, 14}};
}

struct Composite {
    int code;  // Windows-1250
    char base; // ASCII base letter
    std::vector<Polyline> (*marks)(const HersheyGlyph& base);
};

const Composite kPolish[] = {
    {0xB9, 'a', [](const HersheyGlyph&) { return std::vector<Polyline>{Ogonek(6)}; }},
    {0xE6, 'c', [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -7)}; }},
    {0xEA, 'e', [](const HersheyGlyph&) { return std::vector<Polyline>{Ogonek(2)}; }},
    {0xB3, 'l',
     [](const HersheyGlyph&) {
         return std::vector<Polyline>{{{-3, 0}, {3, -4}}};
     }},
    {0xF1, 'n', [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -7)}; }},
    {0xF3, 'o', [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -7)}; }},
    {0x9C, 's', [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -7)}; }},
    {0x9F, 'z', [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -7)}; }},
    {0xBF, 'z',
     [](const HersheyGlyph& g) { return std::vector<Polyline>{DotAbove(CentreX(g), -8)}; }},
    {0xA5, 'A', [](const HersheyGlyph&) { return std::vector<Polyline>{Ogonek(8)}; }},
    {0xC6, 'C',
     [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -14)}; }},
    {0xCA, 'E', [](const HersheyGlyph&) { return std::vector<Polyline>{Ogonek(5)}; }},
    {0xA3, 'L',
     [](const HersheyGlyph&) {
         return std::vector<Polyline>{{{-9, 0}, {-2, -5}}};
     }},
    {0xD1, 'N',
     [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -14)}; }},
    {0xD3, 'O',
     [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -14)}; }},
    {0x8C, 'S',
     [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -14)}; }},
    {0x8F, 'Z',
     [](const HersheyGlyph& g) { return std::vector<Polyline>{Acute(CentreX(g), -14)}; }},
    {0xAF, 'Z',
     [](const HersheyGlyph& g) { return std::vector<Polyline>{DotAbove(CentreX(g), -15)}; }},
};

struct Record {
    std::int32_t strokeCount = 0;
    float advance = 0;
    std::array<std::uint8_t, kMaxStrokes> startX{}, startY{}, endX{}, endY{};
};

std::uint8_t ToUnit(double v, int code, const char* axis) {
    const long u = std::lround(v);
    if (u < 0 || u > 255)
        Fail("glyph " + std::to_string(code) + ": " + axis + " = " + std::to_string(u) +
             " font units is outside 0..255");
    return static_cast<std::uint8_t>(u);
}

Record Convert(int code, int left, int right, const std::vector<Polyline>& lines, double lowest) {
    Record r;
    r.advance = static_cast<float>((right - left) * kScale);
    for (const auto& line : lines) {
        for (std::size_t k = 1; k < line.size(); ++k) {
            const std::uint8_t x1 = ToUnit((line[k - 1].x - left) * kScale, code, "x");
            const std::uint8_t y1 = ToUnit((lowest - line[k - 1].y) * kScale, code, "y");
            const std::uint8_t x2 = ToUnit((line[k].x - left) * kScale, code, "x");
            const std::uint8_t y2 = ToUnit((lowest - line[k].y) * kScale, code, "y");
            if (x1 == x2 && y1 == y2) continue;
            if (r.strokeCount == kMaxStrokes)
                Fail("glyph " + std::to_string(code) + " needs more than 150 strokes");
            const auto s = static_cast<std::size_t>(r.strokeCount++);
            r.startX[s] = x1;
            r.startY[s] = y1;
            r.endX[s] = x2;
            r.endY[s] = y2;
        }
    }
    return r;
}

void PutLe32(std::uint32_t v, std::string& out) {
    for (int k = 0; k < 4; ++k)
        out += static_cast<char>((v >> (8 * k)) & 0xFF);
}

std::string Serialise(const std::array<Record, kCodes>& records) {
    std::string out;
    out.reserve(kCodes * kRecordSize);
    for (const Record& r : records) {
        PutLe32(static_cast<std::uint32_t>(r.strokeCount), out);
        std::uint32_t bits = 0;
        static_assert(sizeof bits == sizeof r.advance);
        std::memcpy(&bits, &r.advance, sizeof bits);
        PutLe32(bits, out);
        for (const auto* a : {&r.startX, &r.startY, &r.endX, &r.endY})
            out.append(reinterpret_cast<const char*>(a->data()), a->size());
    }
    if (out.size() != kCodes * kRecordSize) Fail("internal error: wrong file size");
    return out;
}

void Run(const std::string& inPath, const std::string& outPath) {
    const std::vector<HersheyGlyph> glyphs = ReadJhf(inPath);
    if (glyphs.size() < static_cast<std::size_t>(kAsciiGlyphs))
        Fail(inPath + " holds " + std::to_string(glyphs.size()) + " glyphs, ASCII needs 95");

    std::map<char, const HersheyGlyph*> ascii;
    double lowest = -1e9; // the lowest descender: the largest Hershey y of the ASCII glyphs
    for (int i = 0; i < kAsciiGlyphs; ++i) {
        ascii[static_cast<char>(kFirstAscii + i)] = &glyphs[static_cast<std::size_t>(i)];
        for (const auto& l : glyphs[static_cast<std::size_t>(i)].lines)
            for (const auto& p : l)
                lowest = std::max(lowest, p.y);
    }

    std::array<Record, kCodes> records{};
    for (int i = 0; i < kAsciiGlyphs; ++i) {
        const HersheyGlyph& g = glyphs[static_cast<std::size_t>(i)];
        records[static_cast<std::size_t>(kFirstAscii + i)] =
            Convert(kFirstAscii + i, g.left, g.right, g.lines, lowest);
    }

    const auto degree = std::find_if(glyphs.begin(), glyphs.end(), [](const HersheyGlyph& g) {
        return g.id == kDegreeHersheyId;
    });
    if (degree == glyphs.end()) Fail(inPath + " has no degree sign (Hershey glyph 718)");
    records[kDegreeCode] = Convert(kDegreeCode, degree->left, degree->right, degree->lines, lowest);

    for (const Composite& c : kPolish) {
        const HersheyGlyph& base = *ascii.at(c.base);
        std::vector<Polyline> lines = base.lines;
        for (Polyline& m : c.marks(base))
            lines.push_back(std::move(m));
        records[static_cast<std::size_t>(c.code)] =
            Convert(c.code, base.left, base.right, lines, lowest);
    }

    const std::string bytes = Serialise(records);
    const std::filesystem::path out(outPath);
    if (out.has_parent_path()) std::filesystem::create_directories(out.parent_path());
    // Written beside the target and renamed, so a failed run never leaves a half file.
    const std::filesystem::path tmp = out.string() + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        if (!f) Fail("cannot create " + tmp.string());
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        f.close();
        if (!f) Fail("cannot write " + tmp.string());
    }
    std::filesystem::rename(tmp, out);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::cerr << "usage: make_romans_font <rowmans.jhf> <Romans.Lzs>\n";
        return 2;
    }
    try {
        Run(argv[1], argv[2]);
    } catch (const std::exception& e) {
        std::cerr << "make_romans_font: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
