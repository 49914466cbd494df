#include "commands/transit_output.h"

#include <cmath>

namespace orbi {

namespace {

// Text written to the stream once this much has gathered.
constexpr size_t FLUSH_BYTES = 1 << 16;

}  // namespace

TransitJsonWriter::TransitJsonWriter(std::ostream& out, const std::array<std::string, 7>& abbrev, double zone_hms)
    : out_(out), abbrev_(abbrev), zone_hms_(zone_hms), json_(text_, 2) {
    json_.begin_array();
}

void TransitJsonWriter::event(const CalendarEvent& e) {
    const CalendarMoment m = calendar_moment(e.jd, zone_hms_);
    json_.begin_object();
    json_.text("body", point_key(e.body));
    json_.text("point", point_key(e.point));
    json_.integer("kind", e.kind);
    json_.text("abbrev", abbrev_[size_t(e.kind - 1)]);
    json_.number("jd", e.jd);
    json_.text("date", m.date);
    json_.text("time", m.time);
    json_.boolean("retro", e.retro);
    json_.integer("pass", e.pass);
    json_.boolean("stationary", e.stationary);
    json_.number("orb_enter_jd", e.orb_enter_jd);  // null where not found
    json_.number("orb_leave_jd", e.orb_leave_jd);
    json_.end_object();
    flush_if_full();
}

void TransitJsonWriter::finish() {
    json_.end_array();
    text_ += '\n';
    out_ << text_;
    text_.clear();
    out_.flush();
}

void TransitJsonWriter::flush_if_full() {
    if (text_.size() < FLUSH_BYTES) return;
    out_ << text_;
    text_.clear();
}

}  // namespace orbi
