#pragma once
// Records of the name and place registers built from the layout description
// (not by the program's writer), and a data set filled from a person.
#include <string>

#include "state/chart_state.h"

namespace orbi::test {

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

// The texts of fields 0-9 of data set `set` in their stored forms.
inline void set_person(ChartState& st, const Person& p, int set = 0) {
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

}  // namespace orbi::test
