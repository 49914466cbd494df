#include "chart/transit_calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <map>
#include <thread>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/root_finding.h"
#include "chart/date_texts.h"
#include "chart/orbs.h"
#include "platform/ordered_work.h"
#include "platform/worker_threads.h"
#include "state/name_tables.h"

namespace orbi {

namespace {

constexpr double NOT_FOUND = std::numeric_limits<double>::quiet_NaN();
constexpr double DAYS_PER_YEAR = 365.25;

// Rows of the orb table: the bodies 0-10, and the ascendant's row 11 for both angles.
int orb_row(int point) { return point >= POINT_ASC ? 11 : point; }

// One sample of the body: its moment and its longitude carried on across
// 0/360 from the sample before, so that the samples form one continuous curve.
struct Sample {
    double u;
    double lon;
    bool station;
};

// One crossing of an exact-aspect level before it is refined.
struct Crossing {
    int interval;  // sample index of the start of the stretch holding it
    bool stationary;
    int arrive, depart;  // direction of motion, +1 or -1, before and after
    int pass;
};

// The moments a body is sampled at over [from - margin, to + margin]:
// first + k * step for k = 0 .. count - 1.
struct SampleGrid {
    double first, step;
    int count;
};

SampleGrid sample_grid(const BodyGrid& grid, double from_u, double to_u) {
    const double first = from_u - grid.margin, last = to_u + grid.margin;
    return {first, grid.step, int(std::ceil((last - first) / grid.step)) + 1};
}

// The body's longitudes at the samples k0 .. k1 - 1 of the grid, each its own evaluation.
std::vector<double> sample_longitudes(const BodyAt& at, const SampleGrid& g, int k0, int k1) {
    std::vector<double> lon;
    lon.reserve(size_t(std::max(0, k1 - k0)));
    for (int k = k0; k < k1; ++k) lon.push_back(at(g.first + k * g.step, false).lon);
    return lon;
}

// The samples with their longitudes carried on across 0/360 from the first.
std::vector<Sample> carried_samples(const SampleGrid& g, const std::vector<double>& lon) {
    std::vector<Sample> raw;
    raw.reserve(lon.size());
    double previous = 0, carried = 0;
    for (size_t k = 0; k < lon.size(); ++k) {
        carried = k == 0 ? lon[k] : carried + astro::wrapped_difference(lon[k], previous);
        previous = lon[k];
        raw.push_back({g.first + int(k) * g.step, carried, false});
    }
    return raw;
}

// Whether the motion turns at sample k: the longitude rises before it and
// falls after, or the other way.
bool turns_at(const std::vector<Sample>& raw, size_t k) {
    if (k == 0 || k + 1 >= raw.size()) return false;
    const double d1 = raw[k].lon - raw[k - 1].lon, d2 = raw[k + 1].lon - raw[k].lon;
    return (d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0);
}

// The station about a turning sample k: the vertex of the parabola through
// the three samples, then the search about it.
Sample station_near(const BodyAt& at, const std::vector<Sample>& raw, size_t k) {
    const double d1 = raw[k].lon - raw[k - 1].lon, d2 = raw[k + 1].lon - raw[k].lon;
    const double base_lon = raw[k].lon, base_raw = astro::reduce_360(base_lon);
    auto lon_at = [&](double u) { return base_lon + astro::wrapped_difference(at(u, false).lon, base_raw); };
    const double h = raw[k].u - raw[k - 1].u, curvature = d2 - d1;
    const double guess = raw[k].u + 0.5 * h * std::fmax(-1.0, std::fmin(1.0, -(d1 + d2) / curvature));
    double station_lon = 0;
    const double us = astro::find_extremum(lon_at, guess, h / 4, station_lon);
    return {us, station_lon, true};
}

// The samples with the stations put in as samples of their own, so that
// between two samples the longitude only rises or only falls; `stations`
// holds station_near of every turning sample, in order.
std::vector<Sample> with_stations(const std::vector<Sample>& raw, const std::vector<Sample>& stations) {
    std::vector<Sample> out;
    out.reserve(raw.size() + raw.size() / 8);
    size_t next = 0;
    for (size_t k = 0; k < raw.size(); ++k) {
        if (!turns_at(raw, k)) {
            out.push_back(raw[k]);
            continue;
        }
        const Sample& st = stations[next++];
        // A turn is a sample of its own strictly between its neighbours;
        // two turns closer than the step would be out of order, and the
        // later one found is left out.
        const double us = st.u;
        const bool kept =
            us > raw[k - 1].u && us < raw[k + 1].u && us != raw[k].u && (out.empty() || us > out.back().u);
        if (kept && us < raw[k].u) out.push_back(st);
        out.push_back(raw[k]);
        if (kept && us > raw[k].u) out.push_back(st);
    }
    return out;
}

// The turning samples of the carried samples, in order.
std::vector<size_t> turning_samples(const std::vector<Sample>& raw) {
    std::vector<size_t> turns;
    for (size_t k = 0; k < raw.size(); ++k)
        if (turns_at(raw, k)) turns.push_back(k);
    return turns;
}

// The samples of one body over [from - margin, to + margin], with the
// stations it makes put in as samples of their own.
std::vector<Sample> sample_body(const BodyAt& at, const BodyGrid& grid, double from_u, double to_u) {
    const SampleGrid g = sample_grid(grid, from_u, to_u);
    const std::vector<Sample> raw = carried_samples(g, sample_longitudes(at, g, 0, g.count));
    std::vector<Sample> stations;
    for (size_t k : turning_samples(raw)) stations.push_back(station_near(at, raw, k));
    return with_stations(raw, stations);
}

int direction(const std::vector<Sample>& s, size_t i) { return s[i + 1].lon >= s[i].lon ? 1 : -1; }

// Every crossing of the level `target` (any turn) in the samples, in order,
// with the pass numbers of the loops. A station within STATION_CONTACT of
// the level is one stationary contact, and the stretches beside it hold no
// crossing of that level.
std::vector<Crossing> crossings_of(const std::vector<Sample>& s, double target) {
    std::vector<Crossing> out;
    const auto near_level = [&](double lon) {
        return std::fabs(astro::wrapped_difference(lon, target)) <= STATION_CONTACT;
    };
    for (size_t i = 0; i + 1 < s.size(); ++i) {
        const Sample &a = s[i], &b = s[i + 1];
        if (a.station && i > 0 && near_level(a.lon)) {
            out.push_back({int(i), true, direction(s, i - 1), direction(s, i), 0});
        }
        if ((a.station && near_level(a.lon)) || (b.station && near_level(b.lon))) continue;
        const double lo = std::min(a.lon, b.lon), hi = std::max(a.lon, b.lon);
        // The turns of the level inside (lo, hi]: at most one, the stretch being short.
        for (double n = std::ceil((lo - target) / 360); target + 360 * n <= hi; n += 1) {
            const double y = target + 360 * n;
            const double fa = a.lon - y, fb = b.lon - y;
            if ((fa < 0 && fb >= 0) || (fa > 0 && fb <= 0)) {
                const int d = direction(s, i);
                out.push_back({int(i), false, d, d, 0});
            }
        }
    }
    for (size_t k = 0; k < out.size(); ++k) {
        // Directions alternate within a loop; the same direction again means a whole turn between.
        out[k].pass = k > 0 && out[k - 1].depart != out[k].arrive ? out[k - 1].pass + 1 : 1;
    }
    return out;
}

// The cubic through four samples around stretch i, and where it meets the
// level y inside the stretch: the refinement's guess and slope.
struct Guess {
    double u, slope;
};

Guess interpolated(const std::vector<Sample>& s, size_t i, double y) {
    const size_t first = i == 0 ? 0 : std::min(i - 1, s.size() >= 4 ? s.size() - 4 : 0);
    const size_t n = std::min<size_t>(4, s.size() - first);
    const auto value = [&](double u, double& slope) {
        double p = 0;
        slope = 0;
        for (size_t j = 0; j < n; ++j) {
            double l = 1, dl = 0;
            for (size_t m = 0; m < n; ++m) {
                if (m == j) continue;
                const double den = s[first + j].u - s[first + m].u;
                dl = dl * (u - s[first + m].u) / den + l / den;
                l *= (u - s[first + m].u) / den;
            }
            p += s[first + j].lon * l;
            slope += s[first + j].lon * dl;
        }
        return p;
    };
    const Sample &a = s[i], &b = s[i + 1];
    double u = a.u + (y - a.lon) / (b.lon - a.lon) * (b.u - a.u), slope = 0;
    for (int k = 0; k < 6; ++k) {
        const double p = value(u, slope);
        if (slope == 0 || !std::isfinite(slope)) break;
        const double next = u - (p - y) / slope;
        if (!(next >= a.u && next <= b.u)) break;
        u = next;
    }
    value(u, slope);
    return {u, slope};
}

// The moment the body reaches `target` between the samples i and i + 1, or
// between a moment inside that stretch and one of its ends (ua, la to ub, lb).
double refine(const BodyAt& at, const std::vector<Sample>& s, size_t i, double target, double ua, double la,
              double ub, double lb) {
    auto f = [&](double u) { return astro::wrapped_difference(at(u, false).lon, target); };
    const double y = la + astro::wrapped_difference(target, astro::reduce_360(la));
    const Guess g = interpolated(s, i, y);
    return astro::find_root(f, ua, astro::wrapped_difference(la, target), ub,
                            astro::wrapped_difference(lb, target), g.u, g.slope);
}

// Where an orb edge is crossed: the stretch of samples, the edge's
// longitude, and the bracket inside that stretch.
struct EdgeBracket {
    size_t stretch;
    double target;
    double ua, la, ub, lb;
};

// The orb edge before (or after) the exact moment u0 in stretch i: the
// first sample going outwards that lies at the orb or beyond, and the
// stretch between it and the sample before it (or the exact moment itself).
// False where the samples end first.
bool orb_bracket(const std::vector<Sample>& s, int i, double u0, double level_lon, double orb, bool before,
                 EdgeBracket& out) {
    const auto outside = [&](double lon) { return std::fabs(lon - level_lon) >= orb; };
    if (before) {
        for (int j = i; j >= 0; --j) {
            const Sample& o = s[size_t(j)];
            if (!outside(o.lon)) continue;
            const double edge = o.lon > level_lon ? level_lon + orb : level_lon - orb;
            out = {size_t(j), astro::reduce_360(edge),          o.u,
                   o.lon,     j == i ? u0 : s[size_t(j) + 1].u, j == i ? level_lon : s[size_t(j) + 1].lon};
            return true;
        }
        return false;
    }
    for (size_t j = size_t(i) + 1; j < s.size(); ++j) {
        const Sample& o = s[j];
        if (!outside(o.lon)) continue;
        const bool first = j == size_t(i) + 1;
        const double edge = o.lon > level_lon ? level_lon + orb : level_lon - orb;
        out = {j - 1, astro::reduce_360(edge), first ? u0 : s[j - 1].u, first ? level_lon : s[j - 1].lon, o.u,
               o.lon};
        return true;
    }
    return false;
}

// The level of a target nearest to a sample's carried longitude: the turn
// of the circle the crossing of stretch i lies on.
double carried_level(const std::vector<Sample>& s, int i, double target) {
    return s[size_t(i)].lon + astro::wrapped_difference(target, astro::reduce_360(s[size_t(i)].lon));
}

bool event_order(const CalendarEvent& a, const CalendarEvent& b) {
    if (a.jd != b.jd) return a.jd < b.jd;
    if (a.body != b.body) return a.body < b.body;
    if (a.point != b.point) return a.point < b.point;
    return a.kind < b.kind;
}

}  // namespace

RadixPoints radix_points(const ChartState& st) {
    RadixPoints p{};
    for (int b = 0; b <= 10; ++b) p[size_t(b)] = astro::reduce_360(st.body_lon[b][0]);
    p[POINT_ASC] = astro::reduce_360(astro::to_degrees(st.house_cusp[1][0]));
    p[POINT_MC] = astro::reduce_360(astro::to_degrees(st.house_cusp[10][0]));
    for (double& x : p)
        if (!std::isfinite(x) || x >= 360) x = 0;
    return p;
}

double pair_orb(const float (&orb_table)[12][7], int body, int point, int kind) {
    const int c = ORB_COLUMN[kind];
    const int i = orb_row(point), j = orb_row(body);
    const double orb_i = orb_table[i][c], orb_j = orb_table[j][c];
    if (i >= 10) return orb_j;
    if (j >= 10) return orb_i;
    return std::max(orb_i, orb_j);
}

BodyGrid body_grid(int body) {
    // Steps: a few degrees of the fast bodies, far less than the time between
    // two stations; margins: the longest orb window with its loop, and the
    // loop before the period for the pass numbers.
    static constexpr BodyGrid GRIDS[11] = {{6, 15},   {0.5, 2},  {2.5, 100}, {4, 150},   {5, 250}, {12, 400},
                                           {15, 500}, {25, 900}, {30, 1300}, {30, 1500}, {1, 150}};
    return GRIDS[body >= 0 && body <= 10 ? body : 0];
}

namespace {

// A crossing that can fall inside the period: a hundred years of the Moon
// hold some two hundred thousand of them, so each is kept small and names its
// level by point, kind and side (the track's levels give the longitude).
struct Pending {
    int interval;  // as in Crossing
    int16_t pass;
    int8_t point, kind, side;
    bool stationary;
};

// The exact-aspect levels of a body to the radix points and their orbs,
// worked out once for a track: target[point][kind][side], orb[point][kind].
struct AspectLevels {
    std::array<std::array<std::array<double, 2>, 8>, CALENDAR_POINTS> target{};
    std::array<std::array<double, 8>, CALENDAR_POINTS> orb{};
};

AspectLevels aspect_levels(int body, const RadixPoints& points, const float (&orbs)[12][7]) {
    AspectLevels l;
    for (int point = 0; point < CALENDAR_POINTS; ++point) {
        for (int kind = 1; kind <= 7; ++kind) {
            const double angle = 30.0 * (kind - 1);
            l.orb[size_t(point)][size_t(kind)] = pair_orb(orbs, body, point, kind);
            for (int side = 0; side < 2; ++side)
                l.target[size_t(point)][size_t(kind)][size_t(side)] =
                    astro::reduce_360(points[size_t(point)] + (side == 0 ? angle : -angle));
        }
    }
    return l;
}

// One moving body prepared for the calendar: its samples over the whole
// period, and the crossings that can fall inside it in the order of their
// stretches. Every stretch of the period is refined from these alone, so
// that an event is the same bit for bit whichever stretch finds it.
struct BodyTrack {
    int body = 0;
    AspectLevels levels;
    std::vector<Sample> s;
    std::vector<Pending> pending;

