// register export and import: the exchange text of the fixture register field
// by field, the way back to the same bytes in each form and encoding, refused
// records, duplicates, a dry run, a cut register, and an import stopped by a
// file-size limit leaving only whole records.
#include "shell/register_commands.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "register_fixture.h"
#include "shell/batch.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

using test::TempDir;

// Drives the register command inside the test process and compares its exit status, standard
// output and standard error with exact expectations. The helpers below build argument lists and
// catch both streams as strings, while a TempDir per test, or per case in the round trip, holds
// PERSON.TXT and the exchange file. Export prints to standard output, so a test that wants to
// import the text first writes it to a file. The tests of failing writes run the import in a
// forked child, because the file-size limit they set must not reach the test process.
struct Outcome {
    int status;
    std::string out, err;
};

Outcome run(std::vector<std::string> args) {
    std::ostringstream out, err;
    const int status = run_register(args, out, err);
    return {status, out.str(), err.str()};
}

// The text comes back in out; nothing is written to dir. The defaults are passed as explicit
// options, so this helper does not show what the command does when they are left out.
Outcome export_register(const TempDir& dir, const std::string& format = "aaf", const std::string& encoding = "utf-8") {
    return run({"register", "export", "--dir", dir.path().string(), "--format", format, "--encoding", encoding});
}

// Takes no further options, so the dry-run tests build their argument list themselves and call run
// directly.
Outcome import_file(const TempDir& dir, const std::string& file, const std::string& encoding = "utf-8") {
    return run({"register", "import", "--dir", dir.path().string(), "--encoding", encoding, file});
}

// Serves both as the expected export and as import input, ten lines for four persons. The Julian
// day is in universal time: Caesar's 12:00 at 0e49:50 is 11:10:10, that is 0:49:50 before noon,
// hence the fraction .965394. Summer time stays out of the zone field but counts in the day:
// 7:15:30 at 7he00 with flag 1 is 23:15:30 of the day before, hence .469097.
const char* const FIXTURE_AAF =
    "#A93:Иванова,Anna,*,3.7.1988,7:15,Новосибирск,*\n"
    "#B93:2447345.469097,55n02,82e55,7he00,1\n"
    "#COM:заметка, с запятой\n"
    "#A93:Müller,Jürgen,*,12.4.1992,14:30,München,*\n"
    "#B93:2448725.062500,48n08:05,11e34:30,1he00,0\n"
    "#A93:Gardel,Carlos,*,11.12.1890,2:00,Buenos Aires,*\n"
    "#B93:2411712.745694,34s36,58w22,3w53:48,0\n"
    "#COM:tango\n"
    "#A93:Caesar,Gaius,*,13.7.-99,12:00,Roma,*\n"
    "#B93:1685091.965394,41n54,12e29,0e49:50,0\n";

TEST(RegisterExport, TheExchangeTextOfTheFixture) {
    // Names in UTF-8 (the umlaut bytes of a Latin name as ü); no kind and no
    // country ("*"); the date without leading zeros, the year before 0 with its
    // sign; the clock to the minute, its seconds in the Julian day; east and
    // north as e and n with the degrees and minutes; the zone east "he"
    // (with seconds: local mean time "e mm:ss"), west "hw"/"w"; summer time 1/0;
    // the notes as a comment.
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    const Outcome r = export_register(dir);
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, FIXTURE_AAF);
    EXPECT_EQ(r.err, "");
}

// Uses the jsonl form because the exchange text rounds the day to six decimals, too coarse for
// comparison with the chart command at full precision. Date and longitude keep the register's own
// spelling there, such as "12.04. 1992", and so compare directly with the fixture fields.
TEST(RegisterExport, TheJulianDayIsTheChartsOwn) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    const Outcome r = export_register(dir, "jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream lines(r.out);
    std::string line;
    size_t k = 0;
    const std::vector<test::Person> persons = test::fixture_persons();
    while (std::getline(lines, line)) {
        // Must stop the test before the index below is used: a surplus line would read past the
        // end of persons.
        ASSERT_LT(k, persons.size());
        const test::Person& p = persons[k++];
        const nlohmann::json j = nlohmann::json::parse(line);
        EXPECT_EQ(j["date"], p.date);
        EXPECT_EQ(j["lon"], p.lon);
        std::ostringstream out, err;
        const std::vector<std::string> chart = {"chart",  "--date", p.date, "--time", p.time, "--summer", p.summer,
                                                "--zone", p.zone,   "--lat", p.lat,    "--lon",  p.lon};
        ASSERT_EQ(run_batch(chart, out, err), 0) << err.str();
        // Allows a difference of four units in the last place, so both commands have to reach the
        // same moment from the same fields.
        EXPECT_DOUBLE_EQ(j["jd"].get<double>(), nlohmann::json::parse(out.str())["jd"].get<double>());
    }
    // The check inside the loop catches too many lines, this one too few.
    EXPECT_EQ(k, persons.size());
    EXPECT_EQ(nlohmann::json::parse(r.out.substr(0, r.out.find('\n')))["surname"], "Иванова");
}

