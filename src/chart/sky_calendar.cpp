#include "chart/sky_calendar.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "astro/angles.h"
#include "astro/root_finding.h"
#include "chart/transit_calendar.h"
#include "ephemeris/precise_ephemeris.h"
#include "platform/cp866.h"

namespace orbi {

namespace {

// The period is searched and handed on in stretches of this many days.
constexpr double STRETCH_DAYS = 30;
// Evaluations of one root refinement at most, and where it stops sooner:
// when the bracket, or the step the function's value still asks for at the
// bracket's slope, is shorter than a second.
constexpr int ROOT_EVALUATIONS = 40;
constexpr double ROOT_TIME_TOLERANCE = 1.0 / 86400;
// Half the interval of the speed's central difference, days.
constexpr double SPEED_HALF_STEP = 0.05;

// One sample of a curve: its moment and its longitude carried on across
// 0/360 from the sample before, so that the samples form one continuous curve.
struct Sample {
    double u, lon;
};

// The root of f between a and b, where f(a) and f(b) differ in sign: regula
// falsi with the stale end's value halved (the Illinois rule), so that both
// ends close in on the root.
template <class F>
double bracketed_root(F&& f, double a, double fa, double b, double fb) {
    if (fa == 0) return a;
    if (fb == 0) return b;
    int kept = 0;  // which end stayed in the last step: -1 a, +1 b
    double x = 0.5 * (a + b);
    for (int k = 0; k < ROOT_EVALUATIONS && std::fabs(b - a) > ROOT_TIME_TOLERANCE; ++k) {
        x = (a * fb - b * fa) / (fb - fa);
        if (!(x > std::fmin(a, b) && x < std::fmax(a, b))) x = 0.5 * (a + b);
        const double fx = f(x);
        if (std::fabs(fx) <= std::fabs((fb - fa) / (b - a)) * ROOT_TIME_TOLERANCE) return x;
        if ((fx < 0) == (fb < 0)) {
            b = x, fb = fx;
            if (kept == -1) fa /= 2;
            kept = -1;
        } else {
            a = x, fa = fx;
            if (kept == +1) fb /= 2;
            kept = +1;
        }
    }
    return x;
}

// One crossing or turn of a curve, as a track reports it.
struct Found {
    double u;
    bool station;
    int level;      // index into the track's levels (crossings)
    int direction;  // +1 rising, -1 falling (crossings); after the turn (stations)
};

// A curve of the sky followed sample by sample: a body's longitude, the
// Moon's elongation from the Sun, or the difference of two bodies. Between
// two samples the curve only rises or only falls: every turn found is put in
// as a sample of its own. Stretches are settled two raw samples behind the
// newest one, when no turn can still fall inside them.
class Track {
public:
    using Curve = std::function<double(double)>;
    Track(Curve curve, double step, std::vector<double> levels, double first_u)
        : curve_(std::move(curve)), step_(step), levels_(std::move(levels)), next_u_(first_u) {}
    virtual ~Track() = default;

