/*
 * Answers three questions about pairs of world-space shapes: do they overlap, where is the nearest
 * point, and which x-z move separates them. The 3D path rejects by bounds first, then measures
 * distance between segments and boxes or looks for a separating axis. The push path flattens both
 * shapes to 2D footprints and picks a routine by whether each is round or rectangular. No state is
 * kept between calls, but bounds must match the shape before an overlap or ground push is asked
 * for, since both trust them for early rejection.
 */
#include "PhysicsGeometry.h"

#include <algorithm>
#include <cmath>

namespace engine::detail {
namespace {

// Mostly compared with squared lengths, so a segment shorter than about 0.0003 units is treated as
// a point.
constexpr float EPS = 1e-7f;
// Vertical extents must overlap by more than this for the solver to push: a body resting exactly on
// top of a box is not pushed sideways.
constexpr float VERTICAL_SLOP = 1e-4f;

template <class V>
float Dot(const V& a, const V& b) {
    return glm::dot(a, b);
}

// Closest points of segments p1-q1 and p2-q2 (either may be a point).
template <class V>
void ClosestSegmentSegment(const V& p1, const V& q1, const V& p2, const V& q2, V& c1, V& c2) {
    // Solves for the parameters s and t of the nearest points on the two infinite lines, then
    // clamps them. Clamping t invalidates s, so s is computed again for the end of the second
    // segment that t landed on.
    const V d1 = q1 - p1;
    const V d2 = q2 - p2;
    const V r = p1 - p2;
    const float a = Dot(d1, d1);
    const float e = Dot(d2, d2);
    const float f = Dot(d2, r);
    float s = 0.0f;
    float t = 0.0f;
    if (a <= EPS && e <= EPS) {
        c1 = p1;
        c2 = p2;
        return;
    }
    if (a <= EPS) {
        t = std::clamp(f / e, 0.0f, 1.0f);
    } else {
        const float c = Dot(d1, r);
        if (e <= EPS) {
            s = std::clamp(-c / a, 0.0f, 1.0f);
        } else {
            const float b = Dot(d1, d2);
            const float denom = a * e - b * b;
            // Parallel segments have no unique answer, so s starts at 0 and the t clamp corrects
            // it. For (0,0)-(4,0) and (6,1)-(10,1), t comes out as -1.5 and becomes 0, then s is
            // 24/16 clamped to 1, giving (4,0) and (6,1).
            s = denom > EPS ? std::clamp((b * f - c * e) / denom, 0.0f, 1.0f) : 0.0f;
            t = (b * s + f) / e;
            if (t < 0.0f) {
                t = 0.0f;
                s = std::clamp(-c / a, 0.0f, 1.0f);
            } else if (t > 1.0f) {
                t = 1.0f;
                s = std::clamp((b - c) / a, 0.0f, 1.0f);
            }
        }
    }
    c1 = p1 + d1 * s;
    c2 = p2 + d2 * t;
}

template <class V>
V ClosestOnSegment(const V& a, const V& b, const V& p) {
    const V d = b - a;
    const float l = Dot(d, d);
    if (l <= EPS) return a;
    return a + d * std::clamp(Dot(p - a, d) / l, 0.0f, 1.0f);
}

// ---- boxes in their own frame

glm::vec3 ToBox(const WorldShape& box, const glm::vec3& p) {
    const glm::vec3 d = p - box.p0;
    return {glm::dot(d, box.axis[0]), glm::dot(d, box.axis[1]), glm::dot(d, box.axis[2])};
}

// Inverse of ToBox; both rely on the axes being unit length and perpendicular, which also keeps
// distances equal in the two frames.
glm::vec3 FromBox(const WorldShape& box, const glm::vec3& l) {
    return box.p0 + box.axis[0] * l.x + box.axis[1] * l.y + box.axis[2] * l.z;
}

float DistSqToBox(const glm::vec3& local, const glm::vec3& half) {
    const glm::vec3 k = glm::clamp(local, -half, half);
    const glm::vec3 d = local - k;
    return glm::dot(d, d);
}

// Does segment a-b (box frame) cross the box [-half, half]?
template <class V>
bool SegmentHitsBox(const V& a, const V& b, const V& half) {
    // Intersects the parameter ranges in which the segment lies between each pair of opposite
    // faces. From (-3,0) to (1,0) with half (1,1), x gives [0.5, 1] and y does not restrict it, so
    // the segment hits.
    const V d = b - a;
    float tmin = 0.0f;
    float tmax = 1.0f;
    for (int k = 0; k < static_cast<int>(V::length()); ++k) {
        // Parallel to these faces, the segment is between them over its whole length or not at
        // all; testing that avoids dividing by nearly zero. A segment shrunk to a point becomes a
        // plain inside test this way.
        if (std::abs(d[k]) < EPS) {
            if (std::abs(a[k]) > half[k]) return false;
            continue;
        }
        float t1 = (-half[k] - a[k]) / d[k];
        float t2 = (half[k] - a[k]) / d[k];
        if (t1 > t2) std::swap(t1, t2);
        tmin = std::max(tmin, t1);
        tmax = std::min(tmax, t2);
        if (tmin > tmax) return false;
    }
    return true;
}

// Squared distance from segment a-b (box frame) to the box; golden-section search on a convex function.
float SegmentBoxDistSq(const glm::vec3& a, const glm::vec3& b, const glm::vec3& half) {
    // Crossings must return an exact zero: a round shape of radius 0 overlaps only at distance 0,
    // which the search below might merely approach.
    if (SegmentHitsBox(a, b, half)) return 0.0f;
    const glm::vec3 d = b - a;
    if (glm::dot(d, d) <= EPS) return DistSqToBox(a, half);
    // With this ratio one of the two inner samples lands where the next round needs it, so a round
    // costs one new distance evaluation.
    constexpr float G = 0.6180339887f;
    float lo = 0.0f;
    float hi = 1.0f;
    float x1 = hi - G * (hi - lo);
    float x2 = lo + G * (hi - lo);
    float f1 = DistSqToBox(a + d * x1, half);
    float f2 = DistSqToBox(a + d * x2, half);
    // Forty rounds shrink the interval to about 4e-9 of the segment, finer than float can resolve
    // near 1.
    for (int i = 0; i < 40; ++i) {
        if (f1 < f2) {
            hi = x2;
            x2 = x1;
            f2 = f1;
            x1 = hi - G * (hi - lo);
            f1 = DistSqToBox(a + d * x1, half);
        } else {
            lo = x1;
            x1 = x2;
            f1 = f2;
            x2 = lo + G * (hi - lo);
            f2 = DistSqToBox(a + d * x2, half);
        }
    }
    // The search samples only inside the interval, so the ends are tested separately for a minimum
    // that lies exactly on one.
    return std::min({f1, f2, DistSqToBox(a, half), DistSqToBox(b, half)});
}

// Tries 15 axes: three face normals of each box and the nine cross products of their edges. One
// axis with a gap proves the boxes apart; the comparisons are strict, so contact is no gap.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float r[3][3];
    float absR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            r[i][j] = glm::dot(a.axis[i], b.axis[j]);
            absR[i][j] = std::abs(r[i][j]) + 1e-6f;  // parallel edges give a near-zero cross axis
        }
    const glm::vec3 dt = b.p0 - a.p0;
    // The centre offset is expressed in the frame of a, so the tests below need only r and the
    // half extents.
    const float t[3] = {glm::dot(dt, a.axis[0]), glm::dot(dt, a.axis[1]), glm::dot(dt, a.axis[2])};
    const glm::vec3& ea = a.half;
    const glm::vec3& eb = b.half;
    for (int i = 0; i < 3; ++i) {
        const float rb = eb[0] * absR[i][0] + eb[1] * absR[i][1] + eb[2] * absR[i][2];
        if (std::abs(t[i]) > ea[i] + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        const float ra = ea[0] * absR[0][j] + ea[1] * absR[1][j] + ea[2] * absR[2][j];
        if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + eb[j]) return false;
    }
    for (int i = 0; i < 3; ++i) {
        const int i1 = (i + 1) % 3;
        const int i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            const int j1 = (j + 1) % 3;
            const int j2 = (j + 2) % 3;
            // The cross axis is not normalised: its length scales both radii and the centre
            // distance alike, so the comparison still holds.
            const float ra = ea[i1] * absR[i2][j] + ea[i2] * absR[i1][j];
            const float rb = eb[j1] * absR[i][j2] + eb[j2] * absR[i][j1];
            if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
        }
    }
    return true;
}

