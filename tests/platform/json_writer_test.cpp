// The JSON writer gives the very bytes of the JSON library's dump() and
// dump(2) for the same values: number forms, string escapes, empty and nested
// containers; bytes that are not UTF-8 come out as U+FFFD.
#include "platform/json_writer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>

namespace orbi {
namespace {

using Json = nlohmann::ordered_json;

// Runs the same values through JsonWriter and nlohmann::ordered_json and compares the strings, so
// most expected results come from the library and not from literals. A writer is bound to the
// caller's string and fills it as the calls come, so a check starts with a fresh string and reads
// it after the last call. Scalars are tried alone, numbers also inside an array, and write_sample
// supplies one nested document for several indents.
TEST(JsonWriter, NumbersAsTheLibraryWritesThem) {
    // The values sit on both sides of the library's switch to exponent form: 123456789012345.0 is
    // written in full but 1e15 as 1e+15, and 0.0001 stays fixed while the next smaller power
    // becomes 1e-05.
    const double values[] = {0.0,
                             -0.0,
                             1.0,
                             -2.0,
                             0.1,
                             1e-05,
                             0.0001,
                             123456789012345.0,
                             1e15,
                             1e16,
                             1e21,
                             1e300,
                             5e-324,
                             2.5e-308,
                             1.0 / 3,
                             280.54815716640064,
                             -1e-300,
                             1e22,
                             359.9999999999999,
                             std::numeric_limits<double>::max(),
                             std::nan(""),
                             std::numeric_limits<double>::infinity()};
    Json all = Json::array();
    std::string row;
    JsonWriter in_row(row);
    in_row.begin_array();
    for (const double v : values) {
        std::string text;
        JsonWriter w(text);
        w.number(v);
        // NaN and infinity have no JSON number; the library dumps them as null, and the writer has
        // to match.
        EXPECT_EQ(text, Json(v).dump()) << v;
        in_row.number(v);  // each after a comma but the first
        all.push_back(v);
    }
    in_row.end_array();
    EXPECT_EQ(row, all.dump());
    std::string text;
    JsonWriter w(text);
    w.begin_array();
    // The smallest value is written as a subtraction because 9223372036854775808 does not fit a
    // long long literal.
    for (const long long v : {0LL, -1LL, 42LL, -9223372036854775807LL - 1, 9223372036854775807LL})
        w.integer(v);
    w.end_array();
    EXPECT_EQ(text, "[0,-1,42,-9223372036854775808,9223372036854775807]");
}

TEST(JsonWriter, TextsEscapedAsTheLibraryEscapesThem) {
    // The explicit lengths matter: built from the bare literal, the text with the NUL would end
    // after 4 of its 12 bytes.
    const std::string texts[] = {"",
                                 "plain",
                                 "quote \" and backslash \\",
                                 "\b\f\n\r\t",
                                 std::string("\x01\x1f\x7f", 3),
                                 std::string("nul \0 inside", 12),
                                 "Кох, Müller, 日本, 😀",
                                 "/ stays"};
    for (const std::string& t : texts) {
        std::string text;
        JsonWriter w(text);
        w.text(t);
        EXPECT_EQ(text, Json(t).dump()) << t;
    }
    // Not UTF-8: a stray continuation byte, a cut sequence, an overlong form, a surrogate.
    for (const std::string bad : {"a\x80z", "cut \xD0", "\xC0\xAF", "\xED\xA0\x80", "\xF4\x90\x80\x80"}) {
        std::string text;
        JsonWriter w(text);
        w.text(bad);
        // With its default error handler dump() throws on invalid UTF-8, hence the replace
        // handler. The last input would encode U+110000, just past the end of Unicode.
        EXPECT_EQ(text, Json(bad).dump(-1, ' ', false, Json::error_handler_t::replace));
    }
}

// {"a": 1, "empty": {}, "none": [], "list": [1.5, {"x": true, "y": null}, []], "z": "end"}
void write_sample(JsonWriter& w) {
    w.begin_object();
    w.integer("a", 1);
    // key() leaves its value to the next call, so the container opened after it belongs to the key
    // and gets no comma of its own.
    w.key("empty");
    w.begin_object();
    w.end_object();
    w.key("none");
    w.begin_array();
    w.end_array();
    w.key("list");
    w.begin_array();
    w.number(1.5);
    w.begin_object();
    w.boolean("x", true);
    w.key("y");
    w.null();
    w.end_object();
    w.begin_array();
    w.end_array();
    w.end_array();
    w.text("z", "end");
    w.end_object();
}

TEST(JsonWriter, LayoutOfOneLineAndOfAnIndent) {
    const Json want = Json::parse(
        R"({"a": 1, "empty": {}, "none": [], "list": [1.5, {"x": true, "y": null}, []], "z": "end"})");
    // -1 keeps all on one line, while 0 still breaks lines but adds no spaces.
    for (const int indent : {-1, 0, 2, 4}) {
        std::string text;
        JsonWriter w(text, indent);
        write_sample(w);
        EXPECT_EQ(text, want.dump(indent)) << indent;
    }
    // Empty containers stay closed up even with an indent, with no line break between the
    // brackets.
    for (const int indent : {-1, 2}) {
        std::string object, array;
        JsonWriter o(object, indent), a(array, indent);
        o.begin_object();
        o.end_object();
        a.begin_array();
        a.end_array();
        EXPECT_EQ(object, "{}");
        EXPECT_EQ(array, "[]");
    }
}

}  // namespace
}  // namespace orbi
