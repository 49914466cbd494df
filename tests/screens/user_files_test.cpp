// Whole runs over the user's own data: Russian names typed in, registers that
// cannot be written or end in a cut record, configuration files with entries
// the program cannot use as they stand. Each run looks at what the user was
// shown and at the files afterwards.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/files.h"
#include "seen_run.h"
#include "support/records.h"
#include "support/reference.h"

using namespace orbi;
using namespace orbi::test;

namespace {

// A first entry typed in Russian: the place and the person are both stored.
const std::string RUSSIAN_PERSON =
    "nИванов<Enter>Борис<Enter>120419<Enter>143000<Enter>n<Enter>Москва<Enter>"
    "-030000<Enter>+554500<Enter>-0373700<Enter>j<Enter>jj";

const Person MUELLER{"Hans",   "Mueller",  "12.05. 1990", "14.3000",   "n",
                     "Berlin", "-01.0000", "+52.3000",    "-013.2500", "Notiz"};

std::string cp(const char* utf8) { return to_cp866(utf8); }

void make_read_only(const TempDir& dir, const std::string& name) {
    ASSERT_EQ(::chmod((dir / name).c_str(), 0444), 0);
}

}  // namespace

TEST(UserFiles, RussianNamesAreStoredAsTheirBytesAndFoundWithoutCase) {
    SeenRun r;
    r.run(RUSSIAN_PERSON + "p<Enter>as" + "иван<Enter>");
    ASSERT_TRUE(r.keys_used_up);
    const std::string person = r.dir.read("PERSON.TXT");
    ASSERT_EQ(person.size(), 142u);
    EXPECT_EQ(person.substr(0, 20), pad(cp("Борис"), 20));  // not "Ъс": Б is no ü here
    EXPECT_EQ(person.substr(21, 20), pad(cp("Иванов"), 20));
    EXPECT_EQ(person.substr(64, 20), pad(cp("Москва"), 20));
    EXPECT_EQ(r.dir.read("ORT.TXT").substr(0, 20), pad(cp("Москва"), 20));
    // The search for the small "иван" found the record of "Иванов".
    EXPECT_NE(r.con().row_text(25).find("s=искать дальше"), std::string::npos) << r.con().row_text(25);
    EXPECT_EQ(r.con().cell(2, 1).bg, 7);  // the bar on the record
    EXPECT_TRUE(r.seen.saw("Иванов Борис записан в регистр имен !"));

    SeenRun end;
    end.run(RUSSIAN_PERSON + "e<Enter>j");
    EXPECT_EQ(end.status, 0);
    const std::string konfig = end.dir.read("KONFIG.DAT");
    EXPECT_EQ(konfig.substr(0, 15), cp("Иванов") + "\r\n" + cp("Борис") + "\r\n");
}

TEST(UserFiles, FirstLettersAreCapitalisedTheRussianWay) {
    SeenRun r;
    r.run("nиванов<Enter>борис<Enter>");
    EXPECT_EQ(r.st().data_text[0][F_SURNAME], cp("Иванов"));
    EXPECT_EQ(r.st().data_text[0][F_FIRST_NAME], cp("борис"));  // the first name as typed
    SeenRun e;
    e.run("nёлкин<Enter>");
    EXPECT_EQ(e.st().data_text[0][F_SURNAME], cp("Ёлкин"));
}

TEST(UserFiles, NoGermanWordOnAnyScreenShowsACyrillicLetter) {
    SeenRun r;
    r.dir.write("PERSON.TXT", person_bytes(MUELLER));
    // The empty-register notice, both browser views, the form, the menus, the
    // configuration and house-system dialogs and the end.
    SeenRun empty;
    empty.run("a ");
    EXPECT_TRUE(empty.seen.saw("Momentan keine Eintraege im Namensregister"));
    r.run(
        "a<Right><Left><Enter>j"
        "k<Enter>j<Enter><Enter><Enter>n"
        "h<Enter>1<Enter>n"
        "l" +
        NEW_PERSON.substr(1) + "e<Enter>n");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(r.seen.saw("Laenge"));
    std::set<std::string> mixed = r.seen.mixed_words;
    mixed.insert(empty.seen.mixed_words.begin(), empty.seen.mixed_words.end());
    EXPECT_TRUE(mixed.empty()) << *mixed.begin();
}

