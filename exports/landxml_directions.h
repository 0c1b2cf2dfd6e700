// Directions of a LandXML file: angle units (radians, grads, decimal degrees, dd.mm.ss) and the
// two azimuth conventions programs write, detected per file from the elements' coordinates.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vz {

enum class AngleUnit { Radians, Grads, DecimalDegrees, DegreesMinutesSeconds };

// The unit a LandXML Units element names ("radians", "grads", "decimal degrees",
// "decimal dd.mm.ss"); nothing for any other name.
std::optional<AngleUnit> AngleUnitNamed(const std::string& name);

// An angle as the file prints it: its value in radians and the angle of two units of its last
// printed decimal (what rounding to that decimal may leave off, and a little more).
struct FileAngle {
    double radians = 0;
    double resolution = 0;
};

// `text` read in `unit` (a point as the separator; dd.mm.ss as degrees, then two digits of
// minutes and the seconds with their decimals: "123.4530" is 123° 45′ 30″). Nothing when it
// does not read or its minutes or seconds reach 60.
std::optional<FileAngle> ReadFileAngle(const std::string& text, AngleUnit unit);

// How a file counts its directions from north: counter-clockwise (LandXML's own Units text)
// or clockwise, as surveyors' azimuths run.
enum class DirectionConvention { CounterClockwise, Clockwise };

// The file's direction `d` (radians from north in `convention`) as a direction angle of the plan
// (radians counter-clockwise from east).
double PlanAngleOfDirection(double d, DirectionConvention convention);
// The other way: a plan direction angle as the file's direction, in [0, 2π).
double DirectionOfPlanAngle(double planAngle, DirectionConvention convention);

// One direction attribute of the file beside the direction its element's coordinates give.
struct DirectionSample {
    std::string where;     // "Element 3 (Spiral)"
    std::string attribute; // dir, dirStart, dirEnd
    std::string text;      // as the file prints it
    FileAngle given;
    double actual = 0;    // plan direction angle from the coordinates
    double reach = 1;     // m: the element's length, over which a direction's error shows
    double tolerance = 0; // m: what the file's coordinates may be off by
};

// The convention of a file's directions: the one that more attributes fit (counter-clockwise,
// the schema's, when none decides). An attribute that does not fit it is listed, by element and
// attribute with its offset in metres over its element (numbers with `sep`); the import goes on
// from the coordinates.
struct DirectionFinding {
    DirectionConvention convention = DirectionConvention::CounterClockwise;
    int given = 0;   // direction attributes in the file
    int decided = 0; // those that fit one convention only
    std::vector<std::string> misfits;
};
DirectionFinding DetectDirections(const std::vector<DirectionSample>& samples, char sep);

// The summary line of the import about the file's directions (Polish).
std::string DirectionSummary(const DirectionFinding& finding, AngleUnit unit);

} // namespace vz
