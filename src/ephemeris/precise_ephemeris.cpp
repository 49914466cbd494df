#include "ephemeris/precise_ephemeris.h"

#include <swephexp.h>

#include <cmath>
#include <cstdio>

#include "astro/angles.h"

namespace orbi {

namespace {

constexpr double SECONDS_PER_DAY = 86400;

// Julian day of ephemeris time of a time argument.
double jd_of(double t) { return astro::JD_1900 + t * astro::DAYS_PER_CENTURY; }

// The library's error texts have room for this many bytes.
constexpr int ERROR_TEXT = AS_MAXCH;

// The directory the library reads from now: it holds one per thread.
std::string& library_dir() {
    static thread_local std::string dir;
    return dir;
}

bool in_span(double jd, double first, double last) { return jd >= first && jd <= last; }

// Bodies 0-9, Sun to Pluto, carry the same numbers in the chart and in the library.
constexpr int PLANETS = 10;

}  // namespace

PreciseEphemeris::~PreciseEphemeris() {
    swe_close();
    // The library forgets its directory with its files: the next use sets it again.
    library_dir().clear();
}

PreciseEphemeris::PreciseEphemeris(std::string dir) : dir_(std::move(dir)) {
    use_dir();
    // The library opens its files on the first moment asked for; the span each
    // file serves is then known. The Sun stands for the planet file, the Moon
    // for the lunar one.
    const double probe = 2451545.0;  // 2000 January 1.5
    double x[6];
    char err[ERROR_TEXT];
    double first = 0, last = 0;
    bool found = true;
    for (int b : {SE_SUN, SE_MOON}) {
        const int r = swe_calc(probe, b, SEFLG_SWIEPH, x, err);
        if (r < 0 || (r & SEFLG_SWIEPH) == 0) {
            found = false;
            break;
        }
        double start = 0, end = 0;
        int denum = 0;
        const char* path = swe_get_current_file_data(b == SE_SUN ? 0 : 1, &start, &end, &denum);
        if (path == nullptr || !(end > start)) {
            found = false;
            break;
        }
        if (b == SE_SUN || start > first) first = start;
        if (b == SE_SUN || end < last) last = end;
    }
    have_files_ = found && last - first > 2 * EDGE_MARGIN_DAYS;
    if (have_files_) {
        files_first_ = first + EDGE_MARGIN_DAYS;
        files_last_ = last - EDGE_MARGIN_DAYS;
    }
    source_ = have_files_ ? EphemerisSource::Files : EphemerisSource::BuiltIn;
}

void PreciseEphemeris::use_dir() const {
    if (library_dir() == dir_) return;
    swe_set_ephe_path(dir_.c_str());
    library_dir() = dir_;
}

int PreciseEphemeris::flag_for(double jd_tt, EphemerisSource& source) const {
    if (have_files_ && in_span(jd_tt, files_first_, files_last_)) {
        source = EphemerisSource::Files;
        return SEFLG_SWIEPH;
    }
    if (in_span(jd_tt, BUILT_IN_FIRST_JD + EDGE_MARGIN_DAYS, BUILT_IN_LAST_JD - EDGE_MARGIN_DAYS)) {
        source = EphemerisSource::BuiltIn;
        return SEFLG_MOSEPH;
    }
    source = EphemerisSource::OutOfRange;
    return 0;
}

bool PreciseEphemeris::body(double jd_tt, int b, int flag, bool speed, double x[6], EphemerisSource& source) {
    char err[ERROR_TEXT];
    // Without the motion the place costs a third less and differs by less than
    // 1e-9 arc seconds: the Sun-only and Moon-only searches go without it.
    const int extra = speed ? SEFLG_SPEED : 0;
    int r = swe_calc(jd_tt, b, flag | extra, x, err);
    if (r >= 0 && flag == SEFLG_SWIEPH && (r & SEFLG_SWIEPH) == 0) source = EphemerisSource::BuiltIn;
    if (r < 0 && flag == SEFLG_SWIEPH) {
        // A file the library could not read: its analytical ephemeris instead.
        r = swe_calc(jd_tt, b, SEFLG_MOSEPH | extra, x, err);
        source = EphemerisSource::BuiltIn;
    }
    if (r < 0) return false;
    for (int i = 0; i < (speed ? 4 : 2); ++i)
        if (!std::isfinite(x[i])) return false;
    return true;
}

astro::JulianDay PreciseEphemeris::moment(const astro::JulianDay& classic) {
    astro::JulianDay m = classic;
    if (!std::isfinite(classic.jd)) return m;
    EphemerisSource source;
    const int flag = flag_for(classic.jd, source);
    char err[ERROR_TEXT];
    // Delta T is a formula of the library's for any moment; its tidal term
    // follows the ephemeris in use.
    const double dt_days = swe_deltat_ex(classic.jd, flag == 0 ? SEFLG_MOSEPH : flag, err);
    if (!std::isfinite(dt_days)) return m;
    const double days = classic.jd0 - astro::JD_1900 + classic.ut_hours / 24;
    m.delta_t = dt_days * SECONDS_PER_DAY;
    m.t_cent = (days + dt_days) / astro::DAYS_PER_CENTURY;
    return m;
}

void PreciseEphemeris::positions(double t, astro::EphMode mode, astro::BodyPositions& out) {
    out = astro::BodyPositions{};
    use_dir();
    const double jd_tt = jd_of(t);
    EphemerisSource source = EphemerisSource::OutOfRange;
    const int flag = std::isfinite(jd_tt) ? flag_for(jd_tt, source) : 0;

    bool ok = flag != 0;
    const bool all = mode == astro::EphMode::All;
    double x[6];
    for (int b = 0; ok && b < PLANETS; ++b) {
        if (mode == astro::EphMode::SunOnly && b != astro::B_SUN) continue;
        if (mode == astro::EphMode::MoonOnly && b != astro::B_MOON) continue;
        ok = body(jd_tt, b, flag, all, x, source);
        if (!ok) break;
        astro::Ecliptic& e = out.body[b];
        e.lon = astro::reduce_360(x[0]);
        if (!(e.lon < 360)) e.lon = 0;
        out.lon_set[b] = true;
        if (!all) continue;
        // The Sun's latitude stays 0, as the chart has always shown it.
        e.lat = b == astro::B_SUN ? 0 : x[1];
        out.lat_set[b] = true;
        e.retro = b >= astro::B_MERCURY && x[3] < 0;
    }
    if (ok && all) {
        const int nodes[][2] = {{astro::B_NODE, SE_TRUE_NODE}, {astro::B_MEAN_NODE, SE_MEAN_NODE}};
        for (const auto& n : nodes) {
            // With the motion, which leaves the library's place of a node as it is:
            // the chart's daily motions then find the node computed.
            ok = body(jd_tt, n[1], flag, true, x, source);
            if (!ok) break;
            astro::Ecliptic& e = out.body[n[0]];
            e.lon = astro::reduce_360(x[0]);
            if (!(e.lon < 360)) e.lon = 0;
            e.lat = 0;
            out.lon_set[n[0]] = out.lat_set[n[0]] = true;
        }
        out.body[astro::B_GALACTIC_CENTRE].lon = astro::galactic_centre(t);
        out.lon_set[astro::B_GALACTIC_CENTRE] = true;
    }
    if (!ok) {
        // Outside what the library covers: the classic figures, and the source says so.
        astro::compute_positions(t, mode, out);
        source = EphemerisSource::OutOfRange;
    }
    source_ = source;
}

void PreciseEphemeris::daily_motions(double t, double motion[astro::BODY_COUNT]) {
    use_dir();
    const double jd_tt = jd_of(t);
    EphemerisSource source;
    const int flag = std::isfinite(jd_tt) ? flag_for(jd_tt, source) : 0;
    if (flag == 0) {
        // The classic figures stand in for the positions, and so for their motions.
        astro::motions_by_difference(t, motion);
        return;
    }
    for (int b = 0; b < astro::BODY_COUNT; ++b) motion[b] = 0;
    // The galactic-centre point is the classic formula's, here too.
    const double h = astro::MOTION_HALF_STEP_DAYS / astro::DAYS_PER_CENTURY;
    double gc = astro::galactic_centre(t + h) - astro::galactic_centre(t - h);
    if (gc > 180) gc -= 360;
    if (gc < -180) gc += 360;
    motion[astro::B_GALACTIC_CENTRE] = gc / (2 * astro::MOTION_HALF_STEP_DAYS);
    double x[6];
    const int bodies[][2] = {
        {astro::B_SUN, SE_SUN},       {astro::B_MOON, SE_MOON},      {astro::B_MERCURY, SE_MERCURY},
        {astro::B_VENUS, SE_VENUS},   {astro::B_MARS, SE_MARS},      {astro::B_JUPITER, SE_JUPITER},
        {astro::B_SATURN, SE_SATURN}, {astro::B_URANUS, SE_URANUS},  {astro::B_NEPTUNE, SE_NEPTUNE},
        {astro::B_PLUTO, SE_PLUTO},   {astro::B_NODE, SE_TRUE_NODE}, {astro::B_MEAN_NODE, SE_MEAN_NODE}};
    for (const auto& b : bodies) {
        // The last source stays what the chart's positions rested on.
        EphemerisSource ignored = source;
        if (body(jd_tt, b[1], flag, true, x, ignored)) motion[b[0]] = x[3];
    }
}

astro::Ecliptic PreciseEphemeris::one_body(double t, int b, bool motion) {
    use_dir();
    const double jd_tt = jd_of(t);
    EphemerisSource source = EphemerisSource::OutOfRange;
    const int flag = std::isfinite(jd_tt) ? flag_for(jd_tt, source) : 0;
    int library_body = b;
    if (b == astro::B_NODE) library_body = SE_TRUE_NODE;
    if (b == astro::B_MEAN_NODE) library_body = SE_MEAN_NODE;
    const bool library = b >= 0 && b < astro::BODY_COUNT && b != astro::B_GALACTIC_CENTRE;
    double x[6];
    astro::Ecliptic e{0, 0, false};
    if (flag != 0 && library && body(jd_tt, library_body, flag, motion, x, source)) {
        e.lon = astro::reduce_360(x[0]);
        if (!(e.lon < 360)) e.lon = 0;
        // As positions() gives them: the Sun and the nodes on the ecliptic,
        // the retrograde mark for the planets only.
        const bool on_ecliptic = b == astro::B_SUN || b == astro::B_NODE || b == astro::B_MEAN_NODE;
        e.lat = on_ecliptic ? 0 : x[1];
        e.retro = motion && b >= astro::B_MERCURY && b <= astro::B_PLUTO && x[3] < 0;
    } else if (b == astro::B_GALACTIC_CENTRE && flag != 0) {
        e.lon = astro::galactic_centre(t);
    } else {
        // Outside what the library covers: the classic figures, and the source says so.
        e = astro::body_position(t, b);
        source = EphemerisSource::OutOfRange;
    }
    source_ = source;
    return e;
}

bool PreciseEphemeris::next_eclipse(bool solar, double jd_ut, LibraryEclipse& out) const {
    use_dir();
    EphemerisSource source;
    const int flag = std::isfinite(jd_ut) ? flag_for(jd_ut, source) : 0;
    if (flag == 0) return false;
    double tret[10] = {};
    char err[ERROR_TEXT];
    const int r = solar ? swe_sol_eclipse_when_glob(jd_ut, flag, 0, tret, 0, err)
                        : swe_lun_eclipse_when(jd_ut, flag, 0, tret, 0, err);
    if (r <= 0 || !std::isfinite(tret[0])) return false;
    out.jd = tret[0];
    out.hybrid = solar && (r & SE_ECL_ANNULAR_TOTAL) != 0;
    out.total = !out.hybrid && (r & SE_ECL_TOTAL) != 0;
    out.annular = !out.hybrid && (r & SE_ECL_ANNULAR) != 0;
    out.partial = (r & SE_ECL_PARTIAL) != 0;
    return true;
}

astro::SiderealFrame PreciseEphemeris::sidereal(double t, double ut, double jd, double lon) {
    use_dir();
    const double jd_tt = jd_of(t);
    EphemerisSource source;
    int flag = std::isfinite(jd_tt) ? flag_for(jd_tt, source) : 0;
    double x[6];
    char err[ERROR_TEXT];
    // Nutation and obliquity are series of the time alone: they need no file.
    if (flag == 0 || !std::isfinite(jd) || swe_calc(jd_tt, SE_ECL_NUT, flag, x, err) < 0 ||
        !std::isfinite(x[0]) || !std::isfinite(x[2]))
        return astro::sidereal_frame(t, ut, lon);
    const double true_obliquity = x[0], nutation_longitude = x[2];
    const double gst_hours = swe_sidtime0(jd, true_obliquity, nutation_longitude);
    astro::SiderealFrame f;
    f.ramc = astro::reduce_360(gst_hours * 15 - lon) * astro::RAD_PER_DEG;
    if (f.ramc < 0 || !(f.ramc < 2 * astro::PI)) f.ramc = 0;
    f.obliquity = true_obliquity * astro::RAD_PER_DEG;
    f.sidereal_hours = astro::sidereal_hours_of(f.ramc);
    return f;
}

astro::Houses PreciseEphemeris::houses(double ramc, double obliquity, double geo_lat, int system) {
    return astro::compute_houses(ramc, obliquity, geo_lat, system, astro::Passes::Converged);
}

LibraryHouses library_houses(double ramc, double geo_lat, double obliquity, int system) {
    // The library's letters of the systems 1-9, in the program's order.
    static const char LETTERS[] = "KPERCOMTX";
    LibraryHouses h{};
    if (system < astro::KOCH || system > astro::MERIDIAN) return h;
    double cusps[13], ascmc[10];
    const int r = swe_houses_armc(ramc, geo_lat, obliquity, LETTERS[system - 1], cusps, ascmc);
    for (int k = 1; k <= 12; ++k) h.cusp[k - 1] = cusps[k];
    h.asc = ascmc[SE_ASC];
    h.mc = ascmc[SE_MC];
    h.vertex = ascmc[SE_VERTEX];
    h.own_system = r >= 0;
    return h;
}

namespace {

// A date as the data-entry form writes it: DD.MM.sYYYY, s a blank or "-".
std::string entry_date(double jd) {
    const astro::CalendarDate d = astro::julian_day_to_date(jd);
    char text[32];
    std::snprintf(text, sizeof text, "%02d.%02d.%c%04d", d.day, d.month, d.year < 0 ? '-' : ' ',
                  d.year < 0 ? -d.year : d.year);
    return text;
}

}  // namespace

std::string precise_range_text() {
    return "the precise ephemeris covers " + entry_date(BUILT_IN_FIRST_JD + EDGE_MARGIN_DAYS) + " to " +
           entry_date(BUILT_IN_LAST_JD - EDGE_MARGIN_DAYS) + " (ephemeris time)";
}

}  // namespace orbi
