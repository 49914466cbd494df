// charts: over a register each line is the chart of its record, as chart
// writes it, in both ephemeris modes, on one and on several threads, in the
// register's order; an unchartable record gives its error line in place. The
// other inputs (an exchange file, JSON lines of options) and the progress line.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "commands/batch.h"
#include "commands/charts_command.h"
#include "commands/command_line.h"
#include "register_fixture.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

using Json = nlohmann::json;

// What one run of charts gives back: its exit status, standard output already parsed with one JSON
// value per line, and standard error as raw text.
struct Outcome {
    int status;
    std::vector<Json> lines;
    std::string err;
};

// Runs the command in process on string streams, with `input` standing in for standard input.
// Json::parse throws on a line that is not whole JSON, so a test using this helper also fails on
// stray or broken output.
Outcome run(std::vector<std::string> args, const std::string& input = "", bool progress = false) {
    std::istringstream in(input);
    std::ostringstream out, err;
    const int status = run_charts(args, in, out, err, progress);
    Outcome r{status, {}, err.str()};
    std::istringstream lines(out.str());
    std::string line;
    while (std::getline(lines, line)) r.lines.push_back(Json::parse(line));
    return r;
}

// The expected chart of one fixture record, got by running the single chart command with the
// record's fields as options. The comparison is therefore between two commands, not against stored
// numbers. A failed run is reported with its error text before the parse is tried.
Json chart_of(const test::Person& p, const std::string& ephemeris) {
    std::ostringstream out, err;
    const std::vector<std::string> args = {"chart",    "--date", p.date,   "--time",      p.time,
                                           "--summer", p.summer, "--zone", p.zone,        "--lat",
                                           p.lat,      "--lon",  p.lon,    "--ephemeris", ephemeris};
    EXPECT_EQ(run_batch(args, out, err), 0) << err.str();
    return Json::parse(out.str());
}

TEST(Charts, EachLineIsTheChartOfItsRecordInOrder) {
    std::vector<test::Person> persons = test::fixture_persons();
    test::Person bad = persons[2];
    bad.lat = "+99.0000";
    // Enough records for the window of four threads to go round more than
    // once, and for the register to be read in more than one piece.
    std::vector<test::Person> records;
    // Copies go in whole rounds, so before the bad record is added, index k holds persons[k %
    // persons.size()].
    for (int copy = 0; copy < 70; ++copy)
        for (const test::Person& p : persons) records.push_back(p);
    // The bad record lands at index 5, which is record number 6, and moves each later record one
    // place on.
    records.insert(records.begin() + 5, bad);
    test::TempDir dir;
    std::string bytes;
    for (const test::Person& p : records) bytes += test::person_bytes(p);
    dir.write("PERSON.TXT", bytes);

    for (const std::string ephemeris : {"classic", "precise"}) {
        std::vector<Json> want;
        // One chart per distinct person is enough, since the copies must repeat it exactly.
        for (const test::Person& p : persons) want.push_back(chart_of(p, ephemeris));
        for (const char* threads : {"1", "4"}) {
            SCOPED_TRACE(ephemeris + " on " + threads + " threads");
            const Outcome r = run(
                {"charts", "--ephemeris", ephemeris, "--threads", threads, (dir / "PERSON.TXT").string()});
            // Status 2 goes with a run that wrote all its lines though one of them is an error.
            EXPECT_EQ(r.status, 2);
            // This has to stop the test on a mismatch, because the loop below indexes r.lines by
            // record.
            ASSERT_EQ(r.lines.size(), records.size());
            for (size_t k = 0; k < records.size(); ++k) {
                Json line = r.lines[k];
                EXPECT_EQ(line["source"]["record"], k + 1);
                if (k == 5) {
                    EXPECT_EQ(line["source"]["surname"], "Gardel");
                    EXPECT_NE(line["error"].get<std::string>().find("--lat"), std::string::npos) << line;
                    // Only "source" and "error" may be there: a failed record carries no part of a
                    // chart.
                    EXPECT_EQ(line.size(), 2u);
                    continue;
                }
                // Undoes the shift made by the inserted record: k = 4 is still person 4, while k =
                // 6 is person 5, each taken modulo the number of persons.
                const size_t person = (k < 5 ? k : k - 1) % persons.size();
                // The fixture holds the name in the register's own encoding, where byte 0x81
                // stands for ü; the output must be UTF-8, so that one name is translated for the
                // comparison.
                EXPECT_EQ(line["source"]["first_name"],
                          Json(test::fixture_persons()[person].first == "J\x81rgen"
                                   ? "Jürgen"
                                   : test::fixture_persons()[person].first));
                // The plain chart command writes no "source", so it is checked above and removed
                // before the charts are compared whole.
                line.erase("source");
                ASSERT_EQ(line, want[person]) << "record " << k + 1;
            }
        }
    }
}

