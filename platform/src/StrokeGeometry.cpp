/*
 * Draws a stroke through Cairo but adds itself the line ends and the clipped mitre tips that Cairo
 * is not asked for. strokeOutline flattens the path into polylines, collects caps, dash marks and
 * mitre tips as closed shapes in the context's current path, copies them out, strokes the line
 * with butt caps and then fills the copied shapes. For dashed lines strokeDashed walks each
 * polyline by arc length and puts dash pieces and shapes into the same path, which is afterwards
 * split by open and closed sub-paths. That current path is shared scratch space throughout, so the
 * order of clearing, building, copying and painting matters.
 */
#include "StrokeGeometry.h"

#include "CairoPtr.h"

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
// The sign gives the side of a turn: from (1,0) to (0,1) it is +1, towards normal(d). miter()
// picks the outer side from it.
double cross(Vec a, Vec b) {
    return a.x * b.y - a.y * b.x;
}
double length(Vec a) {
    return std::sqrt(dot(a, a));
}
// A zero vector stays zero instead of becoming NaN, and miter() then sees a zero turn and adds
// nothing.
Vec unit(Vec a) {
    const double l = length(a);
    return l > 0.0 ? a * (1.0 / l) : Vec{};
}
Vec normal(Vec d) {
    return {-d.y, d.x};
}

// A closed figure does not repeat its first point at the end; the closing segment is implied, and
// measure() adds it back.
struct Polyline {
    std::vector<Vec> points;
    bool closed = false;
};

// Flattened figures of the current cairo path, in user space, with repeated
// points removed.
std::vector<Polyline> flatten(cairo_t* cr) {
    std::vector<Polyline> out;
    CairoPathPtr flat(cairo_copy_path_flat(cr));
    // A failed copy yields no figures, so no caps, joins or dashes are produced.
    if (flat->status != CAIRO_STATUS_SUCCESS) {
        return out;
    }
    for (int i = 0; i < flat->num_data; i += flat->data[i].header.length) {
        const cairo_path_data_t& d = flat->data[i];
        switch (d.header.type) {
        case CAIRO_PATH_MOVE_TO:
            out.emplace_back();
            out.back().points.push_back({flat->data[i + 1].point.x, flat->data[i + 1].point.y});
            break;
        case CAIRO_PATH_LINE_TO: {
            const Vec p{flat->data[i + 1].point.x, flat->data[i + 1].point.y};
            if (out.empty()) {
                out.emplace_back();
            }
            // Dropping repeated points keeps zero-length segments out, which would have no
            // direction for caps and joins.
            if (out.back().points.empty() || length(p - out.back().points.back()) > 1e-9) {
                out.back().points.push_back(p);
            }
            break;
        }
        case CAIRO_PATH_CLOSE_PATH:
            if (!out.empty()) {
                Polyline& f = out.back();
                // An explicit line back to the start before the close would otherwise leave a
                // zero-length closing segment.
                if (f.points.size() > 1 && length(f.points.front() - f.points.back()) <= 1e-9) {
                    f.points.pop_back();
                }
                f.closed = true;
                // Cairo starts an implicit figure at the same point after a close.
                const Vec start = f.points.front();
                // The start point is copied beforehand because growing the vector may move its
                // elements and leave f dangling.
                out.emplace_back();
                out.back().points.push_back(start);
            }
            break;
        case CAIRO_PATH_CURVE_TO:
            break; // not produced by a flat copy
        }
    }
    // This removes bare moves, including the implicit figure opened after a close. Open figures
    // therefore have at least two points, which strokeOutline relies on when it reads points[0]
    // and points[1]. A closed figure may still have a single point; addJoins and strokeDashed skip
    // it.
    std::erase_if(out, [](const Polyline& f) { return f.points.size() < 2 && !f.closed; });
    return out;
}

enum class EndKind { Start, End, Dash };

