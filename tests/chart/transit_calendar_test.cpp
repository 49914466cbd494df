// The transit calendar: a retrograde loop's three passes, a station at the
// exact angle found once, every event and orb edge of a fixture year checked
// against the chart of its moment, the progressions, and the moment texts.
#include "chart/transit_calendar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <tuple>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/root_finding.h"
#include "chart/chart_compute.h"
#include "platform/cp866.h"
#include "shell/transit_year.h"
#include "support/fixture_person.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

constexpr double ARC_SECOND = 1.0 / 3600;

// Anna Mueller, born 12.04.1970 14:30 in Berlin, and the calendar of 2025.
struct FixtureYear {
    ChartState st;
    RadixPoints points{};
    CalendarRequest request;
    FixtureYear() {
        load_reference_state(st);
        enter_mueller(st, 0, 12, 4, 1970);
        compute_chart(st, 0, 0);
        points = radix_points(st);
        request.from_jd = astro::day_number(1, 1, 2025);
        request.to_jd = astro::day_number(1, 1, 2026);
        request.birth_jd = st.jd;
    }
    std::vector<CalendarEvent> events(EphemerisKind kind = EphemerisKind::Classic) {
        return transit_calendar(ephemeris_of(kind), points, st.orb_table, request);
    }
};

// The longitude of a body in a chart computed afresh at a moment of universal
// time, as `orbimeter chart --jd` computes it.
double chart_longitude(double jd, int body, EphemerisKind kind = EphemerisKind::Classic) {
    ChartState st;
    load_reference_state(st);
    st.ephemeris = kind;
    st.jd = jd;
    const astro::CalendarDate d = julian_day_to_date(st);
    st.set_day[0] = int16_t(d.day);
    st.set_month[0] = int16_t(d.month);
    st.set_year[0] = int16_t(d.year);
    julian_day_from_ut(st, 0);
    st.eph_mode = "n";
    compute_bodies(st, 0, st.t_cent);
    return st.body_lon[body][0];
}

// How far the aspect of an event stands from `angle` at a moment.
double off_angle(double lon, double point, double angle) {
    return std::fabs(std::fabs(astro::wrapped_difference(lon, point)) - angle);
}

TEST(TransitCalendar, RetrogradeLoopGivesThreePassesTheMiddleOneRetrograde) {
    FixtureYear f;
    std::vector<CalendarEvent> loop;
    for (const CalendarEvent& e : f.events())
        if (e.body == astro::B_PLUTO && e.point == astro::B_JUPITER && e.kind == 4) loop.push_back(e);
    ASSERT_EQ(loop.size(), 3u);
    const int passes[] = {1, 2, 3};
    const bool retro[] = {false, true, false};
    for (size_t k = 0; k < 3; ++k) {
        EXPECT_EQ(loop[k].pass, passes[k]);
        EXPECT_EQ(loop[k].retro, retro[k]);
        EXPECT_FALSE(loop[k].stationary);
        // One orb window holds the whole loop.
        EXPECT_EQ(loop[k].orb_enter_jd, loop[0].orb_enter_jd);
        EXPECT_EQ(loop[k].orb_leave_jd, loop[0].orb_leave_jd);
    }
    EXPECT_LT(loop[0].jd, loop[1].jd);
    EXPECT_LT(loop[1].jd, loop[2].jd);
}

