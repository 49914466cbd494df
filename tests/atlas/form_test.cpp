// The atlas in the data-entry form: a place the place register does not hold
// filled from the atlas, the pick list of several, and a stored place left
// as it is.
#include <gtest/gtest.h>

#include <filesystem>

#include "screens/run_fixture.h"
#include "support/run_program.h"

namespace orbi::test {
namespace {

// A new person, 01.07.1985 at 12:00 (summer time typed "n"), and the place.
std::string person_at(const std::string& place) {
    return "nIvanov<Enter>Ivan<Enter>010785<Enter>120000<Enter>n<Enter>" + place + "<Enter>";
}

std::string row(ProgramRun& r, int n) { return r.con().row_text(n); }

TEST(FormAtlas, OneMatchFillsZoneSummerTimeAndCoordinates) {
    ProgramRun filled;
    filled.run(person_at("Екатеринбург"));  // the script ends at the zone field
    ASSERT_TRUE(filled.keys_used_up);
    const std::string* f = filled.st().data_text[0];
    EXPECT_EQ(f[F_ZONE], "-05:00:00");
    EXPECT_EQ(f[F_SUMMER], "j");
    EXPECT_EQ(f[F_LAT], "+56.5107");
    EXPECT_EQ(f[F_LON], "-060.3644");
    EXPECT_EQ(filled.text(11, 55, 1), "j");
    EXPECT_EQ(filled.text(14, 53, 9), "-05:00:00");
    EXPECT_EQ(row(filled, 25), "Asia/Yekaterinburg: UT+6, летнее время");
    EXPECT_NE(row(filled, 22).find("Екатеринбург, RU из атласа: подтвердите"), std::string::npos)
        << row(filled, 22);
}

// Row 25 as each screen showed it, held messages included.
struct StatusRows : ScreenSink {
    std::vector<std::string> rows;
    void show(const Console& c) override { rows.push_back(c.row_text(25)); }
};

// The register's word on the place stored replaces the atlas's note on row 25
// whole: no tail of the longer note stays behind it.
TEST(FormAtlas, TheStoredPlaceMessageReplacesTheZoneNote) {
    StatusRows shown;
    ProgramRun stored;
    stored.sink = &shown;
    // Berlin at 02:30 on the night the clocks went forward: the note is long.
    stored.run(
        "nIvanov<Enter>Ivan<Enter>310391<Enter>023000<Enter>n<Enter>Берлин<Enter><Enter>1"
        "<Enter><Enter><Enter>j");
    const std::string said = "Берлин в регистре мест      !";
    bool seen = false;
    for (const std::string& r : shown.rows) {
        if (r.rfind("Берлин в", 0) != 0) continue;
        seen = true;
        EXPECT_EQ(r, said);
    }
    EXPECT_TRUE(seen);
}

// The values taken with Enter give the chart of the same values typed by hand.
TEST(FormAtlas, TheChartEqualsTheChartOfTheTypedValues) {
    ProgramRun atlas, typed;
    atlas.run(person_at("Екатеринбург") + "<Enter><Enter><Enter>n<Enter>jn1<Enter>");
    typed.run(
        "nIvanov<Enter>Ivan<Enter>010785<Enter>120000<Enter>j<Enter>Somewhere<Enter>"
        "-050000<Enter>+565107<Enter>-0603644<Enter>n<Enter>jn1<Enter>");
    ASSERT_TRUE(atlas.keys_used_up && typed.keys_used_up);
    for (int f : {F_ZONE, F_SUMMER, F_LAT, F_LON})
        EXPECT_EQ(atlas.st().data_text[0][f], typed.st().data_text[0][f]) << f;
    EXPECT_DOUBLE_EQ(atlas.st().jd, typed.st().jd);
    for (int b = 0; b < 11; ++b) EXPECT_DOUBLE_EQ(atlas.st().body_lon[b][0], typed.st().body_lon[b][0]) << b;
    for (int k = 1; k <= 12; ++k)
        EXPECT_DOUBLE_EQ(atlas.st().house_cusp[k][0], typed.st().house_cusp[k][0]) << k;
    // The place was not stored ("n"): the register holds no record.
    EXPECT_EQ(atlas.dir.read("ORT.TXT"), "");
}

// The list's heading takes row 1 whole: a classic chart outside the theory's
// years has its warning there, and none of it stays beside the heading.
TEST(FormAtlas, ThePickListsHeadingTakesRow1Whole) {
    ProgramRun list;
    list.run(
        "nIvanov<Enter>Ivan<Enter>0107<BS><BS>2011<Enter>120000<Enter>n<Enter>Somewhere<Enter>"
        "-050000<Enter>+565107<Enter>-0603644<Enter>n<Enter>jns<Enter>" +
        person_at("Берлин"));
    ASSERT_TRUE(list.keys_used_up);
    EXPECT_EQ(row(list, 1), "Место               │Регион              │Стр│Население Широта   Долгота");
}

TEST(FormAtlas, SeveralMatchesGiveAPickList) {
    ProgramRun list;
    list.run(person_at("Берлин"));
    ASSERT_TRUE(list.keys_used_up);
    EXPECT_EQ(row(list, 1).rfind("Место", 0), 0u) << row(list, 1);
    EXPECT_NE(row(list, 2).find("Берлин"), std::string::npos);
    EXPECT_NE(row(list, 2).find("│DE │"), std::string::npos) << row(list, 2);
    EXPECT_NE(row(list, 25).find("Esc"), std::string::npos);

    ProgramRun second;  // the second place of the list: one of the Berlins of the US
    second.run(person_at("Берлин") + "<Down><Enter>");
    EXPECT_EQ(second.st().data_text[0][F_LON].substr(0, 1), "+");  // west
    EXPECT_EQ(second.text(5, 10, 8), "Фамилия:");                  // the form is back

    ProgramRun none;  // Esc: none of them, the form as without an atlas
    none.run(person_at("Берлин") + "<Esc>");
    EXPECT_EQ(none.st().data_text[0][F_ZONE], "-01:00:00");
    EXPECT_EQ(none.st().data_text[0][F_LAT], "");
    EXPECT_EQ(none.st().data_text[0][F_SUMMER], "n");
}

// A place taken by the beginning of its name gives the field its whole name
// (as far as the field's 20 letters hold it), which the place register then
// stores; a name with a letter the screen cannot show keeps the typed text.
TEST(FormAtlas, APlaceTakenByItsBeginningGivesTheFieldItsName) {
    struct Row {
        const char* typed;
        const char* pick;  // keys in the pick list, if there is one
        const char* field;
    };
    const Row rows[] = {
        {"Екатеринб", "", "Екатеринбург"},
        {"Новосиб", "<Down><Enter>", "Новосибирский Академ"},
        // Of its names that begin so, one has an "ă" and two can be written.
        {"Петропавловск-Камч", "", "Петропавловск-Камчат"},
        {"Сингта", "", "Сингта"},  // its one name that begins so has a "ј"
    };
    const auto padded = [](const char* utf8) {
        std::string cp866 = to_cp866(utf8);
        cp866.resize(20, ' ');
        return to_utf8(cp866);
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ProgramRun run;
        run.run(person_at(r.typed) + r.pick + "<Enter><Enter><Enter><Enter>j");
        ASSERT_TRUE(run.keys_used_up);
        EXPECT_EQ(to_utf8(run.st().data_text[0][F_PLACE]), r.field);
        EXPECT_EQ(run.text(14, 20, 20), padded(r.field));
        EXPECT_EQ(to_utf8(run.dir.read("ORT.TXT").substr(0, 20)), padded(r.field));
    }
}

TEST(FormAtlas, AStoredPlaceKeepsItsValuesAndRow25SaysTheAtlasDiffers) {
    ProgramRun first;  // Yekaterinburg stored with the zone of Moscow
    first.run(
        "nIvanov<Enter>Ivan<Enter>010785<Enter>120000<Enter>j<Enter>Екатеринбург<Enter>"
        "-030000<Enter>+565107<Enter>-0603644<Enter>j<Enter>jn");
    ASSERT_TRUE(first.dir.exists("ORT.TXT"));
    ProgramRun again;
    again.prepare("");
    std::filesystem::copy_file(first.dir / "ORT.TXT", again.dir / "ORT.TXT");
    again.program.reset();
    again.run(person_at("Екатеринбург"));
    EXPECT_EQ(again.st().data_text[0][F_ZONE], "-03:00:00");
    EXPECT_EQ(row(again, 25), "Атлас: Asia/Yekaterinburg: UT+6, летнее время (-05:00:00 j)");
}

// The beginning of a name that the atlas completes to a place the register
// holds: the stored values stand, and the place is not stored a second time.
TEST(FormAtlas, ANameCompletedToAStoredPlaceKeepsItsRecord) {
    std::string key = to_cp866("Новозибков");
    key.resize(20, ' ');
    const std::string stored = key + to_cp866("│-02.0000│+52.3000│-031.5500│") + "\r\n";
    const auto run_with_stored = [&](ProgramRun& run, const std::string& keys) {
        run.prepare("");
        run.dir.write("ORT.TXT", stored);
        run.program.reset();
        run.run(keys);
        ASSERT_TRUE(run.keys_used_up);
    };
    ProgramRun asked;  // the script ends at the zone field
    run_with_stored(asked, person_at("Новозиб"));
    EXPECT_EQ(asked.text(22, 4, 75),
              "Новозибков нашла,   подтвердите     ◄─┘ или внесите поправки" + std::string(15, ' '));
    ProgramRun run;
    run_with_stored(run, person_at("Новозиб") + "<Enter><Enter><Enter>j");
    const std::string* f = run.st().data_text[0];
    EXPECT_EQ(to_utf8(f[F_PLACE]), "Новозибков");
    EXPECT_EQ(f[F_ZONE], "-02.0000");
    EXPECT_EQ(f[F_LAT], "+52.3000");
    EXPECT_EQ(f[F_LON], "-031.5500");
    EXPECT_EQ(run.dir.read("ORT.TXT"), stored);
}

// The German letters, typed on the keyboard's bytes that the screen shows as
// Cyrillic ones (ü as "Б"), are the German letters in the atlas's names.
TEST(FormAtlas, GermanLettersTypedFindTheirPlaces) {
    struct Row {
        const char* typed;
        const char* pick;
        const char* field;
        const char* lat;
    };
    const Row rows[] = {
        {"München", "", "München", "+48.0815"},
        {"Göttingen", "", "Göttingen", "+51.3204"},
        {"Düsseld", "<Enter>", "Düsseldorf", "+51.1318"},  // a pick list, the whole name taken
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.typed);
        ProgramRun run;
        run.run(person_at(r.typed) + r.pick);
        ASSERT_TRUE(run.keys_used_up);
        EXPECT_EQ(run.st().data_text[0][F_LAT], r.lat);
        EXPECT_EQ(run.st().data_text[0][F_ZONE], "-01:00:00");
        EXPECT_EQ(run.st().data_text[0][F_SUMMER], "j");
        EXPECT_EQ(run.st().data_text[0][F_PLACE], to_cp866(r.field));
    }
}

}  // namespace
}  // namespace orbi::test

