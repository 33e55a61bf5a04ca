#include "pens/StrokeGeometry.h"

#include "core/CairoPtr.h"
#include "geometry/DeviceRange.h"
#include "geometry/Flattening.h"

#include <algorithm>
#include <cmath>

namespace Gdiplus::detail {
namespace {

struct Vec {
    double x = 0.0, y = 0.0;
};
Vec operator+(Vec a, Vec b) {
    return {a.x + b.x, a.y + b.y};
}
Vec operator-(Vec a, Vec b) {
    return {a.x - b.x, a.y - b.y};
}
Vec operator*(Vec a, double s) {
    return {a.x * s, a.y * s};
}
double dot(Vec a, Vec b) {
    return a.x * b.x + a.y * b.y;
}
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double length(Vec a) {
    return std::sqrt(dot(a, a));
}
Vec unit(Vec a) {
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : Vec{};
}
Vec normal(Vec d) {
    return {-d.y, d.x};
}

struct Polyline {
    std::vector<Vec> points;
    bool closed = false;
    // Arc length from the start of the figure this one was cut from (the
    // dash pattern runs on across the cuts).
    double arcStart = 0.0;
};

// Dash periods below this many device pixels draw solid with the pattern's
// coverage, as Cairo approximates dashes below its tolerance.
constexpr double kMinDashPeriod = 0.25;

// Largest stretch of cr's user → device matrix (its larger singular value).
double maxStretch(const Affine& m) {
    const double a = m.m11, b = m.m12, c = m.m21, d = m.m22;
    const double s = a * a + b * b + c * c + d * d;
    const double det = a * d - b * c;
    return std::sqrt((s + std::sqrt(std::max(0.0, s * s - 4.0 * det * det))) / 2.0);
}

// Flattened figures of the current cairo path, in user space, with repeated
// points removed.
std::vector<Polyline> flatten(cairo_t* cr) {
    std::vector<Polyline> out;
    auto moveTo = [&](double x, double y) {
        out.emplace_back();
        out.back().points.push_back({x, y});
    };
    auto lineTo = [&](double x, double y) {
        const Vec p{x, y};
        if (out.empty()) {
            out.emplace_back();
        }
        if (out.back().points.empty() || length(p - out.back().points.back()) > 1e-9) {
            out.back().points.push_back(p);
        }
    };
    auto close = [&] {
        if (!out.empty()) {
            Polyline& f = out.back();
            if (f.points.size() > 1 && length(f.points.front() - f.points.back()) <= 1e-9) {
                f.points.pop_back();
            }
            f.closed = true;
            // Cairo starts an implicit figure at the same point after a close.
            const Vec start = f.points.front();
            out.emplace_back();
            out.back().points.push_back(start);
        }
    };
    if (!readFlatPath(cr, moveTo, lineTo, close)) {
        return out;
    }
    std::erase_if(out, [](const Polyline& f) { return f.points.size() < 2 && !f.closed; });
    return out;
}

enum class EndKind { Start, End, Dash };

// Where the closed shapes of a stroke go (stroke space): Cairo's current
// path, or a device outline of its own.
class ShapeSink {
public:
    virtual ~ShapeSink() = default;
    virtual void polygon(std::initializer_list<Vec> pts) = 0;
    virtual void circle(Vec centre, double radius) = 0;
};

class CairoShapes final : public ShapeSink {
public:
    explicit CairoShapes(cairo_t* cr) : cr_(cr) {}
    void polygon(std::initializer_list<Vec> pts) override {
        bool first = true;
        for (const Vec& v : pts) {
            if (first) {
                cairo_move_to(cr_, v.x, v.y);
                first = false;
            } else {
                cairo_line_to(cr_, v.x, v.y);
            }
        }
        cairo_close_path(cr_);
    }
    void circle(Vec centre, double radius) override {
        cairo_new_sub_path(cr_);
        cairo_arc(cr_, centre.x, centre.y, radius, 0.0, 2.0 * M_PI);
        cairo_close_path(cr_);
    }

private:
    cairo_t* cr_;
};

Vec mapped(const Affine& m, Vec p) {
    double x = p.x, y = p.y;
    m.apply(x, y);
    return {x, y};
}

// Shapes mapped to device space in double precision, each turned to wind
// positively, so that a nonzero fill gives their union.
class DeviceShapes final : public ShapeSink {
public:
    DeviceShapes(const Affine& toDevice, DeviceOutline& out) : toDevice_(toDevice), out_(out) {}
    void polygon(std::initializer_list<Vec> pts) override { add(pts.begin(), pts.size(), false); }
    void polygon(const std::vector<Vec>& pts) { add(pts.data(), pts.size(), false); }
    void circle(Vec c, double r) override {
        // Four quarter arcs; their control polygon winds as the circle does.
        const double q = r * kQuarterArcKappa;
        const Vec pts[13] = {{c.x + r, c.y}, {c.x + r, c.y + q}, {c.x + q, c.y + r},
                             {c.x, c.y + r}, {c.x - q, c.y + r}, {c.x - r, c.y + q},
                             {c.x - r, c.y}, {c.x - r, c.y - q}, {c.x - q, c.y - r},
                             {c.x, c.y - r}, {c.x + q, c.y - r}, {c.x + r, c.y - q},
                             {c.x + r, c.y}};
        add(pts, 13, true);
    }

private:
    void add(const Vec* pts, size_t n, bool curves) {
        if (n < 3) {
            return;
        }
        std::vector<DevicePoint> d(n);
        double area2 = 0.0;
        for (size_t i = 0; i < n; ++i) {
            const Vec v = mapped(toDevice_, pts[i]);
            d[i] = {v.x, v.y};
        }
        for (size_t i = 0; i < n; ++i) {
            const DevicePoint& a = d[i];
            const DevicePoint& b = d[(i + 1) % n];
            area2 += a.x * b.y - b.x * a.y;
        }
        if (area2 < 0.0) {
            std::reverse(d.begin(), d.end());
        }
        for (size_t i = 0; i < n; ++i) {
            out_.points.push_back(d[i]);
            out_.types.push_back(i == 0   ? PathPointTypeStart
                                 : curves ? PathPointTypeBezier
                                          : PathPointTypeLine);
        }
        out_.types.back() |= PathPointTypeCloseSubpath;
    }

