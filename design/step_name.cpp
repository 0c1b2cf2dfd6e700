// The name of one step of the undo history, from the inputs before and after it.
#include "design/step_name.h"

#include "geometry/route.h"

namespace vz {

namespace {

// The vertex that differs first between two routes of one count, or none.
std::string VertexStep(const DesignInputs& before, const DesignInputs& after) {
    const std::size_t n = after.VertexCount();
    for (std::size_t i = 0; i < n; ++i) {
        const VertexInput a = before.Vertex(i), b = after.Vertex(i);
        if (a == b) continue;
        const std::string name = VertexName(i, n);
        if (!(a.point == b.point)) return "przesunięcie " + name;
        if (!(a.radius == b.radius)) return "R w " + name;
        if (!(a.a1 == b.a1)) return "A1 w " + name;
        if (!(a.a2 == b.a2)) return "A2 w " + name;
        if (!(a.arcCrossFall == b.arcCrossFall)) return "spadek na łuku w " + name;
        return "poszerzenie w " + name;
    }
    return {};
}

// The first vertex of `longer` that `shorter` lacks (the route is otherwise the same).
std::size_t FirstDifferentVertex(const DesignInputs& shorter, const DesignInputs& longer) {
    std::size_t i = 0;
    while (i < shorter.VertexCount() && shorter.Vertex(i) == longer.Vertex(i))
        ++i;
    return i;
}

} // namespace

std::string StepName(const DesignInputs& before, const DesignInputs& after) {
    const std::size_t was = before.VertexCount(), is = after.VertexCount();
    if (is == was + 1) return "wstawienie " + VertexName(FirstDifferentVertex(before, after), is);
    if (is + 1 == was) return "usunięcie " + VertexName(FirstDifferentVertex(after, before), was);
    if (!(before.startStation == after.startStation)) return "pikieta początkowa";
    if (is == was && is > 1) return VertexStep(before, after);
    return {};
}

} // namespace vz