TEST(RegisterExport, ImportIntoAnEmptyDirectoryGivesTheSameBytes) {
    struct Case {
        const char* format;
        const char* encoding;
        std::vector<size_t> persons;  // those the encoding can hold
    };
    // Person 0 has Cyrillic names, which latin1 lacks, and person 1 has ü, which cp1251 lacks.
    // They are left out there because a replaced character could not come back as the same byte.
    const Case cases[] = {
        {"aaf", "utf-8", {0, 1, 2, 3}}, {"aaf", "cp866", {0, 1, 2, 3}}, {"jsonl", "utf-8", {0, 1, 2, 3}},
        {"aaf", "cp1251", {0, 2, 3}},   {"aaf", "latin1", {1, 2, 3}},
    };
    const std::vector<test::Person> all = test::fixture_persons();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.format) + " " + c.encoding);
        std::string bytes;
        for (size_t k : c.persons) bytes += test::person_bytes(all[k]);
        TempDir from, to;
        from.write("PERSON.TXT", bytes);
        const Outcome e = export_register(from, c.format, c.encoding);
        ASSERT_EQ(e.status, 0) << e.err;
        // An empty error stream means no character was replaced, without which the comparison of
        // bytes below would have no chance.
        EXPECT_EQ(e.err, "");
        // The file name has no extension and the import is given no --format, so the import has to
        // tell aaf from jsonl by the text itself.
        from.write("export", e.out);
        const Outcome i = import_file(to, (from / "export").string(), c.encoding);
        EXPECT_EQ(i.status, 0) << i.err;
        EXPECT_EQ(i.out, "read " + std::to_string(c.persons.size()) + ", added " + std::to_string(c.persons.size()) +
                             ", skipped 0, refused 0\n");
        EXPECT_EQ(to.read("PERSON.TXT"), bytes);
    }
}

// A lossy export still succeeds with status 0. Иванова becomes seven question marks, one per
// letter and not per UTF-8 byte, which would be fourteen, and the report names the record and the
// field.
TEST(RegisterExport, CharactersAnEncodingLacksAreReported) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    const Outcome r = export_register(dir, "aaf", "latin1");
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.out.find("#A93:???????,Anna"), std::string::npos) << r.out;
    EXPECT_NE(r.err.find("record 1: the surname: 7 characters the encoding lacks"), std::string::npos) << r.err;
}

// A record is 142 bytes, so the 100 bytes appended here cannot make a fifth one. The export must
// equal that of the uncut register, with the remainder mentioned on standard error alone.
TEST(RegisterExport, APartialLastRecordIsLeftOutAndSaidSo) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register() + test::person_bytes(test::fixture_persons()[0]).substr(0, 100));
    const Outcome r = export_register(dir);
    EXPECT_EQ(r.status, 0);
    EXPECT_EQ(r.out, FIXTURE_AAF);
    EXPECT_NE(r.err.find("partial record after record 4"), std::string::npos) << r.err;
}

