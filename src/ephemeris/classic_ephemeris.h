#pragma once
// The system's own theory: the calendar's Delta T, the positions, sidereal
// time and obliquity of astro/ and the house passes as they always were.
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
    astro::Ecliptic body_position(double t, int b) override { return astro::body_position(t, b); }
    astro::Ecliptic body_place(double t, int b) override { return astro::body_position(t, b); }
    astro::SiderealFrame sidereal(double t, double ut, double /*jd*/, double lon) override {
        return astro::sidereal_frame(t, ut, lon);
    }
    astro::Houses houses(double ramc, double obliquity, double geo_lat, int system) override {
        return astro::compute_houses(ramc, obliquity, geo_lat, system, astro::Passes::Ten);
    }
    // From the theory's positions a little before and after the moment.
    void daily_motions(double t, double motion[astro::BODY_COUNT]) override {
        astro::motions_by_difference(t, motion);
    }
    EphemerisSource source() const override { return source_; }
    std::string files_dir() const override { return ""; }

private:
    // What the last positions rested on (each thread has its own object).
    EphemerisSource source_ = EphemerisSource::Theory;
};

}  // namespace orbi