    const Affine& toDevice_;
    DeviceOutline& out_;
};

class Extras {
public:
    Extras(ShapeSink& sink, const StrokeStyle& s) : sink_(sink), style_(s), h_(s.width / 2.0) {}

    // A cap at point e whose outward direction is d (unit).
    void cap(Vec e, Vec d, EndKind kind) {
        const int shape = capShape(kind);
        const Vec n = normal(d);
        const Vec back = d * (-0.5 * h_); // overlap into the line: no seam
        switch (shape) {
        case 1: // square
            polygon(
                {e + n * h_ + back, e + n * h_ + d * h_, e - n * h_ + d * h_, e - n * h_ + back});
            break;
        case 2: // round
            sink_.circle(e, h_);
            break;
        case 3: // triangle
            polygon({e + n * h_ + back, e + n * h_, e + d * h_, e - n * h_, e - n * h_ + back});
            break;
        default:
            break;
        }
    }

    // The part of a mitre beyond Cairo's bevel, clipped at limit × width from
    // the inner corner, for the join at p between directions d1 (in) and d2 (out).
    void miter(Vec p, Vec d1, Vec d2) {
        if (style_.join != LineJoinMiter) {
            return;
        }
        const double turn = cross(d1, d2);
        const double cosTheta = -dot(d1, d2); // interior angle between the segments
        if (std::fabs(turn) < 1e-12 || cosTheta <= -1.0 + 1e-12) {
            return;
        }
        const double sinHalf = std::sqrt(std::max(0.0, (1.0 - cosTheta) / 2.0));
        if (sinHalf <= 1e-9 || 1.0 / sinHalf <= style_.miterLimit) {
            return; // within the limit: Cairo drew the full mitre
        }
        const double side = turn > 0.0 ? -1.0 : 1.0; // outer side of the turn
        const Vec n1 = normal(d1) * side, n2 = normal(d2) * side;
        const Vec m = unit(n1 + n2); // mitre direction, outward
        const Vec a = p + n1 * h_, b = p + n2 * h_;
        const Vec inner = p - m * (h_ / sinHalf);
        const Vec c = inner + m * (style_.miterLimit * style_.width);
        const double da = dot(d1, m), db = dot(d2 * -1.0, m);
        if (da <= 1e-12 || db <= 1e-12) {
            return;
        }
        const double sa = dot(c - a, m) / da, sb = dot(c - b, m) / db;
        if (sa <= 0.0 || sb <= 0.0) {
            return;
        }
        polygon({p, a, a + d1 * sa, b - d2 * sb, b});
    }

    // A dash shorter than the caps: a circle or diamond of size w at e.
    void shortDash(Vec e, Vec d) {
        if (style_.dashCap == DashCapRound) {
            cap(e, d, EndKind::Dash);
        } else if (style_.dashCap == DashCapTriangle) {
            const Vec n = normal(d);
            polygon({e + d * h_, e + n * h_, e - d * h_, e - n * h_});
        }
    }

private:
    int capShape(EndKind kind) const {
        if (kind == EndKind::Dash) {
            return style_.dashCap == DashCapRound ? 2 : style_.dashCap == DashCapTriangle ? 3 : 0;
        }
        const LineCap c = kind == EndKind::Start ? style_.startCap : style_.endCap;
        switch (c) {
        case LineCapSquare:
        case LineCapSquareAnchor:
            return 1;
        case LineCapRound:
        case LineCapRoundAnchor:
            return 2;
        case LineCapTriangle:
        case LineCapDiamondAnchor:
        case LineCapArrowAnchor:
            return 3;
        default:
            return 0;
        }
    }
    void polygon(std::initializer_list<Vec> pts) { sink_.polygon(pts); }