// ---- ground-plane footprints

struct Footprint {
    // Selects which fields count: a, b and radius when false, c, u, v and h when true.
    bool rect = false;
    glm::vec2 a{0.0f}, b{0.0f};  // rounded segment
    float radius = 0.0f;
    glm::vec2 c{0.0f};  // rectangle: centre, unit axes, half extents
    glm::vec2 u{1.0f, 0.0f}, v{0.0f, 1.0f};
    glm::vec2 h{0.0f};
};

glm::vec2 Flat(const glm::vec3& p) {
    return {p.x, p.z};
}

Footprint MakeFootprint(const WorldShape& s) {
    Footprint f;
    if (!s.IsBox()) {
        f.a = Flat(s.p0);
        f.b = Flat(s.p1);
        f.radius = s.radius;
        return f;
    }
    f.rect = true;
    f.c = Flat(s.p0);
    glm::vec2 u = Flat(s.axis[0]);
    // The local x axis points straight up or down and has no heading, so the heading comes from
    // local z turned a quarter: z at (0,1) gives u = (1,0).
    if (glm::dot(u, u) < 1e-8f) {
        const glm::vec2 fwd = Flat(s.axis[2]);
        u = {fwd.y, -fwd.x};
    }
    if (glm::dot(u, u) < 1e-8f) u = {1.0f, 0.0f};
    f.u = glm::normalize(u);
    f.v = {-f.u.y, f.u.x};
    // Each box axis adds its shadow to both extents, so a tilted box is still covered. A box of
    // half (1,2,1) rolled 90 degrees about z gets h = (2,1).
    for (int i = 0; i < 3; ++i) {
        const glm::vec2 ax = Flat(s.axis[i]);
        f.h.x += s.half[i] * std::abs(glm::dot(ax, f.u));
        f.h.y += s.half[i] * std::abs(glm::dot(ax, f.v));
    }
    return f;
}

