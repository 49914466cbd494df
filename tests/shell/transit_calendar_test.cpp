/*
 * Searches one year of transits to a birth chart and measures how closely each event meets its
 * exact angle. The chart supplies the points and the orb table, and body_events then runs body by
 * body through a callback that counts position requests. A second pass computes each event's
 * position again with compute_positions and prints the deviations in arc seconds.
 */
#include "shell/transit_calendar.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include "astro/root_finding.h"

#include "astro/calendar.h"
#include "shell/chart_compute.h"
#include "support/fixture_person.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

TEST(Scratch, Year) {
    ChartState st;
    load_reference_state(st);
    enter_mueller(st, 0, 12, 4, 1970);
    compute_chart(st, 0, 0);
    const RadixPoints p = radix_points(st);
    CalendarRequest r;
    r.from_jd = astro::day_number(1, 1, 2025);
    r.to_jd = astro::day_number(1, 1, 2026);
    long calls = 0;
    Ephemeris& eph = ephemeris_of(EphemerisKind::Classic);
    std::vector<CalendarEvent> all;
    for (int body = 0; body <= 10; ++body) {
        if (body == 1) continue;
        // The search hands over a day u that must become ephemeris time before the position is
        // taken.
        BodyAt at = [&](double u) { ++calls; return eph.body_position(ephemeris_time_of(eph, u), body); };
        long before = calls;
        auto e = body_events(at, body, r.from_jd, r.to_jd, p, st.orb_table, r.kinds);
        std::printf("body %d events %zu calls %ld\n", body, e.size(), calls - before);
        all.insert(all.end(), e.begin(), e.end());
    }
    std::printf("total %zu calls %ld\n", all.size(), calls);
    double worst = 0;
    for (const auto& e : all) {
        const double t = ephemeris_time_of(eph, e.jd);
        astro::BodyPositions bp;
        astro::compute_positions(t, astro::EphMode::All, bp);
        double target = p[size_t(e.point)];
        double d = std::fabs(astro::wrapped_difference(bp.body[e.body].lon, target));
        // Kind k stands for the angle 30 * (k - 1): kind 4 is 90 degrees, so a distance of 89.99
        // gives a deviation of 0.01. The sign was dropped above, so both sides of the point count
        // alike.
        double dev = std::fabs(d - 30.0 * (e.kind - 1));
        if (e.kind != 1 && e.kind != 7) {
          // either side
        }
        if (dev*3600 > 0.01) std::printf("BAD %d->%d k%d jd %.5f pass %d R%d S%d dev %.3e\n", e.body, e.point, e.kind, e.jd, e.pass, e.retro, e.stationary, dev*3600);
        worst = std::max(worst, dev);
        if (false)
            std::printf("%d->%d k%d jd %.5f pass %d R%d S%d enter %.2f leave %.2f dev %.2e\n", e.body, e.point, e.kind, e.jd, e.pass, e.retro, e.stationary, e.orb_enter_jd - e.jd, e.orb_leave_jd - e.jd, dev*3600);
    }
    std::printf("worst %.3e arcsec\n", worst * 3600);
}

}  // namespace
