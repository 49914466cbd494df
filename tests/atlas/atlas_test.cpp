// The atlas file and its search: the built atlas of the world's places, and
// small atlases written here.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "atlas/atlas_file.h"
#include "atlas/geonames.h"
#include "atlas/names.h"
#include "atlas/zone.h"
#include "commands/atlas_command.h"
#include "commands/batch.h"
#include "support/temp_dir.h"

namespace orbi::atlas {
namespace {

// Exercises the atlas from the folding of names up to the JSON and error text of the commands.
// Tests of the built atlas go through world(), which throws the load error, so a missing atlas
// ends the test before a null pointer is used. The others build records with input(), turn them
// into bytes with AtlasWriter, write these to a temporary folder and search what Atlas::open reads
// back. The command tests call run_atlas and run_batch directly with string streams. Expectations
// on world() rest on its place data, those on small atlases only on the records written beside
// them.
const Atlas& world() {
    std::string error;
    const Atlas* a = program_atlas(error);
    if (!a) throw std::runtime_error(error);
    return *a;
}

TEST(AtlasNames, SearchForm) {
    // The key lowers case and turns ё into е, so "ОРЁЛ" becomes "орел". Other marked letters stay
    // distinct: ü, å, ł and ѓ are not reduced to their plain forms, while the Turkish İ gives a
    // plain i.
    const std::pair<const char*, const char*> rows[] = {
        {"Москва", "москва"},   {"ОРЁЛ", "орел"},   {"Ёлкино", "елкино"}, {"München", "münchen"},
        {"ÅLESUND", "ålesund"}, {"İzmir", "izmir"}, {"ŁÓDŹ", "łódź"},     {"Ѓевгелија", "ѓевгелија"},
    };
    for (const auto& [name, key] : rows) EXPECT_EQ(name_key(name), key) << name;
    EXPECT_TRUE(latin_or_cyrillic("Sankt-Peterburg"));
    EXPECT_TRUE(latin_or_cyrillic("Санкт-Петербург"));
    EXPECT_FALSE(latin_or_cyrillic("莫斯科"));
    EXPECT_FALSE(latin_or_cyrillic("موسكو"));
    // 0xD0 opens a two-byte UTF-8 sequence, and the string ends before its second byte: the answer
    // has to be false, with no read past the end.
    EXPECT_FALSE(latin_or_cyrillic("\xD0"));  // a cut sequence
}

TEST(Atlas, FindsTheWorldsPlaces) {
    struct Row {
        const char* text;
        std::uint32_t id;  // GeoNames id of the first match
        const char* country;
        const char* tz;
    } rows[] = {
        {"Москва", 524901, "RU", "Europe/Moscow"},
        {"москва", 524901, "RU", "Europe/Moscow"},
        {"Орел", 515012, "RU", "Europe/Moscow"},  // Орёл
        {"Мюнхен", 2867714, "DE", "Europe/Berlin"},
        {"München", 2867714, "DE", "Europe/Berlin"},
        {"new york", 5128581, "US", "America/New_York"},
        {"Tromsø", 3133895, "NO", "Europe/Oslo"},
        {"санкт-петербург", 498817, "RU", "Europe/Moscow"},
        {"Екатеринбург", 1486209, "RU", "Asia/Yekaterinburg"},
    };
    for (const Row& r : rows) {
        const std::vector<Match> found = world().find(r.text, 5);
        // Stops the test here, since found[0] below needs at least one match.
        ASSERT_FALSE(found.empty()) << r.text;
        EXPECT_EQ(found[0].place.id, r.id) << r.text << ": " << found[0].place.name;
        EXPECT_EQ(found[0].place.country, r.country) << r.text;
        EXPECT_EQ(found[0].place.zone, r.tz) << r.text;
        EXPECT_TRUE(found[0].whole) << r.text;
        // The match carries the atlas's own spelling, which may differ from the typed one in case
        // or in ё, so the two are compared by key: "Орел" has to agree with "Орёл".
        EXPECT_EQ(name_key(found[0].matched), name_key(r.text)) << r.text;
    }
    EXPECT_TRUE(world().find("Xyzzyqvw", 5).empty());
    // An empty text is formally the beginning of any name, yet it finds nothing.
    EXPECT_TRUE(world().find("", 5).empty());
}

TEST(Atlas, PrefixGivesWholeNamesFirstThenByPopulation) {
    const std::vector<Match> found = world().find("Ново", 100);
    // The limit is reached exactly, so the order checked below is that of a list cut from a longer
    // or equal one.
    ASSERT_EQ(found.size(), 100u);
    for (std::size_t i = 1; i < found.size(); ++i) {
        // As numbers true is 1 and false is 0: a whole name may be followed by a mere beginning,
        // but not the other way round.
        EXPECT_GE(found[i - 1].whole, found[i].whole);
        // Population falls only within each of the two groups; where whole names end and
        // beginnings start it may rise again.
        if (found[i - 1].whole == found[i].whole) {
            EXPECT_GE(found[i - 1].place.population, found[i].place.population) << found[i].place.name;
        }
    }
    // The place's main name is Latin although the text typed was Cyrillic: the search goes over
    // the other names too, and the place keeps its main one.
    EXPECT_EQ(found[0].place.name, "Novosibirsk");
    // One match per place, and only of the country asked for.
    const std::vector<Match> german = world().find("Frankfurt", 50, "de");
    // With fewer than two matches the comparison of ids below would have nothing to compare. The
    // country is given as "de" and still selects "DE".
    ASSERT_GE(german.size(), 2u);
    for (std::size_t i = 0; i < german.size(); ++i) {
        EXPECT_EQ(german[i].place.country, "DE");
        for (std::size_t j = 0; j < i; ++j) EXPECT_NE(german[i].place.id, german[j].place.id);
    }
}

// The place's own mean time before its zone's first standard time: Ulm
// (9.99° east) in 1879 keeps 9.99 × 4 min = 39 min 58 s, not Berlin's
// 53 min 28 s that the database gives the zone.
TEST(Atlas, LocalMeanTimeOfThePlaceBeforeStandardTime) {
    const std::vector<Match> ulm = world().find("Ulm", 1, "DE");
    ASSERT_EQ(ulm.size(), 1u);
    ASSERT_EQ(ulm[0].place.zone, "Europe/Berlin");
    // 0.005° is 1.2 s of mean time, which stays inside the 2 s allowed for the offset below.
    EXPECT_NEAR(ulm[0].place.lon, 9.99, 0.005);
    const ClockTime clock{1879, 6, 1, 12, 0, 0};
    ZoneAt place, zone;
    std::string error;
    ASSERT_TRUE(place_zone_at(ulm[0].place, clock, place, error)) << error;
    ASSERT_TRUE(zone_at("Europe/Berlin", clock, zone, error)) << error;
    EXPECT_TRUE(place.lmt);
    EXPECT_NEAR(place.offset_seconds, 9.99 * 240, 2);  // seconds
    // The form counts west as positive, so an eastern place gets a minus. 9.99 × 240 = 2397.6 s,
    // shown to the full second as 39 min 58 s.
    EXPECT_EQ(form_zone_field(place), "-00:39:58");
    // zone_at gets no longitude, so it can only answer with the zone's own mean time, 3208 s.
    EXPECT_EQ(zone.offset_seconds, 53 * 60 + 28);
    // From 1893 the place keeps the zone's standard time.
    ASSERT_TRUE(place_zone_at(ulm[0].place, ClockTime{1900, 6, 1, 12, 0, 0}, place, error));
    // The same ZoneAt is passed again, so the second call has to clear the lmt flag that the first
    // one set.
    EXPECT_FALSE(place.lmt);
    EXPECT_EQ(place.offset_seconds, 3600);
}

// Builds a record whose country, zone and coordinates are the same for each caller; tests tell
// places apart by id, name and population. The main name is not repeated in names, and the
// searches below still find it. 10.5 and -20.25 are exact in binary, so they can be compared
// closely after reading back.
PlaceInput input(std::uint32_t id, const char* name, std::uint32_t population,
                 std::vector<std::string> names) {
    PlaceInput p;
    p.id = id, p.name = name, p.population = population, p.country = "XX", p.zone = "Etc/UTC";
    p.lat = 10.5, p.lon = -20.25;
    p.names = std::move(names);
    return p;
}

TEST(Atlas, WrittenAndReadBack) {
    AtlasWriter writer;
    writer.add(input(1, "Aaa", 10, {"Ббб", "東京"}));
    writer.add(input(2, "Aab", 30, {}));
    writer.add(input(3, "Aa", 20, {"Aab"}));
    // Ids start at 10 to stay clear of the three places above, which makes 103 places in total.
    for (std::uint32_t i = 0; i < 100; ++i)
        writer.add(input(10 + i, ("Zeta " + std::to_string(i)).c_str(), i, {}));
    test::TempDir dir;
    dir.write("small.atlas", writer.bytes());
    std::string error;
    const std::unique_ptr<Atlas> a = Atlas::open(dir / "small.atlas", error);
    ASSERT_TRUE(a) << error;
    ASSERT_EQ(a->size(), 103u);
    // Place 3 comes first with 20 people because "Aa" is the whole text; then 2 with 30 and 1 with
    // 10. Place 3 also has "Aab", which begins with the text, but it is listed once.
    std::vector<Match> found = a->find("aa", 10);
    ASSERT_EQ(found.size(), 3u);
    EXPECT_EQ(found[0].place.id, 3u);  // the whole name first
    EXPECT_EQ(found[1].place.id, 2u);  // then by population
    EXPECT_EQ(found[2].place.id, 1u);
    // "Aab" is the main name of place 2 and only a further name of place 3. Both count as whole
    // matches, so 30 people go before 20.
    found = a->find("AAB", 10);
    ASSERT_EQ(found.size(), 2u);  // both whole: by population
    EXPECT_EQ(found[0].place.id, 2u);
    EXPECT_EQ(found[1].place.id, 3u);
    EXPECT_EQ(found[1].matched, "Aab");
    found = a->find("ббб", 10);
    ASSERT_EQ(found.size(), 1u);
    EXPECT_EQ(found[0].place.name, "Aaa");
    EXPECT_DOUBLE_EQ(found[0].place.lat, 10.5);
    EXPECT_DOUBLE_EQ(found[0].place.lon, -20.25);
    // The writer takes a name in another script without failing, but a search does not find the
    // place by it.
    EXPECT_TRUE(a->find("東京", 10).empty());
    EXPECT_EQ(a->find("zeta", 1000).size(), 100u);
    // "Zeta 9" itself and "Zeta 90" to "Zeta 99": 1 + 10 = 11.
    EXPECT_EQ(a->find("zeta 9", 1000).size(), 11u);
}

// Far more names than places asked for: each place once, by its shortest name
// (the first of those in the order of the names), the whole name first, then
// the most populous.
TEST(Atlas, ManyNamesGiveEachPlaceOnce) {
    AtlasWriter writer;
    std::vector<std::string> many;
    // With its main name, place 1 has 301 names that begin with "zeta", and the atlas 1103 for 402
    // places. A limit applied to names instead of places would let place 1 crowd out the others.
    for (int i = 0; i < 300; ++i) many.push_back("Zeta a" + std::to_string(i));
    writer.add(input(1, "Zeta xx1", 5000, many));
    // The smallest population of the atlas, so only its whole name can put this place first.
    writer.add(input(2, "Zeta", 1, {"Zeta b"}));
    for (std::uint32_t i = 0; i < 400; ++i)
        writer.add(
            input(10 + i, ("Zeta " + std::to_string(i)).c_str(), 10 + i, {"Zeta c" + std::to_string(i)}));
    test::TempDir dir;
    dir.write("many.atlas", writer.bytes());
    std::string error;
    const std::unique_ptr<Atlas> a = Atlas::open(dir / "many.atlas", error);
    ASSERT_TRUE(a) << error;
    for (std::size_t limit : {1u, 4u, 500u}) {
        SCOPED_TRACE(limit);
        const std::vector<Match> found = a->find("zeta", limit);
        // One for place 1, one for place 2 and 400 from the loop: a limit of 500 gives 402.
        ASSERT_EQ(found.size(), std::min<std::size_t>(limit, 402));
        EXPECT_EQ(found[0].matched, "Zeta");
        EXPECT_TRUE(found[0].whole);
        std::set<std::uint32_t> ids;
        for (const Match& m : found) EXPECT_TRUE(ids.insert(m.place.id).second) << m.place.id;
        // A limit of 1 leaves no second match to look at.
        if (limit < 4) continue;
        // Place 1 follows by its 5000 people. "Zeta a0" to "Zeta a9" are its shortest names, one
        // letter shorter than "Zeta xx1", and "Zeta a0" is the first of them.
        EXPECT_EQ(found[1].matched, "Zeta a0");
        EXPECT_FALSE(found[1].whole);
        EXPECT_EQ(found[2].matched, "Zeta 399");
        EXPECT_EQ(found[3].matched, "Zeta 398");
        // After places 2, 1 and 409 the fourth is 408; the full list ends with place 10, the least
        // populous of those matched by a beginning.
        EXPECT_EQ(found.back().place.id, limit == 4 ? 408u : 10u);
    }
}

// Of a place's names that begin with the text, the one shown is one the
// screen can write, of the Russian alphabet before other Cyrillic letters,
// then the shortest; the places and their order stay those of the ranking.
TEST(Atlas, ABeginningShowsThePlacesNameTheScreenWrites) {
    AtlasWriter writer;
    writer.add(input(1, "Novosibirsk", 3000, {"Новониколаевск", "Новосибирск", "Новосибірськ"}));
    // "Новоросијск" is one letter shorter than "Новороссийск" but has a "ј", so length alone would
    // choose the wrong one.
    writer.add(input(2, "Novorossiysk", 2000, {"Новоросијск", "Новороссийск"}));
    // Both names have nine letters, and "Ульянаўск" comes first in order; only the preference for
    // the Russian alphabet gives "Ульяновск".
    writer.add(input(3, "Ulyanovsk", 1000, {"Ульянаўск", "Ульяновск"}));
    // Names between Novosibirsk's old one and its own: the search cuts its
    // list among them, with Novosibirsk the last place kept for one place.
    for (std::uint32_t i = 0; i < 80; ++i)
        writer.add(input(10 + i, ("Zeta " + std::to_string(i)).c_str(), 10, {"Новоп " + std::to_string(i)}));
    test::TempDir dir;
    dir.write("names.atlas", writer.bytes());
    std::string error;
    const std::unique_ptr<Atlas> a = Atlas::open(dir / "names.atlas", error);
    ASSERT_TRUE(a) << error;
    struct Row {
        const char* text;
        std::size_t limit;
        std::vector<std::string> shown;
    } rows[] = {
        {"ново", 1, {"Новосибирск"}},
        {"ново", 2, {"Новосибирск", "Новороссийск"}},
        {"Новорос", 5, {"Новороссийск"}},
        {"улья", 5, {"Ульяновск"}},
        {"новониколаевск", 5, {"Новониколаевск"}},  // a whole name is the one typed
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.text);
        std::vector<std::string> shown;
        for (const Match& m : a->find(r.text, r.limit)) shown.push_back(m.matched);
        EXPECT_EQ(shown, r.shown);
    }
    const std::vector<Match> all = a->find("ново", 100);
    // The 80 places of the loop plus Novosibirsk and Novorossiysk; Ulyanovsk has no name that
    // begins so.
    ASSERT_EQ(all.size(), 82u);
    EXPECT_EQ(all[0].place.id, 1u);
    EXPECT_EQ(all[1].place.id, 2u);
}

TEST(Atlas, DamagedFilesAreRefused) {
    AtlasWriter writer;
    writer.add(input(1, "Aaa", 10, {}));
    const std::string bytes = writer.bytes();
    test::TempDir dir;
    // In turn: the last byte missing, only the first 20 bytes, a single byte, and a file of full
    // length whose first eight bytes are replaced.
    for (const std::string& damaged : {bytes.substr(0, bytes.size() - 1), bytes.substr(0, 20),
                                       std::string("x"), "ORBATLS2" + bytes.substr(8)}) {
        dir.write("bad.atlas", damaged);
        std::string error;
        EXPECT_FALSE(Atlas::open(dir / "bad.atlas", error));
        // The error has to name the file, so that the user knows which one was refused.
        EXPECT_NE(error.find("bad.atlas"), std::string::npos) << error;
    }
    std::string error;
    EXPECT_FALSE(Atlas::open(dir / "missing.atlas", error));
}

TEST(Atlas, GeoNamesLines) {
    // The key joins the country column and the first region column with a dot: "RU" and "48" find
    // "Moscow".
    const std::map<std::string, std::string> regions = {{"RU.48", "Moscow"}};
    PlaceInput p;
    ASSERT_TRUE(
        place_from_line("524901\tMoscow\tMoscow\tMOW,Москва\t55.75222\t37.61556\tP\tPPLC\tRU\t\t48\t\t\t\t"
                        "10381222\t\t144\tEurope/Moscow\t2019-09-05\r",
                        regions, p));
    EXPECT_EQ(p.id, 524901u);
    EXPECT_EQ(p.region, "Moscow");
    EXPECT_EQ(p.zone, "Europe/Moscow");
    EXPECT_EQ(p.population, 10381222u);
    // The main name comes first, then the comma-separated ones. The second column repeats "Moscow"
    // and is entered once.
    EXPECT_EQ(p.names, (std::vector<std::string>{"Moscow", "MOW", "Москва"}));
    // A latitude of 95.0 lies beyond the pole, so the line is refused. The next one has a valid
    // latitude but an empty time zone column.
    EXPECT_FALSE(place_from_line("1\tX\tX\t\t95.0\t0\tP\tPPL\tRU\t\t48\t\t\t\t1000\t\t1\tEurope/Moscow\t",
                                 regions, p));
    EXPECT_FALSE(place_from_line("1\tX\tX\t\t5.0\t0\tP\tPPL\tRU\t\t48\t\t\t\t1000\t\t1\t\t", regions, p));
    EXPECT_FALSE(place_from_line("not a line", regions, p));
}

// Puts "atlas" in front, as run_atlas expects the command's own name as first word. Both streams
// are handed back whatever the status, so a test can also check that the unused one stayed empty.
int atlas_command(std::vector<std::string> words, std::string& out, std::string& err) {
    words.insert(words.begin(), "atlas");
    std::ostringstream o, e;
    const int status = run_atlas(words, o, e);
    out = o.str(), err = e.str();
    return status;
}

TEST(AtlasCommand, FindAndZone) {
    std::string out, err;
    ASSERT_EQ(atlas_command({"find", "Москва", "--limit", "1"}, out, err), 0) << err;
    const nlohmann::json j = nlohmann::json::parse(out);
    ASSERT_EQ(j.size(), 1u);
    EXPECT_EQ(j[0]["id"], 524901);
    EXPECT_EQ(j[0]["matched"], "Москва");
    // Degrees, then minutes and seconds as digits, not a decimal fraction: 55.75222° is 55° 45′
    // 08″. The longitude is negative because east is.
    EXPECT_EQ(j[0]["form_lat"], "+55.4508");
    EXPECT_EQ(j[0]["form_lon"], "-037.3656");
    EXPECT_EQ(j[0]["region"], "Moscow");

    // The space inside the date is accepted.
    ASSERT_EQ(atlas_command({"zone", "--tz", "Europe/Berlin", "--date", "01.07. 1945", "--time", "12.00"},
                            out, err),
              0)
        << err;
    // The double summer time of 1945 is UT+3. The form's summer time stands for one hour, so the
    // zone field has to carry the other two: -02.0000 with "j". Comparing whole objects also
    // catches a missing or an added key.
    EXPECT_EQ(
        nlohmann::json::parse(out),
        nlohmann::json::parse(R"({"tz": "Europe/Berlin", "utc_offset": 3.0, "dst": true, "abbrev": "CEMT",
                 "form_zone": "-02.0000", "form_summer": "j", "gap": false, "ambiguous": false, "lmt": false})"));
    // The clocks went from 02:00 to 03:00 that night, so 02:30 did not exist. The command still
    // succeeds and reports this by the gap flag.
    ASSERT_EQ(
        atlas_command({"zone", "--tz", "Europe/Berlin", "--date", "31.03.1991", "--time", "02.30"}, out, err),
        0);
    EXPECT_EQ(nlohmann::json::parse(out)["gap"], true);
}

TEST(AtlasCommand, ErrorsNameWhatWasNotFound) {
    // The message is looked for as a part of the error text. In the first row the escape byte has
    // to come out as the four characters \x1b, or the terminal would obey it instead of showing
    // it. Day and month need two digits, and 24.00 is past the last hour.
    struct Row {
        std::vector<std::string> words;
        const char* message;
    } rows[] = {
        {{"find", "Xyzzy\x1b[2J"}, "no place named \"Xyzzy\\x1b[2J\" in the atlas"},
        {{"find", "Москва", "--country", "ZZ"}, "no place named \"Москва\" in the atlas (country \"ZZ\")"},
        {{"zone", "--tz", "Mars/Olympus", "--date", "01.01.2000", "--time", "12.00"},
         "unknown time zone \"Mars/Olympus\""},
        {{"zone", "--tz", "Europe/Berlin", "--date", "1.1.2000", "--time", "12.00"}, "--date"},
        {{"zone", "--tz", "Europe/Berlin", "--date", "01.01.2000", "--time", "24.00"}, "--time"},
        {{"lookup"}, "unknown command"},
    };
    for (const Row& r : rows) {
        std::string out, err;
        EXPECT_EQ(atlas_command(r.words, out, err), 1) << r.words[0];
        EXPECT_NE(err.find(r.message), std::string::npos) << err;
        // A failed command writes nothing to the output, so a program reading JSON from it gets no
        // partial result.
        EXPECT_TRUE(out.empty());
    }
}

}  // namespace
}  // namespace orbi::atlas