// Mixes two good persons with six that fail in different ways, to show that one refusal does not
// stop the records after it.
TEST(RegisterImport, RefusedRecordsAreReportedAndTheGoodOnesWrittenWhole) {
    const std::string text =
        "#A93:Good,One,m,1.2.1950,10:00,Berlin,D\n"       // 1
        "#B93:*,52n31,13e24,1he00,0\n"                    // 2
        "#A93:NoDate,Two,f,*,10:00,Berlin,D\n"            // 3
        "#B93:*,52n31,13e24,1he00,0\n"                    // 4
        "#A93:Polar,Three,f,1.2.1950,10:00,Nowhere,*\n"   // 5
        "#B93:*,91n00,13e24,1he00,0\n"                    // 6
        "#A93:Øster,Four,m,1.2.1950,10:00,Oslo,N\n"       // 7
        "#B93:*,59n55,10e45,1he00,0\n"                    // 8
        "#A93:Stray,Five,m,1.2.1950,10:00,Berlin,D\n"     // 9
        "#B93:*,52n31,13e24,1he00,0\n"                    // 10
        "this line is not a chunk\n"                      // 11
        "#A93:Nowhere,Six,m,1.2.1950,10:00,Berlin,D\n"    // 12
        "#A93:Zone,Seven,m,1.2.1950,10:00,Berlin,D\n"     // 13
        "#B93:*,52n31,13e24,1hx00,0\n"                    // 14
        "#A93:Good,Eight,f,29.2.2000,23:59,Paris,F\n"     // 15
        "#B93:*,48n52,2e20,1he00,1\n"                     // 16
        "#LPOS:some positions\n"                          // 17: an unknown chunk
        "  with a continuation line\n";                   // 18
    TempDir dir;
    dir.write("in.aaf", text);
    const Outcome r = import_file(dir, (dir / "in.aaf").string());
    // Status 2 stands for an import that ran to its end but refused records; the failed writes and
    // usage errors further down give 1.
    EXPECT_EQ(r.status, 2);
    EXPECT_EQ(r.out, "read 8, added 2, skipped 0, refused 6\n");
    for (const char* report : {"line 3: refused: the date is missing",
                               "line 5: refused: the latitude 91n00 lies beyond 90 degrees",
                               "line 7: refused: a name holds a character the register cannot hold",
                               "line 9: refused: line 11 is not a chunk",
                               "line 12: refused: no #B93 chunk", "line 13: refused: \"1hx00\" is not a time zone"})
        EXPECT_NE(r.err.find(report), std::string::npos) << report << "\n" << r.err;
    // Person takes the given name before the surname and has no place for sex or country, so "m"
    // and "D" are dropped. East turns negative: 1he00 becomes -01.0000 and 2e20 becomes -002.2000.
    // With "*" for the Julian day the seconds are zero, as in 10.0000.
    const std::string want =
        test::person_bytes({"One", "Good", "01.02. 1950", "10.0000", "n", "Berlin", "-01.0000", "+52.3100",
                            "-013.2400", ""}) +
        test::person_bytes({"Eight", "Good", "29.02. 2000", "23.5900", "j", "Paris", "-01.0000", "+48.5200",
                            "-002.2000", ""});
    EXPECT_EQ(dir.read("PERSON.TXT"), want);
}

// A person counts as a duplicate when the data agree too; the same name with another birth time is
// added, with a note. The dry run comes first so that its tally can be compared with that of the
// real import on the same register.
TEST(RegisterImport, DuplicatesAreSkippedAndTheSamePersonWithOtherDataAdded) {
    TempDir dir;
    dir.write("PERSON.TXT", test::fixture_register());
    std::string text = FIXTURE_AAF;
    // Müller once more, an hour later.
    text += "#A93:Müller,Jürgen,*,12.4.1992,15:30,München,*\n#B93:*,48n08:05,11e34:30,1he00,0\n";
    dir.write("in.aaf", text);

    const Outcome dry = run({"register", "import", "--dry-run", "--dir", dir.path().string(), (dir / "in.aaf").string()});
    EXPECT_EQ(dry.status, 0) << dry.err;
    EXPECT_EQ(dry.out, "read 5, added 1, skipped 4, refused 0 (dry run: nothing written)\n");
    // The dry run must leave the register as it was, or the import below would find five
    // duplicates and add nothing.
    EXPECT_EQ(dir.read("PERSON.TXT"), test::fixture_register());

    const Outcome r = import_file(dir, (dir / "in.aaf").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "read 5, added 1, skipped 4, refused 0\n");
    EXPECT_NE(r.err.find("line 11: the same person stands as record 2 with other data"), std::string::npos) << r.err;
    test::Person later = test::fixture_persons()[1];
    later.time = "15.3000";
    EXPECT_EQ(dir.read("PERSON.TXT"), test::fixture_register() + test::person_bytes(later));

    // A second run finds all five.
    EXPECT_EQ(import_file(dir, (dir / "in.aaf").string()).out, "read 5, added 0, skipped 5, refused 0\n");
}

