/*
 * Turns a moment, in Julian centuries, into geocentric ecliptic positions. For a planet, the
 * element polynomials give a mean anomaly and an eccentricity, Kepler's equation gives the place
 * on the orbit, rotations bring it into the ecliptic, the outer planets get their series
 * corrections, and geocentric() then subtracts the Earth's place. The Sun, the Moon and the true
 * node come from one set of lunar_elements, which also supplies the nutation for the planets.
 * compute_positions does a whole chart, body_position one body by the same formulas, and
 * motions_by_difference runs the whole chart twice. The tables are constant; the one value built
 * at run time is a list of a^1.5, filled on first use.
 */
#include "astro/planets.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <iterator>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "astro/circle.h"
#include "astro/lunar.h"
#include "astro/sun.h"

namespace orbi::astro {
namespace {

// Gaussian constant, radians per day (single: 0.017202090471982956).
const double GAUSS_K = double(0.01720209f);
// Light-time for one astronomical unit, days (single).
const double LIGHT_TIME_AU = double(0.0057683f);

// Quadratic in T.
struct Poly {
    // T is in Julian centuries, so c1 is a rate per century. Angles are not reduced here and can
    // run to many turns; kepler_start takes the turns off the mean anomaly.
    double c0, c1, c2;
    double at(double t) const { return c0 + c1 * t + c2 * t * t; }
};

// Mean elements of one body: angles in degrees, a in AU.
struct Elements {
    Poly mean_anomaly, ecc;
    // A plain number, not a polynomial: the axis is fixed in time, which is why place_on_orbit can
    // compute a^1.5 once per row and keep it.
    double a;
    Poly perihelion, node, incl;  // argument of perihelion (Earth: its longitude), node, inclination
};

// Mean orbital elements, rows in the order of Orbit. 64-bit values of the decimals written.
constexpr Elements ELEMENTS[ORBIT_COUNT] = {
    {{358.4758445, 35999.04975, -0.000150278},
     {0.01675104, -0.0000418, -0.000000126},
     1.00000023,
     {101.2208333, 1.719175, 0.000452778},
     {0, 0, 0},
     {0, 0, 0}},
    {{102.2793806, 149472.5152, 0.000006389},
     {0.20561421, 0.00002046, -0.00000003},
     0.3870984,
     {28.75375278, 0.370280556, 0.000120833},
     {47.14594444, 1.185208333, 0.000173889},
     {7.002880556, 0.001860833, -0.000018333}},
    {{212.6032194, 58517.80386, 0.001286056},
     {0.00682069, -0.00004774, 0.000000091},
     0.7233316,
     {54.38418611, 0.508186111, -0.001386389},
     {75.77964722, 0.89985, 0.00041},
     {3.393630556, 0.001005833, -0.000000972}},
    {{319.529425, 19139.8585, 0.000180806},
     {0.0933129, 0.000092064, -0.000000077},
     1.5236915,
     {285.4317611, 1.069766667, 0.00013125},
     {48.78644167, 0.770991667, -0.00001389},
     {1.850333333, -0.000675, 0.000012611}},
    {{225.4928125, 3033.687936, 0},
     {0.04838144, -0.0000155, 0},
     5.20290493,
     {273.3930152, 1.33834464, 0},
     {99.41984827, 1.05829152, 0},
     {1.3096585, -0.00515613, 0}},
    {{174.2152960, 1223.507963, 0},
     {0.05422831, -0.00020495, 0},
     9.55251745,
     {338.911673, -0.31667941, 0},
     {112.8261394, 0.82587569, 0},
     {2.49080547, -0.00466035, 0}},
    {{74.17574887, 427.2742717, 0},
     {0.04681664, 0.00041875, 0},
     19.22150505,
     {95.6863038, 2.05082548, 0},
     {73.52220082, 0.52415598, 0},
     {0.77256652, 0.00012824, 0}},
    {{30.1329437, 240.4551595, 0},
     {0.00912805, -0.00127185, 0},
     30.1137593,
     {284.168255, -21.6328615, 0},
     {130.6841531, 1.10046492, 0},
     {1.77939281, -0.00975088, 0}},
    {{229.7810007, 145.1781092, 0},
     {0.24797376, 0.00289875, 0},
     39.53903455,
     {113.536576, 0.20863761, 0},
     {108.94405, 1.37395444, 0},
     {17.15140319, -0.01611824, 0}},
};

// A periodic term A cos(nu T + phi): A in AU, nu degrees per century, phi degrees.
struct Wave {
    double amp, rate, phase;
};

// One perturbation series: polynomial plus periodic terms, AU.
struct Series {
    // The waves are not owned: the pointer refers to one of the constant tables below and count is
    // its length. A null pointer is allowed with count 0, since the loop in at() then reads
    // nothing.
    Poly poly;
    const Wave* waves;
    int count;
    double at(double t) const {
        double sum = poly.at(t);
        for (int i = 0; i < count; ++i) sum += waves[i].amp * cos_deg(waves[i].rate * t + waves[i].phase);
        return sum;
    }
};

// Each entry is amplitude, rate, phase. At t = 0 the first one gives 0.0051 cos(-9.74 degrees) =
// 0.00503 AU. The DY table stands before the DX table, while OUTER takes dx first, so match them
// by name and not by position.
constexpr Wave JUPITER_DY[] = {
    {0.0051, 581.659, -9.74},     {-0.0005, 2510.654, -12.538}, {-0.0026, 1313.714, -61.41},
    {0.0013, 2370.79, -24.64},    {-0.0013, 3599.29, 37.68},    {-0.001, 2574.69, 31.43},
    {-0.00096, 6708.18, -114.49}, {-0.0006, 5499.43, -74.97},   {-0.0013, 1419.04, 54.22},
    {0.0006, 6339.27, -109.01},   {0.0007, 4824.47, -50.85}};
constexpr Wave JUPITER_DX[] = {
    {-0.0023, 676.16, 0.9329},  {0.0005, 2361.355, 174.953}, {0.0015, 1427.462, -188.836},
    {0.0006, 2110.129, 153.64}, {0.0014, 3606.806, -57.674}, {-0.0017, 2540.15, 121.74},
    {-0.0010, 6704.78, -22.25}, {-0.0006, 5480.16, 24.51},   {0.0010, 1651.28, -118.229},
    {0.0006, 6310.76, -4.827},  {0.0007, 4826.61, 36.2451}};
constexpr Wave SATURN_DY[] = {{0.0134, 1238.847, -16.356},
                              {-0.00426, 3040.88, -25.174},
                              {0.0064, 1835.31, 36.07},
                              {-0.0153, 610.78, -44.21},
                              {-0.0015, 2480.529, -69.39}};
constexpr Wave SATURN_DX[] = {{0.0111, 1242.164, 78.263},
                              {-0.0045, 3034.955, 62.76},
                              {-0.0066, 1829.23, -51.48},
                              {-0.0078, 640.585, 24.183},
                              {-0.0016, 2363.38, -141.39}};
constexpr Wave SATURN_DZ[] = {{-0.0005, 1251.127, 43.68},
                              {0.0005, 622.81, 13.69},
                              {0.0003, 1824.67, -71.108},
                              {0.0001, 2997.125, 78.21}};
constexpr Wave URANUS_DY[] = {{0.0299, 422.31, -17.649},
                              {-0.0049, 3035.09, -31.34},
                              {-0.0038, 945.32, 60.06},
                              {-0.0023, 1227.02, -4.99}};
constexpr Wave URANUS_DX[] = {{0.0317, 404.32, 81.87},
                              {-0.005, 3037.917, 57.317},
                              {0.004, 993.528, -54.397},
                              {-0.0018, 1249.36, 79.206}};
constexpr Wave URANUS_DZ[] = {
    {0.0005, 352.53, -54.987}, {0.0001, 3027.55, 54.17}, {-0.0001, 1150.264, -88.039}};
constexpr Wave NEPTUNE_DY[] = {{-0.1923, 175.65, 31.829},
                               {0.0122, 542.139, 189.61},
                               {0.0027, 1219.38, 178.12},
                               {-0.005, 3035.57, -31.29}};
constexpr Wave NEPTUNE_DX[] = {
    {-0.005, 3035.31, 58.68}, {0.0961, 177.067, -68.83}, {-0.0073, 630.93, 51}, {-0.0025, 1236.56, 78}};
constexpr Wave NEPTUNE_DZ[] = {
    {0.0001, 3049.28, 44.19}, {-0.0002, 893.948, 48.512}, {0.0001, 1416.52, -25.18}};
constexpr Wave PLUTO_DY[] = {
    {0.0371, 372, -331.33}, {-0.0049, 3049.58, -39.196}, {-0.01, 566.21, 318.26}, {0.0003, 1746.45, -238.31}};
constexpr Wave PLUTO_DX[] = {{0.049, 273.974, 89.978},
                             {-0.0049, 3030.62, 61.34},
                             {0.0027, 1075.28, -28.08},
                             {-0.0007, 1402.31, 20.31}};
constexpr Wave PLUTO_DZ[] = {{0.0117, 302.64, -77.31}, {0.002, 528.14, 48.56}, {-0.0002, 1000.37, -46.117}};

// The array is taken by reference so that its length N is part of the type: adding or removing a
// term in a table adjusts count by itself.
template <std::size_t N>
constexpr Series make(Poly p, const Wave (&w)[N]) {
    return {p, w, int(N)};
}
// Evaluates to 0 at every t; it fills the dz place of Jupiter, which has no table for that axis.
constexpr Series NONE{{0, 0, 0}, nullptr, 0};

// Perturbation series of the outer planets (64-bit values of the decimals written).
struct OuterSeries {
    // Offsets along the ecliptic axes x, y, z of Heliocentric, not along the axes of the orbit
    // plane.
    Series dx, dy, dz;
};
// Rows run Jupiter to Pluto in the order of Orbit, and outer_perturbation indexes them by the
// distance from Orbit::Jupiter, so the two orders must change together.
constexpr OuterSeries OUTER[5] = {
    {make({0.0020, -0.0134, 0.0127}, JUPITER_DX), make({-0.001, -0.0005, 0.0045}, JUPITER_DY), NONE},
    {make({-0.0014, 0.0026, 0}, SATURN_DX), make({-0.0009, 0.0037, 0}, SATURN_DY),
     make({0.00006, -0.0002, 0}, SATURN_DZ)},
    {make({0.0134, -0.0219, 0}, URANUS_DX), make({-0.0021, -0.0159, 0}, URANUS_DY),
     make({-0.0003, 0.0005, 0}, URANUS_DZ)},
    {make({-0.1122, 0.166, -0.0544}, NEPTUNE_DX), make({0.1832, -0.6718, 0.2726}, NEPTUNE_DY),
     make({0.002, -0.0119, 0.0111}, NEPTUNE_DZ)},
    {make({-0.0603, 0.5002, -0.6127}, PLUTO_DX), make({-0.0426, 0.073, -0.029}, PLUTO_DY),
     make({0.0145, -0.0928, 0.1195}, PLUTO_DZ)},
};

// Angle of the point (x, y) in radians, [0, 2 PI); x = 0 is taken as 1e-9.
double angle_of(double y, double x) {
    // With y = 0 as well this gives the angle 0, whatever the sign of the zero in x. With y = 1
    // the result is a billionth of a radian short of a right angle.
    if (x == 0) x = 1e-9;
    const double a = std::atan2(y, x);
    // atan2 answers in [-PI, PI]; the lower half is moved up one turn, so (x, y) = (1, -1) gives
    // 7/4 PI instead of -PI/4.
    return a < 0 ? a + 2 * PI : a;
}

}  // namespace

// Beyond 1 in size, sqrt(1 - e * e) in place_on_orbit would not be a number. At the bound the
// root's argument is still 0.0199 and 1 - e cos E stays at 0.01 or more, so the divisions there
// stay finite.
double bounded_eccentricity(double e) { return std::clamp(e, -MAX_ECCENTRICITY, MAX_ECCENTRICITY); }

// The match is exact and case-sensitive: "S" selects All, not SunOnly.
EphMode eph_mode_of(std::string_view text) {
    if (text == "s") return EphMode::SunOnly;
    if (text == "l") return EphMode::MoonOnly;
    return EphMode::All;
}

// Each pass shrinks the error by a factor of at most e, and the starting error is at most e, so
// five passes leave at most e^6 radians: about 2e-11 for the Earth (e = 0.01675), about 0.0002 for
// Pluto (e = 0.248). There is no convergence test, so the cost is the same for every input.
double kepler(double mean_anomaly, double e) {
    double ecc_anom = mean_anomaly;
    for (int pass = 0; pass < KEPLER_PASSES; ++pass) ecc_anom = mean_anomaly + e * std::sin(ecc_anom);
    return ecc_anom;
}

Offset outer_perturbation(Orbit body, double t) {
    const int row = int(body) - int(Orbit::Jupiter);
    // Earth to Mars give a negative row (Earth is 0 - 4 = -4) and get a zero offset instead of a
    // read outside the table.
    if (row < 0 || row >= int(std::size(OUTER))) return {0, 0, 0};
    const OuterSeries& s = OUTER[row];
    return {s.dx.at(t), s.dy.at(t), s.dz.at(t)};
}

namespace {

// What Kepler's equation of one orbit starts from.
struct KeplerStart {
    double m;  // mean anomaly, radians, [0, 2 PI)
    double e;  // eccentricity, bounded
};

KeplerStart kepler_start(Orbit body, double t) {
    const Elements& el = ELEMENTS[int(body)];
    // Whole turns are removed before the iteration. For the Earth at T = 1 the polynomial gives
    // 36357.525444 degrees, which is 100 turns and 357.525444 degrees; the reduction itself is
    // done in radians.
    return {reduce_mod(to_radians(el.mean_anomaly.at(t)), 2 * PI), bounded_eccentricity(el.ecc.at(t))};
}

// The place from the solved equation: the orbit plane, the rotation into the
// ecliptic, and for Jupiter to Pluto the perturbation corrections.
Heliocentric place_on_orbit(Orbit body, double t, KeplerStart start, double ecc_anom) {
    // a^1.5 of each row, for the mean motion.
    static const auto a_three_halves = [] {
        // Built once, on the first call, and only read afterwards; the language makes that first
        // initialisation safe between threads.
        std::array<double, ORBIT_COUNT> p{};
        for (int row = 0; row < ORBIT_COUNT; ++row) p[row] = std::pow(ELEMENTS[row].a, 1.5);
        return p;
    }();
    const Elements& el = ELEMENTS[int(body)];
    const double e = start.e;
    const double a = el.a;

    const CosSin ea = cos_sin(ecc_anom);
    const double sin_e = ea.s, cos_e = ea.c;
    // The speed of the eccentric anomaly, dE/dt. Differentiating M = E - e sin E gives dM/dt = (1
    // - e cos E) dE/dt, and the mean motion dM/dt is GAUSS_K / a^1.5.
    const double rate = GAUSS_K / ((1 - e * cos_e) * a_three_halves[int(body)]);  // radians per day
    const double root = std::sqrt(1 - e * e);
    // Place in the orbit plane with the Sun at the origin and x towards perihelion. At E = 0 this
    // is x = a(1 - e), y = 0: for the Earth at T = 0, 0.98324919 AU.
    const double x = a * (cos_e - e), y = a * root * sin_e;
    // The time derivatives of x and y above, with a and e held fixed; a change to those formulas
    // needs the matching change here.
    const double vx = -a * rate * sin_e, vy = a * rate * root * cos_e;

    const CosSin w = cos_sin(to_radians(el.perihelion.at(t)));
    const double cw = w.c, sw = w.s;
    // Turns the axes so that x1 points to the ascending node. The Earth's element is the longitude
    // of perihelion, so for it x1 already points to the equinox and the result is final.
    const double x1 = x * cw - y * sw, y1 = x * sw + y * cw;
    const double vx1 = vx * cw - vy * sw, vy1 = vx * sw + vy * cw;
    Heliocentric h{};
    if (body == Orbit::Earth) {
        // The Earth's orbit is the ecliptic itself: no node, no inclination.
        h.x = x1;
        h.y = y1;
        h.vx = vx1;
        h.vy = vy1;
        return h;
    }
    const CosSin node = cos_sin(to_radians(el.node.at(t)));
    const CosSin incl = cos_sin(to_radians(el.incl.at(t)));
    const double cn = node.c, sn = node.s;
    const double ci = incl.c, si = incl.s;
    // Tilts the plane by the inclination about the line of nodes, then turns it by the node's
    // longitude. The velocity gets the same rotation but no z part, because geocentric() needs
    // only the motion in longitude.
    h.x = x1 * cn - y1 * ci * sn;
    h.y = x1 * sn + y1 * ci * cn;
    h.z = y1 * si;
    h.vx = vx1 * cn - vy1 * ci * sn;
    h.vy = vx1 * sn + vy1 * ci * cn;

    if (body >= Orbit::Jupiter) {
        // Added after the rotations because the offsets are in ecliptic axes; added earlier, they
        // would be turned with the orbit. The velocity keeps its unperturbed value.
        const Offset d = outer_perturbation(body, t);
        h.x += d.dx;
        h.y += d.dy;
        h.z += d.dz;
    }
    return h;
}

// Every row of the element table at one moment. Kepler's equation of the nine
// orbits is solved pass by pass side by side: the same passes as kepler(), but
// no sine waits for the one before it in the same orbit.
void heliocentric_all(double t, Heliocentric out[ORBIT_COUNT]) {
    KeplerStart start[ORBIT_COUNT];
    double ecc_anom[ORBIT_COUNT];
    for (int row = 0; row < ORBIT_COUNT; ++row) {
        start[row] = kepler_start(Orbit(row), t);
        ecc_anom[row] = start[row].m;
    }
    // This step repeats the one in kepler(). Change both together, or body_position, which goes
    // through kepler(), will no longer agree with compute_positions.
    for (int pass = 0; pass < KEPLER_PASSES; ++pass)
        for (int row = 0; row < ORBIT_COUNT; ++row)
            ecc_anom[row] = start[row].m + start[row].e * std::sin(ecc_anom[row]);
    for (int row = 0; row < ORBIT_COUNT; ++row)
        out[row] = place_on_orbit(Orbit(row), t, start[row], ecc_anom[row]);
}

}  // namespace

Heliocentric heliocentric(Orbit body, double t) {
    const KeplerStart start = kepler_start(body, t);
    return place_on_orbit(body, t, start, kepler(start.m, start.e));
}

Ecliptic geocentric(const Heliocentric& planet, const Heliocentric& earth, double nutation) {
    const double xg = planet.x - earth.x, yg = planet.y - earth.y, zg = planet.z - earth.z;
    const double vx = planet.vx - earth.vx, vy = planet.vy - earth.vy;
    // The planet is never at the Earth; the floor only keeps a degenerate input finite.
    const double rho2 = std::fmax(xg * xg + yg * yg, 1e-30);
    // The rate of the angle atan2(yg, xg): the cross product of place and velocity over the
    // squared distance in the ecliptic plane. Its sign alone decides retro.
    const double motion = (xg * vy - yg * vx) / rho2;  // radians per day
    const double dist = std::sqrt(rho2 + zg * zg);
    // How far the planet moves in longitude while its light travels. At 5 AU the light takes 5 *
    // 0.0057683 = 0.0288 days; at 0.2 degrees per day that is 0.0058 degrees, which is then
    // subtracted. The latitude gets no such correction.
    const double light = dist * LIGHT_TIME_AU * DEG_PER_RAD * motion;  // degrees
    Ecliptic out{};
    out.lon = reduce_circle(DEG_PER_RAD * angle_of(yg, xg) + nutation - light);
    out.lat = DEG_PER_RAD * std::atan(zg / std::sqrt(rho2));
    out.retro = motion < 0;
    return out;
}

double heliocentric_longitude(const Heliocentric& h) {
    return reduce_circle(DEG_PER_RAD * angle_of(h.y, h.x));
}

double galactic_centre(double t) { return reduce_circle(1.3948466 * t + 265.0119749); }

// Five whole turns per century of the 1934.142008 degrees are reduced first.
double mean_node(double t) {
    // 1934.142008 is split into 1800 + 134.142008, and the 1800 t part is reduced by itself, which
    // keeps the numbers subtracted smaller. At t = 1 that part vanishes and 259.183275 -
    // 134.142008 + 0.002078 = 125.043345.
    return reduce_circle(259.183275 - reduce_360(1800 * t) - 134.142008 * t + 0.002078 * t * t);
}

void compute_positions(double t, EphMode mode, BodyPositions& out) {
    // Cleared before the check on t, so a refused moment leaves zeros and false flags and nothing
    // from an earlier use of out.
    out = BodyPositions{};
    if (!(std::fabs(t) <= MAX_CENTURIES)) return;  // also a t that is not a number
    const LunarElements el = lunar_elements(t);
    // The single-body modes set no latitude flag, though the mode All flags the Sun's latitude as
    // produced with the value 0.
    if (mode == EphMode::SunOnly) {
        out.body[B_SUN].lon = sun_longitude(el);
        out.lon_set[B_SUN] = true;
        return;
    }
    if (mode == EphMode::MoonOnly) {
        out.body[B_MOON].lon = moon_longitude(el);
        out.lon_set[B_MOON] = true;
        return;
    }

    const MoonPlace moon = moon_place(el);
    out.body[B_MOON].lon = moon.lon;
    out.body[B_MOON].lat = moon.lat_node.lat;
    out.body[B_NODE].lon = moon.lat_node.true_node;
    // The node's latitude is never computed: it is the 0 left by the clearing above, flagged as a
    // real result because the node lies on the ecliptic.
    out.lon_set[B_MOON] = out.lat_set[B_MOON] = out.lon_set[B_NODE] = out.lat_set[B_NODE] = true;

    out.body[B_SUN].lon = sun_longitude(el);
    out.lon_set[B_SUN] = out.lat_set[B_SUN] = true;
    Heliocentric orbits[ORBIT_COUNT];
    heliocentric_all(t, orbits);
    // One Earth place serves all eight planets, so they are all seen from the same point.
    const Heliocentric& earth = orbits[int(Orbit::Earth)];
    for (int row = int(Orbit::Mercury); row < ORBIT_COUNT; ++row) {
        // Orbit counts the Earth first and BodyIndex puts the Sun and the Moon before Mercury, so
        // the numbers differ by one: row 1 (Mercury) is body 2, row 8 (Pluto) is body 9.
        const int b = B_MERCURY + row - int(Orbit::Mercury);
        out.body[b] = geocentric(orbits[row], earth, el.nutation);
        out.lon_set[b] = out.lat_set[b] = true;
    }
    out.body[B_GALACTIC_CENTRE].lon = galactic_centre(t);
    // No latitude flag here: this point has a longitude only, and its lat stays an unproduced 0.
    out.lon_set[B_GALACTIC_CENTRE] = true;
    out.body[B_MEAN_NODE].lon = mean_node(t);
    out.lon_set[B_MEAN_NODE] = out.lat_set[B_MEAN_NODE] = true;
}

Ecliptic body_position(double t, int b) {
    Ecliptic out{0, 0, false};
    if (!(std::fabs(t) <= MAX_CENTURIES) || b < 0 || b >= BODY_COUNT) return out;
    // This point and the mean node depend on t alone, so they are answered before the cost of
    // lunar_elements.
    if (b == B_GALACTIC_CENTRE) {
        out.lon = galactic_centre(t);
        return out;
    }
    if (b == B_MEAN_NODE) {
        out.lon = mean_node(t);
        return out;
    }
    const LunarElements el = lunar_elements(t);
    if (b == B_SUN) {
        out.lon = sun_longitude(el);
    } else if (b == B_MOON) {
        out.lon = moon_longitude(el);
        out.lat = moon_latitude_node(el).lat;
    } else if (b == B_NODE) {
        out.lon = moon_latitude_node(el).true_node;
    } else {
        const Heliocentric earth = heliocentric(Orbit::Earth, t);
        // The inverse of the index step in compute_positions: body 9 becomes 9 - 2 + 1 = 8, Pluto.
        // The index checks and the branches above leave just 2 to 9 to reach this line.
        out = geocentric(heliocentric(Orbit(b - B_MERCURY + int(Orbit::Mercury)), t), earth, el.nutation);
    }
    return out;
}

}  // namespace orbi::astro

namespace orbi::astro {

void motions_by_difference(double t, double motion[BODY_COUNT]) {
    // The half step is in days while t is in centuries, hence the division; the final quotient
    // goes back to days.
    const double h = MOTION_HALF_STEP_DAYS / DAYS_PER_CENTURY;
    BodyPositions before, after;
    compute_positions(t - h, EphMode::All, before);
    compute_positions(t + h, EphMode::All, after);
    for (int b = 0; b < BODY_COUNT; ++b) {
        motion[b] = 0;
        // Near the limit of MAX_CENTURIES one of the two moments can fall outside it and have no
        // positions; the motion then stays 0 instead of being a difference against a zero.
        if (!before.lon_set[b] || !after.lon_set[b]) continue;
        double d = after.body[b].lon - before.body[b].lon;
        // Takes the short way round the circle: from 359.98 to 0.02 the raw difference is -359.96,
        // which becomes 0.04, and over 1/24 day that is 0.96 degrees per day. It holds as long as
        // a body moves less than half a turn in the hour.
        if (d > 180) d -= 360;
        if (d < -180) d += 360;
        motion[b] = d / (2 * MOTION_HALF_STEP_DAYS);
    }
}

}  // namespace orbi::astro
