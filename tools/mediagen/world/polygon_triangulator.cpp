#include "world/polygon_triangulator.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <stdexcept>

namespace mediagen::world {
namespace {

bool Inside(const std::vector<Vec2f>& poly, Vec2f p) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vec2f a = poly[i], b = poly[j];
    if ((a.y > p.y) != (b.y > p.y) && p.x < (b.x - a.x) * (p.y - a.y) / (b.y - a.y) + a.x) in = !in;
  }
  return in;
}

bool InTriangle(Vec2f p, Vec2f a, Vec2f b, Vec2f c) {
  return Cross2(b - a, p - a) >= 0 && Cross2(c - b, p - b) >= 0 && Cross2(a - c, p - c) >= 0;
}

// Splices `hole` (clockwise) into `ring` (counter-clockwise, indices into pts) through a
// bridge from the hole's rightmost point to a ring vertex it can see.
void Bridge(std::vector<int>& ring, const std::vector<int>& hole, const std::vector<Vec2f>& pts) {
  std::size_t hm = 0;
  for (std::size_t i = 1; i < hole.size(); ++i)
    if (pts[static_cast<std::size_t>(hole[i])].x > pts[static_cast<std::size_t>(hole[hm])].x) hm = i;
  const Vec2f m = pts[static_cast<std::size_t>(hole[hm])];

  // Nearest edge hit by the ray from m towards +x.
  float bestX = std::numeric_limits<float>::max();
  std::size_t bestEdge = ring.size();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec2f a = pts[static_cast<std::size_t>(ring[i])], b = pts[static_cast<std::size_t>(ring[(i + 1) % ring.size()])];
    if ((a.y > m.y) == (b.y > m.y) && a.y != m.y && b.y != m.y) continue;
    if (a.y == b.y) continue;
    if (std::min(a.y, b.y) > m.y || std::max(a.y, b.y) < m.y) continue;
    const float x = a.x + (m.y - a.y) * (b.x - a.x) / (b.y - a.y);
    if (x >= m.x && x < bestX) {
      bestX = x;
      bestEdge = i;
    }
  }
  if (bestEdge == ring.size()) throw std::runtime_error("triangulator: hole outside its outline");
  const std::size_t ia = bestEdge, ib = (bestEdge + 1) % ring.size();
  std::size_t cand = pts[static_cast<std::size_t>(ring[ia])].x > pts[static_cast<std::size_t>(ring[ib])].x ? ia : ib;
  const Vec2f hit{bestX, m.y};
  const Vec2f p = pts[static_cast<std::size_t>(ring[cand])];
  // A ring vertex inside the triangle (m, hit, p) would block the view: take the one with the
  // smallest angle to the ray instead.
  float bestAngle = std::numeric_limits<float>::max();
  for (std::size_t i = 0; i < ring.size(); ++i) {
    const Vec2f q = pts[static_cast<std::size_t>(ring[i])];
    if (i == cand || q.x < m.x) continue;
    const bool inside = (hit.y >= p.y) ? InTriangle(q, m, hit, p) || InTriangle(q, m, p, hit)
                                        : InTriangle(q, m, p, hit) || InTriangle(q, m, hit, p);
    if (!inside) continue;
    const float angle = std::atan2(std::fabs(q.y - m.y), q.x - m.x);
    if (angle < bestAngle || (angle == bestAngle && q.x < pts[static_cast<std::size_t>(ring[cand])].x)) {
      bestAngle = angle;
      cand = i;
    }
  }
  std::vector<int> out;
  out.reserve(ring.size() + hole.size() + 2);
  for (std::size_t i = 0; i <= cand; ++i) out.push_back(ring[i]);
  for (std::size_t k = 0; k <= hole.size(); ++k) out.push_back(hole[(hm + k) % hole.size()]);
  out.push_back(ring[cand]);
  for (std::size_t i = cand + 1; i < ring.size(); ++i) out.push_back(ring[i]);
  ring = std::move(out);
}

