// Reading the exchange format into the register's fields: the zone and summer
// time notations, the Julian day deciding the moment, the encodings, and the
// records and chunks of a file (continuations, unknown chunks, CR LF, a BOM).
#include "entry/aaf.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "entry/record_forms.h"
#include "platform/cp866.h"

namespace orbi {
namespace {

std::vector<AafRecord> records_of(const std::string& text) {
    std::istringstream in(text);
    AafReader reader(in);
    std::vector<AafRecord> out;
    AafRecord r;
    while (reader.next(r)) out.push_back(r);
    return out;
}

ImportedRecord read_one(const std::string& a93, const std::string& b93, TextEncoding e = TextEncoding::Utf8) {
    const std::vector<AafRecord> r = records_of("#A93:" + a93 + "\n#B93:" + b93 + "\n");
    EXPECT_EQ(r.size(), 1u);
    return fields_from_aaf(r.at(0), e);
}

TEST(AafRead, MomentAndPlaceNotations) {
    struct Case {
        const char* a93;
        const char* b93;
        const char* date;
        const char* time;
        const char* zone;
        const char* summer;
        const char* lat;
        const char* lon;
        bool noted;  // a note says the moment or zone came from the Julian day
    };
    const Case cases[] = {
        // No Julian day: the data as given.
        {"A,B,*,3.7.1988,7:15,X,*", "*,55n02,82e55,7he00,1", "03.07. 1988", "07.1500", "-07.0000", "j",
         "+55.0200", "-082.5500", false},
        {"A,B,*,1.1.2000,0:00:30,X,*", "*,33s55,58w27,5hw,0", "01.01. 2000", "00.0030", "+05.0000", "n",
         "-33.5500", "+058.2700", false},
        // Local mean time with seconds, and a letter for the summer time.
        {"A,B,*,1.1.1850,12:00,X,*", "*,52n31:05,13e24:30,0e21:48,m", "01.01. 1850", "12.0000", "-00.2148",
         "n", "+52.3105", "-013.2430", false},
        // Double summer time: summer time with the zone an hour further east.
        {"A,B,*,1.6.1945,12:00,X,*", "*,52n31,13e24,1he00,2", "01.06. 1945", "12.0000", "-02.0000", "j",
         "+52.3100", "-013.2400", false},
        // A Julian day 30 seconds after the clock gives the seconds.
        {"A,B,*,1.1.2000,12:00,X,*", "2451545.000347,51n28,0w00,0hw00,0", "01.01. 2000", "12.0030",
         "+00.0000", "n", "+51.2800", "+000.0000", false},
        // Two hours off: the Julian day's moment, and a note.
        {"A,B,*,1.1.2000,10:00,X,*", "2451545.0,51n28,0w00,0hw00,0", "01.01. 2000", "12.0000", "+00.0000",
         "n", "+51.2800", "+000.0000", true},
        // The Julian day's moment crosses midnight.
        {"A,B,*,31.12.1999,23:59,X,*", "2451544.500347,51n28,0w00,0hw00,0", "01.01. 2000", "00.0030",
         "+00.0000", "n", "+51.2800", "+000.0000", true},
        // No zone: taken from the Julian day (12:00 UT is 13:00 at zone -1).
        {"A,B,*,1.1.2000,13:00,X,*", "2451545.0,52n31,13e24,*,0", "01.01. 2000", "13.0000", "-01.0000", "n",
         "+52.3100", "-013.2400", true},
        // No summer flag: the one that agrees with the Julian day.
        {"A,B,*,1.7.2000,14:00,X,*", "2451727.0,52n31,13e24,1he00,*", "01.07. 2000", "14.0000", "-01.0000",
         "j", "+52.3100", "-013.2400", false},
        // No clock time: from the Julian day.
        {"A,B,*,1.1.2000,*,X,*", "2451545.25,52n31,13e24,1he00,0", "01.01. 2000", "19.0000", "-01.0000", "n",
         "+52.3100", "-013.2400", false},
        // A year before 0, written with its sign.
        {"A,B,*,15.3.-43,10:00,X,*", "*,41n54,12e29,0e49:50,0", "15.03.-0043", "10.0000", "-00.4950", "n",
         "+41.5400", "-012.2900", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a93) + " / " + c.b93);
        const ImportedRecord r = read_one(c.a93, c.b93);
        ASSERT_EQ(r.refusal, "");
        EXPECT_EQ(r.fields[F_DATE], c.date);
        EXPECT_EQ(r.fields[F_TIME], c.time);
        EXPECT_EQ(r.fields[F_ZONE], c.zone);
        EXPECT_EQ(r.fields[F_SUMMER], c.summer);
        EXPECT_EQ(r.fields[F_LAT], c.lat);
        EXPECT_EQ(r.fields[F_LON], c.lon);
        EXPECT_EQ(!r.notes.empty(), c.noted);
        if (std::string(c.b93).substr(0, 1) != "*") {
            // The fields' own moment is the Julian day's, to the second.
            const double jd = std::stod(c.b93);
            EXPECT_NEAR(record_julian_day(r.fields), jd, 1.0 / 86400);
        }
    }
}

TEST(AafRead, RefusedFields) {
    struct Case {
        const char* a93;
        const char* b93;
        const char* refusal;
    };
    const Case cases[] = {
        {"A,B,*,31.2.2000,12:00,X,*", "*,52n31,13e24,1he00,0", "is not a date"},
        {"A,B,*,1.13.2000,12:00,X,*", "*,52n31,13e24,1he00,0", "is not a date"},
        {"A,B,*,1.1.2000,25:00,X,*", "*,52n31,13e24,1he00,0", "is not a clock time"},
        {"A,B,*,1.1.2000,12:00,X,*", "*,90n01,13e24,1he00,0", "beyond 90"},
        {"A,B,*,1.1.2000,12:00,X,*", "*,52n31,180w01,1he00,0", "beyond 180"},
        {"A,B,*,1.1.2000,12:00,X,*", "*,52x31,13e24,1he00,0", "is not a latitude"},
        {"A,B,*,1.1.2000,12:00,X,*", "*,52n31,13e24,*,0", "no time zone and no Julian day"},
        {"A,B,*,1.1.2000,12:00,X,*", "*,52n31,13e24,1he00,3", "is not a summer time"},
        {"A,B,*,1.1.2000,12:00,X,*", "2451545.0.1,52n31,13e24,1he00,0", "is not a Julian day"},
        {"A,B,*,1.1.2000,12:00,X,*", "*,52n31", "the longitude is missing"},
        {"*,*,*,1.1.2000,12:00,X,*", "*,52n31,13e24,1he00,0", "the surname is missing"},
        {"A,B,*,29.2.1900g,12:00,X,*", "*,52n31,13e24,1he00,0", "is not a date of the Gregorian calendar"},
        {"A,B,*,31.4.1700j,12:00,X,*", "*,52n31,13e24,1he00,0", "is not a date of the Julian calendar"},
        {"A,B,*,1.1.2000x,12:00,X,*", "*,52n31,13e24,1he00,0", "is not a date"},
        {"\xC3,B,*,1.1.2000,12:00,X,*", "*,52n31,13e24,1he00,0", "cannot hold"},  // not UTF-8
        {"日本,B,*,1.1.2000,12:00,X,*", "*,52n31,13e24,1he00,0", "cannot hold"},
    };
    for (const Case& c : cases) {
        const ImportedRecord r = read_one(c.a93, c.b93);
        EXPECT_NE(r.refusal.find(c.refusal), std::string::npos)
            << c.a93 << " / " << c.b93 << ": " << r.refusal;
    }
}

TEST(AafRead, NamesInEachEncodingAndCutToTheirColumns) {
    // "Müller" and "Иванова" in the four encodings become the same register bytes.
    const std::string muller = "M\x81ller", ivanova = "Иванова"_cp;
    struct Case {
        TextEncoding e;
        std::string name;
        std::string bytes;
    };
    const Case cases[] = {
        {TextEncoding::Utf8, "Müller", muller},
        {TextEncoding::Latin1, "M\xFCller", muller},
        {TextEncoding::Cp866, "M\x81ller", muller},
        {TextEncoding::Utf8, "Иванова", ivanova},
        {TextEncoding::Cp1251, "\xC8\xE2\xE0\xED\xEE\xE2\xE0", ivanova},
        {TextEncoding::Cp866, ivanova, ivanova},
    };
    for (const Case& c : cases) {
        const ImportedRecord r =
            read_one(c.name + ",Anna,*,1.1.2000,12:00,X,*", "*,52n31,13e24,1he00,0", c.e);
        ASSERT_EQ(r.refusal, "");
        EXPECT_EQ(r.fields[F_SURNAME], c.bytes);
        // And back: the export writes the same name in the encoding.
        int lacking = 0;
        EXPECT_EQ(encode_text(c.bytes, c.e, lacking), c.name);
        EXPECT_EQ(lacking, 0);
    }
    const ImportedRecord cut =
        read_one("Abcdefghijklmnopqrstuvwxyz,B,*,1.1.2000,12:00,X,*", "*,52n31,13e24,1he00,0");
    EXPECT_EQ(cut.fields[F_SURNAME], "Abcdefghijklmnopqrst");
    ASSERT_EQ(cut.notes.size(), 1u);
    EXPECT_EQ(cut.notes[0], "surname cut to 20 characters");
}

TEST(AafRead, RecordsAndChunksOfAFile) {
    const std::string text =
        "\xEF\xBB\xBF#AAF:a heading chunk before the first record\r\n"
        "#A93:One,A,*,1.1.2000,12:00,X,*\r\n"
        "#COM:a comment that goes on\r\n"
        "   on the next line\r\n"
        "#ZNAM:skipped\r\n"
        "#B93:*,52n31,13e24,1he00,0\r\n"
        "\r\n"
        "#A93:Two,B,*,2.1.2000,12:00,X,*\n"
        "#B93:*,52n31,13e24,1he00,0\n";
    const std::vector<AafRecord> r = records_of(text);
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].line, 2);
    EXPECT_EQ(r[1].line, 8);
    EXPECT_EQ(r[0].fault, "");
    const ImportedRecord one = fields_from_aaf(r[0], TextEncoding::Utf8);
    EXPECT_EQ(one.refusal, "");
    EXPECT_EQ(one.fields[F_NOTES], "a comment that goes on on");  // cut to 26
    EXPECT_EQ(fields_from_aaf(r[1], TextEncoding::Utf8).fields[F_DATE], "02.01. 2000");

    // Text before the first record and "#:" lines are comments, no records;
    // within a record a line that is no chunk refuses it.
    const std::vector<AafRecord> commented = records_of(
        "loose text\n#: a comment\n#A93:One,A,*,1.1.2000,12:00,X,*\n#: a comment\n   going on\n"
        "#B93:*,52n31,13e24,1he00,0\nstray\n");
    ASSERT_EQ(commented.size(), 1u);
    EXPECT_EQ(commented[0].line, 3);
    EXPECT_EQ(commented[0].fault, "line 7 is not a chunk");
}

