// The design file's JSON text: every input of one design, written and read back exactly.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "design/design_inputs.h"

namespace vz {

// The file is one JSON object (version 2):
//   {"format": "vuzazoz", "version": 2,
//    "alignments": [{"startStation": "1+250.00",
//                    "point1": {"x": -265.32, "y": -181.58},
//                    "vertices": [{"point": {"x": 47.5, "y": -5.56}, "radius": 120,
//                                  "a1": 100, "a2": "sto", "arcCrossFall": 4,
//                                  "widening": 0}, …],
//                    "point2": {…},
//                    "criteria": {"speed", "k", "rampGradient", "b", "crossFall", "hmin",
//                                 "hmax", "useW2" … "useW5", "onlyCheckA"},
//                    "carriageway": {"width"},
//                    "slopes": {"distance", "width", "hatchSpacing", "startSlope", "endSlope",
//                               "cut", "startShape", "endShape"},
//                    "superelevation": {"before": {"roof", "roofFall", "oneWayFall"},
//                                       "after": {…}}}],
//    "drawing": {"grid", "pointCoordinates", "arcCoordinates", "arcStations", "commands",
//                "curbs", "slopes", "ramps"},
//    "commands": "L 0 0 100 100"}
// x is the northing X, y the easting Y; a number field holds a JSON number, or a string when
// its text does not read; the start station is a string (metres or kilometres+metres, a point
// as separator); switches are booleans ("onlyCheckA", "Kryteria: tylko sprawdzaj A", is
// written only when on: absent, it is off); an end shape is one of "extendTop", "extendBottom",
// "slantTop", "slantBottom". A route holds 1 to 1000 vertices. Geometry is never stored: it is
// recomputed.
//
// Version 1 held a single curve: "vertex", "radius", "a1", "a2" beside "point1" and "point2",
// the widening in "carriageway" and "arcCrossFall" in "superelevation", and no start station;
// it opens as a route of one vertex from station 0.
inline constexpr std::string_view kDesignFileFormat = "vuzazoz";
inline constexpr int kDesignFileVersion = 2;

// The JSON text of a design, or why it cannot be written.
struct EncodedDesign {
    std::string json;  // empty when `error` is set
    std::string error; // Polish, naming the field; lower case, no full stop
};

// The JSON text of `inputs` (UTF-8, two-space indentation, a final newline), the same bytes
// whatever the locale. A number that reads is written as its value in the shortest exact
// digits, a text that does not read as its text; a value that is not finite or lies beyond
// what opening accepts is refused.
EncodedDesign EncodeDesign(const DesignInputs& inputs);

// Reads the JSON text of a design file: the inputs (each number's text in its shortest exact
// digits with the separator `sep`, each stored text read as the number fields read it), or a
// Polish reason naming the fault and, for a field, its path such as
// "alignments[0].vertices[1].radius". Versions 1 and 2 are read.
std::variant<DesignInputs, std::string> DecodeDesign(std::string_view json, char sep);

} // namespace vz
