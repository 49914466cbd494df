// The sky's own calendar: the year 2025 event by event against the precise
// library's own crossing, motion and eclipse functions; the classic theory
// against the precise ephemeris inside its years; the command's JSON and
// iCalendar output.
#include "chart/sky_calendar.h"

#include <gtest/gtest.h>
#include <swephexp.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "astro/calendar.h"
#include "astro/root_finding.h"
#include "commands/ics_calendar.h"
#include "commands/sky_command.h"
#include "ephemeris/precise_ephemeris.h"
#include "support/ics_readers.h"
#include "support/run_program.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

constexpr double MINUTE = 1.0 / 1440;

std::vector<SkyEvent> sky_year(EphemerisKind kind, int year, bool moon = false,
                               std::array<bool, 8> aspects = {}) {
    SkyRequest r;
    r.from_jd = astro::day_number(1, 1, year);
    r.to_jd = astro::day_number(1, 1, year + 1);
    r.moon = moon;
    r.aspects = aspects;
    std::vector<SkyEvent> out;
    sky_calendar(ephemeris_of(kind), r, [&](const SkyEvent& e) { out.push_back(e); });
    return out;
}

// The library's apparent longitude and its speed at a moment of universal time.
void library_place(double jd_ut, int body, double x[6]) {
    char err[AS_MAXCH];
    swe_calc_ut(jd_ut, body, SEFLG_SWIEPH | SEFLG_SPEED, x, err);
}

double library_lon(double jd_ut, int body) {
    double x[6];
    library_place(jd_ut, body, x);
    return x[0];
}

// The library's moment of a Moon phase near a guess: the Moon's crossing of
// the Sun's longitude plus the phase angle, the Sun taken again at each crossing.
double library_phase(double guess, double angle) {
    char err[AS_MAXCH];
    double jd = guess;
    for (int k = 0; k < 4; ++k) {
        const double target = std::fmod(library_lon(jd, SE_SUN) + angle, 360.0);
        jd = swe_mooncross_ut(target, jd - 2, SEFLG_SWIEPH, err);
    }
    return jd;
}

struct Year2025 : ::testing::Test {
    static void SetUpTestSuite() {
        events = new std::vector<SkyEvent>(
            sky_year(EphemerisKind::Precise, 2025, true, {false, true, false, false, true}));
    }
    static void TearDownTestSuite() { delete events; }
    static std::vector<SkyEvent>* events;
};
std::vector<SkyEvent>* Year2025::events = nullptr;

