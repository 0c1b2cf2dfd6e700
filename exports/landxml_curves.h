// The curve groups of a LandXML file read into plain values: units, elements converted and
// checked against their own geometry, grouped into the curves a design takes (Qt-free).
#pragma once

#include <map>
#include <string>
#include <vector>

#include "exports/landxml_directions.h"
#include "geometry/plane.h"

namespace vz {

// An element of a CoordGeom as the file states it, before units are applied: its attributes
// (trimmed), its points as "northing easting" texts and their point references.
struct LandXmlRawElement {
    std::string kind; // Line, Spiral, Curve or what else the file holds
    std::map<std::string, std::string> attributes;
    std::map<std::string, std::string> points; // Start, End, PI, Center
    std::map<std::string, std::string> refs;   // pntRef of those points
};

// A design speed the file gives an alignment (a DesignSpeed element in it, or in a Roadway
// that refers to it): from its station on, in km/h (mph in an Imperial file), as texts.
struct LandXmlRawSpeed {
    std::string staStart; // empty: from the alignment's start
    std::string speed;
};

struct LandXmlRawAlignment {
    std::string name;
    std::string staStart;
    std::vector<LandXmlRawElement> elements;
    std::vector<LandXmlRawSpeed> speeds;
};

// The parts of a LandXML document the import uses, as the XML reader found them.
struct LandXmlRawFile {
    std::string application; // the name of the Application that wrote the file
    bool imperial = false;   // the Units are Imperial (its linearUnit names the feet)
    std::string linearUnit = "meter";
    std::string angularUnit = "radians";
    std::string directionUnit = "radians";
    std::map<std::string, std::string> cgPoints; // name → "northing easting"
    std::vector<LandXmlRawAlignment> alignments;
};

// One curve of the file between two straights: clothoid–arc–clothoid, or an arc alone.
// Points are survey coordinates (u the easting Y, v the northing X).
struct LandXmlCurveGroup {
    std::string label;       // for the choice: stations, A1, R, A2 (Polish, UTF-8)
    std::string alignment;   // the name of the alignment that holds it
    double startStation = 0; // where the curve leaves tangent 1
    double endStation = 0;   // where it joins tangent 2
    PlanPoint p1; // start of the straight before the curve (the curve's start without one)
    PlanPoint w;  // where the two tangents meet
    PlanPoint p2; // end of the straight after the curve (the curve's end without one)
    double p1Station = 0;
    double R = 0;
    double A1 = 0; // 0 for an arc without clothoids
    double A2 = 0;
    // The design speed in force where the curve begins, km/h; 0 when the file gives none.
    double designSpeed = 0;
};

// The curve groups of every alignment of the file, by station, or the one Polish message
// saying why the file cannot be taken (units or an element this program does not take, a
// value that does not read, elements that do not meet or disagree with the curve a design
// lays into the same tangents by more than the file's tolerance, no alignment, no curve).
// Numbers in messages and labels have at most 12 significant digits and the separator `sep`.
//
// The coordinates are the truth. The tolerance is the file's own precision: two units of the
// last decimal its coordinates print, at least 5 mm and at most 5 cm. Directions (dir,
// dirStart, dirEnd) may count from north either way; the convention is the one more of them
// fit, and one that fits it not is a warning, never a refusal.
//
// Curves follow each other without a straight between them where a clothoid ends on its
// tangent (its end radius infinite) or an arc is followed by a clothoid leaving its tangent or
// by an arc turning the other way: each is a group of its own. What a route's vertex cannot
// hold is refused with its station and the reason: a compound curve (an arc followed by an
// arc of another radius turning the same way) and a clothoid between two radii.
//
// `route`: the file is a route this program wrote (its Application is kOwnApplication, it
// holds one alignment): its groups, in order, are the curves of the route, the first group's
// p1 and p1Station its Punkt 1 and start station, the last group's p2 its Punkt 2.
//
// `summary`: the lines the import reports (the directions' convention and unit, the largest
// deviation of a main point with the tolerance); `warnings`: the direction attributes that fit
// the file's convention not.
struct LandXmlCurves {
    std::vector<LandXmlCurveGroup> groups;
    std::string error;
    bool route = false;
    DirectionConvention directions = DirectionConvention::CounterClockwise;
    double tolerance = 0;        // m
    double largestDeviation = 0; // m
    std::vector<std::string> summary;
    std::vector<std::string> warnings;
};
LandXmlCurves CurveGroupsOf(const LandXmlRawFile& file, char sep);

// The Application name this program writes into its LandXML files.
inline constexpr const char* kOwnApplication = "Vuzazoz";

} // namespace vz