void ClipEars(std::vector<int> ring, const std::vector<Vec2f>& pts, std::vector<std::array<int, 3>>& tris) {
  auto P = [&](int i) { return pts[static_cast<std::size_t>(i)]; };
  std::size_t guard = 0;
  while (ring.size() > 3) {
    const std::size_t n = ring.size();
    bool clipped = false;
    for (std::size_t i = 0; i < n && !clipped; ++i) {
      const int ia = ring[(i + n - 1) % n], ib = ring[i], ic = ring[(i + 1) % n];
      const Vec2f a = P(ia), b = P(ib), c = P(ic);
      if (Cross2(b - a, c - b) <= 0) continue;  // reflex or flat
      bool blocked = false;
      for (std::size_t k = 0; k < n && !blocked; ++k) {
        const int iq = ring[k];
        const Vec2f q = P(iq);
        if (iq == ia || iq == ib || iq == ic) continue;
        if ((q.x == a.x && q.y == a.y) || (q.x == b.x && q.y == b.y) || (q.x == c.x && q.y == c.y)) continue;
        if (InTriangle(q, a, b, c)) blocked = true;
      }
      if (blocked) continue;
      tris.push_back({ia, ib, ic});
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(i));
      clipped = true;
    }
    if (!clipped) {
      // Only flat or degenerate corners left: drop one without a triangle.
      std::size_t drop = 0;
      for (std::size_t i = 0; i < n; ++i) {
        const Vec2f a = P(ring[(i + n - 1) % n]), b = P(ring[i]), c = P(ring[(i + 1) % n]);
        if (std::fabs(Cross2(b - a, c - b)) < 1e-9f) {
          drop = i;
          break;
        }
      }
      ring.erase(ring.begin() + static_cast<std::ptrdiff_t>(drop));
    }
    if (++guard > 100000) throw std::runtime_error("triangulator: no progress");
  }
  if (ring.size() == 3 && Cross2(P(ring[1]) - P(ring[0]), P(ring[2]) - P(ring[1])) > 0)
    tris.push_back({ring[0], ring[1], ring[2]});
}

}  // namespace

float SignedArea(const std::vector<Vec2f>& contour) {
  double sum = 0;
  for (std::size_t i = 0, j = contour.size() - 1; i < contour.size(); j = i++)
    sum += static_cast<double>(contour[j].x) * contour[i].y - static_cast<double>(contour[i].x) * contour[j].y;
  return static_cast<float>(sum * 0.5);
}

std::vector<std::vector<Vec2f>> OrientContours(const std::vector<std::vector<Vec2f>>& contours) {
  std::vector<std::vector<Vec2f>> out;
  for (std::size_t c = 0; c < contours.size(); ++c) {
    if (contours[c].size() < 3) continue;
    int depth = 0;
    for (std::size_t o = 0; o < contours.size(); ++o)
      if (o != c && contours[o].size() >= 3 && Inside(contours[o], contours[c][0])) ++depth;
    std::vector<Vec2f> pts = contours[c];
    if ((SignedArea(pts) > 0) == (depth % 2 == 1)) std::reverse(pts.begin(), pts.end());
    out.push_back(std::move(pts));
  }
  return out;
}

Triangulation TriangulateContours(const std::vector<std::vector<Vec2f>>& contours) {
  Triangulation out;
  std::vector<std::vector<int>> rings;
  std::vector<bool> isHole;
  for (std::size_t c = 0; c < contours.size(); ++c) {
    if (contours[c].size() < 3) continue;
    int depth = 0;
    for (std::size_t o = 0; o < contours.size(); ++o)
      if (o != c && contours[o].size() >= 3 && Inside(contours[o], contours[c][0])) ++depth;
    const bool hole = depth % 2 == 1;
    std::vector<Vec2f> pts = contours[c];
    // Outlines counter-clockwise, holes clockwise.
    if ((SignedArea(pts) > 0) == hole) std::reverse(pts.begin(), pts.end());
    std::vector<int> ring;
    for (const Vec2f& p : pts) {
      ring.push_back(static_cast<int>(out.points.size()));
      out.points.push_back(p);
    }
    rings.push_back(std::move(ring));
    isHole.push_back(hole);
  }
  auto ringPoly = [&](const std::vector<int>& ring) {
    std::vector<Vec2f> poly;
    for (int i : ring) poly.push_back(out.points[static_cast<std::size_t>(i)]);
    return poly;
  };
  for (std::size_t r = 0; r < rings.size(); ++r) {
    if (isHole[r]) continue;
    const std::vector<Vec2f> outline = ringPoly(rings[r]);
    std::vector<std::size_t> holes;
    for (std::size_t h = 0; h < rings.size(); ++h) {
      if (!isHole[h] || !Inside(outline, out.points[static_cast<std::size_t>(rings[h][0])])) continue;
      // The hole belongs to the innermost outline around it.
      bool nearer = false;
      for (std::size_t o = 0; o < rings.size(); ++o)
        if (o != r && !isHole[o] && Inside(ringPoly(rings[o]), out.points[static_cast<std::size_t>(rings[h][0])]) &&
            Inside(outline, out.points[static_cast<std::size_t>(rings[o][0])]))
          nearer = true;
      if (!nearer) holes.push_back(h);
    }
    auto maxX = [&](std::size_t h) {
      float m = -std::numeric_limits<float>::max();
      for (int i : rings[h]) m = std::max(m, out.points[static_cast<std::size_t>(i)].x);
      return m;
    };
    std::stable_sort(holes.begin(), holes.end(), [&](std::size_t a, std::size_t b) { return maxX(a) > maxX(b); });
    std::vector<int> ring = rings[r];
    for (std::size_t h : holes) Bridge(ring, rings[h], out.points);
    ClipEars(std::move(ring), out.points, out.triangles);
  }
  return out;
}

}  // namespace mediagen::world