TEST(AafRead, FormsOfOtherWriters) {
    struct Case {
        const char* a93;
        const char* b93;
        const char* surname;
        const char* first_name;
        const char* date;
        const char* zone;
    };
    const Case cases[] = {
        // A calendar letter on the usual side of 1582 changes nothing.
        {"A,B,*,14.3.1988g,12:00,X,*", "*,52n31,13e24,1he00,0", "A", "B", "14.03. 1988", "-01.0000"},
        {"A,B,*,1.3.1500j,12:00,X,*", "*,52n31,13e24,1he00,0", "A", "B", "01.03. 1500", "-01.0000"},
        // Across it the date is the register's: Julian before 15.10.1582, Gregorian after.
        {"A,B,*,1.5.1700J,12:00,X,*", "*,52n31,13e24,1he00,0", "A", "B", "12.05. 1700", "-01.0000"},
        {"A,B,*,29.2.1700j,12:00,X,*", "*,52n31,13e24,1he00,0", "A", "B", "11.03. 1700", "-01.0000"},
        {"A,B,*,4.10.1582g,12:00,X,*", "*,52n31,13e24,1he00,0", "A", "B", "24.09. 1582", "-01.0000"},
        {"A,B,*,15.10.1582j,12:00,X,*", "*,52n31,13e24,1he00,0", "A", "B", "25.10. 1582", "-01.0000"},
        {"A,B,*,1.1.-99g,12:00,X,*", "*,52n31,13e24,1he00,0", "A", "B", "03.01.-0099", "-01.0000"},
        // The whole name in the first-name field; upper-case letters, Greenwich as 00hW00/00hE00.
        {"*,Anna Ivanova,F,1.1.2000,12:00,X,RUS", "*,43N45,010E56,00hW00,0", "Anna Ivanova", "",
         "01.01. 2000", "+00.0000"},
        {"A,B,M,1.1.2000,12:00,X,*", "*,43N45,010E56,00HE00,M", "A", "B", "01.01. 2000", "+00.0000"},
        // Local mean time named, the zone left out: the longitude's.
        {"A,B,*,1.1.1850,12:00,X,*\n#ZNAM:LMT", "*,52n31,13e24:30,*,0", "A", "B", "01.01. 1850", "-00.5338"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a93) + " / " + c.b93);
        const ImportedRecord r = read_one(c.a93, c.b93);
        ASSERT_EQ(r.refusal, "");
        EXPECT_EQ(r.fields[F_SURNAME], c.surname);
        EXPECT_EQ(r.fields[F_FIRST_NAME], c.first_name);
        EXPECT_EQ(r.fields[F_DATE], c.date);
        EXPECT_EQ(r.fields[F_ZONE], c.zone);
        EXPECT_EQ(r.fields[F_TIME], "12.0000");
    }
}

