#pragma once
// The system's own theory: the calendar's Delta T, the positions, sidereal
// time and obliquity of astro/ and the house passes as they always were.
#include <atomic>

#include "ephemeris/ephemeris.h"

namespace orbi {

class ClassicEphemeris final : public Ephemeris {
public:
    EphemerisKind kind() const override { return EphemerisKind::Classic; }
    astro::JulianDay moment(const astro::JulianDay& classic) override { return classic; }
    void positions(double t, astro::EphMode mode, astro::BodyPositions& out) override {
        astro::compute_positions(t, mode, out);
        source_ = within_classic_years(t) ? EphemerisSource::Theory : EphemerisSource::TheoryOutsideYears;
    }
    astro::SiderealFrame sidereal(double t, double ut, double /*jd*/, double lon) override {
        return astro::sidereal_frame(t, ut, lon);
    }
    astro::Houses houses(double ramc, double obliquity, double geo_lat, int system) override {
        return astro::compute_houses(ramc, obliquity, geo_lat, system, astro::Passes::Ten);
    }
    EphemerisSource source() const override { return source_; }
    std::string files_dir() const override { return ""; }

private:
    // The one value the classic side keeps; atomic, as batch charts may be
    // computed on several threads at once (each chart's own mark is in its state).
    std::atomic<EphemerisSource> source_{EphemerisSource::Theory};
};

}  // namespace orbi