// Appends cap, dash and mitre shapes to the context's current path without painting them. Every
// shape is a closed sub-path, and strokeOutline depends on that to tell shapes from dash pieces.
// The style is held by reference and must outlive the object.
class Extras {
public:
    Extras(cairo_t* cr, const StrokeStyle& s) : cr_(cr), style_(s), h_(s.width / 2.0) {}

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
            // Without a new sub-path the arc would be joined by a line to the current point left
            // by the previous shape.
            cairo_new_sub_path(cr_);
            cairo_arc(cr_, e.x, e.y, h_, 0.0, 2.0 * M_PI);
            cairo_close_path(cr_);
            break;
        case 3: // triangle
            // The tip lies half a width beyond e. The side corners sit level with e, and the last
            // strip reaches back into the line.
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
        // A zero turn is a straight run or an exact reversal, neither of which has an outer side;
        // the second test catches nearly straight joins.
        if (std::fabs(turn) < 1e-12 || cosTheta <= -1.0 + 1e-12) {
            return;
        }
        // Half-angle formula for the sine of half the interior angle. Its inverse is the ratio of
        // mitre length to line width: a right angle gives 1 / 0.707 = 1.41, and sharper corners
        // give more.
        const double sinHalf = std::sqrt(std::max(0.0, (1.0 - cosTheta) / 2.0));
        if (sinHalf <= 1e-9 || 1.0 / sinHalf <= style_.miterLimit) {
            return; // within the limit: Cairo drew the full mitre
        }
        const double side = turn > 0.0 ? -1.0 : 1.0; // outer side of the turn
        const Vec n1 = normal(d1) * side, n2 = normal(d2) * side;
        const Vec m = unit(n1 + n2); // mitre direction, outward
        const Vec a = p + n1 * h_, b = p + n2 * h_;
        // The inner and outer corners lie equally far from p, so the full tip would be width /
        // sinHalf from the inner corner. With width 2, limit 3 and a 30 degree corner, sinHalf is
        // 0.259: the full tip lies 3.86 beyond p, but the cut through c lies only 6 - 3.86 = 2.14
        // beyond it.
        const Vec inner = p - m * (h_ / sinHalf);
        const Vec c = inner + m * (style_.miterLimit * style_.width);
        const double da = dot(d1, m), db = dot(d2 * -1.0, m);
        if (da <= 1e-12 || db <= 1e-12) {
            return;
        }
        // Distances along the two outer edges from the bevel corners to the cut, which is
        // perpendicular to m. In the example above, (2.14 - 0.26) / 0.966 gives about 1.94 on each
        // side.
        const double sa = dot(c - a, m) / da, sb = dot(c - b, m) / db;
        // The cut falls on or inside the bevel, so Cairo's bevel already covers everything the
        // limit allows.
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
    // Returns the shape codes that cap() switches on: 0 nothing, 1 square, 2 round, 3 triangle.
    // Anchor caps are drawn as the plain shape of the same size, and the arrow anchor as a
    // triangle.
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
    void polygon(std::initializer_list<Vec> pts) {
        bool first = true;
        for (const Vec& v : pts) {
            if (first) {
                cairo_move_to(cr_, v.x, v.y);
                first = false;
            } else {
                cairo_line_to(cr_, v.x, v.y);
            }
        }
        // Closing matters beyond the outline: in a dashed stroke an open shape would be stroked as
        // if it were a dash piece.
        cairo_close_path(cr_);
    }