    ShapeSink& sink_;
    const StrokeStyle& style_;
    double h_;
};

// Appends the polyline and its joins over the mitre limit.
void appendPolyline(cairo_t* cr, const std::vector<Vec>& pts, bool closed) {
    cairo_move_to(cr, pts[0].x, pts[0].y);
    for (size_t i = 1; i < pts.size(); ++i) {
        cairo_line_to(cr, pts[i].x, pts[i].y);
    }
    if (closed) {
        cairo_close_path(cr);
    }
}

void addJoins(Extras& extras, const std::vector<Vec>& pts, bool closed) {
    const size_t n = pts.size();
    if (n < 3 && !(closed && n >= 2)) {
        return;
    }
    for (size_t i = 0; i < n; ++i) {
        if (!closed && (i == 0 || i == n - 1)) {
            continue;
        }
        const Vec prev = pts[(i + n - 1) % n], cur = pts[i], next = pts[(i + 1) % n];
        extras.miter(cur, unit(cur - prev), unit(next - cur));
    }
}

// What GDI+ adds to a solid figure: its joins and, on an open one, its caps.
void addJoinsAndCaps(Extras& extras, const Polyline& f) {
    addJoins(extras, f.points, f.closed);
    if (!f.closed) {
        const Vec& p0 = f.points[0];
        const Vec& p1 = f.points[1];
        const Vec& q0 = f.points[f.points.size() - 2];
        const Vec& q1 = f.points.back();
        extras.cap(p0, unit(p0 - p1), EndKind::Start);
        extras.cap(q1, unit(q1 - q0), EndKind::End);
    }
}

// Arc-length helpers on one polyline (closed ones include the closing segment).
struct Measured {
    std::vector<Vec> pts;
    std::vector<double> at; // arc length at each point
    double total = 0.0;
};

Measured measure(const Polyline& f) {
    Measured m;
    m.pts = f.points;
    if (f.closed) {
        m.pts.push_back(f.points.front());
    }
    m.at.push_back(0.0);
    for (size_t i = 1; i < m.pts.size(); ++i) {
        m.total += length(m.pts[i] - m.pts[i - 1]);
        m.at.push_back(m.total);
    }
    return m;
}

// Point and unit direction at arc length s; the cursor moves from where the
// last query left it, so that walking a long outline costs its length once.
class Walker {
public:
    explicit Walker(const Measured& m) : m_(m) {}

    std::pair<Vec, Vec> at(double s) {
        seek(s);
        const double seg = m_.at[i_] - m_.at[i_ - 1];
        const double t = seg > 0.0 ? std::clamp((s - m_.at[i_ - 1]) / seg, 0.0, 1.0) : 0.0;
        const Vec d = unit(m_.pts[i_] - m_.pts[i_ - 1]);
        return {m_.pts[i_ - 1] + (m_.pts[i_] - m_.pts[i_ - 1]) * t, d};
    }

    std::vector<Vec> slice(double a, double b) {
        std::vector<Vec> out;
        out.push_back(at(a).first);
        for (size_t k = i_; k + 1 < m_.pts.size() && m_.at[k] < b; ++k) {
            if (m_.at[k] > a) {
                out.push_back(m_.pts[k]);
            }
        }
        out.push_back(at(b).first);
        return out;
    }

private:
    // The first i >= 1 with at[i] >= s (the last one when none is).
    void seek(double s) {
        while (i_ + 1 < m_.pts.size() && m_.at[i_] < s) {
            ++i_;
        }
        while (i_ > 1 && m_.at[i_ - 1] >= s) {
            --i_;
        }
    }