TEST(TransitCalendar, EveryEventAndOrbEdgeAgreesWithTheChartOfItsMoment) {
    FixtureYear f;
    const std::vector<CalendarEvent> events = f.events();
    ASSERT_GT(events.size(), 500u);
    for (size_t k = 1; k < events.size(); ++k) ASSERT_LE(events[k - 1].jd, events[k].jd);
    for (const CalendarEvent& e : events) {
        SCOPED_TRACE(testing::Message()
                     << "body " << e.body << " point " << e.point << " kind " << e.kind << " jd " << e.jd);
        ASSERT_GE(e.jd, f.request.from_jd);
        ASSERT_LT(e.jd, f.request.to_jd);
        const double point = f.points[size_t(e.point)], angle = 30.0 * (e.kind - 1);
        EXPECT_LE(off_angle(chart_longitude(e.jd, e.body), point, angle), ARC_SECOND);
        const double orb = pair_orb(f.st.orb_table, e.body, e.point, e.kind);
        ASSERT_TRUE(std::isfinite(e.orb_enter_jd));
        ASSERT_TRUE(std::isfinite(e.orb_leave_jd));
        EXPECT_LT(e.orb_enter_jd, e.jd);
        EXPECT_GT(e.orb_leave_jd, e.jd);
        for (double edge : {e.orb_enter_jd, e.orb_leave_jd})
            EXPECT_NEAR(off_angle(chart_longitude(edge, e.body), point, angle), orb, ARC_SECOND);
    }
}

// The same with the precise library's positions, for the slow bodies (the
// radix stays the classic one: only the moving sky changes).
TEST(TransitCalendar, PreciseEventsOfTheSlowBodiesAgreeWithThePreciseChart) {
    FixtureYear f;
    int loop = 0, slow = 0;
    for (const CalendarEvent& e : f.events(EphemerisKind::Precise)) {
        if (e.body < astro::B_JUPITER || e.body > astro::B_PLUTO) continue;
        ++slow;
        loop += e.body == astro::B_PLUTO && e.point == astro::B_JUPITER && e.kind == 4;
        const double lon = chart_longitude(e.jd, e.body, EphemerisKind::Precise);
        EXPECT_LE(off_angle(lon, f.points[size_t(e.point)], 30.0 * (e.kind - 1)), ARC_SECOND) << e.body;
    }
    EXPECT_GT(slow, 20);
    EXPECT_EQ(loop, 3);
}

TEST(TransitCalendar, OrbOfAPairAsTheAspectsTakeIt) {
    ChartState st;
    load_reference_state(st);
    // Sun and Saturn: the larger, 9; the node or an angle takes the other's orb.
    EXPECT_EQ(pair_orb(st.orb_table, astro::B_SATURN, astro::B_SUN, 1), 9);
    EXPECT_EQ(pair_orb(st.orb_table, astro::B_SATURN, POINT_ASC, 1), 6);
    EXPECT_EQ(pair_orb(st.orb_table, astro::B_SATURN, POINT_MC, 4), 4);
    EXPECT_EQ(pair_orb(st.orb_table, astro::B_NODE, astro::B_MARS, 2), 1.5);
}

// Saturn turns retrograde in 2025: its longitude at the station, and the
// calendar of a radix point put there (and a little beside it).
TEST(TransitCalendar, StationAtTheExactAngleIsOneStationaryContact) {
    FixtureYear f;
    Ephemeris& eph = ephemeris_of(EphemerisKind::Classic);
    const BodyAt saturn = [&](double u, bool) {
        return eph.body_position(ephemeris_time_of(eph, u), astro::B_SATURN);
    };
    double station = 0, station_lon = 0;
    for (double u = f.request.from_jd + 1; u < f.request.to_jd - 1 && station == 0; u += 1) {
        const double before = saturn(u - 1, false).lon, here = saturn(u, false).lon,
                     after = saturn(u + 1, false).lon;
        if (astro::wrapped_difference(here, before) > 0 && astro::wrapped_difference(after, here) < 0) {
            // The turn to the hundredth of a day, then to the second by the bisection of the motion.
            auto lon_at = [&](double t) {
                return here + astro::wrapped_difference(saturn(t, false).lon, here);
            };
            double a = u - 1, b = u + 1;
            for (int i = 0; i < 40; ++i) {
                const double m = 0.5 * (a + b);
                if (lon_at(m + 1e-4) > lon_at(m - 1e-4))
                    a = m;
                else
                    b = m;
            }
            station = 0.5 * (a + b);
            station_lon = lon_at(station);
        }
    }
    ASSERT_NE(station, 0);
    std::array<bool, 8> conjunction{};
    conjunction[1] = true;
    struct Case {
        double offset;  // arc seconds from the station's longitude
        size_t events;
        bool stationary;
    };
    // At the station and within a second of arc: one contact; two seconds
    // short of the turn: the way there and back; beyond the turn: nothing.
    const Case cases[] = {{0, 1, true}, {0.5, 1, true}, {-0.5, 1, true}, {-2, 2, false}, {2, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.offset);
        RadixPoints points;
        points.fill(astro::reduce_360(station_lon + 100));
        points[0] = astro::reduce_360(station_lon + c.offset * ARC_SECOND);
        const std::vector<CalendarEvent> e = body_events(
            saturn, astro::B_SATURN, f.request.from_jd, f.request.to_jd, points, f.st.orb_table, conjunction);
        ASSERT_EQ(e.size(), c.events);
        for (const CalendarEvent& x : e) {
            EXPECT_EQ(x.stationary, c.stationary);
            EXPECT_NEAR(x.jd, station, c.stationary ? 1.0 / 1440 : 30);
            EXPECT_LT(x.orb_enter_jd, x.jd);
            EXPECT_GT(x.orb_leave_jd, x.jd);
        }
        if (c.events == 2) {
            EXPECT_EQ(e[0].pass, 1);
            EXPECT_EQ(e[1].pass, 2);
            EXPECT_TRUE(e[1].retro);
        }
    }
}