TEST_F(Year2025, EveryEventAgreesWithTheLibrary) {
    ASSERT_FALSE(events->empty());
    ephemeris_of(EphemerisKind::Precise);  // the library pointed at its files
    std::map<std::string, int> counts;
    for (size_t k = 0; k < events->size(); ++k) {
        const SkyEvent& e = (*events)[k];
        if (k > 0) {
            EXPECT_LE((*events)[k - 1].jd, e.jd) << "sorted by moment";
        }
        const std::string at = "event " + std::to_string(k) + " at " + std::to_string(e.jd);
        switch (e.type) {
            case SkyEventType::Ingress: {
                ++counts["ingress " + std::to_string(e.body)];
                // Forwards over the cusp of the sign entered, backwards over the one after it.
                const double cusp = e.retro ? 30.0 * (e.sign % 12) : 30.0 * (e.sign - 1);
                if (e.body == astro::B_SUN || e.body == astro::B_MOON) {
                    char err[AS_MAXCH];
                    const double jd = e.body == astro::B_SUN
                                          ? swe_solcross_ut(cusp, e.jd - 2, SEFLG_SWIEPH, err)
                                          : swe_mooncross_ut(cusp, e.jd - 0.5, SEFLG_SWIEPH, err);
                    EXPECT_NEAR(jd, e.jd, MINUTE) << at;
                } else {
                    // The body stands before the cusp a minute before and beyond it a minute after.
                    const double before = astro::wrapped_difference(library_lon(e.jd - MINUTE, e.body), cusp);
                    const double after = astro::wrapped_difference(library_lon(e.jd + MINUTE, e.body), cusp);
                    EXPECT_EQ(before < 0, !e.retro) << at;
                    EXPECT_EQ(after > 0, !e.retro) << at;
                }
                double x[6];
                library_place(e.jd, e.body, x);
                EXPECT_EQ(x[3] < 0, e.retro) << at;
                break;
            }
            case SkyEventType::Station: {
                ++counts["station " + std::to_string(e.body)];
                double before[6], after[6];
                library_place(e.jd - 30 * MINUTE, e.body, before);
                library_place(e.jd + 30 * MINUTE, e.body, after);
                EXPECT_EQ(before[3] > 0, e.retrograde) << at;
                EXPECT_EQ(after[3] < 0, e.retrograde) << at;
                EXPECT_NEAR(astro::wrapped_difference(before[0], e.lon), 0, 0.01) << at;
                break;
            }
            case SkyEventType::Phase:
                ++counts["phase"];
                EXPECT_NEAR(library_phase(e.jd, 90.0 * int(e.phase)), e.jd, MINUTE) << at;
                EXPECT_NEAR(astro::wrapped_difference(library_lon(e.jd, SE_MOON), e.lon), 0, 1e-3) << at;
                break;
            case SkyEventType::Eclipse: {
                ++counts[e.body == astro::B_SUN ? "solar " + std::string(eclipse_key(e.eclipse))
                                                : "lunar " + std::string(eclipse_key(e.eclipse))];
                double tret[10];
                char err[AS_MAXCH];
                if (e.body == astro::B_SUN)
                    swe_sol_eclipse_when_glob(e.jd - 20, SEFLG_SWIEPH, 0, tret, 0, err);
                else
                    swe_lun_eclipse_when(e.jd - 20, SEFLG_SWIEPH, 0, tret, 0, err);
                EXPECT_NEAR(tret[0], e.jd, 5 * MINUTE) << at;
                break;
            }
            case SkyEventType::Aspect: {
                ++counts["aspect"];
                const double d = library_lon(e.jd, e.body) - library_lon(e.jd, e.other);
                const double angle = 30.0 * (e.kind - 1);
                EXPECT_NEAR(std::fabs(astro::wrapped_difference(d, 0)), angle, 1e-4) << at;
                break;
            }
        }
    }
    // The year's figures: twelve ingresses of the Sun, Mercury retrograde
    // three times, two total eclipses of the Moon and two partial of the Sun.
    EXPECT_EQ(counts["ingress 0"], 12);
    EXPECT_GT(counts["ingress 1"], 150);
    EXPECT_EQ(counts["station 2"], 6);
    EXPECT_EQ(counts["lunar total"], 2);
    EXPECT_EQ(counts["solar partial"], 2);
    EXPECT_GE(counts["phase"], 49);
    EXPECT_GT(counts["aspect"], 0);
}

TEST_F(Year2025, RetrogradeReentryAndAStationBesideAnIngress) {
    // Mercury backs out of Aries on 30 March and enters it again on 16 April.
    const SkyEvent* back = nullptr;
    const SkyEvent* again = nullptr;
    for (const SkyEvent& e : *events) {
        if (e.type != SkyEventType::Ingress || e.body != astro::B_MERCURY) continue;
        if (e.sign == 12 && e.retro) back = &e;
        if (e.sign == 1 && e.pass == 3) again = &e;
    }
    ASSERT_NE(back, nullptr);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(back->pass, 2);
    EXPECT_FALSE(again->retro);
    EXPECT_GT(again->jd, back->jd);
    // Jupiter turns direct within hours of Venus entering Aries (4 February):
    // both are found, the one before the other.
    const SkyEvent* venus = nullptr;
    const SkyEvent* jupiter = nullptr;
    for (const SkyEvent& e : *events) {
        if (e.type == SkyEventType::Ingress && e.body == astro::B_VENUS && e.sign == 1 && e.pass == 1)
            venus = &e;
        if (e.type == SkyEventType::Station && e.body == astro::B_JUPITER && !e.retrograde) jupiter = &e;
    }
    ASSERT_NE(venus, nullptr);
    ASSERT_NE(jupiter, nullptr);
    EXPECT_LT(std::fabs(venus->jd - jupiter->jd), 1.0);
    EXPECT_LT(venus->jd, jupiter->jd);
}

