// DesignState: the inputs of the last redraw, the derived geometry, the view and the drawing
// resources that every step of the program exchanges.
#pragma once

#include <memory>

#include "geometry/criteria.h"
#include "geometry/stationing.h"
#include "render/qimage_canvas.h"
#include "render/stroke_font.h"
#include "render/view_transform.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "roadside/ramps.h"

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
    // drawn (LocalOrigin): the points, the geometry, the slopes, the extents and the view
    // centre below are local; the grid Wsp, the status bar, labels and commands are survey.
    PlanPoint origin;

    // View.
    ViewTransform view;
    NavigationState navigation;
    PlanExtents extents;

    // Inputs of the last redraw with valid input.
    PlanPoint punkt1, punktW, punkt2; // as typed, local; the alignment holds the extended ends
    float radiusR = 0;
    float paramA1 = 0;
    float paramA2 = 0;
    double halfWidth = 0;
    double widening = 0;
    CriteriaInput criteria;

    // Derived geometry.
    bool geometryValid = false;
    // CurrentLayout with its stations, the three points as the redraw used them (tangent
    // ends possibly moved outward), StartStation and EndStation.
    Alignment current;
    // Both slopes of the last recompute (a paint, zoom or pan draws these) and the ramps
    // of the last redraw with ramps on.
    SlopeState slopes;
    RampRecord ramps;
};

} // namespace vz
