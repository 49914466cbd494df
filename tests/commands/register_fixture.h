#pragma once
// The fixture register of the exchange tests: Latin, umlaut-byte and Cyrillic
// names, east and west longitudes, a southern latitude, summer time j and n,
// a year before 0, seconds in clock time, zone and coordinates, notes with a comma.
#include <string>
#include <vector>

#include "platform/cp866.h"
#include "support/records.h"

namespace orbi::test {

inline std::vector<Person> fixture_persons() {
    return {
        {"Anna", "Иванова"_cp, "03.07. 1988", "07.1530", "j", "Новосибирск"_cp, "-07.0000", "+55.0200",
         "-082.5500", "заметка, с запятой"_cp},
        // Jürgen Müller in München, typed on a German keyboard: ü is byte 129.
        {"J\x81rgen", "M\x81ller", "12.04. 1992", "14.3000", "n", "M\x81nchen", "-01.0000", "+48.0805",
         "-011.3430", ""},
        {"Carlos", "Gardel", "11.12. 1890", "02.0000", "n", "Buenos Aires", "+03.5348", "-34.3600",
         "+058.2200", "tango"},
        {"Gaius", "Caesar", "13.07.-0099", "12.0000", "n", "Roma", "-00.4950", "+41.5400", "-012.2900", ""},
    };
}

inline std::string fixture_register() {
    std::string bytes;
    for (const Person& p : fixture_persons()) bytes += person_bytes(p);
    return bytes;
}

}  // namespace orbi::test
