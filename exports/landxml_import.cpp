// LandXML import: the curve groups of a file's alignments and the design one of them sets.
#include "exports/landxml_import.h"

#include <QStringList>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <functional>

#include "design/design.h"
#include "design/ramp_gradient.h"
#include "exports/setting_out.h"
#include "geometry/numtext.h"
#include "geometry/route.h"

namespace vz {

namespace {

// Converts a Qt string view to a std::string by way of QString, whose toStdString gives UTF-8.
std::string Text(QStringView s) {
    return s.toString().toStdString();
}

QString Decimal(double v, int decimals, char sep) {
    return QString::fromStdString(FormatFixed(v, decimals, 12, sep));
}

// Why the XML does not read, in Polish and on one line: the toolkit's own text is English and
// may quote the file (an encoding name holding a newline).
QString XmlFault(const QXmlStreamReader& r) {
    // Only a document that ends too early gets its own wording; every other reader error reads as
    // a document that is not well formed. The line and column are where the reader stopped.
    const QString what = r.error() == QXmlStreamReader::PrematureEndOfDocumentError
                             ? QString("dokument urywa się przed końcem")
                             : QString("dokument nie jest poprawnie zbudowany");
    return QString("Plik nie jest poprawnym dokumentem XML (wiersz %1, kolumna %2: %3).")
        .arg(r.lineNumber())
        .arg(r.columnNumber())
        .arg(what);
}

// The child elements of one CoordGeom element: its points and the rest skipped.
LandXmlRawElement ReadElement(QXmlStreamReader& r) {
    // The element's kind is its tag name. Its attributes are kept by name with surrounding
    // whitespace trimmed.
    LandXmlRawElement e;
    e.kind = Text(r.name());
    for (const QXmlStreamAttribute& a : r.attributes())
        e.attributes[Text(a.name())] = a.value().toString().trimmed().toStdString();
    // readNextStartElement returns false at this element's end tag, so each pass sees one direct
    // child. readElementText and skipCurrentElement both leave the reader at that child's end tag.
    while (r.readNextStartElement()) {
        const QString name = r.name().toString();
        if (name == "Start" || name == "End" || name == "PI" || name == "Center") {
            // A point may name a CgPoint through pntRef as well as, or instead of, giving
            // coordinates. The reference is kept only when non-empty, the text always, and a
            // repeated child of the same name overwrites the earlier one.
            const QString ref = r.attributes().value("pntRef").toString();
            if (!ref.isEmpty()) e.refs[name.toStdString()] = ref.toStdString();
            e.points[name.toStdString()] = r.readElementText().trimmed().toStdString();
        } else {
            r.skipCurrentElement();
        }
    }
    return e;
}

void ReadCoordGeom(QXmlStreamReader& r, LandXmlRawAlignment& alignment) {
    // Each direct child of CoordGeom becomes one raw element in file order. The loop ends at
    // CoordGeom's own end tag.
    while (r.readNextStartElement()) {
        // What a file says of its geometry besides it (user features, properties) is no
        // element of the axis.
        if (r.name() == QLatin1String("Feature") || r.name() == QLatin1String("Property")) {
            r.skipCurrentElement();
            continue;
        }
        alignment.elements.push_back(ReadElement(r));
    }
}

// Reads the parts of the document the import uses; false with `error` set when it is no
// LandXML document.
bool ReadRaw(const QByteArray& xml, LandXmlRawFile& file, QString& error) {
    // A file of only whitespace is refused before the XML reader sees it.
    if (xml.trimmed().isEmpty()) {
        error = "Plik jest pusty.";
        return false;
    }
    QXmlStreamReader r(xml);
    // False with no reader error means the document holds no element at all, for example only a
    // prolog or comments.
    if (!r.readNextStartElement()) {
        error = r.hasError() ? XmlFault(r) : QString("Plik jest pusty.");
        return false;
    }
    // name() is the local name, so a root with a namespace prefix is still accepted.
    if (r.name() != QLatin1String("LandXML")) {
        error = QString("To nie jest plik LandXML (główny element „%1”).").arg(r.name().toString());
        return false;
    }
    // The design speeds of an alignment: DesignSpeed elements within it, or within a Roadway
    // that names it among its alignmentRefs.
    bool inAlignment = false;
    // These are the alignment names of the Roadway open now, cleared at its end tag. Its speeds
    // are collected in roadwaySpeeds and handed out only after the whole document is read, so a
    // Roadway may come before or after the alignments it names.
    QStringList roadwayAlignments;
    std::vector<std::pair<QString, LandXmlRawSpeed>> roadwaySpeeds;
    while (!r.atEnd()) {
        // Every token is walked, so end tags can reset the state that start tags set.
        r.readNext();
        if (r.isEndElement()) {
            if (r.name() == QLatin1String("Alignment")) inAlignment = false;
            if (r.name() == QLatin1String("Roadway")) roadwayAlignments.clear();
            continue;
        }
        if (!r.isStartElement()) continue;
        const QStringView name = r.name();
        const QXmlStreamAttributes attrs = r.attributes();
        if (name == QLatin1String("DesignSpeed")) {
            // Station and speed stay as trimmed text here; they are parsed later.
            const LandXmlRawSpeed speed{Text(attrs.value("staStart").trimmed()),
                                        Text(attrs.value("speed").trimmed())};
            // A speed inside an Alignment goes to the most recently opened alignment.
            if (inAlignment && !file.alignments.empty())
                file.alignments.back().speeds.push_back(speed);
            for (const QString& alignment : roadwayAlignments)
                roadwaySpeeds.emplace_back(alignment, speed);
        } else if (name == QLatin1String("Roadway")) {
            // Names are separated by single spaces; SkipEmptyParts drops the empty parts that
            // repeated spaces leave.
            roadwayAlignments =
                attrs.value("alignmentRefs").toString().split(' ', Qt::SkipEmptyParts);
        } else if (name == QLatin1String("Application")) {
            file.application = Text(attrs.value("name"));
        } else if (name == QLatin1String("Metric") || name == QLatin1String("Imperial")) {
            // When both Metric and Imperial appear, the later one decides. A unit attribute
            // overwrites an earlier value only when it is present.
            file.imperial = name == QLatin1String("Imperial");
            if (attrs.hasAttribute("linearUnit")) file.linearUnit = Text(attrs.value("linearUnit"));
            if (attrs.hasAttribute("angularUnit"))
                file.angularUnit = Text(attrs.value("angularUnit"));
            if (attrs.hasAttribute("directionUnit"))
                file.directionUnit = Text(attrs.value("directionUnit"));
        } else if (name == QLatin1String("CgPoint")) {
            const std::string pointName = Text(attrs.value("name"));
            // Points are keyed by name, so a repeated name keeps the later point's text.
            // readElementText consumes the element up to its end tag.
            file.cgPoints[pointName] = r.readElementText().trimmed().toStdString();
        } else if (name == QLatin1String("Alignment")) {
            // The alignment starts with empty element and speed lists; its name and staStart stay
            // as raw text.
            file.alignments.push_back(
                {Text(attrs.value("name")), Text(attrs.value("staStart")), {}, {}});
            inAlignment = true;
        } else if (name == QLatin1String("CoordGeom") && !file.alignments.empty()) {
            ReadCoordGeom(r, file.alignments.back());
        }
    }
    // Any reader error, including one after all the useful data, refuses the whole file.
    if (r.hasError()) {
        error = XmlFault(r);
        return false;
    }
    // Roadway speeds follow an alignment's own speeds. A name is matched exactly, and every
    // alignment with that name receives the speed.
    for (const auto& [alignment, speed] : roadwaySpeeds) {
        for (LandXmlRawAlignment& a : file.alignments) {
            if (a.name == alignment.toStdString()) a.speeds.push_back(speed);
        }
    }
    return true;
}

// A number for a field of the form: up to `decimals` decimals (four: a field as typed; six:
// the digits of this program's own files), trailing zeros dropped.
NumberInput Field(double v, char sep, int decimals = 4) {
    // QString::number always writes '.', which is replaced only at the end. Trailing zeros are
    // stripped before the point is checked, so `decimals` must be at least 1. Examples: 12.5 →
    // "12.5000" → "12.5"; 3 → "3.0000" → "3." → "3"; -0.00001 → "-0.0000" → "-0" → "0".
    QString s = QString::number(v, 'f', decimals);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    if (s == "-0") s = "0";
    s.replace('.', QLatin1Char(sep));
    return ReadNumberInput(s.toStdString(), sep);
}

// The file's design speed (km/h) into the design, p following it; its note.
void TakeSpeed(double speed, DesignInputs& in, char sep, QStringList& notes) {
    // Zero, a negative value or NaN means the file gives no speed, and the design's speed is left
    // as it is.
    if (!(speed > 0)) return;
    in.speed = Field(speed, sep);
    // The gradient is looked up from the speed's field text, so it matches the speed as it will be
    // shown.
    in.rampGradient = RampGradientForSpeed(in.speed.text, sep);
    notes << QString("Prędkość projektowa z pliku: %1 km/h (p = %2).")
                 .arg(QString::fromStdString(in.speed.text),
                      QString::fromStdString(in.rampGradient.text));
}

// Whether `layout` leaves the clothoids A1, A2 (0: a plain arc) other than the file has them.
bool AChanged(const CurveLayout& layout, double a1, double a2) {
    // An arc without clothoids counts as A 0 on both sides. The 0.005 threshold is half a unit of
    // the second decimal that the messages print, so a file A of 120.004 against 120.00 counts as
    // kept.
    const double used[2] = {layout.HasClothoids ? layout.Clothoid1.A : 0.0,
                            layout.HasClothoids ? layout.Clothoid2.A : 0.0};
    return std::fabs(used[0] - a1) >= 0.005 || std::fabs(used[1] - a2) >= 0.005;
}

// The design of `in` computed; where the criteria change a file's A (`outside` says which,
// given the design; empty when none), the switch "Kryteria: tylko sprawdzaj A" is turned on and the
// design computed again, with the note saying so.
Design ComputeKeepingFileA(DesignInputs& in, QStringList& notes,
                           const std::function<QString(const Design&)>& outside) {
    // The first pass lets the criteria limit A. A failed design, or one computed with the switch
    // already on, is returned as it is.
    Design d = ComputeAxis(in, false);
    if (!d.computed || in.onlyCheckA) return d;
    const QString which = outside(d);
    if (which.isEmpty()) return d;
    // The switch is set on `in` itself, so the inputs a caller later stores carry it. The second
    // result is returned even when it does not compute.
    in.onlyCheckA = true;
    notes << which + QString(": włączono „Kryteria: tylko sprawdzaj A”, projekt przyjmuje R i A "
                             "z pliku.");
    return ComputeAxis(in, false);
}

} // namespace

LandXmlImportResult ImportLandXml(const QByteArray& xml, char sep) {
    LandXmlImportResult result;
    LandXmlRawFile file;
    // When the XML does not read, only `error` is set and there are no groups.
    if (!ReadRaw(xml, file, result.error)) return result;
    LandXmlCurves curves = CurveGroupsOf(file, sep);
    result.groups = std::move(curves.groups);
    result.error = QString::fromStdString(curves.error);
    result.route = curves.route;
    result.tolerance = curves.tolerance;
    result.largestDeviation = curves.largestDeviation;
    for (const std::string& line : curves.summary)
        result.summary << QString::fromStdString(line);
    for (const std::string& line : curves.warnings)
        result.warnings << QString::fromStdString(line);
    return result;
}

QString ImportReport(const LandXmlImportResult& found, const LandXmlDesign& design) {
    // The order is summary, then notes, then warnings, then differences. The differences arrive
    // joined with '\n' and are split back into one line each.
    QStringList lines = found.summary + design.notes;
    for (const QString& w : found.warnings)
        lines << "Uwaga: " + w;
    for (const QString& d : design.differences.split('\n', Qt::SkipEmptyParts))
        lines << "Uwaga: " + d;
    return lines.join('\n');
}

LandXmlDesign DesignFromGroup(const LandXmlCurveGroup& g, const DesignInputs& current, char sep) {
    // The group overwrites only the fields it sets; everything else keeps the user's current
    // values.
    DesignInputs in = current;
    in.point1 = {Field(g.p1.v, sep), Field(g.p1.u, sep)};
    in.vertex = {Field(g.w.v, sep), Field(g.w.u, sep)};
    in.point2 = {Field(g.p2.v, sep), Field(g.p2.u, sep)};
    in.radius = Field(g.R, sep);
    in.a1 = Field(g.A1, sep);
    in.a2 = Field(g.A2, sep);
    // The file's station of Punkt 1 is the design's start station where a route may start.
    const bool stationTaken = g.p1Station >= 0 && g.p1Station <= kMaxStartStation;
    if (stationTaken) in.startStation = ReadStationInput(Field(g.p1Station, sep).text, sep);
    LandXmlDesign out;
    TakeSpeed(g.designSpeed, in, sep, out.notes);
    // Clothoids are judged by A1 alone: a group with A1 of 0 is taken as a plain arc.
    const bool clothoids = g.A1 > 0;
    // The lambda names each A the limited design does not keep. With separator ',' and both A of
    // 150 changed, it reads "A1 = 150,00 i A2 = 150,00 z pliku leżą poza zakresem kryteriów …",
    // the verb following the count. It returns empty text when the group has no clothoids or both
    // A are kept.
    const Design d = ComputeKeepingFileA(in, out.notes, [&](const Design& limited) {
        const CurveLayout& l = limited.alignment.layout;
        if (!clothoids || !AChanged(l, g.A1, g.A2)) return QString();
        QStringList outside;
        const double asked[2] = {g.A1, g.A2};
        const double used[2] = {l.HasClothoids ? l.Clothoid1.A : 0.0,
                                l.HasClothoids ? l.Clothoid2.A : 0.0};
        for (int k = 0; k < 2; ++k) {
            if (std::fabs(used[k] - asked[k]) >= 0.005)
                outside << QString("A%1 = %2").arg(k + 1).arg(Decimal(asked[k], 2, sep));
        }
        return QString("%1 z pliku %2 poza zakresem kryteriów %3 < %4")
            .arg(outside.join(" i "), outside.size() > 1 ? "leżą" : "leży",
                 Decimal(limited.range.Amin, 2, sep), Decimal(limited.range.Amax, 2, sep));
    });
    // With no computed design, only `error` is set and `inputs` stays empty.
    if (!d.computed) {
        out.error = "Łuku z pliku LandXML nie da się przyjąć: projekt z jego punktami, R i A "
                    "byłby niepoprawny (np. styczne prawie równoległe albo wartości poza "
                    "zakresem).";
        return out;
    }
    QStringList differences;
    const CurveLayout& layout = d.alignment.layout;
    // Even with the file's A kept, the design may still drop the clothoids entirely.
    if (clothoids && !layout.HasClothoids) {
        differences << "Klotoidy z pliku nie mieszczą się w projekcie, przyjęto sam łuk";
    } else if (clothoids) {
        // In this branch the layout has clothoids, so both A values are real.
        const double used[2] = {layout.Clothoid1.A, layout.Clothoid2.A};
        const double asked[2] = {g.A1, g.A2};
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(used[i] - asked[i]) >= 0.005) {
                differences << QString("A%1 = %2 poza zakresem, przyjęto %3")
                                   .arg(i + 1)
                                   .arg(Decimal(asked[i], 2, sep), Decimal(used[i], 2, sep));
            }
        }
    }
    if (!stationTaken) {
        differences << QString("Pikieta początku %1 poza zakresem od 0 do 10 000 km, projekt "
                               "zaczyna się od %2")
                           .arg(QString::fromStdString(PolishStation(g.p1Station, sep)),
                                QString::fromStdString(PolishStation(0, sep)));
    }
    // The stored inputs include any speed, gradient and A switch set above.
    out.inputs = in;
    out.differences = differences.join('\n');
    return out;
}