glm::vec2 Fallback(const glm::vec2& from, const glm::vec2& to) {
    const glm::vec2 d = to - from;
    const float l = glm::length(d);
    return l > 1e-6f ? d / l : glm::vec2(1.0f, 0.0f);
}

bool PushRoundRound(const Footprint& body, const Footprint& solid, glm::vec2& push) {
    glm::vec2 cb, cs;
    ClosestSegmentSegment(body.a, body.b, solid.a, solid.b, cb, cs);
    const float d = glm::length(cb - cs);
    const float reach = body.radius + solid.radius;
    if (d >= reach) return false;
    // The normal points from solid to body. Where the axes cross or meet there is no such
    // direction, so the midpoints supply one, and +x if those coincide too. Two circles of radius
    // 1 at distance 1.5 give a push of 0.5.
    const glm::vec2 n =
        d > 1e-6f ? (cb - cs) / d : Fallback((solid.a + solid.b) * 0.5f, (body.a + body.b) * 0.5f);
    push = n * (reach - d);
    return true;
}

// Moves the rounded segment `round` out of the rectangle `rect`.
bool PushRoundOutOfRect(const Footprint& round, const Footprint& rect, glm::vec2& push) {
    auto toRect = [&](const glm::vec2& p) {
        const glm::vec2 d = p - rect.c;
        return glm::vec2(glm::dot(d, rect.u), glm::dot(d, rect.v));
    };
    const glm::vec2 a = toRect(round.a);
    const glm::vec2 b = toRect(round.b);
    const glm::vec2& h = rect.h;
    const float r = round.radius;
    glm::vec2 local{0.0f};
    // When the two do not cross, the nearest pair includes a segment end or a rectangle corner, so
    // two ends and four corners are enough to test.
    if (!SegmentHitsBox(a, b, h)) {
        glm::vec2 onRound = a;
        glm::vec2 onRect = glm::clamp(a, -h, h);
        float best = glm::dot(onRound - onRect, onRound - onRect);
        auto consider = [&](const glm::vec2& pr, const glm::vec2& pq) {
            const float d2 = glm::dot(pr - pq, pr - pq);
            if (d2 < best) {
                best = d2;
                onRound = pr;
                onRect = pq;
            }
        };
        consider(b, glm::clamp(b, -h, h));
        for (const glm::vec2 corner :
             {glm::vec2(h.x, h.y), glm::vec2(-h.x, h.y), glm::vec2(h.x, -h.y), glm::vec2(-h.x, -h.y)})
            consider(ClosestOnSegment(a, b, corner), corner);
        const float d = std::sqrt(best);
        if (d >= r) return false;
        const glm::vec2 n = d > 1e-6f ? (onRound - onRect) / d : Fallback(glm::vec2(0.0f), onRound);
        local = n * (r - d);
    } else {
        // Crossing the rectangle: the shortest way out along its axes or the segment's normal.
        glm::vec2 axes[3] = {{1.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.0f}};
        int axisCount = 2;
        const glm::vec2 d = b - a;
        // A point has no normal. Counting the zero axis anyway would offer a move of length zero
        // as a candidate with cost r, and could win without separating anything.
        if (glm::dot(d, d) > EPS) axes[axisCount++] = glm::normalize(glm::vec2(-d.y, d.x));
        float best = 1e30f;
        for (int i = 0; i < axisCount; ++i) {
            const glm::vec2 L = axes[i];
            const float sMin = std::min(glm::dot(a, L), glm::dot(b, L)) - r;
            const float sMax = std::max(glm::dot(a, L), glm::dot(b, L)) + r;
            const float e = h.x * std::abs(L.x) + h.y * std::abs(L.y);
            // With h.x = 2, a circle at x = 1.5 and r = 0.5 spans 1 to 2: up is 2 - 1 = 1 and down
            // is 2 + 2 = 4, so it leaves by +1 along x.
            const float up = e - sMin;    // move along +L until the round's low end clears the rect
            const float down = sMax + e;  // move along -L until its high end clears it
            if (up < best) {
                best = up;
                local = L * up;
            }
            if (down < best) {
                best = down;
                local = -L * down;
            }
        }
    }
    push = rect.u * local.x + rect.v * local.y;
    return true;
}