TEST(UserFiles, ReadOnlyRegistersAreShownAndNeverReportedAsWritten) {
    SeenRun r;
    const std::string person = person_bytes(MUELLER);
    const std::string place = place_bytes("Berlin", "-01.0000", "+52.3000", "-013.2500");
    r.dir.write("PERSON.TXT", person);
    r.dir.write("ORT.TXT", place);
    make_read_only(r.dir, "PERSON.TXT");
    make_read_only(r.dir, "ORT.TXT");
    // The stored person is browsed and taken; then a new person with the
    // stored place, to be written: both stores fail.
    r.run(
        "a<Enter>j"
        "p<Enter>nNeu<Enter>Anna<Enter>120419<Enter>143000<Enter>n<Enter>Berlin<Enter>"
        "<Enter><Enter>+524000<Enter>j <Enter>jj ");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_FALSE(r.seen.saw("Momentan keine"));
    EXPECT_TRUE(r.seen.saw("Berlin нашла"));
    EXPECT_TRUE(r.seen.saw("Berlin - ошибка записи, регистр мест не изменен!"));
    EXPECT_TRUE(r.seen.saw("Neu Anna - ошибка записи, регистр имен не изменен!"));
    EXPECT_FALSE(r.seen.saw("записан в регистр имен"));
    EXPECT_EQ(r.dir.read("PERSON.TXT"), person);
    EXPECT_EQ(r.dir.read("ORT.TXT"), place);
}

TEST(UserFiles, StoreMessagesAreShownBeforeTheProgramMovesOn) {
    // A full disk: the failure stands until a key, and the key is not lost to
    // anything else (the chart is computed after it).
    SeenRun r;
    r.dir.write("KONFIGP.DAT", crlf_lines(REFERENCE_CONFIG_LINES));
    r.dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    r.prepare(RUSSIAN_PERSON).data_dir().simulate_full_disk(true);
    r.run("");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_EQ(r.text(25, 1, 20), "Москва - ошибка запи");
    EXPECT_EQ(r.dir.read("ORT.TXT"), "");

    // Written: the status line was on the screen when it was drawn.
    SeenRun ok;
    ok.run(RUSSIAN_PERSON);
    EXPECT_TRUE(ok.seen.saw("Москва в регистре мест      !"));
    EXPECT_TRUE(ok.seen.saw("Иванов Борис записан в регистр имен !"));
}

TEST(UserFiles, OverlongFieldsOfKonfigDatAreCutWhenRead) {
    SeenRun r;
    const std::vector<std::string> data_set = {MUELLER.surname,
                                               MUELLER.first,
                                               MUELLER.date,
                                               MUELLER.time,
                                               MUELLER.summer,
                                               MUELLER.place,
                                               MUELLER.zone,
                                               MUELLER.lat,
                                               MUELLER.lon,
                                               MUELLER.notes,
                                               ""};
    std::vector<std::string> lines = data_set;
    for (int d = 1; d < 3; ++d) lines.insert(lines.end(), data_set.begin(), data_set.end());
    lines[F_SURNAME] = std::string(300, 'S');
    lines[F_PLACE] = std::string(1 << 20, 'P');
    r.dir.write("KONFIG.DAT", crlf_lines(lines));
    // Every field taken with Enter, the place stored, the notes, "ok", the person stored.
    r.run(
        "l<Enter><Enter><Enter><Enter><Enter><Enter>"
        "<Enter><Enter><Enter><Enter>"
        "<Enter>jj");
    ASSERT_TRUE(r.keys_used_up);
    EXPECT_TRUE(r.seen.saw("KONFIG.DAT: набор данных 1 длиннее полей формы и обрезан"));
    EXPECT_FALSE(r.seen.saw("набор данных 2"));
    EXPECT_EQ(r.st().data_text[0][F_SURNAME], std::string(20, 'S'));
    EXPECT_EQ(r.st().data_text[0][F_PLACE], std::string(20, 'P'));
    // The frame and the banner stayed where they belong on every screen.
    for (size_t i = 0; i < r.seen.rows.size(); i += ROWS) {
        const std::string& banner = r.seen.rows[i];
        EXPECT_NE(banner.find("ORBIMETER"), std::string::npos) << i / ROWS;
    }
    // The register holds what the chart was computed from.
    const std::string person = r.dir.read("PERSON.TXT");
    ASSERT_EQ(person.size(), 142u);
    EXPECT_EQ(person.substr(21, 20), std::string(20, 'S'));
    EXPECT_EQ(person.substr(64, 20), std::string(20, 'P'));
    EXPECT_EQ(r.dir.read("KONFIG.DAT"), crlf_lines(lines));  // not saved: left as it was
}

