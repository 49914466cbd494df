// The place register ORT.TXT: the lookup after the place field.
#include "entry/place_register.h"

#include <unistd.h>

#include <algorithm>
#include <memory>
#include <thread>
#include <vector>

#include "entry/person_register.h"
#include "entry/register_records.h"
#include "support/other_writer.h"
#include "support/records.h"
#include "support/session.h"

namespace orbi::test {
namespace {

// Checks how the place lookup reads, fills in and extends ORT.TXT, byte for byte. A test writes
// the register, sets the typed place and the remembered one, queues the keystrokes, and then runs
// the lookup against them. The results are read back from the chart's text fields, the form state,
// the screen rows and the file. Expected records come from place_bytes rather than from
// build_record, so a layout error in the writer cannot hide itself.
const std::string BERLIN = place_bytes("Berlin", "-01.0000", "+52.3000", "-013.2500");
const std::string HAMBURG = place_bytes("Hamburg", "-01.0000", "+53.3300", "-010.0000");

// Keys have to be queued before lookup() runs, because it consumes them and reports false once
// they run out. That makes a true result evidence too: no question was asked beyond the scripted
// answers.
class PlaceRegister : public SessionTest {
protected:
    // A pass of the form over the place field: the place text typed, the one
    // before it remembered.
    void enter_place(const std::string& place, const std::string& before) {
        st.data_text[0][F_PLACE] = place;
        form.place_before = before;
    }
    // Runs the lookup; false when it waited for more keys than scripted.
    bool lookup() {
        return completes([&] { look_up_place(s, form); });
    }
    // Keys for zone, latitude and longitude; an empty text keeps the field (Enter).
    void type_values(const std::string& zone, const std::string& lat, const std::string& lon) {
        for (const std::string* v : {&zone, &lat, &lon}) type_text(*v);
    }
    // The fields of chart 0, the same set that enter_place fills.
    const std::string* fields() const { return st.data_text[0]; }
};

TEST(PlaceRecord, LayoutMatchesTheDescribedColumns) {
    std::string f[DATA_FIELDS];
    f[F_PLACE] = "Berlin";
    f[F_ZONE] = "-01.0000";
    f[F_LAT] = "+52.3000";
    f[F_LON] = "-013.2500";
    // A field outside PLACE_LAYOUT is filled on purpose; it must leave no trace in the record.
    f[F_SURNAME] = "not in the place record";
    std::string record = build_record(PLACE_LAYOUT, f);
    EXPECT_EQ(record, BERLIN);
    ASSERT_EQ(record.size(), 51u);
    // Positions count from 1: 20 name bytes put the first separator at 21, then widths 8, 8 and 9
    // give 30, 39 and 49. The cast is needed because a signed char would hold byte 179 as a
    // negative number.
    for (int pos : {21, 30, 39, 49}) EXPECT_EQ(uint8_t(record[pos - 1]), 179) << pos;
    EXPECT_EQ(record.substr(49), "\r\n");
}

TEST_F(PlaceRegister, FirstPersonAndPlaceFromAnEmptyDirectory) {
    Person p{"Hans", "Mueller", "12.05. 1990", "14.3000", "n", "Berlin", "", "", "", "Notiz"};
    set_person(st, p);
    form.start_choice = 'n';
    form.place_before = "";
    // Enter on the zone accepts the offered default, which ends up in the record as -01.0000.
    type_values("", "+52.3000", "-013.2500");
    type({"j"});
    ASSERT_TRUE(lookup());
    EXPECT_EQ(root.read("ORT.TXT"), BERLIN);
    EXPECT_TRUE(form.place_found);
    EXPECT_EQ(form.place_record, 1);
    // The text is taken as the plain decimal 52.3, not converted from degrees and minutes.
    EXPECT_DOUBLE_EQ(st.set_lat[0], 52.3);

    type({"j"});
    store_person(s, form);
    p.zone = "-01.0000";
    p.lat = "+52.3000";
    p.lon = "-013.2500";
    std::string person = root.read("PERSON.TXT");
    ASSERT_EQ(person.size(), 142u);
    EXPECT_EQ(person, person_bytes(p));
    EXPECT_EQ(uint8_t(person[20]), 179);   // the "│" after the first name (position 21)
    EXPECT_EQ(uint8_t(person[139]), 179);  // the last "│" (position 140), before CR LF
    EXPECT_EQ(person.substr(140), "\r\n");
}

TEST_F(PlaceRegister, UnknownPlaceGetsTheDefaults) {
    root.write("ORT.TXT", BERLIN);
    // Leftover coordinates of an earlier place, which an unknown place must clear rather than
    // inherit.
    st.data_text[0][F_LAT] = "+10.0000";
    st.data_text[0][F_LON] = "-010.0000";
    enter_place("BERLIN", "");  // upper and lower case differ
    EXPECT_FALSE(lookup());     // stops in the zone field
    EXPECT_EQ(row(22), "   BERLIN в банке мест отсутствует. Введите пояс, широту и долготу");
    EXPECT_EQ(row(25), " 1  мест(а) в банке данных!");
    EXPECT_FALSE(form.place_found);
    EXPECT_EQ(fields()[F_ZONE], "-01:00:00");
    EXPECT_EQ(fields()[F_LAT], "");
    EXPECT_EQ(fields()[F_LON], "");
    EXPECT_EQ(con.text_at(17, 20, 8), "        ");
}

TEST_F(PlaceRegister, EmptyRegisterIsNotSearched) {
    enter_place("Berlin", "");
    EXPECT_FALSE(lookup());
    EXPECT_EQ(row(25), " 0  мест(а) в банке данных!");
    EXPECT_EQ(row(22), "   Berlin в банке мест отсутствует. Введите пояс, широту и долготу");
    EXPECT_EQ(root.read("ORT.TXT"), "");  // created empty
}

TEST_F(PlaceRegister, KnownPlaceFillsZoneLatitudeAndLongitude) {
    root.write("ORT.TXT", BERLIN + HAMBURG);
    enter_place("Hamburg", "Berlin");
    EXPECT_FALSE(lookup());
    EXPECT_EQ(row(22), "   Hamburg нашла,   подтвердите     ◄─┘ или внесите поправки");
    EXPECT_EQ(row(25), " 2  мест(а) в банке данных!");
    EXPECT_EQ(con.text_at(17, 20, 8), "+53.3300");
    EXPECT_EQ(con.text_at(20, 19, 9), "-010.0000");

    // The first lookup broke off in the zone field, so the full run starts from a fresh form
    // state.
    form = FormState{};
    enter_place("Hamburg", "");
    type_values("", "", "");
    ASSERT_TRUE(lookup());  // confirmed unchanged: nothing asked
    EXPECT_EQ(fields()[F_ZONE], "-01.0000");
    EXPECT_EQ(fields()[F_LAT], "+53.3300");
    EXPECT_EQ(fields()[F_LON], "-010.0000");
    // Records are numbered from 1, so Hamburg, the second one, is 2.
    EXPECT_EQ(form.place_record, 2);
    EXPECT_EQ(root.read("ORT.TXT"), BERLIN + HAMBURG);
    EXPECT_EQ(row(25), "");
    EXPECT_EQ(row(22), "");
}

TEST_F(PlaceRegister, ChangedLatitudeRewritesTheRecordInPlace) {
    struct Case {
        Key answer;
        bool rewritten;
    };
    for (const Case& c : {Case{"j", true}, Case{"\r", true}, Case{"n", false}}) {
        SCOPED_TRACE(c.answer);
        // The register is restored each round, since an accepted change has rewritten Hamburg.
        root.write("ORT.TXT", BERLIN + HAMBURG);
        form = FormState{};
        enter_place("Hamburg", "");
        type_values("", "+53.4000", "");
        type({c.answer});
        ASSERT_TRUE(lookup());
        const std::string moved = place_bytes("Hamburg", "-01.0000", "+53.4000", "-010.0000");
        EXPECT_EQ(root.read("ORT.TXT"), BERLIN + (c.rewritten ? moved : HAMBURG));
        // place_rest begins after the 20 name bytes. The 29 bytes compared are separator, zone 8,
        // separator, latitude 8, separator, longitude 9, separator. After "n" it still holds the
        // stored latitude, not the typed one.
        EXPECT_EQ(form.place_rest.substr(0, 29), (c.rewritten ? moved : HAMBURG).substr(20, 29));
    }
}

TEST_F(PlaceRegister, SecondPassKeepsThePlaceOfTheFirst) {
    root.write("ORT.TXT", BERLIN);
    enter_place("Berlin", "");
    type_values("", "", "");
    ASSERT_TRUE(lookup());
    ASSERT_TRUE(form.place_found);

    // The record is renamed behind the form's back: an unchanged place is
    // not searched again, and the confirmed values are not offered for saving.
    root.write("ORT.TXT", place_bytes("Bonn", "-01.0000", "+52.3000", "-013.2500"));
    enter_place("Berlin", "Berlin");
    type_values("", "", "");
    ASSERT_TRUE(lookup());
    // Berlin is no longer in the file, so a new search would have turned this false.
    EXPECT_TRUE(form.place_found);
    EXPECT_EQ(fields()[F_LAT], "+52.3000");
}

TEST_F(PlaceRegister, NewPlaceSavedInTheFirstPassIsFoundInTheSecond) {
    root.write("ORT.TXT", HAMBURG);
    enter_place("Berlin", "");
    type_values("", "+52.3000", "-013.2500");
    type({"j"});
    ASSERT_TRUE(lookup());
    EXPECT_EQ(root.read("ORT.TXT"), HAMBURG + BERLIN);
    EXPECT_EQ(form.place_record, 2);

    // The form is deliberately not reset: the second pass depends on what saving left in it.
    enter_place("Berlin", "Berlin");
    type_values("", "", "");
    ASSERT_TRUE(lookup());  // nothing asked
    EXPECT_EQ(root.read("ORT.TXT"), HAMBURG + BERLIN);
}

TEST_F(PlaceRegister, DeclinedNewPlaceKeepsTheTypedValuesInTheNextPass) {
    enter_place("Berlin", "");
    type_values("", "+52.3000", "-013.2500");
    type({"n"});
    ASSERT_TRUE(lookup());
    EXPECT_EQ(root.read("ORT.TXT"), "");
    EXPECT_FALSE(form.place_found);

    enter_place("Berlin", "Berlin");
    type_values("", "", "");
    // The place is still not in the register, so an answer is scripted for this pass as well.
    type({"n"});
    ASSERT_TRUE(lookup());
    EXPECT_EQ(fields()[F_LAT], "+52.3000");
    EXPECT_EQ(fields()[F_LON], "-013.2500");
}

TEST_F(PlaceRegister, ANewPlaceGoesAfterACutLastRecord) {
    // 51 + 20 = 71 bytes. The remainder is under half a record, so rounding to the nearest whole
    // record would count only one.
    const std::string cut = BERLIN + HAMBURG.substr(0, 20);  // less than half a record
    root.write("ORT.TXT", cut);
    enter_place("Koeln", "");
    // Digits typed without a point: "+505600" is stored as +50.5600 and "-0065700" as -006.5700.
    type_values("-010000", "+505600", "-0065700");
    type({"j", " "});  // stored, then the notice of the cut record
    ASSERT_TRUE(lookup());
    const std::string after = root.read("ORT.TXT");
    ASSERT_EQ(after.size(), 3 * 51u);
    EXPECT_EQ(after.substr(0, cut.size()), cut);
    // The cut record is filled up to its full 51 bytes, ending in CR LF at offsets 100 and 101, so
    // the new one starts on a record boundary at 102.
    EXPECT_EQ(after.substr(100, 2), "\r\n");
    EXPECT_EQ(after.substr(102), place_bytes("Koeln", "-01.0000", "+50.5600", "-006.5700"));
    EXPECT_EQ(form.place_record, 3);
}

TEST_F(PlaceRegister, FullDiskSaysNotWrittenAndKeepsTheFile) {
    struct Case {
        std::string before;
        std::string lat;
    };
    // An empty register exercises appending a new place; the filled one exercises rewriting Berlin
    // with a changed latitude.
    const Case cases[] = {{"", "+52.3000"}, {BERLIN + HAMBURG, "+52.4000"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.before.size());
        root.write("ORT.TXT", c.before);
        form = FormState{};
        st.data_text[0][F_ZONE] = "-01.0000";
        enter_place("Berlin", "");
        // The full disk is simulated only around the lookup, so it is lifted again before the next
        // round prepares its file.
        dir.simulate_full_disk(true);
        type_values("", c.lat, "-013.2500");
        type({"j", " "});  // the failure stands until a key is pressed
        ASSERT_TRUE(lookup());
        dir.simulate_full_disk(false);
        EXPECT_EQ(root.read("ORT.TXT"), c.before);
        EXPECT_EQ(row(25), "Berlin - ошибка записи, регистр мест не изменен!");
        // A failed append leaves the place unknown, while a failed rewrite leaves it found with
        // its old record.
        EXPECT_EQ(form.place_found, !c.before.empty());
        if (!c.before.empty()) {
            EXPECT_EQ(form.place_rest.substr(0, 29), BERLIN.substr(20, 29));  // still the stored values
        }
    }
}

// Another program writing the register: a changed place is not rewritten,
// and row 25 says why until a key.
TEST_F(PlaceRegister, ARegisterAnotherProgramWritesIsLeftAlone) {
    root.write("ORT.TXT", BERLIN + HAMBURG);
    const OtherWriter other(root / "ORT.TXT");
    ASSERT_TRUE(other.locked());
    st.data_text[0][F_ZONE] = "-01.0000";
    enter_place("Berlin", "");
    type_values("", "+52.4000", "-013.2500");
    type({"j"});
    EXPECT_FALSE(lookup());
    EXPECT_EQ(row(25), "Berlin - банк данных занят другой программой!");
    EXPECT_EQ(root.read("ORT.TXT"), BERLIN + HAMBURG);
}

const std::string WAITING = " - банк данных занят другой программой, прошу ждать...";

// The register lock's wait for a test, the usual one again after it.
struct LockWait {
    explicit LockWait(double seconds) { set_register_lock_wait(seconds); }
    ~LockWait() { set_register_lock_wait(REGISTER_LOCK_WAIT); }
};

// While another program writes the register, row 25 says that the form waits
// for it; the wait ends in the write when the other program is done, else in
// the busy notice, and the waiting text leaves row 25 either way.
TEST_F(PlaceRegister, Row25SaysTheFormWaitsForAnotherProgram) {
    struct Case {
        bool other_finishes;
        std::string row25_after;
        std::string file_after;
    };
    const std::string berlin_moved = place_bytes("Berlin", "-01.0000", "+52.4000", "-013.2500");
    const Case cases[] = {{true, "Berlin в регистре мест      изменено", berlin_moved + HAMBURG},
                          {false, "Berlin - банк данных занят другой программой!", BERLIN + HAMBURG}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.other_finishes);
        root.write("ORT.TXT", BERLIN + HAMBURG);
        form = FormState{};
        const LockWait wait(c.other_finishes ? 60 : 0.2);
        auto other = std::make_unique<OtherWriter>(root / "ORT.TXT");
        ASSERT_TRUE(other->locked());
        std::vector<std::string> shown;  // row 25 each time the screen is shown
        std::thread finish;
        sink.on_show = [&](const Console& screen) {
            shown.push_back(screen.row_text(25));
            if (c.other_finishes && shown.back() == "Berlin" + WAITING && !finish.joinable())
                finish = std::thread([&] {
                    usleep(100000);
                    other.reset();
                });
        };
        st.data_text[0][F_ZONE] = "-01.0000";
        enter_place("Berlin", "");
        type_values("", "+52.4000", "-013.2500");
        type({"j"});
        if (!c.other_finishes) type({" "});  // the busy notice stands until a key
        const bool completed = lookup();
        if (finish.joinable()) finish.join();
        sink.on_show = nullptr;
        EXPECT_TRUE(completed);
        const auto waiting = std::find(shown.begin(), shown.end(), "Berlin" + WAITING);
        ASSERT_NE(waiting, shown.end());
        ASSERT_NE(waiting + 1, shown.end());
        EXPECT_EQ(waiting[1], c.row25_after);  // the next screen shown: no trace of the wait
        EXPECT_EQ(root.read("ORT.TXT"), c.file_after);
    }
}

// A place another program stored after the lookup is not stored a second
// time: the register step looks once more under the register's lock.
TEST_F(PlaceRegister, APlaceStoredMeanwhileIsNotStoredTwice) {
    root.write("ORT.TXT", BERLIN);
    st.data_text[0][F_ZONE] = "-01.0000";
    enter_place("Hamburg", "");
    type_values("", "+53.3300", "-010.0000");
    keys.on_poll = [&] {
        if (row(22).find("Записать") != std::string::npos && root.read("ORT.TXT") == BERLIN)
            root.write("ORT.TXT", BERLIN + HAMBURG);
    };
    type({"j"});
    ASSERT_TRUE(lookup());
    keys.on_poll = nullptr;
    EXPECT_EQ(root.read("ORT.TXT"), BERLIN + HAMBURG);
    EXPECT_TRUE(form.place_found);
    EXPECT_EQ(form.place_record, 2);
}

}  // namespace
}  // namespace orbi::test