TEST(TransitCalendar, ProgressedEventsStandAtTheirProgressedMoment) {
    FixtureYear f;
    f.request.sky = CalendarSky::Progressions;
    f.request.from_jd = astro::day_number(1, 1, 2000);
    f.request.to_jd = astro::day_number(1, 1, 2010);
    const std::vector<CalendarEvent> events = f.events();
    ASSERT_FALSE(events.empty());
    bool moon = false;
    for (const CalendarEvent& e : events) {
        moon = moon || e.body == astro::B_MOON;
        // A day after birth for each year, without Delta T.
        const double progressed = f.st.jd + (e.jd - f.st.jd) / 365.25;
        astro::BodyPositions p;
        astro::compute_positions((progressed - astro::JD_1900) / astro::DAYS_PER_CENTURY, astro::EphMode::All,
                                 p);
        EXPECT_LE(off_angle(p.body[e.body].lon, f.points[size_t(e.point)], 30.0 * (e.kind - 1)), ARC_SECOND);
    }
    EXPECT_TRUE(moon);
}

TEST(TransitCalendar, TheMoonOnlyOnRequestAndOnlyTheKindsAsked) {
    FixtureYear f;
    f.request.to_jd = f.request.from_jd + 30;
    f.request.kinds = {false, true, false, false, true, false, false, false};
    size_t without = 0;
    for (const CalendarEvent& e : f.events()) {
        EXPECT_NE(e.body, astro::B_MOON);
        EXPECT_TRUE(e.kind == 1 || e.kind == 4);
        ++without;
    }
    f.request.moon = true;
    size_t moon = 0;
    for (const CalendarEvent& e : f.events()) {
        if (e.body != astro::B_MOON) continue;
        ++moon;
        const double lon = chart_longitude(e.jd, astro::B_MOON);
        EXPECT_LE(off_angle(lon, f.points[size_t(e.point)], 30.0 * (e.kind - 1)), ARC_SECOND) << e.jd;
    }
    // About one conjunction and two squares to each of 13 points a month.
    EXPECT_GE(moon, 30u);
    EXPECT_GT(without, 0u);
}

