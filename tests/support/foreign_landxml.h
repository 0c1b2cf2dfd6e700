// Another program's LandXML file as the test suite writes it by hand: its directions either way,
// its units, its rounding and its namespace chosen (never a file of another program).
#pragma once

#include <QByteArray>
#include <QString>
#include <cmath>
#include <vector>

#include "exports/landxml.h"
#include "geometry/exact_alignment.h"

namespace vz::test {

inline constexpr double kForeignPi = 3.14159265358979323846;

// An angle in degrees as "DDD.MMSSssss" (degrees, minutes, seconds to 1e-4″).
inline QString DegreesMinutesSeconds(double degrees) {
    const auto tenThousandths = static_cast<long long>(std::llround(degrees * 3600 * 1e4));
    const long long seconds = tenThousandths / 10000, fraction = tenThousandths % 10000;
    return QString("%1.%2%3%4")
        .arg(seconds / 3600)
        .arg(seconds / 60 % 60, 2, 10, QChar('0'))
        .arg(seconds % 60, 2, 10, QChar('0'))
        .arg(fraction, 4, 10, QChar('0'));
}

// How another program writes its file: directions counted from north counter-clockwise or
// (`clockwise`) as surveyors' azimuths, coordinates to `decimals` decimals, lengths in
// `linear` units (meter, foot, USSurveyFoot), the document in namespace `ns`.
struct Style {
    bool clockwise = false;
    int decimals = 5;
    QString linear = "meter";
    QString ns = "http://www.landxml.org/schema/LandXML-1.2";
};

// A file as another design program might write it: directions in `unit` for every element,
// points with a height, the line ends as references to CgPoints, no stations on the elements,
// clothoids without their constant (A from R·L).
inline QByteArray Foreign(const std::vector<AlignmentElement>& elements, const QString& unit,
                          double start, const Style& style = {}) {
    const bool clockwise = style.clockwise;
    const int decimals = style.decimals;
    // Metres per unit of length.
    const double ft = style.linear == "foot"           ? 0.3048
                      : style.linear == "USSurveyFoot" ? 1200.0 / 3937.0
                                                       : 1.0;
    const double per = unit == "grads"     ? 200 / kForeignPi
                       : unit == "radians" ? 1
                                           : 180 / kForeignPi;
    const auto dir = [&](double angle) {
        // The azimuth: from north towards east, in [0, 2π).
        const double azimuth = std::fmod(kForeignPi / 2 - angle + 8 * kForeignPi, 2 * kForeignPi);
        const double d = clockwise ? azimuth : LandXmlDirection(angle);
        return unit == "decimal dd.mm.ss" ? DegreesMinutesSeconds(d * per)
                                          : QString::number(d * per, 'f', 9);
    };
    const auto pt = [decimals, ft](const PlanPoint& p) {
        return QString::number(p.v / ft, 'f', decimals) + "  " +
               QString::number(p.u / ft, 'f', decimals) + " 101.2";
    };
    const auto r = [ft](double v) {
        return std::isinf(v) ? QString("INF") : QString::number(v / ft, 'f', 6);
    };
    QString cg, geom;
    int n = 0;
    for (const AlignmentElement& e : elements) {
        const QString rot = e.turn == Turn::Right ? "cw" : "ccw";
        const QString common = QString(" length='%1'").arg(e.length / ft, 0, 'f', 6);
        if (e.kind == ElementKind::Line) {
            const QString a = QString("L%1a").arg(++n), b = QString("L%1b").arg(n);
            cg += QString("<CgPoint name='%1'>%2</CgPoint><CgPoint name='%3'>%4</CgPoint>\n")
                      .arg(a, pt(e.start), b, pt(e.end));
            geom += QString("<Line dir='%1'%2><Start pntRef='%3'/><End pntRef='%4'/></Line>\n")
                        .arg(dir(e.startDirection), common, a, b);
        } else if (e.kind == ElementKind::Clothoid) {
            geom += QString("<Spiral%1 radiusEnd='%2' radiusStart='%3' rot='%4' spiType='clothoid' "
                            "dirStart='%5' dirEnd='%6'><Start>%7</Start><PI>%8</PI><End>%9</End>"
                            "</Spiral>\n")
                        .arg(common, r(e.endRadius), r(e.startRadius), rot, dir(e.startDirection),
                             dir(e.endDirection), pt(e.start), pt(e.tangentsMeet), pt(e.end));
        } else {
            geom += QString("<Curve rot='%1' crvType='arc'%2><Start>%3</Start><Center>%4</Center>"
                            "<End>%5</End></Curve>\n")
                        .arg(rot, common, pt(e.start), pt(e.centre), pt(e.end));
        }
    }
    const QString units = QString("<%1 linearUnit='%2' angularUnit='%3' directionUnit='%3'/>")
                              .arg(ft == 1 ? "Metric" : "Imperial", style.linear, unit);
    return QString("<?xml version='1.0'?>\n<LandXML xmlns='%1' version='1.2' date='2024-01-01' "
                   "time='10:00:00'>\n<Units>%2</Units>\n<Project name='Droga'/>\n"
                   "<CgPoints>%3</CgPoints>\n<Alignments><Alignment name='Oś 1' staStart='%4' "
                   "length='0'><CoordGeom>\n%5</CoordGeom><Profile/></Alignment></Alignments>"
                   "</LandXML>\n")
        .arg(style.ns, units, cg, QString::number(start / ft, 'f', 3), geom)
        .toUtf8();
}

} // namespace vz::test