// A real import would create PERSON.TXT here, so this catches a dry run that opens the register
// for writing too early.
TEST(RegisterImport, ADryRunIntoAnEmptyDirectoryCreatesNothing) {
    TempDir dir;
    dir.write("in.aaf", FIXTURE_AAF);
    const Outcome r = run({"register", "import", "--dry-run", "--dir", dir.path().string(), (dir / "in.aaf").string()});
    EXPECT_EQ(r.status, 0);
    EXPECT_FALSE(dir.exists("PERSON.TXT"));
}

// An import of in.aaf into `dir` in a child process that may write files of
// `limit` bytes at most: its exit status and its report (standard output,
// then standard error).
struct LimitedImport {
    // Stays -1 when the pipe or fork fails or a signal ends the child. An exit status lies between
    // 0 and 255, so -1 cannot be mistaken for one.
    int status = -1;
    std::string report;
};

// The limit is set in a child because it holds for a whole process, and an unprivileged process
// cannot raise a hard limit again. The report travels through a pipe, to which the file-size limit
// does not apply.
LimitedImport import_under_file_size_limit(const TempDir& dir, rlim_t limit) {
    LimitedImport r;
    int pipe_ends[2];
    if (pipe(pipe_ends) != 0) return r;
    const pid_t child = fork();
    if (child < 0) return r;
    if (child == 0) {
        close(pipe_ends[0]);
        // By default SIGXFSZ ends the process. Ignored, it lets the write over the limit fail with
        // an error, which the import can then report.
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit lim{limit, limit};
        setrlimit(RLIMIT_FSIZE, &lim);
        std::ostringstream out, err;
        const std::vector<std::string> args = {"register", "import", "--dir", dir.path().string(),
                                               (dir / "in.aaf").string()};
        const int status = run_register(args, out, err);
        const std::string report = out.str() + err.str();
        const bool sent = write(pipe_ends[1], report.data(), report.size()) == ssize_t(report.size());
        // Leaves without running exit handlers or flushing stdio buffers copied from the parent,
        // which could print test output twice, and keeps the child from running the remaining
        // tests. 99 marks a report that was not sent whole, apart from the statuses 0, 1 and 2
        // expected of the command.
        _exit(sent ? status : 99);
    }
    // The parent must close its copy of the writing end, or the read loop below would never see
    // the end of the data.
    close(pipe_ends[1]);
    char buffer[4096];
    // Reads to the end before waiting for the child: a report larger than the pipe's buffer would
    // otherwise block the child in write while the parent waited for it.
    for (ssize_t got; (got = read(pipe_ends[0], buffer, sizeof buffer)) > 0;) r.report.append(buffer, size_t(got));
    close(pipe_ends[0]);
    int status = 0;
    if (waitpid(child, &status, 0) == child && WIFEXITED(status)) r.status = WEXITSTATUS(status);
    return r;
}

TEST(RegisterImport, AFileSizeLimitLeavesOnlyWholeRecords) {
    TempDir dir;
    dir.write("in.aaf", FIXTURE_AAF);
    // Room for two records and part of a third.
    const LimitedImport r = import_under_file_size_limit(dir, 2 * 142 + 60);
    EXPECT_EQ(r.status, 1) << r.report;
    const std::vector<test::Person> p = test::fixture_persons();
    // The limit of 344 bytes leaves room for 60 bytes of Gardel's record, yet the register must
    // end at 284, after the second whole record.
    EXPECT_EQ(dir.read("PERSON.TXT"), test::person_bytes(p[0]) + test::person_bytes(p[1]));
}

// A register cut short keeps its partial record, filled up; the new records
// follow it, numbered from after it, and the note comes after the first.
TEST(RegisterImport, APartialLastRecordIsKeptAndTheNewOnesFollowIt) {
    TempDir dir;
    const std::vector<test::Person> p = test::fixture_persons();
    const std::string cut = test::person_bytes(p[1]).substr(0, 60);
    dir.write("PERSON.TXT", test::person_bytes(p[0]) + cut);
    dir.write("in.aaf", "#A93:New,One,*,1.2.1950,10:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n"
                        "#A93:New,One,*,1.2.1950,11:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n");
    const Outcome r = import_file(dir, (dir / "in.aaf").string());
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_EQ(r.out, "read 2, added 2, skipped 0, refused 0\n");
    EXPECT_EQ(r.err, "orbimeter register import: PERSON.TXT ended in a partial record: it is kept, filled to its length\n"
                     "orbimeter register import: line 3: the same person stands as record 3 with other data: added as "
                     "a record of its own\n");
    const std::string bytes = dir.read("PERSON.TXT");
    // One whole record, the filled-up one and two new ones. Without the filling, the new records
    // would start at byte 202 and no longer fall on multiples of 142.
    ASSERT_EQ(bytes.size(), 4u * 142);
    EXPECT_EQ(bytes.substr(142, 60), cut);
    // The third record starts at byte 284; its surname begins 21 bytes in and is padded with
    // blanks to 20.
    EXPECT_EQ(bytes.substr(2 * 142 + 21, 20), "New                 ");
}