// Inside the years it holds, the classic theory's Sun ingresses and
// lunations stand within five minutes of the precise ones.
TEST(SkyCalendar, ClassicSunAndMoonWithinFiveMinutesInsideItsYears) {
    for (int year : {1900, 1955, 2005}) {
        const std::vector<SkyEvent> classic = sky_year(EphemerisKind::Classic, year);
        const std::vector<SkyEvent> precise = sky_year(EphemerisKind::Precise, year);
        const auto wanted = [](const SkyEvent& e) {
            return e.type == SkyEventType::Phase ||
                   (e.type == SkyEventType::Ingress && e.body == astro::B_SUN);
        };
        std::vector<const SkyEvent*> c, p;
        for (const SkyEvent& e : classic)
            if (wanted(e)) c.push_back(&e);
        for (const SkyEvent& e : precise)
            if (wanted(e)) p.push_back(&e);
        ASSERT_EQ(c.size(), p.size()) << year;
        for (size_t k = 0; k < c.size(); ++k) {
            EXPECT_EQ(c[k]->type, p[k]->type);
            EXPECT_NEAR(c[k]->jd, p[k]->jd, 5 * MINUTE) << year << " event " << k;
        }
        for (const SkyEvent& e : classic) EXPECT_NE(e.type, SkyEventType::Eclipse);
    }
}

struct Outcome {
    int status;
    std::string out, err;
};

Outcome sky(std::vector<std::string> args) {
    args.insert(args.begin(), "sky");
    std::ostringstream out, err;
    const int status = run_sky(args, out, err);
    return {status, out.str(), err.str()};
}

TEST(SkyCommand, JsonKeysAndWarnings) {
    const Outcome r =
        sky({"--from", "01.03.2025", "--to", "01.04.2025", "--ephemeris", "precise", "--zone", "-03.0000"});
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.err, "");
    const nlohmann::json a = nlohmann::json::parse(r.out);
    std::set<std::string> types;
    for (const auto& e : a) {
        types.insert(e["type"].get<std::string>());
        for (const char* key : {"jd", "date", "time"}) EXPECT_TRUE(e.contains(key)) << e.dump();
        if (e["type"] == "ingress" && e["body"] == "sun") {
            EXPECT_EQ(e["sign"], 1);
            EXPECT_EQ(e["date"], "20.03.2025");
            EXPECT_EQ(e["time"], "12:01");  // 09:01 UT on a clock three hours ahead
        }
        if (e["type"] == "eclipse") {
            EXPECT_TRUE(e["class"] == "total" || e["class"] == "partial");
        }
        if (e["type"] == "station") {
            EXPECT_TRUE(e["direction"] == "retrograde" || e["direction"] == "direct");
        }
    }
    EXPECT_EQ(types, (std::set<std::string>{"ingress", "station", "phase", "eclipse"}));

    // The classic theory says once that it has no eclipses.
    const Outcome classic = sky({"--from", "01.03.2000", "--to", "01.04.2000"});
    ASSERT_EQ(classic.status, 0);
    EXPECT_EQ(classic.err,
              "orbimeter sky: warning: the classic theory has no eclipse search: no eclipses are "
              "listed (they come with --ephemeris precise)\n");
    // Before the era the dates read as the form writes them.
    const Outcome early = sky({"--from", "01.01.-0500", "--to", "01.02.-0500", "--ephemeris", "precise"});
    ASSERT_EQ(early.status, 0) << early.err;
    EXPECT_NE(early.out.find("\"date\": \"01.01.-0500\""), std::string::npos) << early.out.substr(0, 400);

    const struct {
        std::vector<std::string> args;
        const char* message;
    } bad[] = {
        {{"--format", "xml"}, "orbimeter sky: --format: \"xml\" is not json or ics\n"},
        {{"--from", "01.02.2025", "--to", "01.01.2025"},
         "orbimeter sky: --to: the period must end after it begins\n"},
        {{"--aspects", "9"}, "orbimeter sky: --aspects: \"9\" is not an aspect kind 1-7\n"},
    };
    for (const auto& b : bad) {
        const Outcome o = sky(b.args);
        EXPECT_EQ(o.status, 1);
        EXPECT_EQ(o.err, b.message);
    }
}

// Unfolding (a CRLF and the blank after it taken out) gives the line back.
std::string unfolded(const std::string& text) {
    std::string out;
    for (size_t k = 0; k < text.size(); ++k) {
        if (text.compare(k, 3, "\r\n ") == 0) {
            k += 2;
            continue;
        }
        out += text[k];
    }
    return out;
}

