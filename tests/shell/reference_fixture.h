#pragma once
// A session with the first radix computed (born 12.04.1919, 14:30 in zone -1,
// Berlin) and saved in slot 2, and reference data in data set 2 that the
// entry form takes over unchanged with REFERENCE_KEPT.
#include <cstdlib>
#include <string>

#include "chart/chart_compute.h"
#include "state/config_files.h"
#include "support/session.h"

namespace orbi::test {

// Every field of the reference form confirmed, the place not stored, "ok".
inline const std::string REFERENCE_KEPT = "<Enter><Enter><Enter><Enter><Enter><Enter><Enter>nj";

// The reference form with a new date typed (six digits, "DDMMYY" of 19YY), the rest kept.
inline std::string reference_dated(const std::string& ddmmyy) {
    return ddmmyy + "<Enter><Enter><Enter><Enter><Enter><Enter><Enter>nj";
}

struct ReferenceSession : TestSession {
    ReferenceSession() {
        setenv("ORBIMETER_TODAY", "05.03.2024", 1);
        enter(0, "12.04. 1919", "14.3000");
        compute_chart(st, 0, 0);
        copy_slot(st, 2, 0);
        enter(2, "05.03. 2024", "01.0000");  // as the main menu leaves it, at Berlin
        st.data_set = 0;
        st.slot = 0;
    }

    // Date, time and place of data set d as the entry form leaves them; the
    // place is Berlin (zone -1) unless another latitude is given.
    void enter(int d, const char* date, const char* time, const char* lat = "+52.3105") {
        std::string* t = st.data_text[d];
        t[F_DATE] = date;
        t[F_TIME] = time;
        t[F_SUMMER] = "n";
        t[F_PLACE] = "Berlin";
        t[F_ZONE] = "-01.0000";
        t[F_LAT] = lat;
        t[F_LON] = "-013.2400";
        const std::string ds(date);
        st.set_day[d] = int16_t(std::atoi(ds.substr(0, 2).c_str()));
        st.set_month[d] = int16_t(std::atoi(ds.substr(3, 2).c_str()));
        st.set_year[d] = int16_t(std::atoi(ds.substr(6).c_str()));
        st.set_time[d] = std::atof(time);
        st.set_zone[d] = -1;
        st.set_lat[d] = std::atof(lat);
        st.set_lon[d] = -13.24;
    }

    // The Julian day (universal time) of data set d.
    double jd_of(int d) {
        compute_julian_day(st, d);
        return st.jd;
    }

    bool run(const std::string& keys_script, auto&& operation) {
        keys.push_script(keys_script);
        return completes(operation) && keys.keys_left() == 0;
    }
};

}  // namespace orbi::test
