#pragma once
// The precise ephemeris: the modern library's apparent geocentric places of
// date (light-time, aberration, nutation, true equinox), its Delta T, true
// obliquity and apparent sidereal time; the program's own house code with the
// Placidus passes run to convergence. The library's ephemeris files are used
// for the span they cover, its built-in analytical ephemeris elsewhere within
// its range; beyond that range the classic figures stand in and source() says
// OutOfRange.
#include <array>
#include <string>

#include "ephemeris/ephemeris.h"

namespace orbi {

// Where the distribution installs the library's ephemeris files.
inline constexpr const char* PRECISE_FILES_DIR = "/usr/share/libswe/ephe";

// The span of the built-in analytical ephemeris, Julian days of ephemeris
// time (the library refuses moments outside it).
constexpr double BUILT_IN_FIRST_JD = 625000.5;
constexpr double BUILT_IN_LAST_JD = 2818000.5;
// Kept clear of every edge: light-time and the motion are computed from
// moments up to a few hours before the one asked for.
constexpr double EDGE_MARGIN_DAYS = 1;

// The precise library's own house division of one sky, to set beside the
// program's (degrees throughout).
struct LibraryHouses {
    std::array<double, 12> cusp;  // cusp[k - 1] is the cusp of house k
    double asc, mc, vertex;
    bool own_system;  // false: the library gave another system's cusps (its polar fallback)
};

// Given:    ramc, geo_lat, obliquity  degrees
//           system                    house system 1-9
LibraryHouses library_houses(double ramc, double geo_lat, double obliquity, int system);

// An eclipse at its greatest, as the library's eclipse search gives it.
struct LibraryEclipse {
    double jd = 0;  // the moment of greatest eclipse, universal time
    bool total = false, annular = false, hybrid = false, partial = false;  // none of them: penumbral
};

class PreciseEphemeris final : public Ephemeris {
public:
    // Given:    dir  directory of the ephemeris files; where it holds none the
    //                built-in analytical ephemeris is used for every moment
    explicit PreciseEphemeris(std::string dir);
    // The library keeps its open files and their buffers per thread: a worker
    // thread that ends gives them back here.
    ~PreciseEphemeris() override;
    PreciseEphemeris(const PreciseEphemeris&) = delete;
    PreciseEphemeris& operator=(const PreciseEphemeris&) = delete;

    EphemerisKind kind() const override { return EphemerisKind::Precise; }
    astro::JulianDay moment(const astro::JulianDay& classic) override;
    void positions(double t, astro::EphMode mode, astro::BodyPositions& out) override;
    astro::Ecliptic body_position(double t, int b) override { return one_body(t, b, true); }
    astro::Ecliptic body_place(double t, int b) override { return one_body(t, b, false); }
    astro::SiderealFrame sidereal(double t, double ut, double jd, double lon) override;
    astro::Houses houses(double ramc, double obliquity, double geo_lat, int system) override;
    // The library's own motions of the Sun to Pluto and of both nodes; the
    // galactic-centre point, and moments outside the library, by difference.
    void daily_motions(double t, double motion[astro::BODY_COUNT]) override;
    EphemerisSource source() const override { return source_; }
    std::string files_dir() const override { return have_files_ ? dir_ : ""; }

    // The next eclipse of the Sun (solar) or of the Moon after a moment of
    // universal time, from the library's own search; false where it finds none.
    bool next_eclipse(bool solar, double jd_ut, LibraryEclipse& out) const;

    // Whether the files were found, and the moments (Julian days of ephemeris
    // time) they serve, edge margins taken off.
    bool have_files() const { return have_files_; }
    double files_first_jd() const { return files_first_; }
    double files_last_jd() const { return files_last_; }

private:
    // The library's flag for a moment, and the source it stands for.
    int flag_for(double jd_tt, EphemerisSource& source) const;
    // Points the library at this object's directory (it has one per thread).
    void use_dir() const;
    // One body of the chart, with or without its motion.
    astro::Ecliptic one_body(double t, int b, bool motion);
    // One body; false when the library could not give it.
    bool body(double jd_tt, int body, int flag, bool speed, double x[6], EphemerisSource& source);

    std::string dir_;
    bool have_files_ = false;
    double files_first_ = 0, files_last_ = 0;
    EphemerisSource source_ = EphemerisSource::BuiltIn;
};

}  // namespace orbi
