// Validation of the tangent polygon and of every numeric input of the main window.
#pragma once

#include <string>

namespace vz {

// The texts of the main window's numeric inputs, as typed. X is the northing (grid column
// "   X"), Y the easting (column "   Y"); point 1, the vertex W and point 2.
struct TangentPolygonTexts {
    std::string X1, Y1, XW, YW, X2, Y2; // the six cells of the grid Wsp
    std::string promien;                // radius R
    std::string Poszerzenie;            // widening on the arc
    std::string Szerokosc;              // carriageway width
    std::string ParametrA1, ParametrA2; // clothoid parameters
    std::string VP_predkosc;            // design speed
    std::string param_k, param_b, Param_i;
    std::string Odsun_Hmin, Odsun_Hmax;
};

// The input that made a check fail; Tangents when every text reads but the three points
// lay no usable polygon (parallel, folding back, a tangent of zero length).
enum class InputField {
    None,
    X1,
    Y1,
    XW,
    YW,
    X2,
    Y2,
    promien,
    Poszerzenie,
    Szerokosc,
    ParametrA1,
    ParametrA2,
    VP_predkosc,
    param_k,
    param_b,
    Param_i,
    Odsun_Hmin,
    Odsun_Hmax,
    Tangents,
};

struct TangentPolygonCheck {
    // The texts with every "." and "," turned into the locale's separator. The main window
    // writes them back into its controls.
    TangentPolygonTexts texts;
    bool geometryValid = false;
    InputField firstInvalid = InputField::None; // None exactly when geometryValid
};

// Normalises the separators of every text, then requires that every text reads as a decimal
// number with the separator `sep`, that the inputs under a square root or acting as a radius
// or divisor (R, design speed, k, b, i, Hmin, Hmax) are positive and finite as 32-bit
// values, and that the tangents are usable: not all three X values equal, no tangent of zero
// length, and tangent slopes dY/dX (on the 32-bit values) differing by at least 0.001 —
// parallel tangents and a polygon folding back on itself are rejected. A tangent whose two X
// values are equal has no such slope and counts as not parallel. The first input that fails,
// in the order of the fields of TangentPolygonTexts, is named. No message is produced.
TangentPolygonCheck CheckTangentPolygon(const TangentPolygonTexts& texts, char sep);

} // namespace vz