TEST(Ics, FoldingTimesAndText) {
    const std::string cyrillic = "SUMMARY:" + std::string(40, 'x') + "Затмение Солнца частное, Затмение Луны";
    for (const std::string& line :
         {std::string(74, 'a'), std::string(75, 'a'), std::string(200, 'b'), cyrillic}) {
        const std::string f = ics_folded(line);
        EXPECT_EQ(unfolded(f), line + "\r\n");
        size_t start = 0;
        while (start < f.size()) {
            const size_t end = f.find("\r\n", start);
            EXPECT_LE(end - start, 75u) << line;
            // No line begins inside a character.
            EXPECT_NE(static_cast<unsigned char>(f[start == 0 ? 0 : start]) & 0xC0, 0x80);
            start = end + 2 + (end + 2 < f.size() ? 1 : 0);
        }
    }
    EXPECT_EQ(ics_time(astro::day_number(20, 3, 2025) + 9.0 / 24 + 1.0 / 1440), "20250320T090100Z");
    // Before the reform the format's calendar is still the Gregorian one.
    EXPECT_EQ(ics_time(astro::day_number(5, 10, 1582)), "15821015T000000Z");
    EXPECT_EQ(ics_time(astro::day_number(1, 1, -500)), "");
    EXPECT_EQ(ics_text("a,b;c\\d\ne"), "a\\,b\\;c\\\\d\\ne");
}

TEST(SkyCommand, IcsHasStableUidsAndOneEventPerEvent) {
    const std::vector<std::string> args = {"--from",      "01.01.2025", "--to",     "01.07.2025",
                                           "--ephemeris", "precise",    "--format", "ics"};
    const Outcome first = sky(args), second = sky(args);
    ASSERT_EQ(first.status, 0) << first.err;
    const auto uids = [](const std::string& text) { return test::ics_values(text, "UID"); };
    const std::vector<std::string> a = uids(first.out);
    EXPECT_EQ(a, uids(second.out));
    EXPECT_EQ(std::set<std::string>(a.begin(), a.end()).size(), a.size()) << "each UID once";
    const Outcome json = sky({"--from", "01.01.2025", "--to", "01.07.2025", "--ephemeris", "precise"});
    EXPECT_EQ(a.size(), nlohmann::json::parse(json.out).size());
    // Every line ends in CRLF; the file begins and ends the calendar.
    EXPECT_EQ(first.out.rfind("BEGIN:VCALENDAR\r\n", 0), 0u);
    EXPECT_TRUE(first.out.ends_with("END:VCALENDAR\r\n"));
    for (size_t k = first.out.find('\n'); k != std::string::npos; k = first.out.find('\n', k + 1))
        ASSERT_EQ(first.out[k - 1], '\r');
    EXPECT_NE(first.out.find("SUMMARY:Солнце вход в Овн"), std::string::npos);
}

// The year's calendar read by Debian's iCalendar library and imported by a
// calendar program: every event written is read and imported, with its UID.
TEST(SkyCommand, IcsReadByACalendarLibraryAndImportedByACalendarProgram) {
    if (const char* missing = test::ics_readers_missing()) GTEST_SKIP() << missing;
    const Outcome year = sky({"--from", "01.01.2025", "--to", "01.01.2026", "--ephemeris", "precise",
                              "--moon", "--aspects", "1,4,7", "--format", "ics"});
    ASSERT_EQ(year.status, 0) << year.err;
    size_t written = 0;
    for (size_t k = year.out.find("BEGIN:VEVENT"); k != std::string::npos;
         k = year.out.find("BEGIN:VEVENT", k + 1))
        ++written;
    ASSERT_GT(written, 250u);
    test::TempDir dir;
    dir.write("sky.ics", year.out);
    const std::string file = (dir / "sky.ics").string();

    const test::ProgramOutcome parsed =
        test::ics_read_by_python(file,
                                 "print(str(events[0]['SUMMARY']))\n"
                                 "print(events[0].decoded('DTSTART').isoformat())\n");
    ASSERT_EQ(parsed.status, 0);
    const std::string w = std::to_string(written);
    EXPECT_EQ(parsed.out.substr(0, parsed.out.find('\n')), w + " " + w);
    EXPECT_NE(parsed.out.find("+00:00"), std::string::npos) << parsed.out;

    const test::ProgramOutcome imported = test::ics_import_into_calendar(dir, file);
    ASSERT_EQ(imported.status, 0) << imported.out;
    const std::string apts = dir.read("data/apts");
    EXPECT_EQ(size_t(std::count(apts.begin(), apts.end(), '\n')), written) << imported.out;
    EXPECT_NE(apts.find("03/20/2025 @ 09:01"), std::string::npos);
    EXPECT_NE(apts.find("|Солнце вход в Овн"), std::string::npos);
}

}  // namespace
}  // namespace orbi
