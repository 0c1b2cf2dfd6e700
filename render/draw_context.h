// What every plan layer draws with: the canvas, the view mapping, the stroke font, the separator.
#pragma once

#include <string>

#include "render/canvas.h"
#include "render/stroke_font.h"
#include "render/view_transform.h"

namespace vz {

// The survey coordinate of a local one: the origin added back in extended precision. The
// zero origin adds nothing, so a value of a design near the survey origin stays bit for bit.
inline long double SurveyCoordinate(double local, double origin) {
    return origin == 0 ? local : static_cast<long double>(local) + origin;
}

// A survey point in the local frame whose zero lies at `origin`, in double precision.
inline PlanPoint LocalPoint(const PlanPoint& survey, const PlanPoint& origin) {
    return {survey.u - origin.u, survey.v - origin.v};
}

// A label of the plan as drawn beside the axis: its point, the end of its leader and its two
// texts (plan points, local frame), handed over whole where labels are placed on paper.
struct PlanLabel {
    PlanPoint anchor;     // the point the label names (P)
    PlanPoint leaderEnd;  // the leader's end, where text1 starts (E); the anchor for a note
    PlanPoint text2Start; // where text2 starts (F)
    std::string text1, text2;
    float angle = 0;      // the texts' direction, degrees counter-clockwise as seen
    double capHeight = 0; // the stroke text's capital height on the plan (m)
    Colour colour = kBlack;
};

// Takes the plan's labels instead of the canvas (on paper, where they are placed so that they
// stay inside the frame and clear of each other).
class LabelSink {
  public:
    virtual ~LabelSink() = default;
    virtual void Add(PlanLabel label) = 0;
};

struct DrawContext {
    Canvas& canvas;           // PlanBitmap, or a recording canvas in tests
    ScreenMap map;            // plan → pixels for the paint box's current size
    const GlyphTable& glyphs; // the stroke font
    char sep;                 // the locale's decimal separator for every printed number
    // Survey coordinates (u, v) of the local frame's zero. The plan is computed and drawn in
    // the local frame, where 32-bit floats still resolve millimetres; every coordinate shown
    // to the user adds the origin back and every coordinate typed (commands) subtracts it,
    // before anything is narrowed to 32 bits. Zero while the design lies near the survey
    // origin.
    PlanPoint origin{};
    // Where the labels go: nullptr draws them onto the canvas where the plan puts them (the
    // screen); a sink takes them to be placed by the page.
    LabelSink* labels = nullptr;

    // The plan point (32-bit, as mapped) of the last move or line drawn through this context
    // and the pixel it was given: the start of the next line, kept for lines that must be
    // clipped before their ends are turned into pixels.
    struct PlanPen {
        float u = 0;
        float v = 0;
        PixelPoint pixel{kNoPixel, kNoPixel};
    };
    mutable PlanPen pen{};

    // A plan point rounded to 32 bits and mapped to pixels.
    PixelPoint ToScreen(const PlanPoint& p) const { return map.ToScreen(p); }

    // Pen moves and lines to plan points (u, v) as the mapping takes them. A pixel beyond
    // ±kPixelLimit saturates, which would turn a line whose end lies that far off (a typed
    // 1e30) onto another course: such a line is cut to the paint box in plan coordinates
    // first, so it keeps its course for any finite coordinates.
    void MoveTo(float u, float v) const;
    void LineTo(float u, float v) const;
    void MoveTo(const PlanPoint& p) const {
        MoveTo(static_cast<float>(p.u), static_cast<float>(p.v));
    }
    void LineTo(const PlanPoint& p) const {
        LineTo(static_cast<float>(p.u), static_cast<float>(p.v));
    }

    // A local coordinate as the survey coordinate it stands for (the zero origin adds nothing,
    // so such a value is shown exactly as computed).
    long double SurveyU(double u) const { return SurveyCoordinate(u, origin.u); }
    long double SurveyV(double v) const { return SurveyCoordinate(v, origin.v); }
    // A point typed in survey coordinates, in the local frame.
    PlanPoint ToLocal(const PlanPoint& survey) const { return LocalPoint(survey, origin); }
};

} // namespace vz