LandXmlDesign DesignFromRoute(const std::vector<LandXmlCurveGroup>& groups,
                              const DesignInputs& current, char sep) {
    // Six decimals, instead of Field's default four, reproduce the coordinates of a file this
    // program exported.
    constexpr int kFileDecimals = 6; // 1 µm, the digits of the export
    const auto number = [sep](double v) { return Field(v, sep, kFileDecimals); };
    const auto point = [&](const PlanPoint& p) {
        return SurveyPointInput{number(p.v), number(p.u)};
    };
    DesignInputs in = current;
    // `groups` must not be empty, since front and back are read without a check.
    in.point1 = point(groups.front().p1);
    in.point2 = point(groups.back().p2);
    // Vertices left from the user's earlier design are dropped. The first group fills the main
    // vertex and each later group appends one vertex, taking its cross-fall and widening from
    // `current`.
    in.moreVertices.clear();
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const LandXmlCurveGroup& g = groups[i];
        if (i == 0) {
            in.vertex = point(g.w);
            in.radius = number(g.R);
            in.a1 = number(g.A1);
            in.a2 = number(g.A2);
        } else {
            in.moreVertices.push_back({point(g.w), number(g.R), number(g.A1), number(g.A2),
                                       current.arcCrossFall, current.widening});
        }
    }
    // Unlike DesignFromGroup, the first group's station is always taken, with no range check.
    in.startStation = ReadStationInput(number(groups.front().p1Station).text, sep);
    LandXmlDesign out;
    double speed = 0;
    // The largest speed over all curves is used. When no curve gives one it stays 0, and TakeSpeed
    // then changes nothing.
    for (const LandXmlCurveGroup& g : groups)
        speed = std::max(speed, g.designSpeed);
    TakeSpeed(speed, in, sep, out.notes);
    const Design d = ComputeKeepingFileA(in, out.notes, [&](const Design& limited) {
        QStringList names;
        for (std::size_t i = 0; i < groups.size(); ++i) {
            // The i-th route curve is taken to belong to the i-th group. Without a route, the
            // design has one alignment.
            const CurveLayout& layout = limited.route ? limited.route->Curves()[i].alignment.layout
                                                      : limited.alignment.layout;
            if (groups[i].A1 > 0 && AChanged(layout, groups[i].A1, groups[i].A2))
                names << QString::fromStdString(VertexName(i, groups.size()));
        }
        return names.isEmpty() ? QString()
                               : "Parametry A z pliku w wierzchołkach " + names.join(", ") +
                                     " leżą poza zakresem kryteriów";
    });
    if (!d.computed) {
        // When there is no explanatory text, the message simply ends with a period.
        const std::string why = InvalidDesignText(d, sep);
        out.error =
            "Trasy z pliku LandXML nie da się przyjąć: projekt z jej punktami, R i A "
            "byłby niepoprawny" +
            (why.empty() ? QString(".") : QString(" (%1).").arg(QString::fromStdString(why)));
        return out;
    }
    QStringList differences;
    // Every group is compared here, and a plain arc counts as A 0 on both sides, so an arc kept as
    // an arc is not reported.
    for (std::size_t i = 0; i < groups.size(); ++i) {
        const CurveLayout& layout =
            d.route ? d.route->Curves()[i].alignment.layout : d.alignment.layout;
        const double used[2] = {layout.HasClothoids ? layout.Clothoid1.A : 0.0,
                                layout.HasClothoids ? layout.Clothoid2.A : 0.0};
        const double asked[2] = {groups[i].A1, groups[i].A2};
        for (int k = 0; k < 2; ++k) {
            if (std::fabs(used[k] - asked[k]) >= 0.005) {
                differences << QString("A%1 w wierzchołku %2 = %3, przyjęto %4")
                                   .arg(k + 1)
                                   .arg(QString::fromStdString(VertexName(i, groups.size())),
                                        Decimal(asked[k], 2, sep), Decimal(used[k], 2, sep));
            }
        }
    }
    out.inputs = in;
    out.differences = differences.join('\n');
    return out;
}

LandXmlDesign ImportSingleCurve(const QByteArray& xml, const DesignInputs& current, char sep) {
    const LandXmlImportResult r = ImportLandXml(xml, sep);
    LandXmlDesign out;
    // An import error is passed on unchanged. A file with several groups is refused, with their
    // labels listed and separated by "; ".
    if (!r.error.isEmpty()) {
        out.error = r.error;
    } else if (r.groups.size() > 1) {
        QStringList labels;
        for (const LandXmlCurveGroup& g : r.groups)
            labels << QString::fromStdString(g.label);
        out.error = QString("Plik LandXML zawiera %1 łuków (%2); projekt przyjmuje jeden, "
                            "a żaden nie został wybrany.")
                        .arg(r.groups.size())
                        .arg(labels.join("; "));
    } else {
        out = DesignFromGroup(r.groups.front(), current, sep);
    }
    return out;
}

} // namespace vz
