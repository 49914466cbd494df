#pragma once
// Common ground of the register tests: a scripted keyboard, a fresh chart
// state and data directory, and records built from the layout description
// (not by the program's writer).
#include <gtest/gtest.h>
#include <unistd.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include "entry/form_state.h"
#include "platform/console.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "state/chart_state.h"
#include "state/session.h"

namespace orbi::test {

class KeyQueue : public KeySource {
public:
    Key poll(int) override {
        if (keys.empty()) throw KeysExhausted{};
        Key k = keys.front();
        keys.pop_front();
        return k;
    }
    bool headless() const override { return true; }
    std::deque<Key> keys;
};

// "│" in the files: CP866 byte 179.
inline const std::string B = "\xB3";
inline const std::string CRLF = "\r\n";

inline std::string pad(const std::string& text, size_t width) {
    std::string out = text;
    out.resize(width, ' ');
    return out;
}

struct Person {
    std::string first, surname, date, time, summer, place, zone, lat, lon, notes;
};

// PERSON.TXT record as described: first name (20) │ surname (20) │ date │
// time │ summer │ place (20) │ zone │ latitude │ longitude │ notes (26) │ CR LF.
inline std::string person_bytes(const Person& p) {
    return pad(p.first, 20) + B + pad(p.surname, 20) + B + p.date + B + p.time + B + p.summer + B +
           pad(p.place, 20) + B + p.zone + B + p.lat + B + p.lon + B + pad(p.notes, 26) + B + CRLF;
}

// ORT.TXT record as described: place (20) │ zone │ latitude │ longitude │ CR LF.
inline std::string place_bytes(const std::string& place, const std::string& zone, const std::string& lat,
                               const std::string& lon) {
    return pad(place, 20) + B + zone + B + lat + B + lon + B + CRLF;
}

class RegisterTest : public ::testing::Test {
protected:
    RegisterTest() : root_(make_root()), dir(root_), con(keys), s{st, con, dir} {
        const char* colours[] = {"15", "1", "0", "7", "10", "31"};
        for (int i = 0; i < 6; ++i) st.config[size_t(30 + i)] = colours[i];
        st.data_set = 0;
    }
    ~RegisterTest() override { std::filesystem::remove_all(root_); }

    void type(std::initializer_list<Key> ks) {
        for (const Key& k : ks) keys.keys.push_back(k);
    }
    // Every byte of a text as one key, then Enter when asked.
    void type_text(const std::string& cp866, bool enter = true) {
        for (char c : cp866) keys.keys.push_back(Key(1, c));
        if (enter) keys.keys.push_back("\r");
    }

    std::string file_bytes(const std::string& name) const {
        std::ifstream in(root_ / name, std::ios::binary);
        std::ostringstream out;
        out << in.rdbuf();
        return out.str();
    }
    void write_bytes(const std::string& name, const std::string& bytes) const {
        std::ofstream out(root_ / name, std::ios::binary);
        out << bytes;
    }

    void set_person(const Person& p, int set = 0) {
        std::string* f = st.data_text[set];
        f[F_FIRST_NAME] = p.first;
        f[F_SURNAME] = p.surname;
        f[F_DATE] = p.date;
        f[F_TIME] = p.time;
        f[F_SUMMER] = p.summer;
        f[F_PLACE] = p.place;
        f[F_ZONE] = p.zone;
        f[F_LAT] = p.lat;
        f[F_LON] = p.lon;
        f[F_NOTES] = p.notes;
    }

    // Row 25 and other screen texts as UTF-8.
    std::string row(int r) const { return con.row_text(r); }

    static std::filesystem::path make_root() {
        static int serial = 0;
        auto p = std::filesystem::temp_directory_path() /
                 ("orbi_registers_" + std::to_string(::getpid()) + "_" + std::to_string(++serial));
        std::filesystem::remove_all(p);
        std::filesystem::create_directories(p);
        return p;
    }

    std::filesystem::path root_;
    DataDir dir;
    KeyQueue keys;
    Console con;
    ChartState st;
    Session s;
    FormState form;
};

}  // namespace orbi::test
