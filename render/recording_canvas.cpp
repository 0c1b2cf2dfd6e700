// A canvas that records every drawing operation, so tests can compare what a layer drew.
#include "render/recording_canvas.h"

namespace vz {

namespace {

// Other fields keep CanvasOp's defaults (zero coordinates, empty text) unless the caller sets
// them.
CanvasOp Op(CanvasOp::Kind kind, Colour colour = 0) {
    CanvasOp op;
    op.kind = kind;
    op.colour = colour;
    return op;
}

} // namespace

// The colour is kept so that later LineTo and Polygon4 records carry it.
void RecordingCanvas::SetPenColour(Colour c) {
    pen_ = c;
    ops_.push_back(Op(CanvasOp::Kind::PenColour, c));
}

// Only the operation is recorded: the brush is not kept as state and never appears in later
// records.
void RecordingCanvas::SetBrushColour(Colour c) {
    ops_.push_back(Op(CanvasOp::Kind::BrushColour, c));
}

void RecordingCanvas::ClearBrush() {
    ops_.push_back(Op(CanvasOp::Kind::ClearBrush));
}

void RecordingCanvas::MoveTo(Pixel x, Pixel y) {
    pos_ = {x, y};
    CanvasOp op = Op(CanvasOp::Kind::MoveTo);
    op.x = x;
    op.y = y;
    ops_.push_back(op);
}

// The start is the pen position before this call. There is no validity check, so kNoPixel ends are
// recorded as given.
void RecordingCanvas::LineTo(Pixel x, Pixel y) {
    CanvasOp op = Op(CanvasOp::Kind::LineTo, pen_);
    op.x = pos_.x;
    op.y = pos_.y;
    op.x2 = x;
    op.y2 = y;
    ops_.push_back(op);
    pos_ = {x, y};
}

// Rectangle leaves the pen position alone and records colour 0.
void RecordingCanvas::Rectangle(Pixel x1, Pixel y1, Pixel x2, Pixel y2) {
    CanvasOp op = Op(CanvasOp::Kind::Rectangle);
    op.x = x1;
    op.y = y1;
    op.x2 = x2;
    op.y2 = y2;
    ops_.push_back(op);
}

void RecordingCanvas::Polygon4(const PixelPoint (&pts)[4]) {
    CanvasOp op = Op(CanvasOp::Kind::Polygon, pen_);
    for (int k = 0; k < 4; ++k)
        op.pts[k] = pts[k];
    ops_.push_back(op);
}

void RecordingCanvas::TextOut(Pixel x, Pixel y, std::string_view utf8) {
    CanvasOp op = Op(CanvasOp::Kind::Text);
    op.x = x;
    op.y = y;
    op.text = std::string(utf8);
    ops_.push_back(op);
}

// A line entry shows only its end; its start is the end of the preceding move or line. Colours
// print as decimal integers.
std::vector<std::string> RecordingCanvas::Log() const {
    std::vector<std::string> out;
    out.reserve(ops_.size());
    for (const CanvasOp& op : ops_) {
        auto n = [](Pixel v) { return std::to_string(v); };
        switch (op.kind) {
        case CanvasOp::Kind::PenColour:
            out.push_back("pen " + std::to_string(op.colour));
            break;
        case CanvasOp::Kind::BrushColour:
            out.push_back("brush " + std::to_string(op.colour));
            break;
        case CanvasOp::Kind::ClearBrush:
            out.push_back("clearbrush");
            break;
        case CanvasOp::Kind::MoveTo:
            out.push_back("move " + n(op.x) + " " + n(op.y));
            break;
        case CanvasOp::Kind::LineTo:
            out.push_back("line " + n(op.x2) + " " + n(op.y2));
            break;
        case CanvasOp::Kind::Rectangle:
            out.push_back("rect " + n(op.x) + " " + n(op.y) + " " + n(op.x2) + " " + n(op.y2));
            break;
        case CanvasOp::Kind::Polygon: {
            std::string s = "poly";
            for (const PixelPoint& p : op.pts)
                s += " " + n(p.x) + " " + n(p.y);
            out.push_back(s);
            break;
        }
        case CanvasOp::Kind::Text:
            out.push_back("text " + n(op.x) + " " + n(op.y) + " " + op.text);
            break;
        }
    }
    return out;
}

// LineTos chain, so after MoveTo(1,2), LineTo(3,4), LineTo(5,6) this yields (1,2)-(3,4) and
// (3,4)-(5,6).
std::vector<Segment> RecordingCanvas::Segments() const {
    std::vector<Segment> out;
    for (const CanvasOp& op : ops_) {
        if (op.kind == CanvasOp::Kind::LineTo)
            out.push_back(Segment{{op.x, op.y}, {op.x2, op.y2}, op.colour});
    }
    return out;
}

std::vector<std::string> RecordingCanvas::Texts() const {
    std::vector<std::string> out;
    for (const CanvasOp& op : ops_) {
        if (op.kind == CanvasOp::Kind::Text) out.push_back(op.text);
    }
    return out;
}

} // namespace vz
