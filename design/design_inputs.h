// DesignInputs: every input of one design as the user set it, each number as text and value.
#pragma once

#include <optional>
#include <string>
#include <string_view>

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

// The factory design is what the main window shows at start; a value-initialised DesignInputs
// is empty (no text reads as a number).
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

    bool operator==(const DesignInputs&) const = default;
};

} // namespace vz