TEST(AafRead, LocalTrueTimeBecomesLocalMeanTime) {
    // 3.11.1800 (the equation of time +16 min 16 s): true noon at 13e24 is
    // 11:43:44 local mean time; the zone is the longitude's.
    struct Case {
        const char* a93;
        const char* b93;
        const char* date;
        const char* time;
    };
    const Case cases[] = {
        {"A,B,*,3.11.1800,12:00,X,*\n#ZNAM:LTT", "*,52n31,13e24,*,*", "03.11. 1800", "11.4344"},
        // Just after true midnight: the mean time lies on the day before.
        {"A,B,*,3.11.1800,0:05,X,*\n#ZNAM:ltt", "*,52n31,13e24,*,*", "02.11. 1800", "23.4844"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.a93);
        const ImportedRecord r = read_one(c.a93, c.b93);
        ASSERT_EQ(r.refusal, "");
        EXPECT_EQ(r.fields[F_DATE], c.date);
        EXPECT_EQ(r.fields[F_TIME], c.time);
        EXPECT_EQ(r.fields[F_ZONE], "-00.5336");
        ASSERT_EQ(r.notes.size(), 1u);
        EXPECT_NE(r.notes[0].find("local true time"), std::string::npos) << r.notes[0];
    }
    // The Julian day, where given, decides the moment as before: one that
    // agrees with the mean time (10:50:08 UT) gives no further note, one that
    // lies further off its own moment.
    const std::pair<std::string, size_t> given[] = {{"2378802.951481", 1}, {"2378802.941296", 2}};
    for (const auto& [day, notes] : given) {
        const ImportedRecord jd = read_one("A,B,*,3.11.1800,12:00,X,*\n#ZNAM:LTT", day + ",52n31,13e24,*,0");
        ASSERT_EQ(jd.refusal, "");
        EXPECT_NEAR(record_julian_day(jd.fields), std::stod(day), 1.0 / 86400);
        EXPECT_EQ(jd.notes.size(), notes) << day;
    }
}

TEST(AafWrite, UnreadableFieldsAreStarsAndCommasSemicolons) {
    DataFields f;
    f[F_SURNAME] = "Smith, jr.";
    f[F_FIRST_NAME] = "John";
    f[F_DATE] = "garbage";
    f[F_TIME] = "12.0000";
    f[F_SUMMER] = "n";
    f[F_ZONE] = "+05.0000";
    f[F_LAT] = "+95.0000";
    f[F_LON] = "+074.0000";
    std::vector<std::string> notes;
    EXPECT_EQ(aaf_text(f, TextEncoding::Utf8, notes),
              "#A93:Smith; jr.,John,*,*,12:00,,*\n#B93:*,*,74w00,5hw00,0\n");
    EXPECT_EQ(notes.size(), 3u);  // the date, the latitude, the comma
}

}  // namespace
}  // namespace orbi
