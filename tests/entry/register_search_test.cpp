// The register searches read the file in blocks of records: a match is found
// in whichever block it falls, from any starting record, up to a last record
// that is cut short.
#include <gtest/gtest.h>

#include <string>

#include "entry/register_records.h"
#include "support/temp_dir.h"

namespace orbi {
namespace {

// A register of `count` person records, each with its number as surname;
// the records in `marked` have the surname "Мартынов" (CP866) instead.
std::string person_file(int count, std::initializer_list<int> marked) {
    std::string bytes;
    for (int n = 1; n <= count; ++n) {
        DataFields fields;
        fields[0] = std::to_string(n);
        for (int m : marked)
            if (m == n) fields[0] = "\x8C\xA0\xE0\xE2\xEB\xAD\xAE\xA2";  // Мартынов
        fields[1] = "Ivan";
        bytes += build_record(PERSON_LAYOUT, fields);
    }
    return bytes;
}

TEST(RegisterSearch, MatchesInEveryBlockFromEveryStart) {
    test::TempDir root;
    constexpr int B = int(REGISTER_SEARCH_BLOCK), LAST = 2 * B + 300;
    root.write("PERSON.TXT", person_file(LAST, {1, B, B + 1, 2 * B, LAST}));
    DataDir dir(root.path());
    RegisterFile file(dir, PERSON_FILE, PERSON_LENGTH);
    ASSERT_EQ(file.count(), LAST);
    struct Case {
        long long from, found;
    };
    // Upper case finds lower case: the search folds both.
    for (const Case c :
         {Case{1, 1}, {2, B}, {B, B}, {B + 1, B + 1}, {B + 2, 2 * B}, {2 * B + 1, LAST}, {LAST + 1, 0}})
        EXPECT_EQ(find_containing(file, c.from, "\x8C\x80\x90\x92"), c.found) << c.from;  // МАРТ
    EXPECT_EQ(find_containing(file, 1, std::to_string(LAST - 1)), LAST - 1);
    EXPECT_EQ(find_containing(file, 1, "Petrov"), 0);
    const std::string key = file.get(777).substr(0, PERSON_KEY_LENGTH);
    EXPECT_EQ(find_key(file, key), 777);
    EXPECT_EQ(file.get_records(776, 3).substr(PERSON_LENGTH, PERSON_LENGTH), file.get(777));
}

// The letters the sought text shares with every record ("Pe" of "Person")
// do not hide it, in either case and in any block.
TEST(RegisterSearch, LettersEveryRecordHasDoNotHideTheText) {
    test::TempDir root;
    constexpr int B = int(REGISTER_SEARCH_BLOCK), LAST = 2 * B + 5;
    std::string bytes;
    for (int n = 1; n <= LAST; ++n) {
        DataFields fields;
        fields[0] = n == 1500 ? "PETROV" : n == B + 7 ? "Ivanpetrov" : "Person" + std::to_string(n);
        fields[1] = "Ivan";
        bytes += build_record(PERSON_LAYOUT, fields);
    }
    root.write("PERSON.TXT", bytes);
    DataDir dir(root.path());
    RegisterFile file(dir, PERSON_FILE, PERSON_LENGTH);
    struct Case {
        const char* text;
        long long from, found;
    };
    for (const Case c : {Case{"Petrov", 1, 1500},
                         {"petrov", 1501, B + 7},
                         {"Petrov", B + 8, 0},
                         {"nPet", 1, B + 7},
                         {"Person1", 1, 1},
                         {"person2049", 1, 2049},
                         {"Personx", 1, 0}})
        EXPECT_EQ(find_containing(file, c.from, c.text), c.found) << c.text << " " << c.from;
}

// A last record cut short still counts (to the nearest whole record) and is
// searched in what it has; past the end of the file it is zero bytes.
TEST(RegisterSearch, ALastRecordCutShortIsSearchedInWhatItHas) {
    test::TempDir root;
    // The cut record the first of a block.
    constexpr int N = int(REGISTER_SEARCH_BLOCK) + 1;
    std::string bytes = person_file(N, {N});
    bytes.resize(bytes.size() - 40);
    root.write("PERSON.TXT", bytes);
    DataDir dir(root.path());
    RegisterFile file(dir, PERSON_FILE, PERSON_LENGTH);
    ASSERT_EQ(file.count(), N);
    EXPECT_EQ(find_containing(file, 1, "\xAC\xA0\xE0\xE2"), N);  // март
    EXPECT_EQ(find_key(file, file.get(N).substr(0, PERSON_KEY_LENGTH)), N);
    EXPECT_EQ(file.get(N).substr(PERSON_LENGTH - 40), std::string(40, '\0'));
}

}  // namespace
}  // namespace orbi