    const Measured& m_;
    size_t i_ = 1;
};

// Device-space box beyond which no part of a stroke can show.
struct CullBox {
    double x0, y0, x1, y1;
    bool outsideOneEdge(const Vec* pts, size_t n) const {
        auto all = [&](auto pred) { return std::all_of(pts, pts + n, pred); };
        return all([&](Vec p) { return p.x <= x0; }) || all([&](Vec p) { return p.x >= x1; }) ||
               all([&](Vec p) { return p.y <= y0; }) || all([&](Vec p) { return p.y >= y1; });
    }
    // The parameter interval of a → b inside the box (Liang–Barsky); false
    // when none.
    bool clip(Vec a, Vec b, double& t0, double& t1) const {
        t0 = 0.0;
        t1 = 1.0;
        const Vec d = b - a;
        auto edge = [&](double p, double q) {
            if (p == 0.0) {
                return q >= 0.0;
            }
            const double r = q / p;
            if (p < 0.0) {
                t0 = std::max(t0, r);
            } else {
                t1 = std::min(t1, r);
            }
            return t0 <= t1;
        };
        return edge(-d.x, a.x - x0) && edge(d.x, x1 - a.x) && edge(-d.y, a.y - y0) &&
               edge(d.y, y1 - a.y);
    }
};

// The stretches of arc length along m whose points lie in visible (device
// space), merged and in order.
std::vector<std::pair<double, double>> visibleStretches(const Measured& m, const Affine& toDevice,
                                                        const CullBox& visible) {
    std::vector<std::pair<double, double>> out;
    for (size_t i = 1; i < m.pts.size(); ++i) {
        double t0 = 0.0, t1 = 1.0;
        if (!visible.clip(mapped(toDevice, m.pts[i - 1]), mapped(toDevice, m.pts[i]), t0, t1)) {
            continue;
        }
        const double seg = m.at[i] - m.at[i - 1];
        const double a = m.at[i - 1] + seg * t0, b = m.at[i - 1] + seg * t1;
        if (!out.empty() && a <= out.back().second) {
            out.back().second = std::max(out.back().second, b);
        } else {
            out.emplace_back(a, b);
        }
    }
    return out;
}

// Appends the dash pieces of figures and their extras to cr's path; returns
// the number of pieces. Only pieces that reach into visible (device space:
// what the stroke can paint, grown by the pen's reach) are built; the
// pattern is stepped over the rest. Past budget pieces the rest of the
// visible outline goes to rest instead, to be drawn solid.
template <class AddPiece>
size_t strokeDashed(AddPiece&& addPiece, const std::vector<Polyline>& figures,
                    const StrokeStyle& style, Extras& extras, std::vector<Polyline>& rest,
                    const Affine& toDevice, const CullBox& visible, size_t budget) {
    const double h = style.width / 2.0;
    const bool shortenDashEnds = style.dashCap != DashCapFlat;
    double period = 0.0;
    for (double d : style.dashes) {
        period += d;
    }
    size_t pieces = 0;
    for (const Polyline& f : figures) {
        const Measured m = measure(f);
        if (m.total <= 0.0) {
            continue;
        }
        const std::vector<std::pair<double, double>> stretches =
            visibleStretches(m, toDevice, visible);
        if (stretches.empty()) {
            continue;
        }
        Walker walk(m);
        if (pieces >= budget) {
            for (const auto& [a, b] : stretches) {
                Polyline part;
                part.points = walk.slice(a, b);
                rest.push_back(std::move(part));
            }
            continue;
        }
        // The pattern restarts at every figure, shifted by the offset.
        const double shift = style.dashOffset + f.arcStart;
        // The dash that holds arc length s: its index and where it starts.
        auto dashAt = [&](double s, size_t& index, double& start) {
            double phase = std::fmod(shift + s, period);
            if (phase < 0.0) {
                phase += period;
            }
            index = 0;
            while (index + 1 < style.dashes.size() && phase >= style.dashes[index]) {
                phase -= style.dashes[index];
                ++index;
            }
            start = s - phase;
        };
        const bool cutStart = f.arcStart > 0.0;
        size_t index = 0;
        double start = 0.0; // at or before 0: the dash begins before the figure
        dashAt(0.0, index, start);
        double s = 0.0;
        double left = style.dashes[index] + start;
        size_t stretch = 0;
        size_t jumped = stretches.size(); // the stretch last jumped to
        while (s < m.total) {
            while (stretch < stretches.size() && s >= stretches[stretch].second) {
                ++stretch;
            }
            if (stretch == stretches.size()) {
                break; // nothing of the figure shows beyond s
            }
            if (s + left < stretches[stretch].first && jumped != stretch) {
                // Over the hidden stretch to the dash holding the start of
                // the visible one, whole (it may begin before the stretch).
                jumped = stretch;
                dashAt(stretches[stretch].first, index, start);
                const double end = start + style.dashes[index];
                s = std::max(s, start);
                left = std::max(end - s, 0.0);
            }
            if (pieces >= budget) {
                for (size_t k = stretch; k < stretches.size(); ++k) {
                    Polyline tail;
                    tail.points = walk.slice(std::max(s, stretches[k].first), stretches[k].second);
                    rest.push_back(std::move(tail));
                }
                break;
            }
            const double e = std::min(m.total, s + left);
            if (index % 2 == 0 && e > s) {
                ++pieces;
                const bool atStart = !f.closed && !cutStart && s <= 0.0;
                const bool atEnd = !f.closed && e >= m.total;
                const EndKind startKind = atStart ? EndKind::Start : EndKind::Dash;
                const EndKind endKind = atEnd ? EndKind::End : EndKind::Dash;
                const double a = s + (!atStart && shortenDashEnds ? h : 0.0);
                const double b = e - (!atEnd && shortenDashEnds ? h : 0.0);
                if (b > a) {
                    const std::vector<Vec> piece = walk.slice(a, b);
                    addPiece(piece);
                    addJoins(extras, piece, false);
                    const auto [p0, d0] = walk.at(a);
                    const auto [p1, d1] = walk.at(b);
                    extras.cap(p0, d0 * -1.0, startKind);
                    extras.cap(p1, d1, endKind);
                } else {
                    const auto [p, d] = walk.at((s + e) / 2.0);
                    extras.shortDash(p, d);
                }
            }
            s = e;
            index = (index + 1) % style.dashes.size();
            left = style.dashes[index];
        }
    }
    return pieces;
}

// The fraction of an outline that the dash pattern covers (dash caps other
// than flat keep each dash at least a width long).
double dashCoverage(const StrokeStyle& style) {
    double on = 0.0, period = 0.0;
    for (size_t i = 0; i < style.dashes.size(); ++i) {
        period += style.dashes[i];
        if (i % 2 == 0) {
            on += style.dashCap == DashCapFlat ? style.dashes[i]
                                               : std::max(style.dashes[i], style.width);
        }
    }
    return period > 0.0 ? std::min(1.0, on / period) : 1.0;
}

// Points the curves of one cut outline are flattened into at most. A pen
// reaching beyond the whole surface keeps curves of any size in the box; past
// this many points, the remaining pieces are their chords.
constexpr size_t kMaxCutCurvePoints = size_t{1} << 16;

// Chord error of curves flattened by the stroker itself, in device pixels.
constexpr double kCurveTolerance = 0.1;

// The figures of path (stroke space) flattened and cut at the box: the parts
// outside are left out, each remaining run keeps its arc length from the
// start of its figure.
std::vector<Polyline> cutFigures(const PathData& path, const Affine& toDevice, const CullBox& box) {
    std::vector<Polyline> out;
    const size_t n = path.points.size();
    size_t curveBudget = kMaxCutCurvePoints;
    size_t start = 0;
    while (start < n) {
        size_t end = start + 1;
        while (end < n && (path.types[end] & PathPointTypePathTypeMask) != PathPointTypeStart) {
            ++end;
        }
        auto pt = [&](size_t i) { return Vec{path.points[i].X, path.points[i].Y}; };
        std::vector<Vec> flat{pt(start)};
        for (size_t i = start + 1; i < end; ++i) {
            if ((path.types[i] & PathPointTypePathTypeMask) == PathPointTypeBezier && i + 2 < end) {
                // Parts wholly outside the box become their chord, and so do
                // all pieces once the budget of points has been emitted.
                flattenCubic(
                    toDevice, kCurveTolerance, flat.back(), pt(i), pt(i + 1), pt(i + 2),
                    [&](Vec p) {
                        flat.push_back(p);
                        curveBudget -= curveBudget > 0 ? 1 : 0;
                    },
                    [&](const Vec* device, double) {
                        return curveBudget == 0 || box.outsideOneEdge(device, 4);
                    });
                i += 2;
            } else {
                flat.push_back(pt(i));
            }
        }
        const bool closed = (path.types[end - 1] & PathPointTypeCloseSubpath) != 0;
        if (closed) {
            flat.push_back(flat.front());
        }
        start = end;

        const size_t first = out.size();
        bool wholeInside = true;
        double arc = 0.0;
        Polyline run;
        for (size_t i = 1; i < flat.size(); ++i) {
            const Vec a = flat[i - 1], b = flat[i];
            const double len = length(b - a);
            double t0 = 0.0, t1 = 1.0;
            const bool visible = box.clip(mapped(toDevice, a), mapped(toDevice, b), t0, t1);
            wholeInside = wholeInside && visible && t0 == 0.0 && t1 == 1.0;
            if (visible) {
                if (run.points.empty()) {
                    run.points.push_back(a + (b - a) * t0);
                    run.arcStart = arc + len * t0;
                }
                run.points.push_back(t1 == 1.0 ? b : a + (b - a) * t1);
            }
            if ((!visible || t1 < 1.0) && !run.points.empty()) {
                out.push_back(std::move(run));
                run = Polyline{};
            }
            arc += len;
        }
        if (!run.points.empty()) {
            out.push_back(std::move(run));
        }
        if (wholeInside && closed && out.size() == first + 1) {
            out.back().points.pop_back();
            out.back().closed = true;
        }
    }
    std::erase_if(out, [](const Polyline& f) { return f.points.size() < 2; });
    for (Polyline& f : out) {
        // Repeated points give no direction.
        auto last = std::unique(f.points.begin(), f.points.end(),
                                [](Vec a, Vec b) { return length(a - b) <= 1e-9; });
        f.points.erase(last, f.points.end());
    }
    std::erase_if(out, [](const Polyline& f) { return f.points.size() < 2 && !f.closed; });
    return out;
}

void appendFigures(cairo_t* cr, const std::vector<Polyline>& figures) {
    for (const Polyline& f : figures) {
        appendPolyline(cr, f.points, f.closed);
    }
}

// Strokes figures solid (butt ends) with cr's source faded to coverage.
void strokeFaded(cairo_t* cr, const std::vector<Polyline>& figures, double coverage) {
    cairo_push_group(cr);
    cairo_new_path(cr);
    appendFigures(cr, figures);
    cairo_stroke(cr);
    cairo_pop_group_to_source(cr);
    cairo_paint_with_alpha(cr, coverage);
}

// The area a pen of the style's width covers over the polyline pts (stroke
// space) with butt ends, as Cairo's stroker builds it: a quadrilateral per
// segment and at each inner vertex (every vertex of a closed one) the join:
// a disc for round joins, the triangle across the outer side for bevels,
// the mitre up to the limit and the bevel beyond it (Extras adds what GDI+
// draws past the bevel).
void addPenArea(DeviceShapes& sink, const std::vector<Vec>& pts, bool closed,
                const StrokeStyle& style) {
    const double h = style.width / 2.0;
    const size_t n = pts.size();
    const size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        const Vec a = pts[i], b = pts[(i + 1) % n];
        const Vec side = normal(unit(b - a)) * h;
        if (side.x == 0.0 && side.y == 0.0) {
            continue;
        }
        sink.polygon({a + side, b + side, b - side, a - side});
    }
    for (size_t i = closed ? 0 : 1; (n > 2 || closed) && i < (closed ? n : n - 1); ++i) {
        const Vec p = pts[i];
        const Vec d1 = unit(p - pts[(i + n - 1) % n]), d2 = unit(pts[(i + 1) % n] - p);
        const double turn = cross(d1, d2);
        if (style.join == LineJoinRound) {
            sink.circle(p, h);
            continue;
        }
        if (std::fabs(turn) < 1e-12) {
            continue; // straight on, or back on itself: no corner to fill
        }
        const double outer = turn > 0.0 ? -1.0 : 1.0;
        const Vec a = p + normal(d1) * (outer * h), b = p + normal(d2) * (outer * h);
        const double sinHalf = std::sqrt(std::max(0.0, (1.0 + dot(d1, d2)) / 2.0));
        if (style.join == LineJoinMiter && sinHalf > 1e-9 && 1.0 / sinHalf <= style.miterLimit) {
            const Vec m = unit((a - p) + (b - p));
            sink.polygon({p, a, p + m * (h / sinHalf), b});
        } else {
            sink.polygon({p, a, b});
        }
    }
}

// Fills area (device space) with cr's source, rewritten for the surface
// where it reaches beyond the rasteriser's range.
void fillDeviceArea(cairo_t* cr, const DeviceOutline& area, int width, int height) {
    cairo_matrix_t user;
    cairo_get_matrix(cr, &user);
    cairo_identity_matrix(cr);
    cairo_new_path(cr);
    if (area.withinSafeRange()) {
        area.appendTo(cr);
    } else {
        fillOutlineWithinRange(area, width, height).appendTo(cr);
    }
    cairo_set_matrix(cr, &user);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

// Pens reaching further than the margin around the surface: their stroke
// would reach beyond the rasteriser's range from the cut outline itself, so
// the whole stroke is built as a device outline and filled. Returns the
// dash pieces emitted; pieces past the budget are drawn solid at the
// pattern's coverage.
size_t strokeWide(cairo_t* cr, const std::vector<Polyline>& figures, const StrokeStyle& style,
                  const Affine& toDevice, bool dashed, const CullBox& visible, size_t budget,
                  int width, int height, bool& solidRest) {
    DeviceOutline area;
    DeviceShapes sink(toDevice, area);
    Extras extras(sink, style);
    std::vector<Polyline> rest;
    size_t pieces = 0;
    if (!dashed) {
        for (const Polyline& f : figures) {
            addPenArea(sink, f.points, f.closed, style);
            addJoinsAndCaps(extras, f);
        }
    } else {
        pieces = strokeDashed(
            [&](const std::vector<Vec>& piece) { addPenArea(sink, piece, false, style); }, figures,
            style, extras, rest, toDevice, visible, budget);
    }
    fillDeviceArea(cr, area, width, height);
    solidRest = !rest.empty();
    if (solidRest) {
        DeviceOutline restArea;
        DeviceShapes restSink(toDevice, restArea);
        for (const Polyline& f : rest) {
            addPenArea(restSink, f.points, f.closed, style);
        }
        const PatternPtr source(cairo_pattern_reference(cairo_get_source(cr)));
        cairo_push_group(cr);
        cairo_set_source(cr, source.get());
        fillDeviceArea(cr, restArea, width, height);
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, dashCoverage(style));
        cairo_set_source(cr, source.get());
    }
    return pieces;
}

} // namespace

