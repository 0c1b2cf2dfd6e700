// DesignInputs: every input of one design as the user set it, each number as text and value.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "roadside/slope_line_types.h"

namespace vz {

// One numeric input: the text as it stands in its field and the number it reads as with
// either separator (every "." and "," taken as the locale's); no value when it does not read.
// What a text that does not read means differs per input: a fallback value, an invalid
// design, or the one conversion message.
struct NumberInput {
    std::string text;
    std::optional<double> value;
    bool operator==(const NumberInput&) const = default;
};

// Reads `text` as every numeric field of the design is read (locale separator `sep`).
NumberInput ReadNumberInput(std::string_view text, char sep);

// Reads a station as typed: metres ("1250", "1250,5") or kilometres and metres ("1+250,00":
// whole kilometres, "+", then metres below 1000), either separator. The text is normalised
// (every "." and "," becomes `sep`); no value when it does not read.
NumberInput ReadStationInput(std::string_view text, char sep);

// A survey point as typed into the grid: X the northing, Y the easting.
struct SurveyPointInput {
    NumberInput x;
    NumberInput y;
    bool operator==(const SurveyPointInput&) const = default;
};

// The cross-fall panel of one road section (before or after the arc): a roof profile with
// its fall on both halves, or a one-way fall across the whole carriageway, in per cent.
struct SectionInput {
    bool roof = false;
    NumberInput roofFall;
    NumberInput oneWayFall;
    bool operator==(const SectionInput&) const = default;
};

// What the plan shows besides the axis, the tangents and the report.
struct DrawingSwitches {
    bool grid = false;
    bool pointCoordinates = false; // coordinates of the main points
    bool arcCoordinates = false;   // coordinates of the points along the arc
    bool arcStations = false;      // stations of the points along the arc
    bool commands = false;         // the objects typed in the command window
    bool curbs = false;
    bool slopes = false;
    bool ramps = false;
    bool operator==(const DrawingSwitches&) const = default;
};

// One vertex of a route with its own curve: the survey point, R, A1, A2 (m), the cross-fall on
// its arc (per cent) and the widening on its arc (m).
struct VertexInput {
    SurveyPointInput point;
    NumberInput radius, a1, a2, arcCrossFall, widening;
    bool operator==(const VertexInput&) const = default;
};

// The factory design is what the main window shows at start; a value-initialised DesignInputs
// is empty (no text reads as a number) but for the start station, which is 0.
//
// The design is a route: Punkt 1, the vertices W1 … Wn, Punkt 2 and the station of Punkt 1.
// W1 is held in the fields of the single curve (`vertex`, `radius`, `a1`, `a2`,
// `arcCrossFall`, `widening`), W2 … Wn in `moreVertices`: a route of one vertex is the single
// design, field for field.
struct DesignInputs {
    // The tangent polygon: Punkt 1, the vertex W, Punkt 2 (survey coordinates).
    SurveyPointInput point1, vertex, point2;
    NumberInput radius; // R, m
    NumberInput a1, a2; // clothoid parameters, m

    // Criteria of A: design speed (km/h), k (m/s³), the largest relative gradient of the
    // ramp p (fraction, follows the speed), b (m), the cross-fall i (fraction), Hmin and Hmax
    // (m). W1 and W6 always apply.
    NumberInput speed, k, rampGradient, b, crossFall, hmin, hmax;
    bool useW2 = false, useW3 = false, useW4 = false, useW5 = false;
    // "Kryteria: tylko sprawdzaj A": every curve takes A1 and A2 as typed while its clothoids
    // fit the deflection (beyond that W6 still limits them) and the criteria they break are
    // shown; off, A is held within the admissible range.
    bool onlyCheckA = false;

    // The carriageway: its whole width and the widening on the arc, m.
    NumberInput width, widening;

    // Slopes: distance from the carriageway edge, slope width, hatch spacing (m), the end
    // slopes 1 : n at Punkt 1 and at Punkt 2, cutting or embankment, the shapes of both ends.
    NumberInput slopeDistance, slopeWidth, hatchSpacing, startSlope, endSlope;
    bool cut = false;
    SlopeEnd startShape = SlopeEnd::ExtendTop;
    SlopeEnd endShape = SlopeEnd::ExtendTop;

    // Superelevation: the cross-fall on the arc (per cent) and the sections before and after.
    NumberInput arcCrossFall;
    SectionInput before, after;

    DrawingSwitches switches;
    std::string commands; // the text of the command window

    // The vertices after the first, W2 … Wn, in the order of the route.
    std::vector<VertexInput> moreVertices;
    // The station of Punkt 1 as typed ("1+250,00" or "1250"), m.
    NumberInput startStation{"0", 0.0};

    std::size_t VertexCount() const { return 1 + moreVertices.size(); }
    // Vertex i (0-based) of the route: W1 from the single curve's fields.
    VertexInput Vertex(std::size_t i) const;
    // Sets vertex i (0-based, below VertexCount()).
    void SetVertex(std::size_t i, const VertexInput& v);
    // Inserts `v` as vertex i (0-based, at most VertexCount()): the vertices from i on move
    // one place along the route.
    void InsertVertex(std::size_t i, const VertexInput& v);
    // Removes vertex i (0-based, below VertexCount()); a route keeps at least one vertex, so
    // removing the only one is refused (false, nothing changed).
    bool RemoveVertex(std::size_t i);

    bool operator==(const DesignInputs&) const = default;
};

} // namespace vz