    cairo_t* cr_;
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
    // An open line needs three points to have a corner. A closed one has a join at every point,
    // its start included, hence the wrapped neighbours below.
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

// Arc-length helpers on one polyline (closed ones include the closing segment).
struct Measured {
    std::vector<Vec> pts;
    std::vector<double> at; // arc length at each point
    double total = 0.0;
};

// The two vectors stay the same length, with at[0] = 0 and the last entry equal to total. For a
// closed figure the repeated first point makes total include the closing segment.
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

// Point and unit direction at arc length s.
std::pair<Vec, Vec> pointAt(const Measured& m, double s) {
    // Finds the first segment whose end is not before s, so a position exactly on a vertex takes
    // the direction of the segment ending there. At least two points are needed, and positions
    // outside the line are clamped to its ends.
    size_t i = 1;
    while (i + 1 < m.pts.size() && m.at[i] < s) {
        ++i;
    }
    const double seg = m.at[i] - m.at[i - 1];
    const double t = seg > 0.0 ? std::clamp((s - m.at[i - 1]) / seg, 0.0, 1.0) : 0.0;
    const Vec d = unit(m.pts[i] - m.pts[i - 1]);
    return {m.pts[i - 1] + (m.pts[i] - m.pts[i - 1]) * t, d};
}

std::vector<Vec> slice(const Measured& m, double a, double b) {
    std::vector<Vec> out;
    out.push_back(pointAt(m, a).first);
    for (size_t i = 1; i + 1 < m.pts.size(); ++i) {
        // Strict comparisons keep a vertex that coincides with an end of the slice from appearing
        // twice.
        if (m.at[i] > a && m.at[i] < b) {
            out.push_back(m.pts[i]);
        }
    }
    out.push_back(pointAt(m, b).first);
    return out;
}

void strokeDashed(cairo_t* cr, const std::vector<Polyline>& figures, const StrokeStyle& style,
                  Extras& extras) {
    const double h = style.width / 2.0;
    const bool shortenDashEnds = style.dashCap != DashCapFlat;
    double period = 0.0;
    for (double d : style.dashes) {
        period += d;
    }
    for (const Polyline& f : figures) {
        const Measured m = measure(f);
        if (m.total <= 0.0) {
            continue;
        }
        // The pattern restarts at every figure, shifted by the offset.
        size_t index = 0;
        // Brings the offset into one period, also when negative, then uses up whole entries to
        // find the starting one. With dashes 3, 1 and offset 3.5, the first entry is consumed,
        // index becomes 1 and phase 0.5, so the figure opens with the remaining 0.5 of the gap.
        double phase = std::fmod(style.dashOffset, period);
        if (phase < 0.0) {
            phase += period;
        }
        while (phase >= style.dashes[index]) {
            phase -= style.dashes[index];
            index = (index + 1) % style.dashes.size();
        }
        double s = 0.0;
        double left = style.dashes[index] - phase;
        while (s < m.total) {
            const double e = std::min(m.total, s + left);
            // Even entries are dashes and odd ones gaps; zero-length dashes are skipped.
            if (index % 2 == 0 && e > s) {
                // Only an open figure has real ends. On a closed one, dashes touching the start
                // point get dash caps.
                const bool atStart = !f.closed && s <= 0.0;
                const bool atEnd = !f.closed && e >= m.total;
                const EndKind startKind = atStart ? EndKind::Start : EndKind::Dash;
                const EndKind endKind = atEnd ? EndKind::End : EndKind::Dash;
                // Caps reach h past the line, so each dash end is pulled in by h to keep the
                // nominal length: with width 2, a dash from 4 to 10 is stroked from 5 to 9 and its
                // caps reach 4 and 10. The figure's own ends are not pulled in.
                const double a = s + (!atStart && shortenDashEnds ? h : 0.0);
                const double b = e - (!atEnd && shortenDashEnds ? h : 0.0);
                if (b > a) {
                    const std::vector<Vec> piece = slice(m, a, b);
                    // The piece must stay open, since strokeOutline strokes open sub-paths and
                    // fills closed ones.
                    appendPolyline(cr, piece, false);
                    addJoins(extras, piece, false);
                    const auto [p0, d0] = pointAt(m, a);
                    const auto [p1, d1] = pointAt(m, b);
                    // Caps take an outward direction, so the one at the start is reversed.
                    extras.cap(p0, d0 * -1.0, startKind);
                    extras.cap(p1, d1, endKind);
                } else {
                    const auto [p, d] = pointAt(m, (s + e) / 2.0);
                    extras.shortDash(p, d);
                }
            }
            s = e;
            index = (index + 1) % style.dashes.size();
            left = style.dashes[index];
        }
    }
}

} // namespace

// Paints with the context's current source and leaves its line width, cap, join, mitre limit and
// fill rule changed; a caller that needs the old values must save them.
void strokeOutline(cairo_t* cr, const PathData& path, const StrokeStyle& style) {
    cairo_new_path(cr);
    path.appendTo(cr);
    const std::vector<Polyline> figures = flatten(cr);
    cairo_set_line_width(cr, style.width);
    // Extras draws all the caps, because Cairo has one cap for both ends and every dash while the
    // style has separate ones.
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
        // Cairo falls back to a bevel beyond the limit, and Extras::miter then adds the clipped
        // tip on top.
        cairo_set_line_join(cr, CAIRO_LINE_JOIN_MITER);
        break;
    }
    cairo_set_miter_limit(cr, style.miterLimit);

    // Extras go into a second path filled after the stroke.
    {
        Extras extras(cr, style);
        cairo_new_path(cr);
        if (style.dashes.empty()) {
            for (const Polyline& f : figures) {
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
            // The shapes are copied out because the stroke needs the current path for itself. The
            // original path is appended again rather than the polylines, so Cairo receives its
            // curves unflattened.
            CairoPathPtr extraPath(cairo_copy_path(cr));
            cairo_new_path(cr);
            path.appendTo(cr);
            cairo_stroke(cr);
            cairo_append_path(cr, extraPath.get());
        } else {
            // Dash pieces are built into the path together with their extras;
            // stroke the pieces, then fill the extras.
            strokeDashed(cr, figures, style, extras);
            CairoPathPtr mixed(cairo_copy_path(cr));
            // Split: open sub-paths are dash pieces (stroked), closed ones extras.
            cairo_new_path(cr);
            std::vector<cairo_path_data_t> strokeData, fillData;
            for (int i = 0; i < mixed->num_data;) {
                int j = i + mixed->data[i].header.length;
                bool closedSub = false;
                // A sub-path runs up to the next move. A lone move, as Cairo adds after a close,
                // lands among the strokes and draws nothing.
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
            // cairo_stroke has cleared the path, so only the closed shapes reach the final fill.
            cairo_append_path(cr, &fillPath);
        }
    }
    // With the winding rule, overlapping shapes that run the same way stay solid; even-odd would
    // leave holes where two overlap.
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_WINDING);
    cairo_fill(cr);
}

} // namespace Gdiplus::detail