namespace orbi::test {
namespace {

// A clock time the clocks skipped or showed twice: a question, and the user's answer decides.
TEST(FormAtlas, AChangeOfTheClocksIsAskedAbout) {
    struct Row {
        const char* date;  // Berlin, 02:30
        const char* answer;
        const char* summer;
        const char* question;
    } rows[] = {
        {"310391", "1", "n", "Перевод часов, время пропущено: 1=UT+1, поясное  2=UT+2, летнее (1/2)"},
        {"310391", "2", "j", nullptr},
        {"290991", "1", "j", "Перевод часов, время дважды: 1=UT+2, летнее  2=UT+1, поясное (1/2)"},
        {"290991", "2", "n", nullptr},
    };
    for (const Row& r : rows) {
        const std::string keys = "nIvanov<Enter>Ivan<Enter>" + std::string(r.date) +
                                 "<Enter>023000<Enter>n<Enter>Берлин<Enter><Enter>";
        if (r.question) {
            ProgramRun asked;
            asked.run(keys);
            EXPECT_NE(row(asked, 22).find(r.question), std::string::npos) << row(asked, 22);
        }
        ProgramRun answered;
        answered.run(keys + r.answer);
        EXPECT_EQ(answered.st().data_text[0][F_ZONE], "-01:00:00") << r.date << r.answer;
        EXPECT_EQ(answered.st().data_text[0][F_SUMMER], r.summer) << r.date << r.answer;
    }
}

// The program alone in a folder, without its zone module: a place of the
// atlas cannot be given its zone, and row 25 says so in the form's words.
TEST(FormAtlas, APlaceWithoutItsClocksIsTypedByHand) {
    TempDir dir;
    const std::filesystem::path program = dir / "orbimeter";
    std::filesystem::copy_file(ORBI_BINARY, program);
    dir.write("keys", person_at("Екатеринбург"));
    const std::string atlas = (std::filesystem::path(ORBI_BINARY).parent_path() / "orbimeter.atlas").string();
    setenv("ORBIMETER_ATLAS", atlas.c_str(), 1);
    const ProgramOutcome run =
        run_program({program.string(), "--keys", (dir / "keys").string(), "--dir", dir.path()});
    unsetenv("ORBIMETER_ATLAS");
    ASSERT_NE(run.out.find("--- screen"), std::string::npos);  // the script ends inside the form
    const std::string last_row = run.out.substr(run.out.rfind('\n', run.out.size() - 2) + 1);
    EXPECT_EQ(last_row, "Пояс места неизвестен (Asia/Yekaterinburg): введите пояс, широту и долготу\n");
}

}  // namespace
}  // namespace orbi::test
