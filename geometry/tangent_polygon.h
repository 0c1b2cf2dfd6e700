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

struct TangentPolygonCheck {
    // The texts with every "." and "," of the six cells and of promien, ParametrA1,
    // ParametrA2, Odsun_Hmin and Odsun_Hmax turned into the locale's separator; the other
    // texts as typed. The main window writes them back into its controls.
    TangentPolygonTexts texts;
    bool geometryValid = false;
};

// Normalises the separators, then requires that every text reads as a decimal number with the
// separator `sep` (Poszerzenie, Szerokosc, VP_predkosc, param_k, param_b and Param_i are read
// as typed) and that the tangents are usable: not all three X values equal, no tangent of
// zero length, and tangent slopes dY/dX (on the 32-bit values) differing by at least 0.001 —
// parallel tangents and a polygon folding back on itself are rejected. A tangent whose two X
// values are equal has no such slope and counts as not parallel. No message is produced.
TangentPolygonCheck CheckTangentPolygon(const TangentPolygonTexts& texts, char sep);

} // namespace vz