// Many records are written at a time; a write that fails is found record by
// record all the same: the register holds the records before it, whole, and
// the report and the tally end at it.
TEST(RegisterImport, AFailedWriteFarIntoTheFileStopsAtItsRecord) {
    TempDir dir;
    std::string text;
    for (int n = 0; n < 700; ++n) {
        if (n == 300 || n == 600) text += "#A93:Refused" + std::to_string(n) + ",A,*,*,10:00,Berlin,*\n";
        text += "#A93:Person" + std::to_string(n) + ",Anna,*,1.1.1950,10:00,Berlin,*\n#B93:*,52n31,13e24,1he00,0\n";
    }
    dir.write("in.aaf", text);
    // Room for 550 records and part of one more: Person550 stands on line 1102
    // (two lines a record, and Refused300 on line 601 before it).
    const LimitedImport r = import_under_file_size_limit(dir, 550 * 142 + 60);
    const std::string& report = r.report;
    EXPECT_EQ(r.status, 1) << report;
    // The 552 read are Person0 to Person550 and Refused300. The person whose write failed counts
    // as read but neither as added nor as refused, so the parts add up to 551. Searching from
    // position 0 demands that the report begins with the tally.
    EXPECT_EQ(report.rfind("read 552, added 550, skipped 0, refused 1\n", 0), 0u) << report;
    EXPECT_NE(report.find("line 601: refused"), std::string::npos) << report;
    EXPECT_NE(report.find("line 1102: "), std::string::npos) << report;
    EXPECT_NE(report.find("the record is not written, nor any after it"), std::string::npos) << report;
    EXPECT_EQ(report.find("line 1202"), std::string::npos) << report;
    const std::string bytes = dir.read("PERSON.TXT");
    ASSERT_EQ(bytes.size(), 550u * 142);
    EXPECT_EQ(bytes.substr(549 * 142 + 21, 20), "Person549           ");
}

TEST(RegisterImport, UsageAndFileErrors) {
    TempDir dir;
    dir.write("in.aaf", FIXTURE_AAF);
    const std::string d = dir.path().string(), f = (dir / "in.aaf").string();
    struct Case {
        std::vector<std::string> args;
        const char* message;
    };
    // The directory has no PERSON.TXT, yet the bad export options must be what the message names.
    // The third case gives no file to import; the fifth shows that jsonl does not go with cp866,
    // though aaf does.
    const Case cases[] = {
        {{"register", "import", "--dir", d, (dir / "missing").string()}, "cannot read"},
        {{"register", "import", "--dir", d, "--encoding", "ebcdic", f}, "--encoding"},
        {{"register", "import", "--dir", d}, "FILE"},
        {{"register", "export", "--dir", d, "--format", "csv"}, "--format"},
        {{"register", "export", "--dir", d, "--format", "jsonl", "--encoding", "cp866"}, "--encoding"},
        {{"register", "rename"}, "export or import"},
    };
    for (const Case& c : cases) {
        const Outcome r = run(c.args);
        EXPECT_EQ(r.status, 1) << c.message;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << r.err;
    }
    // None of the failed commands may leave a register behind, not even an empty one.
    EXPECT_FALSE(dir.exists("PERSON.TXT"));
    for (const char* what : {"export", "import"}) {
        // Help needs no --dir, goes to standard output and succeeds.
        const Outcome h = run({"register", what, "--help"});
        EXPECT_EQ(h.status, 0);
        EXPECT_NE(h.out.find(std::string("orbimeter register ") + what), std::string::npos) << h.out;
    }
}

}  // namespace
}  // namespace orbi