// The axis of least overlap gives the shortest way out. push is written while axes are still being
// tested, so its value means nothing when the result is false.
bool PushRectRect(const Footprint& body, const Footprint& solid, glm::vec2& push) {
    const glm::vec2 axes[4] = {body.u, body.v, solid.u, solid.v};
    const glm::vec2 dc = body.c - solid.c;
    float best = 1e30f;
    for (const glm::vec2& L : axes) {
        const float eb = body.h.x * std::abs(glm::dot(body.u, L)) + body.h.y * std::abs(glm::dot(body.v, L));
        const float es =
            solid.h.x * std::abs(glm::dot(solid.u, L)) + solid.h.y * std::abs(glm::dot(solid.v, L));
        const float dist = glm::dot(dc, L);
        const float overlap = eb + es - std::abs(dist);
        if (overlap <= 0.0f) return false;
        if (overlap < best) {
            best = overlap;
            // dist is measured from solid to body, so its sign sends the body away: half widths of
            // 1 and dist -1.5 overlap by 0.5 and push by -0.5 along L. Equal centres go along +L.
            push = L * (dist < 0.0f ? -overlap : overlap);
        }
    }
    return true;
}

}  // namespace

// A move changes neither size nor orientation, so shifting the bounds is enough and ComputeBounds
// need not run again.
void WorldShape::Translate(const glm::vec3& d) {
    p0 += d;
    p1 += d;
    bounds.min += d;
    bounds.max += d;
}

void WorldShape::ComputeBounds() {
    if (IsBox()) {
        glm::vec3 e{0.0f};
        // Sums the reach of the box axes along each world axis. A unit half-extent box yawed 45
        // degrees reaches 0.707 + 0.707 = 1.414 on x and z.
        for (int i = 0; i < 3; ++i) e += glm::abs(axis[i]) * half[i];
        bounds = {p0 - e, p0 + e};
    } else {
        bounds = {glm::min(p0, p1) - glm::vec3(radius), glm::max(p0, p1) + glm::vec3(radius)};
    }
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    if (!a.bounds.Intersects(b.bounds)) return false;
    if (a.IsBox() && b.IsBox()) return BoxBox(a, b);
    if (a.IsBox() || b.IsBox()) {
        const WorldShape& box = a.IsBox() ? a : b;
        const WorldShape& round = a.IsBox() ? b : a;
        const float d2 = SegmentBoxDistSq(ToBox(box, round.p0), ToBox(box, round.p1), box.half);
        return d2 <= round.radius * round.radius;
    }
    glm::vec3 ca, cb;
    ClosestSegmentSegment(a.p0, a.p1, b.p0, b.p1, ca, cb);
    const float reach = a.radius + b.radius;
    return glm::dot(ca - cb, ca - cb) <= reach * reach;
}

glm::vec3 ClosestPoint(const WorldShape& s, const glm::vec3& point) {
    if (s.IsBox()) return FromBox(s, glm::clamp(ToBox(s, point), -s.half, s.half));
    const glm::vec3 q = ClosestOnSegment(s.p0, s.p1, point);
    const glm::vec3 d = point - q;
    const float l = glm::length(d);
    // A point inside the shape is its own answer. This also catches l = 0, which would divide by
    // zero below.
    if (l <= s.radius) return point;
    return q + d * (s.radius / l);
}

bool GroundPush(const WorldShape& body, const WorldShape& solid, glm::vec2& push) {
    // A false result leaves push unwritten or meaningless, so callers must check it before using
    // push.
    if (body.bounds.min.y >= solid.bounds.max.y - VERTICAL_SLOP ||
        solid.bounds.min.y >= body.bounds.max.y - VERTICAL_SLOP)
        return false;
    return FootprintPush(body, solid, push);
}

bool FootprintPush(const WorldShape& body, const WorldShape& solid, glm::vec2& push) {
    const Footprint fb = MakeFootprint(body);
    const Footprint fs = MakeFootprint(solid);
    if (!fb.rect && !fs.rect) return PushRoundRound(fb, fs, push);
    if (!fb.rect) return PushRoundOutOfRect(fb, fs, push);
    if (!fs.rect) {
        // The routine moves the round shape, here the solid, so the roles are swapped and the move
        // negated: shifting the body the opposite way separates them equally.
        if (!PushRoundOutOfRect(fs, fb, push)) return false;
        push = -push;
        return true;
    }
    return PushRectRect(fb, fs, push);
}

}  // namespace engine::detail