TEST(UserFiles, HouseSystemOutsideOneToNineIsComputedAsKoch) {
    for (const char* entry : {"12", "x", "0"}) {
        SCOPED_TRACE(entry);
        SeenRun r;
        std::vector<std::string> config = REFERENCE_CONFIG_LINES;
        config[3] = entry;
        r.dir.write("KONFIGP.DAT", crlf_lines(config));
        r.run(NEW_PERSON);
        ASSERT_TRUE(r.keys_used_up);
        EXPECT_TRUE(r.seen.saw("KONFIGP.DAT: строка 4 (тип домов) не 1-9, дома считаются по Коху"));
        EXPECT_EQ(r.st().house_system, 1);
        EXPECT_EQ(r.st().house_system_name, cp("Кох "));
        int nonzero = 0;
        for (int h = 1; h <= 12; ++h) nonzero += r.st().house_cusp[h][0] != 0;
        EXPECT_EQ(nonzero, 12);
        EXPECT_EQ(r.dir.read("KONFIGP.DAT"), crlf_lines(config));
    }
}

TEST(UserFiles, ColoursOutsideTheirRangeTakeTheReferenceValues) {
    SeenRun r;
    std::vector<std::string> config = REFERENCE_CONFIG_LINES;
    config[29] = "3";   // foreground 3 ...
    config[30] = "11";  // ... on background 11, which would wrap to 3
    config[34] = "40";
    r.dir.write("KONFIGP.DAT", crlf_lines(config));
    r.run(NEW_PERSON);
    EXPECT_TRUE(r.seen.saw("KONFIGP.DAT: строка 31 (цвет) не 0-7, взято значение 1"));
    EXPECT_TRUE(r.seen.saw("KONFIGP.DAT: строка 35 (цвет) не 0-31, взято значение 31"));
    EXPECT_FALSE(r.seen.saw("строка 30"));
    EXPECT_EQ(r.con().cell(7, 8).fg, 3);
    EXPECT_EQ(r.con().cell(7, 8).bg, 1);
    EXPECT_EQ(r.dir.read("KONFIGP.DAT"), crlf_lines(config));
}

TEST(UserFiles, FarYearsFromFilesAreRefused) {
    // KONFIG.DAT: the form refuses the stored date and asks for it again.
    SeenRun k;
    std::vector<std::string> lines = numbered_data_lines();
    lines[F_DATE] = "12.04.99999";
    k.dir.write("KONFIG.DAT", crlf_lines(lines));
    k.run("l<Enter><Enter><Enter>");
    EXPECT_EQ(k.text(8, 18, 7), "12.04._");
    EXPECT_LE(k.st().set_year[0], 9999);

    // A register record: the form says so and is edited before any chart.
    SeenRun r;
    Person far = MUELLER;
    far.date = "12.04.99999";
    r.dir.write("PERSON.TXT", person_bytes(far));
    r.run("a<Enter>");
    EXPECT_TRUE(r.seen.saw("Год в записи вне -9999 ... 9999: исправьте дату"));
    EXPECT_EQ(r.text(5, 20, 8), "Mueller_");  // editing, not "ok?"
    EXPECT_EQ(r.st().set_year[0], 9999);
}

TEST(UserFiles, APipeOrADeviceInPlaceOfAFileStopsTheStartWithAMessage) {
    for (const char* name : {"KONFIGP.DAT", "KONFIG.DAT"}) {
        SCOPED_TRACE(name);
        SeenRun r;
        if (std::string(name) == "KONFIGP.DAT")
            ASSERT_EQ(::mkfifo((r.dir / name).c_str(), 0644), 0);
        else
            std::filesystem::create_symlink("/dev/zero", r.dir / name);
        r.run("");
        EXPECT_EQ(r.status, 1);
        EXPECT_NE(r.error.find(std::string(name) + ": not a regular file"), std::string::npos) << r.error;
    }
}

TEST(UserFiles, KonfigDatIsSavedThroughItsLinkAndNotOverAProtection) {
    SeenRun r;
    std::filesystem::create_directory(r.dir / "saved");
    r.dir.write("saved/KONFIG.DAT", crlf_lines(numbered_data_lines()));
    std::filesystem::create_symlink("saved/KONFIG.DAT", r.dir / "KONFIG.DAT");
    r.run(NEW_PERSON + "e<Enter>j");
    EXPECT_EQ(r.status, 0);
    EXPECT_TRUE(std::filesystem::is_symlink(r.dir / "KONFIG.DAT"));
    EXPECT_EQ(TextReader(r.dir.read("saved/KONFIG.DAT")).read_line(), "Ivanov");

    SeenRun p;
    p.dir.write("KONFIG.DAT", crlf_lines(numbered_data_lines()));
    make_read_only(p.dir, "KONFIG.DAT");
    p.run(NEW_PERSON + "e<Enter>jn");
    EXPECT_EQ(p.status, 1);
    EXPECT_TRUE(p.seen.saw("KONFIG.DAT не записан! Еще раз? (j/n)"));
    EXPECT_EQ(p.dir.read("KONFIG.DAT"), crlf_lines(numbered_data_lines()));
}
