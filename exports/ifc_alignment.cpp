// IFC 4.3 export of the road axis: an IfcAlignment with its horizontal layout, its 'Axis' curve
// and its start station.
#include "exports/ifc_alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "exports/ifc_global_id.h"
#include "exports/setting_out.h"
#include "exports/step_writer.h"

namespace vz {

namespace {

using namespace step;

constexpr double kPi = std::numbers::pi;
// Joints farther apart than this, or kinked more, are written as DISCONTINUOUS.
constexpr double kJointGap = 1e-6;  // m
constexpr double kJointKink = 1e-9; // rad
// Curvatures equal to this share of the larger one are the same curvature.
constexpr double kSameCurvature = 1e-9;
// A main point within this of an element's end names that end.
constexpr double kTagStation = 1e-6; // m

// Signed radius of the layout: 0 for a straight (infinite radius), positive turning left.
double SignedRadius(const AlignmentElement& e, double radius) {
    // An infinite radius, as a line or the closing element carries, is written as 0 because IFC
    // reads 0 as a straight. Otherwise only the turn sets the sign: a right turn of R 250 gives
    // −250.
    if (!std::isfinite(radius)) return 0;
    return e.turn == Turn::Right ? -radius : radius;
}

// Signed curvature, positive turning left.
double Curvature(const AlignmentElement& e, double radius) {
    const double r = SignedRadius(e, radius);
    // The zero radius of a straight gives zero curvature instead of a division by zero. A right
    // arc of R 200 gives 1 / −200 = −0.005 1/m.
    return r == 0 ? 0.0 : 1.0 / r;
}

// A clothoid's constant signed by the change of curvature along it: its parent IfcClothoid has
// the curvature κ(s) = s / (A·|A|) at the arc length s from its origin.
double SignedA(const AlignmentElement& e) {
    // The sign comes from comparing signed end and start curvatures. A left entry clothoid from a
    // straight (0) to R 400 (0.0025) keeps +A; a left exit from 0.0025 to 0 gets −A; a right exit
    // from −0.0025 to 0 keeps +A; equal curvatures keep +A.
    return Curvature(e, e.endRadius) >= Curvature(e, e.startRadius) ? e.A : -e.A;
}

const char* LayoutType(ElementKind kind) {
    switch (kind) {
    case ElementKind::Line:
        return "LINE";
    case ElementKind::Clothoid:
        return "CLOTHOID";
    case ElementKind::Arc:
        return "CIRCULARARC";
    }
    // Reached only for a kind outside the three cases; such an element is written as a line.
    return "LINE";
}

// How element a continues into b: in position, tangent and curvature.
const char* Transition(const AlignmentElement& a, const AlignmentElement& b) {
    const double gap = std::hypot(a.end.u - b.start.u, a.end.v - b.start.v);
    // std::remainder folds the difference into [−π, π], so headings a whole turn apart, such as 0
    // and 2π, give no kink.
    const double kink = std::fabs(std::remainder(a.endDirection - b.startDirection, 2 * kPi));
    // The negated form also makes a NaN gap or kink yield DISCONTINUOUS.
    if (!(gap <= kJointGap) || !(kink <= kJointKink)) return "DISCONTINUOUS";
    const double ka = Curvature(a, a.endRadius);
    const double kb = Curvature(b, b.startRadius);
    // The tolerance is relative to the larger curvature, so two straights (0 and 0) pass as the
    // same. A line into an arc of R 400 compares 0 with 0.0025 and gets CONTSAMEGRADIENT.
    const bool same = std::fabs(ka - kb) <= kSameCurvature * std::max(std::fabs(ka), std::fabs(kb));
    return same ? "CONTSAMEGRADIENTSAMECURVATURE" : "CONTSAMEGRADIENT";
}

// The zero-length straight that closes the layout where the last element ends.
AlignmentElement ClosingElement(const AlignmentElement& last) {
    AlignmentElement e;
    // The closing element sits at the last element's end station, point and direction. Its
    // infinite radii make SignedRadius write 0 and Curvature give 0, so the last element joins it
    // with the same curvature only when it ends straight.
    e.startStation = last.EndStation();
    e.start = e.end = last.end;
    e.startDirection = e.endDirection = last.endDirection;
    e.startRadius = e.endRadius = std::numeric_limits<double>::infinity();
    return e;
}

// The name of a main point at `station`, or unset.
std::string TagAt(const std::vector<MainPoint>& points, double station) {
    for (const MainPoint& m : points) {
        // The first main point within kTagStation wins; with none the tag stays unset.
        if (std::fabs(m.station - station) <= kTagStation) return String(m.name);
    }
    return std::string(kUnset);
}

// Writes the instances of one file.
class IfcWriter {
  public:
    IfcWriter(const IfcAxis& axis, const IfcMeta& meta);
    std::string Finish();

