// What every route shares: its limits and the names of its vertices and main points.
#pragma once

#include <cstddef>
#include <string>

namespace vz {

// A route holds at least one vertex and at most this many: a road of a thousand bends is far
// beyond any design, and every curve is laid and drawn on each change.
inline constexpr std::size_t kMaxRouteVertices = 1000;

// The station of Punkt 1 lies in [0, kMaxStartStation] m: 10 000 km, far beyond any road's
// chainage, where a double still resolves a nanometre.
inline constexpr double kMaxStartStation = 1e7;

// Two curves may overlap on their common tangent by this much (m) and still meet: curves laid
// to touch (reverse curves meeting at the inflection point) differ from it by rounding only.
inline constexpr double kJointTolerance = 1e-3;

// The main points of one curve, in the order of the stations.
enum class MainPointKind { PK, PLK, SLK, KLK, KK };

// The name of a main point of the curve at vertex `vertex` (0-based) of a route of
// `vertexCount` vertices (UTF-8): one vertex keeps the names of the single curve, PK1, PŁK,
// ŚŁK, KŁK, KK2; more carry the vertex number after their base name: PK2, PŁK2, ŚŁK2, KŁK2,
// KK2 for W2.
std::string MainPointName(MainPointKind kind, std::size_t vertex, std::size_t vertexCount);

// The name of vertex `vertex` (0-based): W for a route of one vertex, else W1 … Wn.
std::string VertexName(std::size_t vertex, std::size_t vertexCount);

} // namespace vz
