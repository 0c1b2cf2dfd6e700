// The setting-out table: points of the axis by station with survey coordinates and azimuths.
#pragma once

#include <string>
#include <vector>

#include "geometry/exact_alignment.h"

namespace vz {

// One point of the table. Points whose stations print alike (the same centimetre) form one row.
struct SettingOutRow {
    int number = 0;      // 1, 2, … in the order of the stations
    double station = 0;  // m: a whole multiple of the step, or a main point's own station
    std::string name;    // P1, PK1, PŁK, ŚŁK, KŁK, KK2, P2; empty for an intermediate point
    PlanPoint point;     // survey coordinates: u the easting Y, v the northing X
    std::string element; // "prosta", "klotoida 1", "łuk", "klotoida 2"
    double azimuth = 0;  // grads, clockwise from north (X), in [0, 400)
};

// The most rows a table holds: an axis too long for its spacing gives no table.
inline constexpr double kMaxSettingOutRows = 1e6;

// The spacings of the intermediate points a table may use, m.
inline constexpr int kSettingOutSteps[] = {5, 10, 20, 25, 50};
bool IsSettingOutStep(int step);

// The start and end of the axis, its main points and the points at every whole multiple of
// `step` metres of station (every full 100 m among them, as each step divides 100), sorted by
// station; points of the same printed centimetre form one row, named after the main point
// there (at its own station): no two rows print the same station.
// An element boundary belongs to the element the point leaves. `step` must be one of
// kSettingOutSteps.
std::vector<SettingOutRow> SettingOutRows(const ExactAlignment& axis, int step);

// Geodetic azimuth in grads, clockwise from north, [0, 400), of a direction angle
// (radians counter-clockwise from east): (π/2 − θ)·200/π.
double AzimuthGrads(double directionAngle);

// A station the Polish way: kilometres "+" metres with two decimals and `decimal` as the
// separator, "0+275,00", "12+003,50", "-0+012,30".
std::string PolishStation(double station, char decimal);

// Polish spreadsheets: ";" between fields, decimal comma, UTF-8 with a byte-order mark.
// Instruments and GIS: "," between fields, decimal point. Both start with a header line.
enum class CsvDialect { Polish, Gis };

// The table as CSV text (lines ended by CR LF): number, station as text, point name, X, Y (m,
// three decimals), element, azimuth (grads, four decimals) and the station as a number (m,
// three decimals: the chainage a GIS computes with).
std::string WriteSettingOutCsv(const std::vector<SettingOutRow>& rows, CsvDialect dialect);

} // namespace vz
