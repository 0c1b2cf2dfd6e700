// DesignState: the view, the validation of the last redraw and the drawing resources that
// every step of the program exchanges; the design itself is the window's adopted design.
#pragma once

#include <memory>

#include "geometry/plane.h"
#include "render/qimage_canvas.h"
#include "render/stroke_font.h"
#include "render/view_transform.h"

namespace vz {

// The hand tool: armed by "Rączka" or a middle press, dragging from a press to its release.
enum class PanMode { Idle, Armed, Dragging };
// The window zoom: armed by "Okno", its rubber band drawn from a press to its release.
enum class WindowZoomMode { Idle, Armed, Band };

// Hand pan and window zoom in progress (both idle at start). They are two modes and not one
// because they run side by side: both can be armed at once, one press then starts the drag
// and the band, the band is drawn over the panned picture and the release pans, then zooms.
struct NavigationState {
    PanMode pan = PanMode::Idle;
    WindowZoomMode windowZoom = WindowZoomMode::Idle;
    ScreenSpot dragStart;  // the press of the drag or the band
    float dragCentreU = 0; // the view centre at the press of a hand drag
    float dragCentreV = 0;
};

struct DesignState {
    // The locale's decimal separator, read once at start-up.
    char sep = ',';

    // Drawing resources.
    GlyphTable glyphs{};
    std::unique_ptr<QImageCanvas> planBitmap; // screen-sized, created at start-up

    // Survey coordinates of the zero of the local frame in which the design is computed and
    // drawn (LocalOrigin, the adopted design's origin): the design, its slopes, the extents and
    // the view centre below are local; the grid Wsp, the status bar, labels and commands are
    // survey.
    PlanPoint origin;

    // View; the extents the grid covered last, which "Wszystko" frames as well.
    ViewTransform view;
    NavigationState navigation;
    PlanExtents extents;

    // Whether the inputs of the last redraw passed the validation (an invalid design is drawn
    // as the empty field and keeps the adopted design's values).
    bool geometryValid = false;
};

} // namespace vz
