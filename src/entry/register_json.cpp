/*
 * Turns a register record into a JSON object and back, with one table of names and fields serving
 * both directions. On the way in each text is decoded and checked against its stored form, then
 * settle_moment reconciles date and clock with the "jd" value and rewrites the moment fields. The
 * first failed check ends the import with its reason in `refusal`, and the fields filled until
 * then stay in the result.
 */
#include "entry/register_json.h"

#include "entry/record_forms.h"
#include "platform/cp866.h"
#include "platform/quoted_text.h"

namespace orbi {

namespace {

struct Key {
    const char* name;
    int field;
};
// The order here is the order of the names in the written object.
constexpr Key KEYS[] = {{"surname", F_SURNAME}, {"first_name", F_FIRST_NAME},
                        {"date", F_DATE},       {"time", F_TIME},
                        {"summer", F_SUMMER},   {"place", F_PLACE},
                        {"zone", F_ZONE},       {"lat", F_LAT},
                        {"lon", F_LON},         {"notes", F_NOTES}};

std::string utf8_of(const std::string& cp866) {
    int lacking = 0;
    return encode_text(cp866, TextEncoding::Utf8, lacking);
}

}  // namespace

nlohmann::ordered_json record_json(const DataFields& f) {
    nlohmann::ordered_json j;
    for (const Key& k : KEYS) j[k.name] = utf8_of(f[k.field]);
    // record_julian_day makes a number of whatever the texts hold, so they are checked first; a
    // malformed date would otherwise be given a Julian day.
    if (read_form_date(f[F_DATE]) && read_form_angle(f[F_TIME], TIME_FORM) &&
        read_form_angle(f[F_ZONE], ZONE_FORM))
        j["jd"] = record_julian_day(f);
    else
        j["jd"] = nullptr;
    return j;
}

bool is_record_json(const nlohmann::json& object) { return object.is_object() && object.contains("surname"); }

ImportedRecord fields_from_json(const nlohmann::json& o) {
    ImportedRecord out;
    auto refuse = [&](std::string why) {
        out.refusal = std::move(why);
        return out;
    };
    if (!o.is_object()) return refuse("not a JSON object");
    DataFields& f = out.fields;
    for (const Key& k : KEYS) {
        const auto it = o.find(k.name);
        if (it == o.end()) {
            // Notes may be missing altogether, but if present they must be a text like the others.
            if (k.field == F_NOTES) continue;
            return refuse(std::string("\"") + k.name + "\" is missing");
        }
        if (!it->is_string()) return refuse(std::string("\"") + k.name + "\" is not a text");
        if (!decode_text(it->get_ref<const std::string&>(), TextEncoding::Utf8, f[k.field]))
            return refuse(std::string("\"") + k.name + "\" holds a character the register cannot hold");
    }
    if (f[F_SURNAME].empty()) return refuse("the surname is missing");
    MomentData m;
    const std::optional<FormDate> date = read_form_date(f[F_DATE]);
    if (!date) return refuse(quoted_data(to_utf8(f[F_DATE])) + " is not a date DD.MM.sYYYY");
    m.date = *date;
    const std::optional<FormAngle> clock = read_form_angle(f[F_TIME], TIME_FORM);
    if (!clock) return refuse(quoted_data(to_utf8(f[F_TIME])) + " is not a clock time hh.mmss");
    m.clock_seconds = clock->total_seconds();
    if (f[F_SUMMER] != "j" && f[F_SUMMER] != "n") return refuse("\"summer\" is not j or n");
    m.summer = f[F_SUMMER] == "j";
    m.zone = read_form_angle(f[F_ZONE], ZONE_FORM);
    if (!m.zone) return refuse(quoted_data(to_utf8(f[F_ZONE])) + " is not a zone +hh.mmss");
    // Latitude and longitude are checked and their texts kept, so a blank sign stays blank. The
    // zone is written anew by settle_moment, where a blank sign becomes "+".
    if (!read_form_angle(f[F_LAT], LAT_FORM))
        return refuse(quoted_data(to_utf8(f[F_LAT])) + " is not a latitude +gg.mmss");
    if (!read_form_angle(f[F_LON], LON_FORM))
        return refuse(quoted_data(to_utf8(f[F_LON])) + " is not a longitude +ggg.mmss");
    const auto jd = o.find("jd");
    // A missing or null "jd" leaves the moment to date, clock and zone, as in an object that
    // record_json wrote without one.
    if (jd != o.end() && !jd->is_null()) {
        if (!jd->is_number()) return refuse("\"jd\" is not a number");
        m.jd = jd->get<double>();
    }
    const std::string why = settle_moment(m, f, out.notes);
    if (!why.empty()) return refuse(why);
    // The cut comes after settle_moment, which reads and rewrites fields of this record.
    cut_to_columns(f, out.notes);
    return out;
}

}  // namespace orbi