TEST(Charts, ExchangeFilesAndJsonLinesOfOptions) {
    // The exchange file's records chart as the register's do.
    const test::Person anna = test::fixture_persons()[0];
    // Julian days begin at noon, so the fraction .469097 is 11 h 15 min 30 s after it, or 23:15:30
    // UT; the 7:15 of the #A93 line lacks those seconds. The second #A93 has no #B93 after it and
    // must fail alone.
    const Outcome aaf =
        run({"charts", "-"},
            "#A93:Иванова,Anna,*,3.7.1988,7:15,Новосибирск,*\n#B93:2447345.469097,55n02,82e55,7he00,1\n"
            "#A93:Nowhere,A,*,1.1.2000,12:00,X,*\n");
    EXPECT_EQ(aaf.status, 2);
    ASSERT_EQ(aaf.lines.size(), 2u);
    Json first = aaf.lines[0];
    first.erase("source");
    EXPECT_EQ(first, chart_of(anna, "classic"));
    EXPECT_EQ(aaf.lines[1]["source"]["line"], 3);
    EXPECT_NE(aaf.lines[1]["error"].get<std::string>().find("#B93"), std::string::npos);

    // Objects of chart's options, numbers or texts.
    const Outcome jsonl =
        run({"charts", "--threads", "2"},
            "{\"jd\": 2460311.0, \"lat\": \"+52.3105\", \"lon\": \"-013.2400\", \"houses\": 2}\n"
            "\n"
            "{\"jd\": 2460311.0, \"lat\": \"+52.3105\", \"lon\": \"-013.2400\", \"colour\": 1}\n"
            "not json\n");
    EXPECT_EQ(jsonl.status, 2);
    // Four input lines give three results, as the blank one is no record.
    ASSERT_EQ(jsonl.lines.size(), 3u);
    std::ostringstream out, err;
    const std::vector<std::string> args = {"chart", "--jd",      "2460311.0", "--lat", "+52.3105",
                                           "--lon", "-013.2400", "--houses",  "2"};
    ASSERT_EQ(run_batch(args, out, err), 0);
    Json jd = jsonl.lines[0];
    EXPECT_EQ(jd["source"], Json({{"record", 1}, {"line", 1}}));
    jd.erase("source");
    EXPECT_EQ(jd, Json::parse(out.str()));
    EXPECT_NE(jsonl.lines[1]["error"].get<std::string>().find("\"colour\""), std::string::npos);
    EXPECT_EQ(jsonl.lines[2]["source"]["line"], 4);
    EXPECT_EQ(jsonl.lines[2]["error"], "not a JSON object");
}

// A JSON record's error names the record's own keys, not chart's options.
TEST(Charts, ARecordsErrorNamesItsKeys) {
    const std::string at = R"("lat": "+52.3105", "lon": "-013.2400")";
    const struct {
        std::string record, error;
    } cases[] = {
        {R"({"date": "12.04.1992", "time": "14.3000", "place": "Berlin", "zone": "-01.0000"})",
         R"("zone": cannot be combined with "place")"},
        {R"({"jd": 2460311.0, "place": "Berlin"})", R"("jd": cannot be combined with "place")"},
        {R"({"time": "12.00", "place": "Berlin"})", R"("date": missing (the clock time at the place))"},
        {R"({"date": "01.01.2000", "time": "24.00", "place": "Berlin"})",
         R"("time": "24.00" is not a clock time 00.0000-23.5959)"},
        {R"({"jd": 2460311.0, "zone": "-01.0000", )" + at + "}", R"("zone": cannot be combined with "jd")"},
        {"{" + at + "}", R"("date": missing (or give "jd"))"},
        {R"({"jd": 2460311.0, "lat": "+99.3105", "lon": "-013.2400"})", R"("lat": "+99.3105" is beyond 90)"},
        {R"({"jd": 2460311.0, "ephemeris": "exact", )" + at + "}",
         R"("ephemeris": "exact" is not classic or precise)"},
        {R"({"jd": 2460311.0, "houses": 12, )" + at + "}", R"("houses": "12" is not a house system 1-9)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        const Outcome r = run({"charts", "-"}, c.record + "\n");
        EXPECT_EQ(r.status, 2);
        ASSERT_EQ(r.lines.size(), 1u);
        // The whole message is compared, not a part of it, so an option name such as --zone in
        // place of the key "zone" would fail.
        EXPECT_EQ(r.lines[0]["error"], c.error);
    }
}

TEST(Charts, ProgressOnlyWhenAskedAndUsageErrors) {
    const std::string input = "{\"jd\": 2460311.0, \"lat\": \"+52.3105\", \"lon\": \"-013.2400\"}\n";
    EXPECT_EQ(run({"charts"}, input, false).err, "");
    EXPECT_NE(run({"charts"}, input, true).err.find("1 records"), std::string::npos);
    struct Case {
        std::vector<std::string> args;
        std::string input, message;
    };
    const Case cases[] = {
        {{"charts", "--threads", "0"}, input, "--threads"},
        {{"charts", "--houses", "12"}, input, "--houses"},
        {{"charts", "--ephemeris", "exact"}, input, "--ephemeris"},
        {{"charts", "/nonexistent/PERSON.TXT"}, "", "cannot read"},
        {{"charts"}, "plain words", "neither"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args, c.input);
        // Status 1 means the run itself was refused, unlike the 2 for bad records: houses 12 as an
        // option ends here, but inside a JSON record it gives an error line.
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    std::istringstream in;
    std::ostringstream out, err;
    // Called directly because run() would try to parse the help text as JSON.
    EXPECT_EQ(run_charts(std::vector<std::string>{"charts", "--help"}, in, out, err, false), 0);
    EXPECT_NE(out.str().find("orbimeter charts"), std::string::npos);
}

}  // namespace
}  // namespace orbi
