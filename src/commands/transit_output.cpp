/*
 * Writes a transit or progression calendar as JSON, iCalendar, SVG or PDF. The two writer classes
 * take one event per call and need a closing finish(): the JSON one gathers text and sends it in
 * blocks, the other hands its events to an IcsWriter. The picture first collects its events into
 * lists, since the drawing takes them whole.
 */
#include "commands/transit_output.h"

#include <cinttypes>
#include <cmath>
#include <cstdio>

#include "chart/date_texts.h"
#include "chart/sky_calendar.h"
#include "chart/transit_texts.h"
#include "paper/pdf_pages.h"
#include "paper/transit_picture.h"
#include "platform/cp866.h"

namespace orbi {

namespace {

// Text written to the stream once this much has gathered.
constexpr size_t FLUSH_BYTES = 1 << 16;

}  // namespace

// json_ writes into text_, so text_ must stay declared before it in the class. Opening the array
// here means that a calendar without events still ends as a valid array.
TransitJsonWriter::TransitJsonWriter(std::ostream& out, const std::array<std::string, 7>& abbrev,
                                     double zone_hms)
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

// Sends what is still below the flush threshold; without this call the last events and the closing
// bracket would be lost.
void TransitJsonWriter::finish() {
    json_.end_array();
    text_ += '\n';
    out_ << text_;
    text_.clear();
    out_.flush();
}

// The limit is 65536 bytes and is tested after a whole event, so the text may pass it by part of
// one event before it goes out.
void TransitJsonWriter::flush_if_full() {
    if (text_.size() < FLUSH_BYTES) return;
    out_ << text_;
    text_.clear();
}

std::string radix_tag(const RadixPoints& points) {
    // FNV-1a over the points in millionths of a degree.
    uint64_t h = 14695981039346656037ull;
    for (double p : points) {
        // Rounding keeps tiny differences in a computed point from changing the tag: 123.4567891
        // becomes 123456789. The shifts below feed the bytes lowest first, whatever the machine's
        // byte order.
        const int64_t v = std::llround(p * 1e6);
        for (int b = 0; b < 8; ++b) {
            h ^= uint64_t(v >> (8 * b)) & 0xFF;
            h *= 1099511628211ull;
        }
    }
    char text[24];
    // The low 48 bits give exactly 12 hex digits, zero-padded. The tag is part of the UIDs, so
    // another width or hash would make a repeated export look like new events.
    std::snprintf(text, sizeof text, "%012" PRIx64, uint64_t(h & 0xFFFFFFFFFFFFull));
    return text;
}

// The state is held by reference and must outlive the writer; of the points only their tag is
// kept.
TransitIcsWriter::TransitIcsWriter(std::ostream& out, const ChartState& st, const RadixPoints& points,
                                   CalendarSky sky, double stamp_jd)
    : st_(st),
      sky_(sky),
      radix_tag_(radix_tag(points)),
      ics_(out, sky == CalendarSky::Progressions ? "ORBIMETER: прогрессии" : "ORBIMETER: транзиты",
           stamp_jd) {}

// A first pass has no suffix and the second gets "-p2", as in
// "transit-BODY-4-POINT-p2-20250320-TAG@orbimeter". The day is in universal time, while the note
// below uses the zone of slot 0.
void TransitIcsWriter::event(const CalendarEvent& e) {
    const bool progressed = sky_ == CalendarSky::Progressions;
    IcsEvent out;
    out.uid = std::string(progressed ? "progressed-" : "transit-") + point_key(e.body) + "-" +
              std::to_string(e.kind) + "-" + point_key(e.point) +
              (e.pass > 1 ? "-p" + std::to_string(e.pass) : "") + "-" + ics_time(e.jd).substr(0, 8) + "-" +
              radix_tag_ + "@orbimeter";
    out.jd = e.jd;
    const std::string summary = single_spaced(to_utf8(transit_summary(st_, e)));
    out.summary = progressed ? "Прогр. " + summary : summary;
    const CalendarMoment m = calendar_moment(e.jd, st_.set_zone[0]);
    out.description = m.date + " " + m.time + " (время пояса радикса) " + summary + "\n" +
                      to_utf8(orb_window_text(e, st_.set_zone[0]));
    ics_.event(out);
}

void TransitIcsWriter::finish() { ics_.finish(); }

void write_transits_ics(std::ostream& out, std::ostream& err, Ephemeris& eph, const ChartState& st,
                        const CalendarRequest& r, int threads) {
    // The tag and the search use the same points, so the UIDs name the radix the events were found
    // for.
    const RadixPoints points = radix_points(st);
    TransitIcsWriter ics(out, st, points, r.sky, ics_now_jd());
    transit_calendar(eph, points, st.orb_table, r, threads, [&](const CalendarEvent& e) { ics.event(e); });
    ics.finish();
    if (ics.left_out() > 0)
        err << "orbimeter transits: warning: " << ics_left_out_warning(ics.left_out()) << '\n';
}

bool write_transits_picture(std::ostream& out, Ephemeris& eph, const ChartState& st, const CalendarRequest& r,
                            int threads, bool with_sky, bool pages, std::string& error) {
    std::vector<CalendarEvent> events;
    transit_calendar(eph, radix_points(st), st.orb_table, r, threads,
                     [&](const CalendarEvent& e) { events.push_back(e); });
    std::vector<SkyEvent> sky;
    if (with_sky) {
        // Only the period is set; the other fields keep the defaults of SkyRequest.
        SkyRequest s;
        s.from_jd = r.from_jd;
        s.to_jd = r.to_jd;
        sky_calendar(eph, s, [&](const SkyEvent& e) { sky.push_back(e); });
    }
    TransitPictureRequest picture;
    picture.from_jd = r.from_jd;
    picture.to_jd = r.to_jd;
    picture.progressed = r.sky == CalendarSky::Progressions;
    picture.with_sky = with_sky;
    // Set when either the period or the radix itself, slot 0, lies outside the classic years.
    picture.outside_classic_years = calendar_outside_classic_years(st.ephemeris, r) || st.outside_years[0];
    if (pages) {
        std::string pdf;
        // The document is built in memory first, so a failure returns false with nothing written
        // to out.
        if (!paper::draw_svg_pdf(transit_picture_pages(st, picture, events, sky), pdf, error)) return false;
        out << pdf;
    } else {
        out << transit_picture(st, picture, events, sky);
    }
    out.flush();
    return true;
}

}  // namespace orbi