namespace orbi {
namespace {

// Gives the parsed output when status 0 is expected, otherwise the error text as a JSON string, so
// both cases share a return type. A wrong status does not stop the function: output that is not
// JSON then makes parse throw.
nlohmann::json batch_json(const std::vector<std::string>& words, int expected_status = 0) {
    std::ostringstream out, err;
    EXPECT_EQ(run_batch(words, out, err), expected_status) << err.str();
    return expected_status == 0 ? nlohmann::json::parse(out.str()) : nlohmann::json(err.str());
}

// --place stands for the zone, summer time and coordinates a user would type.
TEST(AtlasPlaceOption, ChartEqualsTheChartOfTheTypedValues) {
    nlohmann::json placed =
        batch_json({"chart", "--place", "Екатеринбург", "--date", "01.07.1985", "--time", "12.00"});
    EXPECT_EQ(placed["place"]["name"], "Yekaterinburg");
    EXPECT_EQ(placed["zone"]["form_zone"], "-05.0000");
    EXPECT_EQ(placed["zone"]["form_summer"], "j");
    // The coordinates are taken from the form's own strings, so both charts start from the same
    // rounding to seconds.
    const nlohmann::json typed =
        batch_json({"chart", "--date", "01.07.1985", "--time", "12.00", "--zone", "-05.0000", "--summer", "j",
                    "--lat", placed["place"]["form_lat"], "--lon", placed["place"]["form_lon"]});
    // Only the chart made with --place has these two blocks; the rest has to be equal.
    placed.erase("place");
    placed.erase("zone");
    EXPECT_EQ(placed, typed);

    const nlohmann::json ulm =
        batch_json({"chart", "--place", "Ulm", "--date", "01.06.1879", "--time", "12.00"});
    EXPECT_EQ(ulm["zone"]["lmt"], true);
    // Hours, then minutes and seconds as digits: 39 min 58 s, not a fraction of an hour.
    EXPECT_EQ(ulm["zone"]["form_zone"], "-00.3958");

    // The first element spells out its pair type, from which the list gets its type; the two bare
    // braces after it are converted to that.
    for (const auto& [words, message] :
         {std::pair{std::vector<std::string>{"chart", "--place", "Xyzzyqvw", "--date", "01.07.1985", "--time",
                                             "12.00"},
                    "--place: no place named \"Xyzzyqvw\" in the atlas"},
          {{"chart", "--place", "Ulm", "--zone", "-01.0000", "--date", "01.07.1985", "--time", "12.00"},
           "--zone: cannot be combined with --place"},
          {{"chart", "--place", "Ulm", "--time", "12.00"}, "--date: missing"}}) {
        const nlohmann::json err = batch_json(words, 1);
        EXPECT_NE(err.get<std::string>().find(message), std::string::npos) << err;
    }
}

}  // namespace
}  // namespace orbi