// The calendar as each body's search over the whole period gives it, merged
// and sorted: what the stretches worked on threads must come to.
std::vector<CalendarEvent> whole_period_calendar(EphemerisKind kind, const FixtureYear& f) {
    const CalendarRequest& r = f.request;
    const bool progressed = r.sky == CalendarSky::Progressions;
    const auto to_search = [&](double jd) {
        return progressed ? r.birth_jd + (jd - r.birth_jd) / 365.25 : jd;
    };
    const auto to_calendar = [&](double u) {
        return progressed ? r.birth_jd + (u - r.birth_jd) * 365.25 : u;
    };
    Ephemeris& eph = ephemeris_of(kind);
    std::vector<CalendarEvent> all;
    for (int body = 0; body <= 10; ++body) {
        if (body == astro::B_MOON && !progressed && !r.moon) continue;
        const BodyAt at = [&](double u, bool motion) {
            const double t =
                progressed ? (u - astro::JD_1900) / astro::DAYS_PER_CENTURY : ephemeris_time_of(eph, u);
            return motion ? eph.body_position(t, body) : eph.body_place(t, body);
        };
        for (CalendarEvent e : body_events(at, body, to_search(r.from_jd), to_search(r.to_jd), f.points,
                                           f.st.orb_table, r.kinds)) {
            e.jd = to_calendar(e.jd);
            e.orb_enter_jd = to_calendar(e.orb_enter_jd);
            e.orb_leave_jd = to_calendar(e.orb_leave_jd);
            if (e.jd >= r.from_jd && e.jd < r.to_jd) all.push_back(e);
        }
    }
    std::stable_sort(all.begin(), all.end(), [](const CalendarEvent& a, const CalendarEvent& b) {
        return std::tie(a.jd, a.body, a.point, a.kind) < std::tie(b.jd, b.body, b.point, b.kind);
    });
    return all;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(TransitCalendar, TheSameEventsInTheSameOrderOnAnyNumberOfThreads) {
    const struct {
        EphemerisKind kind;
        CalendarSky sky;
        int years;
    } cases[] = {
        {EphemerisKind::Classic, CalendarSky::Transits, 3},
        {EphemerisKind::Precise, CalendarSky::Transits, 2},
        {EphemerisKind::Classic, CalendarSky::Progressions, 40},
    };
    for (const auto& c : cases) {
        FixtureYear f;
        f.request.moon = true;
        f.request.sky = c.sky;
        f.request.from_jd = astro::day_number(3, 5, 2001) + 0.3;
        f.request.to_jd = astro::day_number(3, 5, 2001 + c.years) + 0.3;
        const std::vector<CalendarEvent> want = whole_period_calendar(c.kind, f);
        ASSERT_GT(want.size(), 100u);
        for (int threads : {1, 3, 8}) {
            std::vector<CalendarEvent> got;
            transit_calendar(ephemeris_of(c.kind), f.points, f.st.orb_table, f.request, threads,
                             [&](const CalendarEvent& e) { got.push_back(e); });
            ASSERT_EQ(got.size(), want.size()) << threads << " threads, " << c.years << " years";
            for (size_t k = 0; k < got.size(); ++k) {
                const CalendarEvent &g = got[k], &w = want[k];
                const bool same = g.body == w.body && g.point == w.point && g.kind == w.kind &&
                                  same_bits(g.jd, w.jd) && g.retro == w.retro && g.pass == w.pass &&
                                  g.stationary == w.stationary && same_bits(g.orb_enter_jd, w.orb_enter_jd) &&
                                  same_bits(g.orb_leave_jd, w.orb_leave_jd);
                ASSERT_TRUE(same) << threads << " threads, event " << k << " at " << w.jd;
            }
        }
    }
}

TEST(TransitCalendar, MomentTextsInTheZoneToTheMinute) {
    struct Case {
        double jd, zone;
        const char *date, *time;
    };
    const Case cases[] = {
        {2451545.0, 0, "01.01.2000", "12:00"},
        {2451545.0, -1.0, "01.01.2000", "13:00"},  // an hour east of Greenwich
        {2451544.5 + 23.9999 / 24, -1.0, "02.01.2000", "01:00"},
        {2451544.5 + (59.5 / 60 + 23) / 24, 0, "02.01.2000", "00:00"},  // rounded up over midnight
        {2451544.5 + 29.4 / 86400 * 60 / 60, 0, "01.01.2000", "00:00"},
        {2451545.0, 5.3, "01.01.2000", "06:30"},                     // zone 5 h 30 min west
        {astro::day_number(5, 3, -500), 0, "05.03.-0500", "00:00"},  // before the era as the form writes it
        {astro::day_number(5, 3, 500), 0, "05.03.0500", "00:00"},
    };
    for (const Case& c : cases) {
        const CalendarMoment m = calendar_moment(c.jd, c.zone);
        EXPECT_EQ(m.date, c.date) << c.jd;
        EXPECT_EQ(m.time, c.time) << c.jd;
    }
    // The list's orb dates keep two digits of the year, and its sign before the era.
    ChartState st;
    load_reference_state(st);
    CalendarEvent e;
    e.kind = 1;
    for (const int year : {-500, 500}) {
        e.jd = astro::day_number(5, 3, year);
        e.orb_enter_jd = e.jd - 2;
        e.orb_leave_jd = e.jd + 2;
        const std::string line = calendar_line(st, e);
        const std::string orb = year < 0 ? "03.03.-00 - 07.03.-00" : "03.03.00 - 07.03.00";
        EXPECT_EQ(line.substr(line.size() - orb.size()), orb) << line;
    }
}

// A list that reaches before the era keeps its columns: every line's time,
// radix point, pass and orb dates stand where the column names put them, a
// pass of two digits too.
TEST(TransitCalendar, ListColumnsHoldDatesBeforeTheEraAndTwoDigitPasses) {
    ChartState st;
    load_reference_state(st);
    std::vector<CalendarEvent> events(3);
    events[0].jd = astro::day_number(5, 3, -1);
    events[1].jd = astro::day_number(5, 3, 1);
    events[2].jd = astro::day_number(6, 3, 1);
    events[2].pass = 12;
    for (CalendarEvent& e : events) {
        e.kind = 1;
        e.orb_enter_jd = e.jd - 2;
        e.orb_leave_jd = e.jd + 2;
    }
    events[2].stationary = true;
    const std::vector<std::string> lines = calendar_lines(st, events);
    ASSERT_EQ(lines.size(), 3u);
    const std::string sun = "Солнце   Сое  Солнце      ";
    EXPECT_EQ(to_utf8(lines[0]), "05.03.-0001 00:00  " + sun + "1    03.03.-01 - 07.03.-01");
    EXPECT_EQ(to_utf8(lines[1]), "05.03.0001  00:00  " + sun + "1    03.03.01  - 07.03.01 ");
    EXPECT_EQ(to_utf8(lines[2]), "06.03.0001  00:00  " + sun + "12   04.03.01  - 08.03.01  стац.");
    // A list after the era has the columns it always had.
    const std::vector<std::string> after = calendar_lines(st, {events[1]});
    EXPECT_EQ(to_utf8(after[0]), "05.03.0001 00:00  " + sun + "1    03.03.01 - 07.03.01");
    // The sky's events between them by moment, in the same date column,
    // whichever list holds the date before the era.
    std::vector<SkyEvent> sky(2);
    sky[0].jd = events[1].jd + 0.5;
    sky[0].sign = 1;
    sky[1].jd = astro::day_number(1, 1, -1);
    sky[1].type = SkyEventType::Phase;
    const std::vector<std::string> both = year_lines(st, {events[1], events[2]}, {sky[0]});
    ASSERT_EQ(both.size(), 3u);
    EXPECT_EQ(to_utf8(both[1]), "05.03.0001 12:00  Солнце  вход в Овн");
    EXPECT_EQ(to_utf8(both[2]).substr(0, 18), "06.03.0001 00:00  ");
    const std::vector<std::string> early = year_lines(st, {events[1]}, {sky[1]});
    ASSERT_EQ(early.size(), 2u);
    EXPECT_EQ(to_utf8(early[0]).rfind("01.01.-0001 00:00  Новолуние ", 0), 0u) << to_utf8(early[0]);
    EXPECT_EQ(to_utf8(early[1]).substr(0, 19), "05.03.0001  00:00  ");
}

}  // namespace
