// The names of a route's vertices and main points.
#include "geometry/route.h"

namespace vz {

namespace {

// Each main point's name on a single curve and its base name on a route of several.
struct MainPointNames {
    const char* single;
    const char* base;
};
constexpr MainPointNames kNames[] = {
    {"PK1", "PK"}, {"PŁK", "PŁK"}, {"ŚŁK", "ŚŁK"}, {"KŁK", "KŁK"}, {"KK2", "KK"},
};

} // namespace

std::string MainPointName(MainPointKind kind, std::size_t vertex, std::size_t vertexCount) {
    const MainPointNames& n = kNames[static_cast<int>(kind)];
    return vertexCount == 1 ? n.single : n.base + std::to_string(vertex + 1);
}

std::string VertexName(std::size_t vertex, std::size_t vertexCount) {
    return vertexCount == 1 ? "W" : "W" + std::to_string(vertex + 1);
}

} // namespace vz