    double target(const Pending& p) const {
        return levels.target[size_t(p.point)][size_t(p.kind)][size_t(p.side)];
    }
    double orb(const Pending& p) const { return levels.orb[size_t(p.point)][size_t(p.kind)]; }
};

// The crossings of a track's samples with the aspects to one radix point
// that can fall inside [from_u, to_u), kind by kind and side by side.
std::vector<Pending> point_crossings(const BodyTrack& t, int point, double from_u, double to_u,
                                     const std::array<bool, 8>& kinds) {
    std::vector<Pending> out;
    const std::vector<Sample>& s = t.s;
    for (int kind = 1; kind <= 7; ++kind) {
        if (!kinds[size_t(kind)]) continue;
        const int sides = kind == 1 || kind == 7 ? 1 : 2;
        for (int side = 0; side < sides; ++side) {
            const double target = t.levels.target[size_t(point)][size_t(kind)][size_t(side)];
            for (const Crossing& c : crossings_of(s, target)) {
                if (s[size_t(c.interval) + 1].u < from_u || s[size_t(c.interval)].u >= to_u) continue;
                out.push_back(
                    {c.interval, int16_t(c.pass), int8_t(point), int8_t(kind), int8_t(side), c.stationary});
            }
        }
    }
    return out;
}

// The crossings of every point in the order of their stretches.
void sort_pending(BodyTrack& t) {
    std::stable_sort(t.pending.begin(), t.pending.end(),
                     [](const Pending& x, const Pending& y) { return x.interval < y.interval; });
}

BodyTrack track_body(const BodyAt& at, int body, double from_u, double to_u, const RadixPoints& points,
                     const float (&orbs)[12][7], const std::array<bool, 8>& kinds) {
    BodyTrack t;
    t.body = body;
    t.levels = aspect_levels(body, points, orbs);
    if (!(to_u > from_u)) return t;
    t.s = sample_body(at, body_grid(body), from_u, to_u);
    for (int point = 0; point < CALENDAR_POINTS; ++point)
        for (Pending& p : point_crossings(t, point, from_u, to_u, kinds)) t.pending.push_back(p);
    sort_pending(t);
    return t;
}

// The events of a track whose moments lie in [lo_u, hi_u) and pass `keep`,
// refined in the order of time (the positions asked for moment after
// moment), with their orb edges; sorted by moment (then body, point, kind).
template <class Keep>
std::vector<CalendarEvent> track_events(const BodyAt& at, const BodyTrack& t, double lo_u, double hi_u,
                                        const Keep& keep) {
    std::vector<CalendarEvent> events;
    const std::vector<Sample>& s = t.s;
    // The chart marks only the planets retrograde: the others need no motion.
    const bool may_retro = t.body >= astro::B_MERCURY && t.body <= astro::B_PLUTO;
    // A crossing lies inside its stretch: the stretches that meet [lo, hi).
    const auto first = std::partition_point(t.pending.begin(), t.pending.end(), [&](const Pending& p) {
        return s[size_t(p.interval) + 1].u < lo_u;
    });
    std::vector<const Pending*> of_event;
    for (auto it = first; it != t.pending.end() && s[size_t(it->interval)].u < hi_u; ++it) {
        const Pending& p = *it;
        const Sample& a = s[size_t(p.interval)];
        const Sample& b = s[size_t(p.interval) + 1];
        CalendarEvent e;
        e.body = t.body;
        e.point = p.point;
        e.kind = p.kind;
        e.pass = p.pass;
        e.stationary = p.stationary;
        e.jd = p.stationary ? a.u : refine(at, s, size_t(p.interval), t.target(p), a.u, a.lon, b.u, b.lon);
        if (!keep(e.jd)) continue;
        e.retro = may_retro && at(e.jd, true).retro;
        events.push_back(e);
        of_event.push_back(&p);
    }

    // The orb edges of every event, again in the order of time; the passes of
    // one loop share their window, which is refined once.
    struct Edge {
        EdgeBracket bracket;
        size_t event;
        bool enter;
    };
    std::vector<Edge> edges;
    for (size_t k = 0; k < events.size(); ++k) {
        const Pending& p = *of_event[k];
        const double level = carried_level(s, p.interval, t.target(p));
        events[k].orb_enter_jd = events[k].orb_leave_jd = NOT_FOUND;
        EdgeBracket bracket;
        if (orb_bracket(s, p.interval, events[k].jd, level, t.orb(p), true, bracket))
            edges.push_back({bracket, k, true});
        // A station's contact stands at the sample itself: the window after
        // it starts with the stretch that follows.
        if (orb_bracket(s, p.interval - (p.stationary ? 1 : 0), events[k].jd, level, t.orb(p), false,
                        bracket))
            edges.push_back({bracket, k, false});
    }
    std::stable_sort(edges.begin(), edges.end(),
                     [](const Edge& x, const Edge& y) { return x.bracket.ua < y.bracket.ua; });
    std::map<std::array<double, 3>, double> found;
    for (const Edge& g : edges) {
        const EdgeBracket& b = g.bracket;
        const std::array<double, 3> key{b.target, b.ua, b.ub};
        auto it = found.find(key);
        if (it == found.end())
            it = found.emplace(key, refine(at, s, b.stretch, b.target, b.ua, b.la, b.ub, b.lb)).first;
        (g.enter ? events[g.event].orb_enter_jd : events[g.event].orb_leave_jd) = it->second;
    }
    std::sort(events.begin(), events.end(), event_order);
    return events;
}

}  // namespace

std::vector<CalendarEvent> body_events(const BodyAt& at, int body, double from_u, double to_u,
                                       const RadixPoints& points, const float (&orbs)[12][7],
                                       const std::array<bool, 8>& kinds) {
    const BodyTrack t = track_body(at, body, from_u, to_u, points, orbs, kinds);
    return track_events(at, t, from_u, to_u, [&](double u) { return u >= from_u && u < to_u; });
}

namespace {

// The classic theory's moment of a universal time, with its own Delta T.
astro::JulianDay classic_moment(double jd_ut) {
    astro::JulianDay classic{};
    classic.jd0 = std::floor(jd_ut - 0.5) + 0.5;
    classic.ut_hours = (jd_ut - classic.jd0) * 24;
    classic.jd = jd_ut;
    const double days = classic.jd0 - astro::JD_1900 + classic.ut_hours / 24;
    classic.delta_t = astro::delta_t(days / astro::DAYS_PER_CENTURY);
    classic.t_cent = (classic.delta_t / 86400 + days) / astro::DAYS_PER_CENTURY;
    return classic;
}

}  // namespace

double ephemeris_time_of(Ephemeris& eph, double jd_ut) { return eph.moment(classic_moment(jd_ut)).t_cent; }

bool calendar_outside_classic_years(EphemerisKind kind, const CalendarRequest& r) {
    if (kind != EphemerisKind::Classic || !(r.to_jd > r.from_jd)) return false;
    // The period holds the moments before to_jd: its last minute is the last one shown.
    const double last = std::max(r.from_jd, r.to_jd - 1.0 / 1440);
    // Universal time: the moment itself, or the progressed moment it stands for.
    const auto moment_of = [&](double jd) {
        return r.sky == CalendarSky::Transits ? jd : r.birth_jd + (jd - r.birth_jd) / DAYS_PER_YEAR;
    };
    return !within_classic_years_ut(moment_of(r.from_jd)) || !within_classic_years_ut(moment_of(last));
}

bool progressions_from_birth(CalendarRequest& r, double birth_day_jd) {
    if (r.from_jd < birth_day_jd) return false;
    r.from_jd = std::max(r.from_jd, r.birth_jd);
    return true;
}

namespace {

// The stretches the period is worked in, days of the calendar: short enough
// for every thread to have some and for few events to wait in memory, long
// enough that the stretches' own cost stays small.
constexpr double CALENDAR_WINDOW_DAYS = 30;
// Stretches in flight per thread: being worked on or waiting to be written.
constexpr int WINDOWS_PER_THREAD = 4;

// A body's place for the search, with the ephemeris of the thread asking:
// the caller's own, or the thread's own object of the same kind.
BodyAt body_at(Ephemeris& caller, std::thread::id caller_thread, int body, bool progressed) {
    Ephemeris& eph = std::this_thread::get_id() == caller_thread ? caller : ephemeris_of(caller.kind());
    return [&eph, body, progressed](double u, bool motion) {
        const double t =
            progressed ? (u - astro::JD_1900) / astro::DAYS_PER_CENTURY : ephemeris_time_of(eph, u);
        return motion ? eph.body_position(t, body) : eph.body_place(t, body);
    };
}

// Pieces of the tracks' work: the samples of a body, its stations, its
// crossings with a radix point, a few hundred evaluations each, so that the
// slowest body is spread over the threads as well.
constexpr int SAMPLES_PER_PIECE = 1024;
constexpr int STATIONS_PER_PIECE = 64;

// A body's share of a list of work: items [first, end) of its own.
struct BodyPiece {
    size_t track;
    int first, end;
};

std::vector<BodyPiece> body_pieces(const std::vector<int>& sizes, int per_piece) {
    std::vector<BodyPiece> pieces;
    for (size_t t = 0; t < sizes.size(); ++t)
        for (int k = 0; k < sizes[t]; k += per_piece)
            pieces.push_back({t, k, std::min(sizes[t], k + per_piece)});
    return pieces;
}

// The tracks of the bodies over [from_u, to_u) on up to `threads` threads:
// the samples, the stations and the crossings, each in pieces handed back
// in order, so that every track is the one track_body makes.
std::vector<BodyTrack> body_tracks(Ephemeris& eph, std::thread::id caller, const std::vector<int>& bodies,
                                   bool progressed, double from_u, double to_u, const RadixPoints& points,
                                   const float (&orbs)[12][7], const std::array<bool, 8>& kinds,
                                   int threads) {
    std::vector<BodyTrack> tracks(bodies.size());
    if (!(to_u > from_u)) {
        for (size_t t = 0; t < bodies.size(); ++t) tracks[t].body = bodies[t];
        return tracks;
    }
    std::vector<SampleGrid> grids;
    std::vector<int> sizes;
    for (size_t t = 0; t < bodies.size(); ++t) {
        tracks[t].body = bodies[t];
        tracks[t].levels = aspect_levels(bodies[t], points, orbs);
        grids.push_back(sample_grid(body_grid(bodies[t]), from_u, to_u));
        sizes.push_back(grids.back().count);
    }
    const auto at_of = [&](size_t t) { return body_at(eph, caller, bodies[t], progressed); };

    // The longitudes at the samples, then carried on in order.
    std::vector<std::vector<double>> lon(bodies.size());
    std::vector<BodyPiece> pieces = body_pieces(sizes, SAMPLES_PER_PIECE);
    size_t next = 0;
    work_in_order<std::vector<double>>(
        int(pieces.size()), threads, int(pieces.size()),
        [&](int k) {
            const BodyPiece& p = pieces[size_t(k)];
            return sample_longitudes(at_of(p.track), grids[p.track], p.first, p.end);
        },
        [&](std::vector<double>&& part) {
            std::vector<double>& to = lon[pieces[next++].track];
            to.insert(to.end(), part.begin(), part.end());
        });
    std::vector<std::vector<Sample>> raw(bodies.size());
    std::vector<std::vector<size_t>> turns(bodies.size());
    for (size_t t = 0; t < bodies.size(); ++t) {
        raw[t] = carried_samples(grids[t], lon[t]);
        std::vector<double>().swap(lon[t]);
        turns[t] = turning_samples(raw[t]);
        sizes[t] = int(turns[t].size());
    }

    // The stations about the turning samples, then put in among the samples.
    std::vector<std::vector<Sample>> stations(bodies.size());
    pieces = body_pieces(sizes, STATIONS_PER_PIECE);
    next = 0;
    work_in_order<std::vector<Sample>>(
        int(pieces.size()), threads, int(pieces.size()),
        [&](int k) {
            const BodyPiece& p = pieces[size_t(k)];
            const BodyAt at = at_of(p.track);
            std::vector<Sample> found;
            for (int j = p.first; j < p.end; ++j)
                found.push_back(station_near(at, raw[p.track], turns[p.track][size_t(j)]));
            return found;
        },
        [&](std::vector<Sample>&& part) {
            std::vector<Sample>& to = stations[pieces[next++].track];
            to.insert(to.end(), part.begin(), part.end());
        });
    for (size_t t = 0; t < bodies.size(); ++t) {
        tracks[t].s = with_stations(raw[t], stations[t]);
        std::vector<Sample>().swap(raw[t]);
    }

    // The crossings, a radix point of a body per piece; a body's pieces
    // joined once all are in, into a list of just their size.
    const int count = int(bodies.size()) * CALENDAR_POINTS;
    next = 0;
    std::vector<std::vector<Pending>> parts;
    work_in_order<std::vector<Pending>>(
        count, threads, count,
        [&](int k) {
            return point_crossings(tracks[size_t(k / CALENDAR_POINTS)], k % CALENDAR_POINTS, from_u, to_u,
                                   kinds);
        },
        [&](std::vector<Pending>&& part) {
            parts.push_back(std::move(part));
            if (parts.size() < size_t(CALENDAR_POINTS)) return;
            std::vector<Pending>& to = tracks[size_t(next++)].pending;
            size_t total = 0;
            for (const std::vector<Pending>& x : parts) total += x.size();
            to.reserve(total);
            for (const std::vector<Pending>& x : parts) to.insert(to.end(), x.begin(), x.end());
            parts.clear();
        });
    for (BodyTrack& t : tracks) sort_pending(t);
    return tracks;
}

}  // namespace

int calendar_threads(const CalendarRequest& r) {
    // A thread more for every WORK_DAYS_PER_THREAD days: a short period is
    // done before more threads could be started and brought their files up.
    constexpr double WORK_DAYS_PER_THREAD = 180;
    const double days = r.to_jd - r.from_jd;
    const int wanted =
        days > 0 ? int(std::min(1.0 + days / WORK_DAYS_PER_THREAD, double(CALENDAR_MAX_THREADS))) : 1;
    return std::max(1, std::min({allowed_cores(), wanted, CALENDAR_MAX_THREADS}));
}

void transit_calendar(Ephemeris& eph, const RadixPoints& points, const float (&orbs)[12][7],
                      const CalendarRequest& r, int threads, const CalendarSink& sink) {
    const bool progressed = r.sky == CalendarSky::Progressions;
    // Progressions search in the progressed time, a day for each year after
    // birth, without Delta T; the events are then put back on the calendar.
    const auto to_search = [&](double jd) {
        return progressed ? r.birth_jd + (jd - r.birth_jd) / DAYS_PER_YEAR : jd;
    };
    const auto to_calendar = [&](double u) {
        return progressed ? r.birth_jd + (u - r.birth_jd) * DAYS_PER_YEAR : u;
    };
    if (!(r.to_jd > r.from_jd)) return;
    if (threads <= 0) threads = calendar_threads(r);
    const std::thread::id caller = std::this_thread::get_id();
    const double from_u = to_search(r.from_jd), to_u = to_search(r.to_jd);

    // Each body's samples and crossings over the whole period.
    std::vector<int> bodies;
    for (int body = 0; body <= 10; ++body)
        if (body != astro::B_MOON || progressed || r.moon) bodies.push_back(body);
    const std::vector<BodyTrack> tracks =
        body_tracks(eph, caller, bodies, progressed, from_u, to_u, points, orbs, r.kinds, threads);

    // Then the period in stretches of its search time, each bounded on the
    // calendar by its ends there, so that every event falls in one stretch
    // and the stretches in order give the calendar in order.
    const int windows = std::max(1, int(std::ceil((r.to_jd - r.from_jd) / CALENDAR_WINDOW_DAYS)));
    const auto window_u = [&](int k) { return k >= windows ? to_u : from_u + (to_u - from_u) * k / windows; };
    work_in_order<std::vector<CalendarEvent>>(
        windows, threads, threads * WINDOWS_PER_THREAD,
        [&](int k) {
            const double lo_u = window_u(k), hi_u = window_u(k + 1);
            const double lo_jd = k == 0 ? r.from_jd : std::max(r.from_jd, to_calendar(lo_u));
            const double hi_jd = k + 1 == windows ? r.to_jd : std::min(r.to_jd, to_calendar(hi_u));
            const auto keep = [&](double u) {
                if (u < from_u || u >= to_u) return false;
                // The calendar's own bounds, not the search time's rounding.
                const double jd = to_calendar(u);
                return jd >= lo_jd && jd < hi_jd;
            };
            // The search time's stretch a little wider than the calendar's,
            // for the moments that round onto it.
            const double slack = 1e-6;
            std::vector<CalendarEvent> all;
            for (const BodyTrack& t : tracks) {
                for (CalendarEvent& x : track_events(body_at(eph, caller, t.body, progressed), t,
                                                     lo_u - slack, hi_u + slack, keep)) {
                    x.jd = to_calendar(x.jd);
                    x.orb_enter_jd = to_calendar(x.orb_enter_jd);
                    x.orb_leave_jd = to_calendar(x.orb_leave_jd);
                    all.push_back(x);
                }
            }
            std::sort(all.begin(), all.end(), event_order);
            return all;
        },
        [&](std::vector<CalendarEvent>&& events) {
            for (const CalendarEvent& e : events) sink(e);
        });
}

std::vector<CalendarEvent> transit_calendar(Ephemeris& eph, const RadixPoints& points,
                                            const float (&orbs)[12][7], const CalendarRequest& r) {
    std::vector<CalendarEvent> all;
    transit_calendar(eph, points, orbs, r, 0, [&](const CalendarEvent& e) { all.push_back(e); });
    return all;
}

CalendarMoment calendar_moment(double jd, double zone_hms) {
    // Whole minutes of the zone's clock, counted from the Julian day's noon epoch.
    const double minutes = std::floor((jd - astro::sexa_to_dec(zone_hms) / 24) * 1440 + 0.5);
    // The middle of that minute: no rounding can carry it onto the next day.
    const astro::CalendarDate d = astro::julian_day_to_date((minutes + 0.5) / 1440);
    const int in_day = std::min(int(d.ut_hours * 60), 1439);
    char time[16];
    std::snprintf(time, sizeof time, "%02d:%02d", in_day / 60, in_day % 60);
    return {date_text(d.day, d.month, d.year), time};
}

std::string calendar_period(double from_jd, double to_jd, double zone_hms) {
    return calendar_moment(from_jd, zone_hms).date + " - " +
           calendar_moment(to_jd - 1.0 / 1440, zone_hms).date;
}

const char* point_key(int point) {
    if (point == POINT_ASC) return "asc";
    if (point == POINT_MC) return "mc";
    return point >= 0 && point < POINT_ASC ? BODY_KEYS[point] : "";
}

}  // namespace orbi