    // Samples until every stretch before `u` is settled.
    void advance_to(double u) {
        while (settled_ < u) add_raw();
    }

protected:
    // A crossing or a turn of the curve, in the order of time.
    virtual void found(const Found& f) = 0;
    double value(double u) const { return curve_(u); }
    // The curve at u carried to the turn of the circle next to `near`.
    double carried(double u, double near) const {
        return near + astro::wrapped_difference(curve_(u), astro::reduce_360(near));
    }

private:
    void add_raw() {
        const double u = next_u_;
        next_u_ += step_;
        const double raw = curve_(u);
        const double lon =
            raws_.empty() ? raw : raws_.back().lon + astro::wrapped_difference(raw, raws_.back().lon);
        raws_.push_back({u, lon});
        if (raws_.size() > 3) raws_.erase(raws_.begin());
        if (raws_.size() < 3) {
            if (raws_.size() == 1) pieces_.push_back(raws_.back());
            settled_ = raws_.front().u;
            return;
        }
        const Sample &a = raws_[0], &b = raws_[1], &c = raws_[2];
        // A turn at b lies between a and c: it goes in before or after b.
        const double d1 = b.lon - a.lon, d2 = c.lon - b.lon;
        Sample turn{0, 0};
        bool have_turn = false;
        if ((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) have_turn = find_turn(a, b, c, turn);
        if (have_turn && turn.u < b.u) pieces_.push_back(turn);
        pieces_.push_back(b);
        if (have_turn && turn.u > b.u) pieces_.push_back(turn);
        // Everything up to b is settled now; a turn after b waits for its stretch.
        while (pieces_.size() >= 2 && pieces_[1].u <= b.u) {
            settle(pieces_[0], pieces_[1]);
            pieces_.erase(pieces_.begin());
        }
        settled_ = b.u;
    }

    // The turn between a and c: the root of the speed, or where the speed
    // does not change its sign at the ends, the extremum of the curve.
    bool find_turn(const Sample& a, const Sample& b, const Sample& c, Sample& turn) {
        const auto speed = [&](double u) {
            return astro::wrapped_difference(curve_(u + SPEED_HALF_STEP), curve_(u - SPEED_HALF_STEP)) /
                   (2 * SPEED_HALF_STEP);
        };
        const auto at = [&](double u) { return carried(u, b.lon); };
        const double sa = speed(a.u), sc = speed(c.u);
        double u;
        if ((sa < 0) != (sc < 0)) {
            u = bracketed_root(speed, a.u, sa, c.u, sc);
        } else {
            double ignored = 0;
            u = astro::find_extremum(at, b.u, step_ / 4, ignored);
        }
        if (!(u > a.u && u < c.u) || u == b.u || (!pieces_.empty() && u <= pieces_.back().u)) return false;
        turn = {u, at(u)};
        // After the turn the curve runs as it does from b to c.
        found({u, true, -1, c.lon > b.lon ? 1 : -1});
        return true;
    }

    // The crossings of the levels inside one stretch, where the curve only
    // rises or only falls; a crossing that lands on the stretch's end is its.
    void settle(const Sample& p, const Sample& q) {
        const double lo = std::min(p.lon, q.lon), hi = std::max(p.lon, q.lon);
        const int direction = q.lon >= p.lon ? 1 : -1;
        std::vector<Found> here;
        for (size_t i = 0; i < levels_.size(); ++i) {
            const double level = levels_[i];
            for (double n = std::ceil((lo - level) / 360); level + 360 * n <= hi; n += 1) {
                const double y = level + 360 * n;
                const double fa = p.lon - y, fb = q.lon - y;
                if (!((fa < 0 && fb >= 0) || (fa > 0 && fb <= 0))) continue;
                const auto f = [&](double u) { return astro::wrapped_difference(curve_(u), level); };
                here.push_back({bracketed_root(f, p.u, fa, q.u, fb), false, int(i), direction});
            }
        }
        std::sort(here.begin(), here.end(), [](const Found& x, const Found& y) { return x.u < y.u; });
        for (const Found& f : here) found(f);
    }

    Curve curve_;
    double step_;
    std::vector<double> levels_;
    double next_u_;
    double settled_ = -1e300;
    std::vector<Sample> raws_;    // the last three raw samples
    std::vector<Sample> pieces_;  // samples and turns not yet settled
};

// Where a track's events go: the period's events waiting to be handed on.
struct Collected {
    double from_jd;
    std::vector<SkyEvent> events;
    void add(const SkyEvent& e) {
        if (e.jd >= from_jd) events.push_back(e);
    }
};

// The pass of a crossing: 1, then 2 and 3 while the crossings of the same
// level alternate in direction within one loop.
struct PassMemory {
    std::vector<int> direction, pass;
    explicit PassMemory(size_t levels) : direction(levels, 0), pass(levels, 0) {}
    int next(int level, int dir) {
        const size_t i = size_t(level);
        pass[i] = direction[i] != 0 && direction[i] != dir ? pass[i] + 1 : 1;
        direction[i] = dir;
        return pass[i];
    }
};

std::vector<double> sign_levels() {
    std::vector<double> v;
    for (int s = 0; s < 12; ++s) v.push_back(30.0 * s);
    return v;
}

// A body's ingresses, and for Mercury to Pluto its stations.
class BodyTrack final : public Track {
public:
    BodyTrack(Curve curve, double step, double first_u, int body, Collected& out)
        : Track(std::move(curve), step, sign_levels(), first_u), body_(body), out_(out), passes_(12) {}

private:
    void found(const Found& f) override {
        SkyEvent e;
        e.jd = f.u;
        e.body = body_;
        if (f.station) {
            if (body_ < astro::B_MERCURY || body_ > astro::B_PLUTO) return;
            e.type = SkyEventType::Station;
            e.retrograde = f.direction < 0;
            e.lon = astro::reduce_360(value(f.u));
        } else {
            e.type = SkyEventType::Ingress;
            e.retro = f.direction < 0;
            // Forwards over the cusp of sign k into sign k; backwards into the one before.
            e.sign = f.direction > 0 ? f.level + 1 : (f.level + 11) % 12 + 1;
            e.pass = passes_.next(f.level, f.direction);
        }
        out_.add(e);
    }
    int body_;
    Collected& out_;
    PassMemory passes_;
};

// The Moon's elongation from the Sun: its four phases.
class PhaseTrack final : public Track {
public:
    PhaseTrack(Curve elongation, std::function<double(double)> moon, double first_u, Collected& out)
        : Track(std::move(elongation), PHASE_STEP, {0, 90, 180, 270}, first_u),
          moon_(std::move(moon)),
          out_(out) {}

private:
    // The elongation grows by 10-15 degrees a day: five days never pass over a quarter.
    static constexpr double PHASE_STEP = 5;
    void found(const Found& f) override {
        if (f.station) return;
        SkyEvent e;
        e.type = SkyEventType::Phase;
        e.jd = f.u;
        e.phase = MoonPhase(f.level);
        e.body = astro::B_MOON;
        e.lon = astro::reduce_360(moon_(f.u));
        out_.add(e);
    }
    std::function<double(double)> moon_;
    Collected& out_;
};

// The difference of two bodies: their exact aspects of the kinds asked for.
class AspectTrack final : public Track {
public:
    AspectTrack(Curve difference, double step, double first_u, int body, int other,
                const std::vector<double>& levels, std::vector<int> kinds, Collected& out)
        : Track(std::move(difference), step, levels, first_u),
          body_(body),
          other_(other),
          kinds_(std::move(kinds)),
          out_(out),
          passes_(levels.size()) {}

private:
    void found(const Found& f) override {
        if (f.station) return;
        SkyEvent e;
        e.type = SkyEventType::Aspect;
        e.jd = f.u;
        e.body = body_;
        e.other = other_;
        e.kind = kinds_[size_t(f.level)];
        e.pass = passes_.next(f.level, f.direction);
        out_.add(e);
    }
    int body_, other_;
    std::vector<int> kinds_;
    Collected& out_;
    PassMemory passes_;
};

// Steps between samples, days: less than a sign of each body's fastest
// motion, and a fifth of the shortest time between two of its stations; and the stretch searched before the
// period, so that the passes of a loop begun before it are counted.
constexpr double BODY_STEP[10] = {10, 1, 4, 6, 8, 15, 15, 20, 20, 20};
constexpr double BODY_MARGIN[10] = {0, 0, 60, 100, 150, 300, 300, 300, 300, 300};

// The next eclipse of the Sun or the Moon at or after a moment, from the
// precise library; jd NaN when there is none.
SkyEvent next_eclipse(PreciseEphemeris* precise, bool solar, double from_jd) {
    SkyEvent e;
    e.type = SkyEventType::Eclipse;
    e.body = solar ? astro::B_SUN : astro::B_MOON;
    e.jd = std::nan("");
    LibraryEclipse found;
    double start = from_jd;
    // The library's search may give the eclipse whose greatest lies just before the start.
    for (int k = 0; precise != nullptr && k < 3; ++k) {
        if (!precise->next_eclipse(solar, start, found)) break;
        if (found.jd >= from_jd) {
            e.jd = found.jd;
            e.eclipse = found.total     ? EclipseClass::Total
                        : found.hybrid  ? EclipseClass::Hybrid
                        : found.annular ? EclipseClass::Annular
                        : found.partial ? EclipseClass::Partial
                                        : EclipseClass::Penumbral;
            break;
        }
        start = found.jd + 1;
    }
    return e;
}

// Days between two eclipses of the same body at least: a lunation, less a margin.
constexpr double ECLIPSE_SPACING = 29;

bool event_order(const SkyEvent& a, const SkyEvent& b) {
    if (a.jd != b.jd) return a.jd < b.jd;
    if (a.type != b.type) return a.type < b.type;
    if (a.body != b.body) return a.body < b.body;
    return a.other < b.other;
}

}  // namespace

bool sky_has_eclipses(EphemerisKind kind) { return kind == EphemerisKind::Precise; }

std::string sky_eclipse_note() { return "Без затмений: их ищет только точная эфемерида"_cp; }

void sky_calendar(Ephemeris& eph, const SkyRequest& r, const SkySink& sink) {
    if (!(r.to_jd > r.from_jd)) return;
    const auto place = [&eph](int body) {
        return [&eph, body](double u) { return eph.body_place(ephemeris_time_of(eph, u), body).lon; };
    };
    Collected collected{r.from_jd, {}};
    std::vector<std::unique_ptr<Track>> tracks;
    for (int body = astro::B_SUN; body <= astro::B_PLUTO; ++body) {
        if (body == astro::B_MOON && !r.moon) continue;
        const double first = r.from_jd - BODY_MARGIN[body] - BODY_STEP[body];
        tracks.push_back(std::make_unique<BodyTrack>(place(body), BODY_STEP[body], first, body, collected));
    }
    const auto sun = place(astro::B_SUN), moon = place(astro::B_MOON);
    tracks.push_back(
        std::make_unique<PhaseTrack>([sun, moon](double u) { return astro::reduce_360(moon(u) - sun(u)); },
                                     moon, r.from_jd - 6, collected));

    std::vector<double> levels;
    std::vector<int> kinds;
    for (int kind = 1; kind <= 7; ++kind) {
        if (!r.aspects[size_t(kind)]) continue;
        const double angle = 30.0 * (kind - 1);
        levels.push_back(angle), kinds.push_back(kind);
        if (kind != 1 && kind != 7) levels.push_back(360 - angle), kinds.push_back(kind);
    }
    if (!levels.empty()) {
        for (int a = astro::B_MARS; a <= astro::B_PLUTO; ++a) {
            for (int b = a + 1; b <= astro::B_PLUTO; ++b) {
                const auto pa = place(a), pb = place(b);
                const double step = std::min(BODY_STEP[a], BODY_STEP[b]);
                const double first = r.from_jd - BODY_MARGIN[b] - step;
                tracks.push_back(std::make_unique<AspectTrack>(
                    [pa, pb](double u) { return astro::reduce_360(pa(u) - pb(u)); }, step, first, a, b,
                    levels, kinds, collected));
            }
        }
    }

    PreciseEphemeris* precise =
        sky_has_eclipses(eph.kind()) ? dynamic_cast<PreciseEphemeris*>(&eph) : nullptr;
    SkyEvent solar = next_eclipse(precise, true, r.from_jd), lunar = next_eclipse(precise, false, r.from_jd);

    std::vector<SkyEvent> ready;
    for (double start = r.from_jd; start < r.to_jd; start += STRETCH_DAYS) {
        const double end = std::min(start + STRETCH_DAYS, r.to_jd);
        for (auto& t : tracks) t->advance_to(end);
        for (SkyEvent* e : {&solar, &lunar}) {
            while (e->jd < end) {
                collected.add(*e);
                // Two eclipses of the Sun, or of the Moon, lie a lunation apart at least.
                const double after = e->jd + ECLIPSE_SPACING;
                if (after < r.to_jd)
                    *e = next_eclipse(precise, e->body == astro::B_SUN, after);
                else
                    e->jd = std::nan("");
            }
        }
        // What lies before the stretch's end goes out; later finds wait.
        std::stable_sort(collected.events.begin(), collected.events.end(), event_order);
        const auto later = std::lower_bound(collected.events.begin(), collected.events.end(), end,
                                            [](const SkyEvent& e, double jd) { return e.jd < jd; });
        for (auto it = collected.events.begin(); it != later; ++it) sink(*it);
        collected.events.erase(collected.events.begin(), later);
    }
}

const char* phase_key(MoonPhase p) {
    static constexpr const char* KEYS[] = {"new", "first_quarter", "full", "last_quarter"};
    return KEYS[int(p)];
}

const char* eclipse_key(EclipseClass c) {
    static constexpr const char* KEYS[] = {"total", "annular", "hybrid", "partial", "penumbral"};
    return KEYS[int(c)];
}

namespace {

// "23°57' Дев": a longitude in its sign, to the minute.
std::string sign_place(const ChartState& st, double lon) {
    int minutes = int(std::floor(astro::reduce_360(lon) * 60 + 0.5)) % (360 * 60);
    const int sign = minutes / (30 * 60);
    minutes -= sign * 30 * 60;
    char text[16];
    std::snprintf(text, sizeof text, "%2d\xF8%02d' ", minutes / 60, minutes % 60);
    return text + st.sign_abbrev[size_t(sign)];
}

}  // namespace

std::string sky_summary(const ChartState& st, const SkyEvent& e) {
    const std::string& body = st.body_name[size_t(e.body)];
    switch (e.type) {
        case SkyEventType::Ingress: {
            std::string s = body + " вход в "_cp + st.sign_abbrev[size_t(e.sign - 1)];
            if (e.retro) s += " R";
            if (e.pass > 1) s += " ("_cp + std::to_string(e.pass) + " пр.)"_cp;
            return s;
        }
        case SkyEventType::Station:
            return body + (e.retrograde ? " стоит R  "_cp : " стоит D  "_cp) + sign_place(st, e.lon);
        case SkyEventType::Phase: {
            static const char* NAMES[] = {"Новолуние     ", "Первая четв.  ", "Полнолуние    ",
                                          "Последняя чет."};
            return to_cp866(NAMES[int(e.phase)]) + " " + sign_place(st, e.lon);
        }
        case SkyEventType::Eclipse: {
            static const char* CLASSES[] = {"полное", "кольцеобразное", "гибридное", "частное",
                                            "полутеневое"};
            return (e.body == astro::B_SUN ? "Затмение Солнца "_cp : "Затмение Луны "_cp) +
                   to_cp866(CLASSES[int(e.eclipse)]);
        }
        case SkyEventType::Aspect: {
            std::string s =
                body + " " + st.aspect_abbrev[size_t(e.kind - 1)] + " " + st.body_name[size_t(e.other)];
            if (e.pass > 1) s += " ("_cp + std::to_string(e.pass) + " пр.)"_cp;
            return s;
        }
    }
    return "";
}

std::string sky_line(const ChartState& st, const SkyEvent& e, double zone_hms) {
    const CalendarMoment m = calendar_moment(e.jd, zone_hms);
    return m.date + " " + m.time + "  " + sky_summary(st, e);
}

}  // namespace orbi
