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

// Hand pan and window zoom in progress (all false / 0 at start).
struct NavigationState {
    bool panArmed = false;
    bool windowZoomArmed = false;
    bool panning = false;
    bool rubberBand = false;
    int dragStartX = 0;
    int dragStartUp = 0; // height of the press above the bottom edge of the paint box
    float dragCentreU = 0;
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
