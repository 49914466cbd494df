// The exchange-format reader: any bytes give records that are taken or refused
// with a reason, never a crash. A record taken has every field in its stored
// form and width, and written out again and read back it gives the same fields.
#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "entry/aaf.h"
#include "entry/record_forms.h"
#include "fuzz_support.h"

// Takes the first byte as the choice of text encoding and hands the rest to AafReader as one
// stream. Each record read goes through fields_from_aaf; a refused one is skipped, and the fields
// of the others are checked against their forms and widths. Those fields then pass through
// aaf_text, a second reader and fields_from_aaf again, and the two sets are compared. A check that
// fails aborts the run through fuzz::require.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi;
    if (size == 0) return 0;
    const TextEncoding encodings[] = {TextEncoding::Utf8, TextEncoding::Cp1251, TextEncoding::Cp866,
                                      TextEncoding::Latin1};
    // The choice byte is no part of the text: a first byte of 6 gives 6 % 4 = 2, Cp866, and
    // reading starts at data + 1. An input of one byte is therefore an empty stream.
    const TextEncoding encoding = encodings[data[0] % 4];
    std::istringstream in(std::string(reinterpret_cast<const char*>(data + 1), size - 1));
    AafReader reader(in);
    AafRecord record;
    int records = 0;
    while (reader.next(record)) {
        // Bounds the loop: a reader that kept returning records without using up input would
        // otherwise never let it end.
        fuzz::require(++records <= int(size), "more records than bytes");
        const ImportedRecord r = fields_from_aaf(record, encoding);
        if (!r.refusal.empty()) continue;
        const DataFields& f = r.fields;
        // Only the surname must be present; the texts checked next may be empty.
        fuzz::require(!f[F_SURNAME].empty() && f[F_SURNAME].size() <= 20, "a surname outside its column");
        fuzz::require(f[F_FIRST_NAME].size() <= 20 && f[F_PLACE].size() <= 20 && f[F_NOTES].size() <= 26,
                      "a text outside its column");
        fuzz::require(read_form_date(f[F_DATE]).has_value(), "a date not in its stored form");
        fuzz::require(read_form_angle(f[F_TIME], TIME_FORM).has_value(),
                      "a clock time not in its stored form");
        fuzz::require(read_form_angle(f[F_ZONE], ZONE_FORM).has_value(), "a zone not in its stored form");
        fuzz::require(read_form_angle(f[F_LAT], LAT_FORM).has_value(), "a latitude not in its stored form");
        fuzz::require(read_form_angle(f[F_LON], LON_FORM).has_value(), "a longitude not in its stored form");
        fuzz::require(f[F_SUMMER] == "j" || f[F_SUMMER] == "n", "a summer flag other than j or n");
        fuzz::require(int(build_record(PERSON_LAYOUT, f).size()) == PERSON_LENGTH,
                      "a record of the wrong length");

        std::vector<std::string> notes;
        // Written and read back as UTF-8 whatever encoding the input had, so both sides of the
        // round trip must name the same one.
        std::istringstream again(aaf_text(f, TextEncoding::Utf8, notes));
        AafReader back(again);
        AafRecord written;
        fuzz::require(back.next(written), "the written record cannot be read");
        const ImportedRecord r2 = fields_from_aaf(written, TextEncoding::Utf8);
        fuzz::require(r2.refusal.empty(), "the written record is refused");
        // The comparison stops short of F_SPARE, so that field is not held to the round trip.
        for (int k = 0; k < F_SPARE; ++k)
            fuzz::require(r2.fields[k] == f[k], "a field changed on the way back");
    }
    return 0;
}
