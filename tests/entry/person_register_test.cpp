// The name register PERSON.TXT: records, the browser and the register step.
#include "entry/person_register.h"

#include <unistd.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <thread>

#include "entry/register_records.h"
#include "support/other_writer.h"
#include "support/records.h"
#include "support/session.h"

namespace orbi::test {
namespace {

// Checks the 142-byte person records, the browser and the register step against the screen, the
// form and the bytes on disk. A test fills the register, queues keys with type and type_text, and
// only then runs browse or store. Both return false when the keys run out first, and many tests
// want that, because it freezes the screen as the step leaves it while waiting. Expected rows and
// bytes are built from the same numbered persons that fill the file, so a record number is enough
// to know what a row or a file offset must hold. StorePerson inherits the browser helpers, so a
// person can be loaded first and stored afterwards.
std::string dd(int n) { return std::string(1, char('0' + n / 10)) + char('0' + n % 10); }

// Person i of the 30-person fixture register.
Person fixture_person(int i) {
    // Nearly every field carries i, so a search or a loaded record can be tied to one number.
    // Person 26 is born "26.03. 1976" (month 1 + 26 % 12 = 3, year 50 + 26) at "02.1500" (hour 26
    // % 24 = 2). Only person 27 has the note "Geheimwort", which gives the search tests a text
    // with a single match. Keep i below 50, or the year no longer has four digits.
    return {"Anna" + dd(i),
            "Berg" + dd(i),
            dd(i) + "." + dd(1 + i % 12) + ". 19" + std::to_string(50 + i),
            dd(i % 24) + ".1500",
            i % 2 ? "n" : "j",
            "Ort" + dd(i),
            "-01.0000",
            "+48.1000",
            "-011.3500",
            i == 27 ? "Geheimwort" : "Notiz " + dd(i)};
}

std::string fixture_record(int i) { return person_bytes(fixture_person(i)); }

const Person MUELLER{"Hans",   "Mueller",  "12.05. 1990", "14.3000",   "n",
                     "Berlin", "-01.0000", "+52.3000",    "-013.2500", "Notiz"};

class PersonRegister : public SessionTest {
protected:
    // Puts records 1 to n one after another without a header, so record i starts at byte (i - 1) *
    // 142. With n = 0 the contents are empty.
    void write_fixture(int n) {
        std::string bytes;
        for (int i = 1; i <= n; ++i) bytes += fixture_record(i);
        root.write("PERSON.TXT", bytes);
    }
    // Runs the browser until the scripted keys are used up (false) or it returns (true).
    bool browse() {
        // Whatever the browser changed in form and st stays visible to the test after either
        // result.
        return completes([&] { browse_person_register(s, form); });
    }
    // The bar is recognised by its colours alone, and these are compared with the field colours
    // from column 1 on.
    void expect_bar_on_row(int r) { expect_colours(r, 1, FIELD_FG, FIELD_BG); }
    void expect_normal_row(int r) { expect_colours(r, 1, NORMAL_FG, NORMAL_BG); }
    // The first view is simply the start of the record: its first 64 bytes run up to and including
    // the bar after the summer time field. Conversion to UTF-8 is needed because the file stores
    // the bar as the single byte 179.
    static std::string view0(int i) { return to_utf8(fixture_record(i).substr(0, 64)); }
    // The second view keeps the first column with its bar (21 bytes) and jumps to byte 64, where
    // the place begins. The 49 bytes from there are place, zone, latitude and longitude, each with
    // its bar: 21 + 9 + 9 + 10. The row is thus 70 columns wide, 6 more than in the first view.
    static std::string view1(int i) {
        std::string r = fixture_record(i);
        return to_utf8(r.substr(0, 21) + r.substr(64, 49));
    }
    std::string key_line() const {
        return "  ↑ ↓ → ←  PgUp  PgDn  Home  End  CTRL-Home  CTRL-End  ◄─┘=Выход    s=Поиск";
    }
};

// --- records ------------------------------------------------------------

TEST(PersonRecord, LayoutMatchesTheDescribedColumns) {
    std::string fields[DATA_FIELDS];
    Person p = MUELLER;
    fields[F_FIRST_NAME] = p.first;
    fields[F_SURNAME] = p.surname;
    fields[F_DATE] = p.date;
    fields[F_TIME] = p.time;
    fields[F_SUMMER] = p.summer;
    fields[F_PLACE] = p.place;
    fields[F_ZONE] = p.zone;
    fields[F_LAT] = p.lat;
    fields[F_LON] = p.lon;
    fields[F_NOTES] = p.notes;
    // The spare field has no column in the layout, so its text must not turn up in the record; the
    // comparison with person_bytes would show it.
    fields[F_SPARE] = "never stored";
    std::string record = build_record(PERSON_LAYOUT, fields);
    EXPECT_EQ(record, person_bytes(p));
    ASSERT_EQ(record.size(), 142u);
    // "│" (byte 179) after every field, at positions 21, 42, 54, 62, 64, 85, 94, 103, 113, 140.
    for (int pos : {21, 42, 54, 62, 64, 85, 94, 103, 113, 140})
        EXPECT_EQ(uint8_t(record[pos - 1]), 179) << pos;
    // The ten fields and their bars fill 140 bytes, and CR LF makes up the rest of the 142.
    EXPECT_EQ(record.substr(140), "\r\n");
    for (int f = F_SURNAME; f <= F_NOTES; ++f)
        EXPECT_EQ(record_field(PERSON_LAYOUT, record, f), fields[f]) << f;
}

TEST(PersonRecord, ShortFieldsArePaddedInTheirColumnsAndLongOnesCut) {
    std::string fields[DATA_FIELDS];                  // an incomplete data set: every field empty
    // The surname column is 20 wide, so the last five characters, "namen", are dropped instead of
    // pushing the later columns to the right.
    fields[F_SURNAME] = "Sehr-Lang-Mit-Doppelnamen";  // 25 characters
    std::string record = build_record(PERSON_LAYOUT, fields);
    std::string want = pad("", 20) + B + "Sehr-Lang-Mit-Doppel" + B + pad("", 11) + B + pad("", 7) + B + " " +
                       B + pad("", 20) + B + pad("", 8) + B + pad("", 8) + B + pad("", 9) + B + pad("", 26) +
                       B + CRLF;
    EXPECT_EQ(record, want);
}

TEST(RecordCount, NearestWholeNumberHalfToEven) {
    struct Case {
        long long bytes;
        int length;
        long long count;
    };
    // An exact half goes to the even neighbour: 71 / 142 = 0.5 gives 0, 213 / 142 = 1.5 gives 2,
    // 355 / 142 = 2.5 gives 2 and 497 / 142 = 3.5 gives 4. A length of 51 is odd and has no exact
    // half, so 25 bytes give 0 and 26 give 1.
    const Case cases[] = {
        {0, 142, 0},   {70, 142, 0},  {71, 142, 0},  {72, 142, 1},  {142, 142, 1},
        {212, 142, 1}, {213, 142, 2}, {214, 142, 2}, {355, 142, 2}, {497, 142, 4},
        {25, 51, 0},   {26, 51, 1},   {102, 51, 2},  {127, 51, 2},  {128, 51, 3},
    };
    for (const Case& c : cases)
        EXPECT_EQ(record_count(c.bytes, c.length), c.count) << c.bytes << "/" << c.length;
}

// --- browser ------------------------------------------------------------

TEST_F(PersonRegister, EmptyRegisterSaysSoAndLeavesTheDataSet) {
    // A person is entered beforehand so that the test can see that the browser, which has nothing
    // to load, does not clear or overwrite the fields.
    set_person(st, MUELLER);
    type({"x"});
    ASSERT_TRUE(browse());
    EXPECT_EQ(con.text_at(11, 20, 42), "Momentan keine Eintraege im Namensregister");
    EXPECT_EQ(con.text_at(13, 30, 21), "Нажмите любую клавишу");
    EXPECT_EQ(st.data_text[0][F_SURNAME], "Mueller");
    EXPECT_EQ(form.person_record, 0);
}

TEST_F(PersonRegister, FirstPageViewAndKeyLine) {
    write_fixture(30);
    // No key is scripted, so the browser stops at its first wait and the untouched first page is
    // on the screen.
    EXPECT_FALSE(browse());
    EXPECT_EQ(row(1), "Name                │Vorname             │Datum      │Zeit   │Sommerzeit 1h /");
    EXPECT_EQ(con.cell(1, 1).fg, 10);
    // Row 1 holds the headings and row 25 the keys, which leaves rows 2 to 24 for 23 records;
    // record i of the first page is on row i + 1.
    for (int i = 1; i <= 23; ++i) EXPECT_EQ(row(i + 1), view0(i)) << i;
    EXPECT_EQ(row(25), key_line());
    expect_bar_on_row(2);
    expect_normal_row(3);
}

TEST_F(PersonRegister, PagingKeepsTheRowAndStopsAtTheEnds) {
    write_fixture(30);
    struct Step {
        std::initializer_list<Key> keys;
        int top;
        int bar_row;
    };
    // Pages start at fixed records, here 1 and 24, and record n of a page starting at top is on
    // row n - top + 2. End on the second page therefore reaches record 30 on row 8, and Ctrl-Home
    // from there keeps row 8, which is record 7 on the first page.
    const Step steps[] = {
        {{KEY_PGDN}, 24, 2},                         // record 24
        {{KEY_DOWN, KEY_DOWN, KEY_PGDN}, 24, 4},     // record 3 -> 26
        {{KEY_PGDN, KEY_PGDN}, 24, 2},               // no page after the last
        {{KEY_PGDN, KEY_END}, 24, 8},                // End stops on record 30
        {{KEY_PGDN, KEY_END, KEY_CTRL_HOME}, 1, 8},  // record 7
        {{KEY_PGDN, KEY_UP}, 1, 24},                 // Up from 24 goes back a page
        {{KEY_END, KEY_DOWN}, 24, 2},                // Down from 23 goes on a page
        {{KEY_CTRL_END, KEY_PGUP, KEY_PGUP}, 1, 2},
        {{KEY_DOWN, KEY_DOWN, KEY_HOME}, 1, 2},
        {{KEY_UP}, 1, 2},  // nothing before record 1
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(testing::Message() << "step with " << step.keys.size() << " keys, top " << step.top);
        // Clearing the screen keeps rows left by the step before from passing as this step's page.
        con.cls();
        type(step.keys);
        EXPECT_FALSE(browse());
        EXPECT_EQ(row(2), view0(step.top));
        expect_bar_on_row(step.bar_row);
        for (int r = 2; r <= 24; ++r)
            if (r != step.bar_row) expect_normal_row(r);
    }
}

TEST_F(PersonRegister, LastPageBlanksTheRowsBelowIt) {
    write_fixture(30);
    type({KEY_PGDN});
    EXPECT_FALSE(browse());
    for (int i = 24; i <= 30; ++i) EXPECT_EQ(row(i - 22), view0(i)) << i;
    // Records 24 to 30 take rows 2 to 8. The rows below still held records of the full first page
    // and have to be wiped when the page changes.
    for (int r = 9; r <= 24; ++r) EXPECT_EQ(row(r), "") << r;
}

TEST_F(PersonRegister, TwentyFourRecordsGiveASecondPageOfOne) {
    write_fixture(24);
    // 24 is the smallest count that needs a second page, as 23 records fit on the first.
    type({KEY_CTRL_END});
    EXPECT_FALSE(browse());
    EXPECT_EQ(row(2), view0(24));
    for (int r = 3; r <= 24; ++r) EXPECT_EQ(row(r), "") << r;
}

TEST_F(PersonRegister, FewRecordsHaveNoOtherPage) {
    write_fixture(5);
    // With one page, PgDn and Ctrl-End have nowhere to go, while End still moves the bar to the
    // last record, 5, on row 6.
    type({KEY_PGDN, KEY_CTRL_END, KEY_END});
    EXPECT_FALSE(browse());
    EXPECT_EQ(row(2), view0(1));
    expect_bar_on_row(6);
    EXPECT_EQ(row(7), "");
}

TEST_F(PersonRegister, RightShowsThePlacesLeftThePersons) {
    write_fixture(30);
    type({KEY_DOWN, KEY_RIGHT});
    EXPECT_FALSE(browse());
    EXPECT_EQ(row(1), "Name                │Ort                 │Zeitzone│Breite  │Laenge   │");
    EXPECT_EQ(row(2), view1(1));
    EXPECT_EQ(row(3), view1(2));
    expect_bar_on_row(3);
    expect_normal_row(2);

    // There are two views, so the second Right must change nothing: a single Left is enough to be
    // back at the first view.
    type({KEY_DOWN, KEY_RIGHT, KEY_RIGHT, KEY_LEFT});
    EXPECT_FALSE(browse());
    EXPECT_EQ(row(1), "Name                │Vorname             │Datum      │Zeit   │Sommerzeit 1h /");
    EXPECT_EQ(row(3), view0(2));
    // The place view is 6 columns wider than the person view. Columns 65 to 70 must be blanked on
    // the way back, or the end of the longitude would stay on the screen.
    EXPECT_EQ(con.text_at(3, 65, 6), "      ");
}

TEST_F(PersonRegister, EnterLoadsTheChosenRecord) {
    write_fixture(30);
    st.data_text[0][F_SPARE] = "kept";
    // PgDn goes to record 24 and two Downs to record 26, so this also proves that the number is
    // counted over the whole file and not within the page.
    type({KEY_PGDN, KEY_DOWN, KEY_DOWN, "\r"});
    ASSERT_TRUE(browse());
    const std::string* f = st.data_text[0];
    EXPECT_EQ(form.person_record, 26);
    // The fields come back without the blanks that pad their columns in the file.
    EXPECT_EQ(f[F_FIRST_NAME], "Anna26");
    EXPECT_EQ(f[F_SURNAME], "Berg26");
    EXPECT_EQ(f[F_DATE], "26.03. 1976");
    EXPECT_EQ(f[F_TIME], "02.1500");
    EXPECT_EQ(f[F_SUMMER], "j");
    EXPECT_EQ(f[F_PLACE], "Ort26");
    EXPECT_EQ(f[F_ZONE], "-01.0000");
    EXPECT_EQ(f[F_LAT], "+48.1000");
    EXPECT_EQ(f[F_LON], "-011.3500");
    EXPECT_EQ(f[F_NOTES], "Notiz 26");
    EXPECT_EQ(f[F_SPARE], "kept");
}

// --- search -------------------------------------------------------------

TEST_F(PersonRegister, SearchFindsTextsInAnyFieldAndAcrossSeparators) {
    write_fixture(30);
    struct Case {
        std::string text;
        int record;
    };
    // The text is matched against the record as it is stored, bars and padding included. In the
    // last case the place "Ort08" is filled up with 15 blanks to 20 characters, then comes the bar
    // and the start of the zone "-01.0000".
    const Case cases[] = {
        {"Berg25", 25},                      // surname, on the second page
        {" 1962" + B + "12.", 12},           // end of the date, the bar, the time
        {"Geheimwort", 27},                  // notes
        {"08" + pad("", 15) + B + "-0", 8},  // place fill blanks into the zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(to_utf8(c.text));
        // The record number chosen in the case before must not be able to satisfy this one.
        form = FormState{};
        type({"s"});
        type_text(c.text);
        type({"\r", "\r"});  // end the search, then take the record
        ASSERT_TRUE(browse());
        EXPECT_EQ(form.person_record, c.record);
    }
}

TEST_F(PersonRegister, SearchResultLineAndPage) {
    write_fixture(30);
    type({"s"});
    type_text("Berg25");
    EXPECT_FALSE(browse());
    EXPECT_EQ(row(25), "Ищу    ►" + pad("", 27) + "→ ←  s=искать дальше ◄─┘=Законч. поиск");
    // Record 25 is shown within its regular page, which starts at record 24, so the bar is on row
    // 3; the page is not rebuilt to start at the match.
    EXPECT_EQ(row(2), view0(24));
    expect_bar_on_row(3);
    expect_normal_row(2);
}

TEST_F(PersonRegister, SearchOnGoesFromTheRecordAfter) {
    write_fixture(30);
    // The current record already holds the text: found at once; "s" goes on.
    type({"s"});
    type_text("Anna0");
    // The search begins with the current record, so "Anna01" is found first. "s" and "S" both go
    // on, to records 2 and 3; one Enter ends the search and the next takes record 3.
    type({"s", "S", "\r", "\r"});
    ASSERT_TRUE(browse());
    EXPECT_EQ(form.person_record, 3);
}

TEST_F(PersonRegister, EmptySearchTextFindsTheCurrentRecord) {
    write_fixture(30);
    // An empty text matches whatever record it is compared with, so the search stops where it
    // began, on record 2, and not at the start of the file.
    type({KEY_DOWN, "s", "\r"});
    EXPECT_FALSE(browse());
    EXPECT_NE(row(25).find("s=искать дальше"), std::string::npos);
    expect_bar_on_row(3);
}

TEST_F(PersonRegister, MissReturnsToWhereTheSearchStarted) {
    write_fixture(30);
    type({KEY_PGDN, KEY_DOWN, "s"});
    type_text("Zzz");
    EXPECT_FALSE(browse());
    // The miss stands until the next key, then the key line comes back.
    EXPECT_EQ(row(25), "Ищу    ► *** Zzz *** не нашла");
    EXPECT_EQ(row(2), view0(24));
    expect_bar_on_row(3);
    type({KEY_PGDN, KEY_DOWN, "s"});
    type_text("Zzz");
    // The key that removes the message is not swallowed: Down also moves the bar from row 3 to row
    // 4.
    type({KEY_DOWN});
    EXPECT_FALSE(browse());
    EXPECT_EQ(row(25), key_line());
    expect_bar_on_row(4);

    // A miss after "s" on a result goes back to that result.
    form = FormState{};
    type({"s"});
    type_text("Geheimwort");
    // "Geheimwort" is only in record 27, so "s" misses and the bar returns there. The search mode
    // is over after a miss, which is why a single Enter already takes the record.
    type({"s", "\r"});
    ASSERT_TRUE(browse());
    EXPECT_EQ(form.person_record, 27);
}

TEST_F(PersonRegister, SearchResultSwitchesViewsAndRefusesOtherKeys) {
    write_fixture(30);
    type({"s"});
    type_text("Berg05");
    // While a result is shown, Right still changes the view, but Down and "x" are ignored, so the
    // bar stays on record 5 in row 6.
    type({KEY_RIGHT, KEY_DOWN, "x"});
    EXPECT_FALSE(browse());
    // The length counts UTF-8 bytes, not columns: 20 for the first heading, 3 for the bar and 3
    // for "Ort".
    EXPECT_EQ(row(1).substr(0, 26), "Name                │Ort");
    EXPECT_EQ(row(6), view1(5));
    expect_bar_on_row(6);
    EXPECT_NE(row(25).find("s=искать дальше"), std::string::npos);
}

// --- register step --------------------------------------------------------

class StorePerson : public PersonRegister {
protected:
    // Runs the register step; false when it asked for more keys than scripted.
    bool store() {
        return completes([&] { store_person(s, form); });
    }
};

TEST_F(StorePerson, FirstPersonInAnEmptyDirectory) {
    set_person(st, MUELLER);
    form.start_choice = 'n';
    type({"j"});
    ASSERT_TRUE(store());
    std::string bytes = root.read("PERSON.TXT");
    ASSERT_EQ(bytes.size(), 142u);
    EXPECT_EQ(bytes, person_bytes(MUELLER));
    EXPECT_EQ(row(25), "Mueller Hans записан в регистр имен !");
    EXPECT_EQ(con.cell(25, 1).fg, 10);
    // "Mueller Hans" fills columns 1 to 12 in one colour; the rest of the message starts at column
    // 13 in another.
    EXPECT_EQ(con.cell(25, 13).fg, 15);
    EXPECT_EQ(row(22), "");
}

TEST_F(StorePerson, DecliningANewPersonWritesNothing) {
    set_person(st, MUELLER);
    type({"n"});
    ASSERT_TRUE(store());
    // The expectation is empty contents, so it does not tell whether the step creates the file.
    EXPECT_EQ(root.read("PERSON.TXT"), "");
    EXPECT_EQ(row(25), "Mueller Hans записан в регистр имен nicht !");
}

TEST_F(StorePerson, NewPersonGoesAfterTheLastRecord) {
    write_fixture(3);
    set_person(st, MUELLER);
    type({"\r"});  // Enter takes "j"
    ASSERT_TRUE(store());
    std::string bytes = root.read("PERSON.TXT");
    ASSERT_EQ(bytes.size(), 4 * 142u);
    EXPECT_EQ(bytes.substr(3 * 142), person_bytes(MUELLER));
    EXPECT_EQ(bytes.substr(0, 142), fixture_record(1));
}

TEST_F(StorePerson, PartialLastRecordIsKeptAndTheNewOneGoesAfterIt) {
    // More than half a record counts as one; less does not. Either way the
    // bytes of the cut record stay, filled up to a whole record.
    for (size_t partial : {100u, 50u}) {
        SCOPED_TRACE(partial);
        std::string bytes = fixture_record(1) + fixture_record(2).substr(0, partial);
        root.write("PERSON.TXT", bytes);
        set_person(st, MUELLER);
        type({"j"});
        // The first run leaves out the key for the notice so that the notice can be read on row
        // 25.
        EXPECT_FALSE(store());  // the notice waits for a key
        EXPECT_EQ(row(25), "PERSON.TXT кончался неполной записью: она сохранена. Клавиша...");
        // The cut file is put back so that the second run starts from the same bytes, whatever the
        // first one wrote.
        root.write("PERSON.TXT", bytes);
        type({"j", " "});
        ASSERT_TRUE(store());
        std::string after = root.read("PERSON.TXT");
        ASSERT_EQ(after.size(), 3 * 142u);
        EXPECT_EQ(after.substr(0, bytes.size()), bytes);
        // With 100 bytes left of record 2, 40 blanks follow; with 50 bytes, 90 blanks. Both end at
        // byte 282, where CR LF closes the record, so the new person starts at byte 284, a whole
        // multiple of 142. Otherwise every later record would be read out of step.
        EXPECT_EQ(after.substr(bytes.size(), 142 - 2 - partial), std::string(142 - 2 - partial, ' '));
        EXPECT_EQ(after.substr(282, 2), "\r\n");
        EXPECT_EQ(after.substr(2 * 142), person_bytes(MUELLER));
        EXPECT_NE(row(25).find("записан в регистр имен"), std::string::npos);
    }
}

TEST_F(StorePerson, LoadedWithAAndUnchangedWritesAndShowsNothing) {
    write_fixture(30);
    std::string before = root.read("PERSON.TXT");
    type({KEY_DOWN, KEY_DOWN, "\r"});
    ASSERT_TRUE(browse());
    form.start_choice = 'a';
    // The browser's key line is still on row 25; it has to go before an empty row can prove that
    // the register step showed nothing.
    con.cls();
    ASSERT_TRUE(store());  // no key scripted: no question may be asked
    EXPECT_EQ(root.read("PERSON.TXT"), before);
    EXPECT_EQ(row(25), "");
}

TEST_F(StorePerson, FoundByNameAndIdenticalIsNotAsked) {
    write_fixture(30);
    std::string before = root.read("PERSON.TXT");
    // The person is entered directly and not through the browser, so the form holds no record
    // number and the step has to find record 17 by its name.
    set_person(st, fixture_person(17));
    form.start_choice = 'l';
    ASSERT_TRUE(store());
    EXPECT_EQ(root.read("PERSON.TXT"), before);
    EXPECT_EQ(row(25), "");  // the search message is cleared again
}

TEST_F(StorePerson, ChangedPersonThreeAnswers) {
    struct Case {
        Key answer;
        int records;
        int written_at;
        std::string status;
    };
    // "e" overwrites record 17, "s" adds a 31st record, and Enter means the same as "s".
    // written_at is 0 for "n", which matches no record, and 31 for an added one, which lies
    // outside the loop over the old 30, so in these cases all 30 must be unchanged.
    const Case cases[] = {
        {"e", 30, 17, "Berg17 Anna17 записан в регистр имен заменен"},
        {"s", 31, 31, "Berg17 Anna17 записан в регистр имен !"},
        {"\r", 31, 31, "Berg17 Anna17 записан в регистр имен !"},
        {"n", 30, 0, "Berg17 Anna17 записан в регистр имен не сохранен"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        write_fixture(30);
        std::string before = root.read("PERSON.TXT");
        Person changed = fixture_person(17);
        changed.lat = "+50.0000";
        set_person(st, changed);
        form.start_choice = 'l';
        type({"x", c.answer});  // a key outside "sne" is ignored
        ASSERT_TRUE(store());
        std::string after = root.read("PERSON.TXT");
        ASSERT_EQ(after.size(), size_t(c.records) * 142);
        for (int i = 1; i <= 30; ++i) {
            std::string want = i == c.written_at ? person_bytes(changed) : fixture_record(i);
            EXPECT_EQ(after.substr(size_t(i - 1) * 142, 142), want) << i;
        }
        if (c.records == 31) {
            EXPECT_EQ(after.substr(30 * 142), person_bytes(changed));
        }
        EXPECT_EQ(row(25), c.status);
    }
}

TEST_F(StorePerson, ChangedAfterAReplacesTheLoadedRecord) {
    write_fixture(30);
    // Two records with the same names: the one loaded is the one replaced.
    std::string bytes = root.read("PERSON.TXT") + fixture_record(5);
    root.write("PERSON.TXT", bytes);
    // Ctrl-End opens the page starting at record 24 and End goes to record 31, the copy of person
    // 5.
    type({KEY_CTRL_END, KEY_END, "\r"});
    ASSERT_TRUE(browse());
    ASSERT_EQ(form.person_record, 31);
    form.start_choice = 'a';
    st.data_text[0][F_NOTES] = "neu";
    type({"e"});
    ASSERT_TRUE(store());
    std::string after = root.read("PERSON.TXT");
    ASSERT_EQ(after.size(), 31 * 142u);
    Person changed = fixture_person(5);
    changed.notes = "neu";
    EXPECT_EQ(after.substr(30 * 142), person_bytes(changed));
    // Record 5 has the same names and comes first in the file; it stays as it was only if the step
    // uses the loaded record number and not a search by name.
    EXPECT_EQ(after.substr(4 * 142, 142), fixture_record(5));
}

TEST_F(StorePerson, FullDiskSaysNotWrittenAndKeepsTheFile) {
    struct Case {
        bool existing;
        Key answer;
    };
    const Case cases[] = {{false, "j"}, {true, "e"}, {true, "s"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        write_fixture(c.existing ? 30 : 0);
        std::string before = root.read("PERSON.TXT");
        Person p = c.existing ? fixture_person(9) : MUELLER;
        // The changed note makes the person differ from record 9. An identical person would be
        // passed over without a question or a write, and the full disk would never matter.
        p.notes = "geaendert";
        set_person(st, p);
        dir.simulate_full_disk(true);
        type({c.answer});
        EXPECT_FALSE(store());  // the failure stands until a key is pressed
        EXPECT_NE(row(25).find("ошибка записи"), std::string::npos) << row(25);
        // The second run repeats the failing write and adds the key that dismisses the message. It
        // can start from the same file because the first run must not have changed it.
        type({c.answer, " "});
        ASSERT_TRUE(store());
        dir.simulate_full_disk(false);
        EXPECT_EQ(root.read("PERSON.TXT"), before);
        EXPECT_NE(row(25).find("ошибка записи, регистр имен не изменен!"), std::string::npos) << row(25);
        // The word that reports a stored person must not appear next to the failure.
        EXPECT_EQ(row(25).find("записан"), std::string::npos) << row(25);
    }
}

// Another program writing the register: the step waits a few seconds for it,
// then says so on row 25 until a key, and writes nothing.
TEST_F(StorePerson, ARegisterAnotherProgramWritesIsLeftAlone) {
    write_fixture(3);
    const std::string before = root.read("PERSON.TXT");
    // The lock is held until the end of the test, so the step's wait can only run out.
    const OtherWriter other(root / "PERSON.TXT");
    ASSERT_TRUE(other.locked());
    set_person(st, MUELLER);
    type({"j"});
    EXPECT_FALSE(store());  // the notice waits for a key
    EXPECT_EQ(row(25), "Mueller Hans - банк данных занят другой программой!");
    EXPECT_EQ(root.read("PERSON.TXT"), before);
}

// Another program's write in progress (its lock held, its record half
// written) is no cut record: the step waits for it, says nothing of a cut
// record and adds the person after it.
TEST_F(StorePerson, AWriteInProgressIsWaitedForAndNotTakenForACutRecord) {
    write_fixture(2);
    const std::string third = fixture_record(3);
    auto other = std::make_unique<OtherWriter>(root / "PERSON.TXT");
    ASSERT_TRUE(other->locked());
    // The file now has 2 * 142 + 100 = 384 bytes, which looks just like a cut third record; only
    // the lock tells the two apart. The temporary stream is closed at the end of the statement, so
    // the bytes are in the file before the step runs.
    std::ofstream(root / "PERSON.TXT", std::ios::binary | std::ios::app) << third.substr(0, 100);
    // The other program ends its write once the step is seen waiting for
    // it: a timer from the start would race with a slow start of the step.
    const std::string waiting_text = "Mueller Hans - банк данных занят другой программой, прошу ждать...";
    std::thread finish;
    std::vector<std::string> shown;  // row 25 each time the screen is shown
    // The callback runs each time the screen is shown and starts the thread once: after that
    // finish is joinable, so repeated waiting screens start no second one.
    sink.on_show = [&](const Console& screen) {
        shown.push_back(screen.row_text(25));
        if (shown.back() == waiting_text && !finish.joinable())
            finish = std::thread([&] {
                usleep(200000);
                std::ofstream(root / "PERSON.TXT", std::ios::binary | std::ios::app) << third.substr(100);
                // The lock is released only after the rest of the record is written. In the other
                // order the step could get the lock and still see a half record.
                other.reset();
            });
    };
    set_person(st, MUELLER);
    type({"j"});
    const bool completed = store();  // no notice waiting for a key
    // The thread uses locals of this test, and destroying a std::thread that is still joinable
    // ends the program. It was never started if the waiting text did not appear, hence the check.
    if (finish.joinable()) finish.join();
    // The callback holds references to locals of this test and must not outlive them.
    sink.on_show = nullptr;
    EXPECT_TRUE(completed) << row(25);
    EXPECT_EQ(root.read("PERSON.TXT"), fixture_record(1) + fixture_record(2) + third + person_bytes(MUELLER));
    // Row 25 said that the step waited, and then what it wrote.
    const auto waiting = std::find(shown.begin(), shown.end(), waiting_text);
    // These two checks leave the test before waiting[1] could be read past the end of the list.
    ASSERT_NE(waiting, shown.end());
    ASSERT_NE(waiting + 1, shown.end());
    EXPECT_EQ(waiting[1], "Mueller Hans записан в регистр имен !");
}

}  // namespace
}  // namespace orbi::test
