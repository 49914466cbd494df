#pragma once
// JSON text written straight into a string, value by value, in exactly the
// bytes nlohmann's dump() (one line) or dump(indent) writes for the same
// object: its number forms, its string escapes, its layout. For the objects
// written many times over (a chart per line), where building the object
// first would cost more than the computation it reports.
#include <string>
#include <string_view>
#include <vector>

namespace orbi {

class JsonWriter {
public:
    // indent < 0: one line, as dump(); otherwise the layout of dump(indent).
    explicit JsonWriter(std::string& out, int indent = -1) : out_(out), indent_(indent) {}

    void begin_object();
    void end_object();
    void begin_array();
    void end_array();
    // The key of the next value of the open object.
    void key(std::string_view name);

    // A number as a floating-point value ("1.0", "1e-05"; "null" when not finite).
    void number(double value);
    void integer(long long value);
    void boolean(bool value);
    // A UTF-8 text; invalid bytes are written as U+FFFD.
    void text(std::string_view value);
    void null();

    // key() then the value.
    void number(std::string_view name, double value) { key(name), number(value); }
    void integer(std::string_view name, long long value) { key(name), integer(value); }
    void boolean(std::string_view name, bool value) { key(name), boolean(value); }
    void text(std::string_view name, std::string_view value) { key(name), text(value); }

private:
    // Before a key or a value: the separator and the indent its place needs.
    void element();
    void before_value();
    // A container begun or ended with its bracket; its closing one on a line of
    // its own in the indented form when it has elements.
    void open(char bracket);
    void close(char bracket);
    // The one-line form's separator before the next key or value, written at p
    // (a comma or nothing); its length.
    size_t comma(char* p);
    void quoted(std::string_view s);

    std::string& out_;
    int indent_;
    std::vector<char> filled_;  // per open container: has it an element yet
    bool after_key_ = false;
};

}  // namespace orbi
