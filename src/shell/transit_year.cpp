#include "shell/transit_year.h"

#include <algorithm>
#include <cmath>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "chart/chart_compute.h"
#include "chart/sky_calendar.h"
#include "entry/prompts.h"
#include "listings/listing_header.h"
#include "listings/print_listing.h"
#include "listings/printer_commands.h"
#include "paper/pdf_pages.h"
#include "paper/transit_picture.h"
#include "platform/cp866.h"
#include "platform/format.h"
#include "platform/pager.h"
#include "shell/page_heading.h"
#include "shell/time_charts.h"
#include "state/colors.h"

namespace orbi {

namespace {

// The list stands inside the frame, below the heading and the column names.
constexpr TextWindow LIST_WINDOW{7, 20, 3, 76};

std::string point_name(const ChartState& st, int point) { return st.body_name[size_t(point)]; }

// "dd.mm.yy" of a moment in the zone ("dd.mm.-yy" before the era), "--.--.--"
// where it is not known.
std::string short_date(double jd, double zone_hms) {
    if (!std::isfinite(jd)) return "--.--.--";
    const std::string d = calendar_moment(jd, zone_hms).date;
    return d.substr(0, 6) + (d[6] == '-' ? "-" : "") + d.substr(d.size() - 2);
}

// "Транзиты 01.01.2025 - 31.12.2025 (время пояса радикса)": the first and
// the last day listed; `short_zone` says "(пояс радикса)", to leave room for
// the mark beside it.
std::string list_title(const ChartState& st, const std::string& what, double from_jd, double to_jd,
                       bool short_zone = false) {
    return what + calendar_period(from_jd, to_jd, st.set_zone[0]) +
           (short_zone ? " (пояс радикса)"_cp : " (время пояса радикса)"_cp);
}

std::string column_names(const CalendarColumns& columns, YearContents contents = YearContents::Transits) {
    if (contents == YearContents::Sky)
        return "Дата"_cp + std::string(columns.date - 3, ' ') + "Время  Событие"_cp;
    return "Дата"_cp + std::string(columns.date - 3, ' ') +
           "Время  Планета  Асп. Радикс   R  Пр.  Орб: вход - выход"_cp;
}

// "Транзиты ", "Небо ", "Транзиты и небо ": the list's name before its period.
std::string contents_name(YearContents contents) {
    switch (contents) {
        case YearContents::Transits:
            return "Транзиты "_cp;
        case YearContents::Sky:
            return "Небо "_cp;
        case YearContents::Both:
            return "Транзиты и небо "_cp;
    }
    return "";
}

// The title on the screen: beside the classic mark the longer names keep
// their period and leave out the zone, so that the line ends inside the frame.
std::string screen_title(const ChartState& st, YearContents contents, double from_jd, double to_jd,
                         bool outside) {
    if (outside && contents == YearContents::Both)
        return contents_name(contents) + calendar_period(from_jd, to_jd, st.set_zone[0]);
    return list_title(st, contents_name(contents), from_jd, to_jd, outside || contents == YearContents::Both);
}

// The columns of a list of both: its dates as wide as the widest of either.
CalendarColumns year_columns(const ChartState& st, const std::vector<CalendarEvent>& events,
                             const std::vector<SkyEvent>& sky) {
    CalendarColumns columns = calendar_columns(st, events);
    for (const SkyEvent& e : sky)
        columns.date = std::max(columns.date, calendar_moment(e.jd, st.set_zone[0]).date.size());
    return columns;
}

std::string padded(std::string text, size_t width) {
    if (text.size() < width) text.resize(width, ' ');
    return text;
}

// A line of the printout, and the column names a page that begins with it
// starts with (none outside the lists).
struct PaperLine {
    std::string text;
    std::string heading;
};

// The list with a title line (and the mark of a classic period outside the
// years the theory holds, and the notes) and the column names, for paper.
void append_list(std::vector<PaperLine>& out, const std::string& title, const std::string& names,
                 const std::vector<std::string>& lines, bool outside,
                 const std::vector<std::string>& notes = {}) {
    out.push_back({"", ""});
    out.push_back({title, ""});
    if (outside) out.push_back({classic_years_mark(), ""});
    for (const std::string& note : notes) out.push_back({note, ""});
    out.push_back({"", ""});
    out.push_back({names, ""});
    for (const std::string& line : lines) out.push_back({line, names});
}

// The sky's events of the operation's year: ingresses, stations, phases and
// (with the precise ephemeris) eclipses.
std::vector<SkyEvent> year_sky(const ChartState& st, double from_jd, double to_jd) {
    SkyRequest r;
    r.from_jd = from_jd;
    r.to_jd = to_jd;
    std::vector<SkyEvent> out;
    sky_calendar(ephemeris_of(st.ephemeris), r, [&](const SkyEvent& e) { out.push_back(e); });
    return out;
}

// The picture of the year: its rows, and the sky along the bottom when it was chosen.
TransitPictureRequest year_picture(YearContents contents, double from_jd, double to_jd, bool outside) {
    TransitPictureRequest r;
    r.from_jd = from_jd;
    r.to_jd = to_jd;
    r.transits = contents != YearContents::Sky;
    r.with_sky = contents != YearContents::Transits;
    r.outside_classic_years = outside;
    return r;
}

// TRANSITS.svg, for the screen; false when it cannot be written.
bool write_year_picture(Session& s, const TransitPictureRequest& r, const std::vector<CalendarEvent>& events,
                        const std::vector<SkyEvent>& sky) {
    std::string error;
    return s.dir.write_output(TRANSIT_PICTURE_FILE, transit_picture(s.st, r, events, sky), error);
}

// TRANSITS.pdf, the picture on A4 pages for paper; false when it cannot be
// drawn or written.
bool write_year_pages(Session& s, const TransitPictureRequest& r, const std::vector<CalendarEvent>& events,
                      const std::vector<SkyEvent>& sky) {
    std::string pdf, error;
    return paper::draw_svg_pdf(transit_picture_pages(s.st, r, events, sky), pdf, error) &&
           s.dir.write_output(TRANSIT_PAGES_FILE, pdf, error);
}

// Lines of a printed page: eleven inches at six lines an inch, which every
// printer type's line spacing puts inside the printable area of the fan-fold
// sheet (its PDF page holds 68 such lines).
constexpr size_t PAGE_LINES = 66;

// The lines the listing header takes on paper, measured from its bytes.
size_t header_lines(Session& s, int printer) {
    const auto commands = printer_commands(printer, true);
    if (!commands) return 0;
    std::string bytes;
    ListingOutput out(s, bytes, *commands);
    listing_header(out);
    size_t lines = 0;
    for (size_t at = bytes.find("\r\n"); at != std::string::npos; at = bytes.find("\r\n", at + 2)) ++lines;
    return lines;
}

// The printout in pages of PAGE_LINES lines below the header on the first:
// each later page begins with a form feed, and inside a list with its
// column names.
std::vector<std::string> paged(const std::vector<PaperLine>& lines, size_t first_page_lines) {
    std::vector<std::string> out;
    size_t room = first_page_lines;
    for (const PaperLine& line : lines) {
        if (room == 0) {
            room = PAGE_LINES;
            if (!line.heading.empty()) {
                out.push_back("\f" + line.heading);
                --room;
                out.push_back(line.text);
            } else {
                out.push_back("\f" + line.text);
            }
        } else {
            out.push_back(line.text);
        }
        --room;
    }
    return out;
}

}  // namespace

CalendarColumns calendar_columns(const ChartState& st, const std::vector<CalendarEvent>& events) {
    const double zone = st.set_zone[0];
    CalendarColumns c;
    for (const CalendarEvent& e : events) {
        c.date = std::max(c.date, calendar_moment(e.jd, zone).date.size());
        c.orb_date = std::max(
            {c.orb_date, short_date(e.orb_enter_jd, zone).size(), short_date(e.orb_leave_jd, zone).size()});
    }
    return c;
}

std::string calendar_line(const ChartState& st, const CalendarEvent& e, const CalendarColumns& columns) {
    const double zone = st.set_zone[0];
    const CalendarMoment m = calendar_moment(e.jd, zone);
    std::string line = padded(m.date, columns.date) + " " + m.time + "  " + point_name(st, e.body) + "  " +
                       st.aspect_abbrev[size_t(e.kind - 1)] + "  " + point_name(st, e.point) + "  " +
                       (e.retro ? "R" : " ") + "  " + padded(std::to_string(e.pass), 2) + "   " +
                       padded(short_date(e.orb_enter_jd, zone), columns.orb_date) + " - " +
                       padded(short_date(e.orb_leave_jd, zone), columns.orb_date);
    if (e.stationary) line += " стац."_cp;
    return line;
}

std::string sky_list_line(const ChartState& st, const SkyEvent& e, const CalendarColumns& columns) {
    const CalendarMoment m = calendar_moment(e.jd, st.set_zone[0]);
    return padded(m.date, columns.date) + " " + m.time + "  " + sky_summary(st, e);
}

std::vector<std::string> year_lines(const ChartState& st, const std::vector<CalendarEvent>& events,
                                    const std::vector<SkyEvent>& sky) {
    const CalendarColumns columns = year_columns(st, events, sky);
    std::vector<std::string> lines;
    size_t t = 0, k = 0;
    while (t < events.size() || k < sky.size()) {
        if (k < sky.size() && (t == events.size() || sky[k].jd < events[t].jd))
            lines.push_back(sky_list_line(st, sky[k++], columns));
        else
            lines.push_back(calendar_line(st, events[t++], columns));
    }
    if (lines.empty()) lines.push_back("Нет событий."_cp);
    return lines;
}

std::vector<std::string> calendar_lines(const ChartState& st, const std::vector<CalendarEvent>& events) {
    const CalendarColumns columns = calendar_columns(st, events);
    std::vector<std::string> lines;
    for (const CalendarEvent& e : events) lines.push_back(calendar_line(st, e, columns));
    if (lines.empty()) lines.push_back("Нет событий."_cp);
    return lines;
}

std::vector<CalendarEvent> year_calendar(ChartState& st, double from_jd, double to_jd, CalendarSky sky) {
    CalendarRequest r;
    r.from_jd = from_jd;
    r.to_jd = to_jd;
    r.sky = sky;
    compute_julian_day(st, 0);
    r.birth_jd = st.jd;
    return transit_calendar(ephemeris_of(st.ephemeris), radix_points(st), st.orb_table, r);
}

double year_start(const ChartState& st) {
    return astro::day_number(st.set_day[2], st.set_month[2], st.set_year[2]) +
           astro::sexa_to_dec(st.set_zone[0]) / 24;
}

double birth_day_start(const ChartState& st) {
    return astro::day_number(st.set_day[0], st.set_month[0], st.set_year[0]) +
           astro::sexa_to_dec(st.set_zone[0]) / 24;
}

double year_end(const ChartState& st) {
    return astro::day_number(st.set_day[2], st.set_month[2], st.set_year[2] + 1) +
           astro::sexa_to_dec(st.set_zone[0]) / 24;
}

void transit_year(Session& s) {
    ChartState& st = s.st;
    st.slot = 0;
    // The year begins at 0 h of its first day, whatever the clock time of
    // the reference form: the form offers that hour.
    st.data_text[2][F_TIME] = "00.0000";
    enter_reference_data(s);
    const std::string choice = ask_key(s, "Транзиты, небо или оба? (t/s/b)"_cp, "t", "tsb");
    const YearContents contents = choice == "s"   ? YearContents::Sky
                                  : choice == "b" ? YearContents::Both
                                                  : YearContents::Transits;
    thinking(s, false);
    compute_julian_day(st, 2);
    const double from_jd = year_start(st);
    const double to_jd = year_end(st);
    st.data_set = 0;
    st.chart_label = to_cp866("Карта1");
    compute_julian_day(st, 0);
    const std::vector<CalendarEvent> events = contents == YearContents::Sky
                                                  ? std::vector<CalendarEvent>{}
                                                  : year_calendar(st, from_jd, to_jd, CalendarSky::Transits);
    const std::vector<SkyEvent> sky =
        contents == YearContents::Transits ? std::vector<SkyEvent>{} : year_sky(st, from_jd, to_jd);
    CalendarRequest period;
    period.from_jd = from_jd;
    period.to_jd = to_jd;
    const bool outside = calendar_outside_classic_years(st.ephemeris, period);
    std::vector<std::string> notes;
    if (contents != YearContents::Transits && !sky_has_eclipses(st.ephemeris))
        notes.push_back(sky_eclipse_note());
    const std::vector<std::string> listed = year_lines(st, events, sky);
    std::vector<std::string> lines = notes;
    lines.insert(lines.end(), listed.begin(), listed.end());
    const std::string names = column_names(year_columns(st, events, sky), contents);

    show_chart_heading(s);
    if (outside) {
        // The mark of the position page, with the title after it.
        s.con.locate(5, 3);
        s.con.print(classic_years_mark());
        s.con.locate(5, 30);
    } else {
        s.con.locate(5, 20);
    }
    s.con.print(screen_title(st, contents, from_jd, to_jd, outside));
    normal_colors(s);
    s.con.locate(6, 3);
    s.con.print(names);
    // The first page stays on the screen behind the print question.
    for (int r = 0; r <= LIST_WINDOW.bottom - LIST_WINDOW.top && r < int(lines.size()); ++r) {
        s.con.locate(LIST_WINDOW.top + r, LIST_WINDOW.left);
        s.con.print(lines[size_t(r)].substr(0, size_t(LIST_WINDOW.width)));
    }
    std::string pager_name = contents_name(contents);
    pager_name.pop_back();
    show_text_lines(s.con, lines, pager_name, LIST_WINDOW);

    // The picture is the year's whatever becomes of the paper: the main menu
    // names it after the printout's pages, or alone.
    const TransitPictureRequest picture = year_picture(contents, from_jd, to_jd, outside);
    std::string files = write_year_picture(s, picture, events, sky) ? TRANSIT_PICTURE_FILE
                                                                    : TRANSIT_PICTURE_FILE + " не записан"_cp;
    st.menu_notice = "Рисунок года: "_cp + files + " (в каталоге данных)"_cp;
    if (ask_key(s, "Печатать? (j/n)"_cp, "n", "jn") != "j") return;
    bool with_progressions =
        contents != YearContents::Sky && ask_key(s, "С прогрессиями? (j/n)"_cp, "n", "jn") == "j";
    // Progressions from the birth moment on: a year that begins before the
    // birth day is printed without them, and row 25 says so.
    CalendarRequest progressions = period;
    progressions.sky = CalendarSky::Progressions;
    progressions.birth_jd = st.jd;
    if (with_progressions && !progressions_from_birth(progressions, birth_day_start(st))) {
        with_progressions = false;
        normal_colors(s);
        s.con.locate(25, 1);
        s.con.print(text_head("Год начинается раньше даты рождения "_cp + st.data_text[0][F_DATE] +
                                  ": прогрессии не печатаются"_cp + std::string(79, ' '),
                              79));
        wait_key(s);
    }
    normal_colors(s);
    s.con.locate(22, 8);
    s.con.print("Прошу подождать!                   "_cp);
    std::vector<PaperLine> paper;
    append_list(paper, list_title(st, contents_name(contents), from_jd, to_jd), names, listed, outside,
                notes);
    if (with_progressions) {
        const std::vector<CalendarEvent> progressed =
            year_calendar(st, progressions.from_jd, to_jd, CalendarSky::Progressions);
        append_list(paper, list_title(st, "Прогрессии "_cp, from_jd, to_jd),
                    column_names(calendar_columns(st, progressed)), calendar_lines(st, progressed),
                    calendar_outside_classic_years(st.ephemeris, progressions));
    }
    // On paper the picture is its A4 pages.
    files += write_year_pages(s, picture, events, sky) ? ", .pdf"
                                                       : ", "_cp + TRANSIT_PAGES_FILE + " не записан"_cp;
    st.menu_notice = "Рисунок года: "_cp + files + " (в каталоге данных)"_cp;
    std::string pages;
    const size_t first_page = PAGE_LINES - std::min(PAGE_LINES - 1, header_lines(s, st.printer));
    if (print_text_listing(s, paged(paper, first_page), st.printer, &pages)) {
        s.con.locate(22, 8);
        s.con.print("готово!                         "_cp);
        // The main menu says where the paper and the picture went.
        st.menu_notice = print_notice(s.dir, pages) + "; " + files;
    }
}

}  // namespace orbi