size_t dashPiecesFor(double pixels) {
    const double pieces = pixels / kPixelsPerDashPiece;
    return pieces < static_cast<double>(kMaxDashPieces)
               ? std::max(kMinDashPieces, static_cast<size_t>(pieces))
               : kMaxDashPieces;
}

size_t dashPiecesPerPage(int width, int height) {
    const double pixels = static_cast<double>(std::max(width, 0)) * std::max(height, 0);
    return std::max(kMinPageDashPieces, static_cast<size_t>(pixels / kPixelsPerDashPiece));
}

StrokeWork strokeOutline(cairo_t* cr, const PathData& path, const StrokeStyle& style, int width,
                         int height) {
    StrokeWork work;
    const Affine toDevice = userToDevice(cr);
    const double stretch = maxStretch(toDevice);
    // How far a stroke reaches beyond its outline, in device pixels: square
    // caps h√2 (h half the width), round and triangle caps and bevels h;
    // mitres, Cairo's within the limit and ours clipped at limit × width from
    // the inner corner, stay within h√(limit² + 1) of the corner.
    const bool mitres =
        style.join == LineJoinMiter &&
        std::any_of(path.types.begin() + (path.types.empty() ? 0 : 1), path.types.end(),
                    [](BYTE t) {
                        return (t & PathPointTypePathTypeMask) != PathPointTypeStart ||
                               (t & PathPointTypeCloseSubpath) != 0;
                    }) &&
        path.points.size() > 2;
    const double h = style.width / 2.0;
    const double reach =
        (mitres ? h * (std::max(style.miterLimit, 1.0) + 1.0) : h * std::sqrt(2.0)) * stretch + 2.0;
    // A stroke reaching further than the margin would take Cairo's stroker
    // beyond its range from the cut outline itself: such pens build their
    // area themselves.
    const bool wide = !(reach < kMargin);
    const bool inRange = !wide && withinSafeRange(path, toDevice, reach);
    std::vector<Polyline> figures;
    if (inRange) {
        cairo_new_path(cr);
        path.appendTo(cr);
        figures = flatten(cr);
    } else {
        const CullBox box{-reach, -reach, width + reach, height + reach};
        figures = cutFigures(path, toDevice, box);
        work.cut = true;
        work.wide = wide;
    }
    cairo_set_line_width(cr, style.width);
    cairo_set_line_cap(cr, CAIRO_LINE_CAP_BUTT);
    switch (style.join) {
    case LineJoinRound:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_ROUND);
        break;
    case LineJoinBevel:
    case LineJoinMiterClipped:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_BEVEL);
        break;
    case LineJoinMiter:
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    }
    cairo_set_miter_limit(cr, style.miterLimit);

    bool dashed = !style.dashes.empty();
    double coverage = 1.0;
    if (dashed) {
        double period = 0.0;
        for (double d : style.dashes) {
            period += d;
        }
        if (period * stretch < kMinDashPeriod) {
            // Pieces far below a pixel: the pattern's coverage is all that shows.
            dashed = false;
            coverage = dashCoverage(style);
            work.solidDashes = true;
        }
    }
    for (const Polyline& f : figures) {
        work.outlinePoints += f.points.size();
    }
    // The outline's device box, and what of it the stroke can paint: the
    // clip within the surface, grown by the pen's reach.
    CullBox outlineBox{INFINITY, INFINITY, -INFINITY, -INFINITY};
    for (const Polyline& f : figures) {
        for (const Vec& p : f.points) {
            const Vec d = mapped(toDevice, p);
            outlineBox.x0 = std::min(outlineBox.x0, d.x);
            outlineBox.y0 = std::min(outlineBox.y0, d.y);
            outlineBox.x1 = std::max(outlineBox.x1, d.x);
            outlineBox.y1 = std::max(outlineBox.y1, d.y);
        }
    }
    CullBox visible{0.0, 0.0, static_cast<double>(width), static_cast<double>(height)};
    {
        cairo_matrix_t user;
        cairo_get_matrix(cr, &user);
        cairo_identity_matrix(cr);
        double cx0 = 0.0, cy0 = 0.0, cx1 = 0.0, cy1 = 0.0;
        cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
        cairo_set_matrix(cr, &user);
        visible = {std::max(visible.x0, cx0), std::max(visible.y0, cy0), std::min(visible.x1, cx1),
                   std::min(visible.y1, cy1)};
    }
    if (dashed) {
        // Dash pieces for the pixels they can reach: one per kPixelsPerDashPiece
        // of the outline's box within what shows. Denser patterns draw their
        // coverage past that.
        const double w = std::min(outlineBox.x1 + reach, visible.x1) -
                         std::max(outlineBox.x0 - reach, visible.x0);
        const double ht = std::min(outlineBox.y1 + reach, visible.y1) -
                          std::max(outlineBox.y0 - reach, visible.y0);
        const double pixels = w > 0.0 && ht > 0.0 ? w * ht : 0.0;
        work.pieceBudget = std::min(style.pieceBudget, dashPiecesFor(pixels));
    }
    visible = {visible.x0 - reach, visible.y0 - reach, visible.x1 + reach, visible.y1 + reach};
    const PatternPtr source(cairo_pattern_reference(cairo_get_source(cr)));
    const double fade = coverage * style.opacity;
    if (fade < 1.0) {
        work.grouped = true;
        cairo_save(cr);
        if (style.boundGroup) {
            // The group needs to hold only what the stroke can paint: a
            // pixel-aligned clip leaves the edges' coverage as it is.
            const auto [x0, y0, x1, y1] = outlineBox;
            auto edge = [](double v, double lo, double hi) { return std::clamp(v, lo, hi); };
            const int bx0 = static_cast<int>(std::floor(edge(x0 - reach, 0.0, width)));
            const int by0 = static_cast<int>(std::floor(edge(y0 - reach, 0.0, height)));
            const int bx1 = static_cast<int>(std::ceil(edge(x1 + reach, 0.0, width)));
            const int by1 = static_cast<int>(std::ceil(edge(y1 + reach, 0.0, height)));
            const int box[4] = {bx0, by0, std::max(bx0, bx1), std::max(by0, by1)};
            std::copy(box, box + 4, work.groupBox);
            cairo_matrix_t user;
            cairo_get_matrix(cr, &user);
            cairo_identity_matrix(cr);
            cairo_new_path(cr);
            cairo_rectangle(cr, box[0], box[1], box[2] - box[0], box[3] - box[1]);
            cairo_clip(cr);
            cairo_set_matrix(cr, &user);
        }
        cairo_push_group(cr);
    }
    std::vector<Polyline> rest;
    if (wide) {
        bool solidRest = false;
        work.dashPieces = strokeWide(cr, figures, style, toDevice, dashed, visible,
                                     work.pieceBudget, width, height, solidRest);
        work.solidDashes = work.solidDashes || solidRest;
    } else {
        // Extras go into a second path filled after the stroke.
        CairoShapes shapes(cr);
        Extras extras(shapes, style);
        cairo_new_path(cr);
        if (!dashed) {
            for (const Polyline& f : figures) {
                addJoinsAndCaps(extras, f);
            }
            CairoPathPtr extraPath(cairo_copy_path(cr));
            cairo_new_path(cr);
            if (inRange) {
                path.appendTo(cr);
            } else {
                appendFigures(cr, figures);
            }
            cairo_stroke(cr);
            cairo_append_path(cr, extraPath.get());
        } else {
            // Dash pieces are built into the path together with their extras;
            // stroke the pieces, then fill the extras.
            work.dashPieces = strokeDashed(
                [&](const std::vector<Vec>& piece) { appendPolyline(cr, piece, false); }, figures,
                style, extras, rest, toDevice, visible, work.pieceBudget);
            CairoPathPtr mixed(cairo_copy_path(cr));
            // Split: open sub-paths are dash pieces (stroked), closed ones extras.
            cairo_new_path(cr);
            std::vector<cairo_path_data_t> strokeData, fillData;
            for (int i = 0; i < mixed->num_data;) {
                int j = i + mixed->data[i].header.length;
                bool closedSub = false;
                while (j < mixed->num_data && mixed->data[j].header.type != CAIRO_PATH_MOVE_TO) {
                    closedSub = closedSub || mixed->data[j].header.type == CAIRO_PATH_CLOSE_PATH;
                    j += mixed->data[j].header.length;
                }
                auto& target = closedSub ? fillData : strokeData;
                target.insert(target.end(), mixed->data + i, mixed->data + j);
                i = j;
            }
            cairo_path_t strokePath{CAIRO_STATUS_SUCCESS, strokeData.data(),
                                    static_cast<int>(strokeData.size())};
            cairo_path_t fillPath{CAIRO_STATUS_SUCCESS, fillData.data(),
                                  static_cast<int>(fillData.size())};
            cairo_append_path(cr, &strokePath);
            cairo_stroke(cr);
            cairo_append_path(cr, &fillPath);
        }
        cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
        cairo_fill(cr);
        if (!rest.empty()) {
            // Past the piece budget the outline is drawn solid at the pattern's
            // coverage.
            strokeFaded(cr, rest, dashCoverage(style));
            cairo_set_source(cr, source.get());
            work.solidDashes = true;
        }
    }
    if (fade < 1.0) {
        cairo_pop_group_to_source(cr);
        cairo_paint_with_alpha(cr, fade);
        cairo_restore(cr);
        cairo_set_source(cr, source.get());
    }
    return work;
}

} // namespace Gdiplus::detail