  private:
    // The role comes first: FNV-1a spreads an early difference over every bit.
    std::string Gid(const std::string& role) const { return String(IfcGlobalId(role + key_)); }
    int Point2(const PlanPoint& p) {
        return data_.Add("IFCCARTESIANPOINT", List({Real(p.u), Real(p.v)}));
    }
    int Placement2(int point, double direction);
    void WriteProject();
    void WriteElement(std::size_t i, const AlignmentElement& e, const char* transition);
    int ParentCurve(const AlignmentElement& e);
    void WriteAlignment();
    void WriteStartStation();

    const IfcAxis& axis_;
    const IfcMeta& meta_;
    std::string key_; // the design every GlobalId derives from
    Data data_;
    // These are instance numbers set by WriteProject (wcs_ through localPlacement_,
    // parentPlacement_, line_) and WriteAlignment (composite_, alignment_). Later writers
    // reference them, so Finish must call the writers in its order; 0 means not yet written.
    int wcs_ = 0, axisContext_ = 0, project_ = 0, localPlacement_ = 0;
    int parentPlacement_ = 0, line_ = 0, composite_ = 0, alignment_ = 0;
    // References to one IfcAlignmentSegment and one IfcCurveSegment per WriteElement call, in call
    // order; WriteAlignment lists them.
    std::vector<std::string> layoutSegments_, curveSegments_;
};

IfcWriter::IfcWriter(const IfcAxis& axis, const IfcMeta& meta) : axis_(axis), meta_(meta) {
    // The key holds the start station and each element's kind and numbers, so any change of
    // geometry changes every GlobalId. The meta (name, file name, time) does not enter it.
    key_ = " of the Vuzazoz IFC alignment " + Real(axis.startStation);
    for (const AlignmentElement& e : axis.elements) {
        key_ += " " + std::string(LayoutType(e.kind));
        for (const double v : {e.startStation, e.length, e.start.u, e.start.v, e.startDirection,
                               SignedRadius(e, e.startRadius), SignedRadius(e, e.endRadius), e.A}) {
            key_ += " " + Real(v);
        }
    }
}

int IfcWriter::Placement2(int point, double direction) {
    const int dir =
        data_.Add("IFCDIRECTION", List({Real(std::cos(direction)), Real(std::sin(direction))}));
    return data_.Add("IFCAXIS2PLACEMENT2D", Args({Ref(point), Ref(dir)}));
}

void IfcWriter::WriteProject() {
    const int origin = data_.Add("IFCCARTESIANPOINT", List({Real(0), Real(0), Real(0)}));
    // The world coordinate system is the origin with default axes; the model context and the
    // alignment's local placement both refer to it.
    wcs_ = data_.Add("IFCAXIS2PLACEMENT3D", Args({Ref(origin), kUnset, kUnset}));
    const int context =
        data_.Add("IFCGEOMETRICREPRESENTATIONCONTEXT",
                  Args({kUnset, String("Model"), Integer(3), Real(1e-5), Ref(wcs_), kUnset}));
    axisContext_ = data_.Add("IFCGEOMETRICREPRESENTATIONSUBCONTEXT",
                             Args({String("Axis"), String("Model"), kDerived, kDerived, kDerived,
                                   kDerived, Ref(context), kUnset, Enum("MODEL_VIEW"), kUnset}));
    const int metre =
        data_.Add("IFCSIUNIT", Args({kDerived, Enum("LENGTHUNIT"), kUnset, Enum("METRE")}));
    const int radian =
        data_.Add("IFCSIUNIT", Args({kDerived, Enum("PLANEANGLEUNIT"), kUnset, Enum("RADIAN")}));
    // Metres and radians match every length and angle the writer emits.
    const int units = data_.Add("IFCUNITASSIGNMENT", List({Ref(metre), Ref(radian)}));
    project_ =
        data_.Add("IFCPROJECT", Args({Gid("IfcProject"), kUnset, String(meta_.name), kUnset, kUnset,
                                      kUnset, kUnset, List({Ref(context)}), Ref(units)}));
    // With no parent placement, the alignment sits at wcs_.
    localPlacement_ = data_.Add("IFCLOCALPLACEMENT", Args({kUnset, Ref(wcs_)}));
    // The parent curves lie at the origin along +x; each segment's placement moves them.
    const int origin2 = Point2({0, 0});
    const int xAxis = data_.Add("IFCDIRECTION", List({Real(1), Real(0)}));
    parentPlacement_ = data_.Add("IFCAXIS2PLACEMENT2D", Args({Ref(origin2), Ref(xAxis)}));
    const int unit = data_.Add("IFCVECTOR", Args({Ref(xAxis), Real(1)}));
    // One IfcLine with a unit vector along +x is the parent of every line segment; ParentCurve
    // returns it each time.
    line_ = data_.Add("IFCLINE", Args({Ref(origin2), Ref(unit)}));
}

int IfcWriter::ParentCurve(const AlignmentElement& e) {
    switch (e.kind) {
    case ElementKind::Line:
        return line_;
    case ElementKind::Arc:
        // The circle takes the unsigned start radius; WriteElement gives a right turn a negative
        // length instead.
        return data_.Add("IFCCIRCLE", Args({Ref(parentPlacement_), Real(e.startRadius)}));
    case ElementKind::Clothoid:
        // Each clothoid gets its own parent curve with the signed constant, all sharing
        // parentPlacement_.
        return data_.Add("IFCCLOTHOID", Args({Ref(parentPlacement_), Real(SignedA(e))}));
    }
    return line_;
}

void IfcWriter::WriteElement(std::size_t i, const AlignmentElement& e, const char* transition) {
    const int point = Point2(e.start);
    // A zero length is taken as the closing element, which gets no main point tags. Any other
    // element tags its start and end stations with the main points found there.
    const bool closing = e.length == 0;
    const std::string tags = closing ? Args({kUnset, kUnset})
                                     : Args({TagAt(axis_.mainPoints, e.startStation),
                                             TagAt(axis_.mainPoints, e.EndStation())});
    const int params =
        data_.Add("IFCALIGNMENTHORIZONTALSEGMENT",
                  Args({tags, Ref(point), Real(e.startDirection),
                        Real(SignedRadius(e, e.startRadius)), Real(SignedRadius(e, e.endRadius)),
                        Real(e.length), kUnset, Enum(LayoutType(e.kind))}));
    layoutSegments_.push_back(Ref(data_.Add(
        "IFCALIGNMENTSEGMENT", Args({Gid("IfcAlignmentSegment " + std::to_string(i)), kUnset,
                                     kUnset, kUnset, kUnset, kUnset, kUnset, Ref(params)}))));
    // Where the segment starts on its parent: a line and an arc at 0, an arc turning right
    // runs against the circle's sense; a clothoid at s0 = κ0·A·|A|.
    double start = 0, length = e.length;
    if (e.kind == ElementKind::Arc && e.turn == Turn::Right) length = -e.length;
    if (e.kind == ElementKind::Clothoid) {
        // Example: a left exit clothoid with R 400 and A 200 (L = 100) has κ0 = 0.0025 and SignedA
        // = −200. So start = 0.0025·(−200)·200 = −100 and it runs from −100 to 0. An entry
        // clothoid has κ0 = 0, so it starts at 0.
        start = Curvature(e, e.startRadius) * SignedA(e) * std::fabs(SignedA(e));
    }
    const int parent = ParentCurve(e);
    curveSegments_.push_back(Ref(data_.Add(
        "IFCCURVESEGMENT", Args({Enum(transition), Ref(Placement2(point, e.startDirection)),
                                 Typed("IFCLENGTHMEASURE", Real(start)),
                                 Typed("IFCLENGTHMEASURE", Real(length)), Ref(parent)}))));
}

void IfcWriter::WriteAlignment() {
    // This runs after every WriteElement call because it lists all curve segments; F is its
    // self-intersection flag.
    composite_ = data_.Add("IFCCOMPOSITECURVE", Args({List(curveSegments_), Enum("F")}));
    const int shape = data_.Add(
        "IFCSHAPEREPRESENTATION",
        Args({Ref(axisContext_), String("Axis"), String("Curve2D"), List({Ref(composite_)})}));
    const int product =
        data_.Add("IFCPRODUCTDEFINITIONSHAPE", Args({kUnset, kUnset, List({Ref(shape)})}));
    // The alignment is placed by localPlacement_ and shown by its Axis Curve2D representation.
    alignment_ =
        data_.Add("IFCALIGNMENT", Args({Gid("IfcAlignment"), kUnset, String(meta_.name), kUnset,
                                        kUnset, Ref(localPlacement_), Ref(product), kUnset}));
    const int horizontal = data_.Add(
        "IFCALIGNMENTHORIZONTAL",
        Args({Gid("IfcAlignmentHorizontal"), kUnset, kUnset, kUnset, kUnset, kUnset, kUnset}));
    // The project aggregates the alignment, the alignment nests the horizontal layout, and that
    // layout nests the alignment segments in order.
    data_.Add("IFCRELAGGREGATES", Args({Gid("IfcRelAggregates project"), kUnset, kUnset, kUnset,
                                        Ref(project_), List({Ref(alignment_)})}));
    data_.Add("IFCRELNESTS", Args({Gid("IfcRelNests layouts"), kUnset, kUnset, kUnset,
                                   Ref(alignment_), List({Ref(horizontal)})}));
    data_.Add("IFCRELNESTS", Args({Gid("IfcRelNests segments"), kUnset, kUnset, kUnset,
                                   Ref(horizontal), List(layoutSegments_)}));
}

void IfcWriter::WriteStartStation() {
    // front() needs a non-empty axis; WriteIfcAlignment checks this before making a writer.
    const AlignmentElement& first = axis_.elements.front();
    const int along = data_.Add(
        "IFCPOINTBYDISTANCEEXPRESSION",
        Args({Typed("IFCLENGTHMEASURE", Real(0)), kUnset, kUnset, kUnset, Ref(composite_)}));
    const int linear = data_.Add("IFCAXIS2PLACEMENTLINEAR", Args({Ref(along), kUnset, kUnset}));
    const int at =
        data_.Add("IFCCARTESIANPOINT", List({Real(first.start.u), Real(first.start.v), Real(0)}));
    const int up = data_.Add("IFCDIRECTION", List({Real(0), Real(0), Real(1)}));
    const int ahead =
        data_.Add("IFCDIRECTION", List({Real(std::cos(first.startDirection)),
                                        Real(std::sin(first.startDirection)), Real(0)}));
    const int cartesian = data_.Add("IFCAXIS2PLACEMENT3D", Args({Ref(at), Ref(up), Ref(ahead)}));
    const int placement =
        data_.Add("IFCLINEARPLACEMENT", Args({Ref(localPlacement_), Ref(linear), Ref(cartesian)}));
    const int referent =
        data_.Add("IFCREFERENT", Args({Gid("IfcReferent start"), kUnset,
                                       String(PolishStation(axis_.startStation, '.')), kUnset,
                                       kUnset, Ref(placement), kUnset, Enum("STATION")}));
    const int station =
        data_.Add("IFCPROPERTYSINGLEVALUE",
                  Args({String("Station"), kUnset,
                        Typed("IFCLENGTHMEASURE", Real(axis_.startStation)), kUnset}));
    const int pset = data_.Add("IFCPROPERTYSET",
                               Args({Gid("Pset_Stationing start"), kUnset,
                                     String("Pset_Stationing"), kUnset, List({Ref(station)})}));
    data_.Add("IFCRELDEFINESBYPROPERTIES",
              Args({Gid("IfcRelDefinesByProperties start"), kUnset, kUnset, kUnset,
                    List({Ref(referent)}), Ref(pset)}));
    // The alignment nests the referent beside its horizontal layout.
    data_.Add("IFCRELNESTS", Args({Gid("IfcRelNests referents"), kUnset, kUnset, kUnset,
                                   Ref(alignment_), List({Ref(referent)})}));
}

std::string IfcWriter::Finish() {
    // Order matters: WriteProject sets the placements and the line the elements use,
    // WriteAlignment needs every segment, and WriteStartStation needs composite_ and alignment_.
    WriteProject();
    const std::vector<AlignmentElement>& elements = axis_.elements;
    const AlignmentElement closing = ClosingElement(elements.back());
    for (std::size_t i = 0; i < elements.size(); ++i) {
        // Each transition describes an element's joint with the next; the last element is compared
        // with the closing element.
        const AlignmentElement& next = i + 1 < elements.size() ? elements[i + 1] : closing;
        WriteElement(i, elements[i], Transition(elements[i], next));
    }
    // The closing element ends the composite curve and is always written DISCONTINUOUS.
    WriteElement(elements.size(), closing, "DISCONTINUOUS");
    WriteAlignment();
    WriteStartStation();
    const std::string version = meta_.applicationName + " " + meta_.applicationVersion;
    const std::string stamp = meta_.time.Date() + "T" + meta_.time.Time();
    return File({"ViewDefinition [AlignmentBasedReferenceView]", meta_.fileName, stamp, version,
                 version, "IFC4X3_ADD2"},
                data_);
}

} // namespace

IfcAxis IfcAxisOf(const ExactAlignment& axis) {
    // Gathers the exact alignment's elements, main points and start station into the form the
    // writer reads.
    return {axis.Elements(), axis.MainPoints(), axis.StartStation()};
}

std::string WriteIfcAlignment(const IfcAxis& axis, const IfcMeta& meta) {
    // An empty axis gives an empty string and no file, because the writer needs a first and a last
    // element.
    if (axis.elements.empty()) return {};
    return IfcWriter(axis, meta).Finish();
}

} // namespace vz
