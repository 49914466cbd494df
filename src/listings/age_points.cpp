#include "listings/age_points.h"

#include <cmath>
#include <memory>

#include "astro/angles.h"
#include "astro/calendar.h"
#include "listings/listing_header.h"
#include "platform/cp866.h"
#include "platform/files.h"
#include "platform/format.h"
#include "state/operations.h"

namespace orbi {

namespace {

using astro::INT;

// Aspect kind index (0 conjunction ... 6 opposition) by the distance of two
// sectors, index = sector of the point - sector of the age point + 11.
constexpr int KIND_BY_SECTORS[23] = {1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1, 0, 1, 2, 3, 4, 5, 6, 5, 4, 3, 2, 1};

// Event codes of the records.
constexpr int CODE_CUSP = 7, CODE_INVERT = 8, CODE_LOW = 9, CODE_SIGN = 20;
constexpr int NODE_POINT_VALUE = 13;
constexpr int ROWS_PER_COLUMN = 57, COLUMNS = 6;
// A house of the age point lasts six years.
constexpr double DAYS_PER_HOUSE = 2191.5;

// Record layout: field, offset, width.
constexpr size_t OFF_NUMBER = 0;  // 2 bytes: year, or day of the month
constexpr size_t OFF_TEXT = 2;    // 3 bytes: " / ", " u " or the month
constexpr size_t OFF_CODE = 5;    // 2 bytes: event code
constexpr size_t OFF_VALUE = 7;   // 2 bytes: age, body, house or sign

int wrap_house(int h) { return ((h - 1) % 12 + 12) % 12 + 1; }

// Removes the scratch file when the listing ends, however it ends.
struct ScratchFile {
    DataDir& dir;
    std::unique_ptr<RecordFile> file;
    explicit ScratchFile(DataDir& d) : dir(d) {}
    ~ScratchFile() {
        if (file) file->close();
        dir.remove_file(AGE_POINT_FILE);
    }
};

class AgePointListing {
public:
    AgePointListing(ListingOutput& out, char letter, RecordFile& file)
        : out_(out), st_(out.session().st), letter_(letter), file_(file) {}
    bool write(std::string& error);

private:
    void put();
    void event(double days, int code, int value);
    std::string record(int n) const;
    void table();
    void cell(const std::string& rec, int c);

    ListingOutput& out_;
    ChartState& st_;
    char letter_;
    RecordFile& file_;
    std::string buffer_ = std::string(AGE_POINT_RECORD, '\0');  // the record as last written
    std::string records_text_;                                  // every record, written to the file in one go
    int records_ = 0;
    int last_year_ = 0;
};

void AgePointListing::put() {
    ++records_;
    records_text_ += buffer_;
}

// Record n (from 1) as the file has it; zero bytes past its end.
std::string AgePointListing::record(int n) const {
    if (n < 1 || n > records_) return std::string(AGE_POINT_RECORD, '\0');
    return records_text_.substr(size_t(n - 1) * AGE_POINT_RECORD, AGE_POINT_RECORD);
}

void AgePointListing::event(double days, int code, int value) {
    const astro::CalendarDate d = astro::julian_day_to_date(listing_base_day(st_) + days);
    if (d.year != last_year_) {
        last_year_ = d.year;
        // A new year inside a column gets an empty line before it.
        if (records_ % ROWS_PER_COLUMN != 0) {
            buffer_.replace(OFF_TEXT, 3, " u ");
            put();
        }
        put_int16(buffer_, OFF_NUMBER, int16_t(d.year));
        buffer_.replace(OFF_TEXT, 3, " / ");
        put_int16(buffer_, OFF_VALUE, int16_t(d.year - st_.set_year[0]));
        put();
    }
    put_int16(buffer_, OFF_NUMBER, int16_t(d.day));
    buffer_.replace(OFF_TEXT, 3, month_abbrev(d.month));
    put_int16(buffer_, OFF_CODE, int16_t(code));
    put_int16(buffer_, OFF_VALUE, int16_t(value));
    put();
}

void AgePointListing::cell(const std::string& rec, int c) {
    if (out_.printing()) {
        out_.spc(c == 0 ? 0 : c == 3 ? 5 : 3);
    } else {
        static const int COLUMN_AT[COLUMNS] = {1, 14, 27, 43, 56, 69};
        out_.session().con.locate(out_.session().con.cursor_row(), COLUMN_AT[c]);
    }
    const int number = get_int16(rec, OFF_NUMBER);
    const std::string text = rec.substr(OFF_TEXT, 3);
    const int code = get_int16(rec, OFF_CODE);
    const int value = get_int16(rec, OFF_VALUE);
    if (number == 0 || text == " u ") {
        out_.spc(10);
    } else if (text == " / ") {
        if (out_.printing()) out_.text(out_.command(5));
        // A birth in the last years the form takes runs past 9999.
        out_.text(format_fitting("#### / ", number));
        out_.number("###", value);
        if (out_.printing()) out_.text(out_.command(6));
    } else {
        out_.number("## ", number);
        out_.text(text + " ");
        if (code == CODE_SIGN) {
            out_.sign_symbol(value);
            out_.text(" ");
        } else if (code >= CODE_CUSP && code <= CODE_LOW) {
            out_.text(code == CODE_CUSP ? "S" : code == CODE_INVERT ? "I" : "T");
            out_.number("##", value);
        } else {
            out_.aspect_symbol(code);
            if (value == 11) {
                out_.text(" G");
            } else if (value == NODE_POINT_VALUE) {
                out_.text(" A");
            } else {
                out_.text(" ");
                out_.body_symbol(value);
            }
        }
    }
}

void AgePointListing::table() {
    if (out_.printing())
        out_.empty_line();
    else
        out_.session().con.locate(12, 1);
    for (int r = 1; r <= ROWS_PER_COLUMN; ++r) {
        for (int c = 0; c < COLUMNS; ++c) cell(record(ROWS_PER_COLUMN * c + r), c);
        out_.line_end();
        if (r == 12 || r == 35) out_.screen_wait();
    }
}

bool AgePointListing::write(std::string& error) {
    // 1. Heading.
    out_.empty_line();
    const std::string p = "В О З Р А С Т Н Ы Е  ПРОГРЕССИИ     "_cp;
    const bool radix = letter_ == 'r';
    if (st_.operation == OP_LOCAL_HOUSES)
        out_.text(radix ? std::string(9, ' ') + p + "   МЕСТНЫЕ ДОМА        "_cp
                        : p + "O R T S M O N D K N O T E N H O R O S K O P");
    else
        out_.text(radix ? std::string(8, ' ') + p + "        Р А Д И К С      "_cp
                        : std::string(3, ' ') + p + "Л У Н Н Ы Й  Г О Р О С К О П       "_cp);
    out_.line_end();

    // 2. The points by their offset within the sector; equal offsets keep their order.
    const AgePoints pts = age_point_positions(st_, letter_);
    int order[26], sector[26];
    double offset[26];
    for (int k = 0; k < 26; ++k) {
        order[k] = k;
        sector[k] = int(INT(pts.pos[k] / 30));
        offset[k] = pts.pos[k] - 30 * sector[k];
    }
    for (int a = 1; a < 26; ++a) {
        const int k = order[a];
        int b = a - 1;
        for (; b >= 0 && offset[order[b]] > offset[k]; --b) order[b + 1] = order[b];
        order[b + 1] = k;
    }

    // 3. Events, sector by sector.
    const int dir = radix ? 1 : -1;
    double K[13];
    const double N = st_.body_lon[10][0];
    for (int i = 1; i <= 12; ++i)
        K[i] = radix ? st_.house_cusp[i][0] : astro::reduce_360(30.0 * (i - 1) + N) * astro::RAD_PER_DEG;
    const int first_sign = dir + int(INT(K[1] * astro::DEG_PER_RAD / 30));
    double limit = 0, previous = 0;
    int house = 0;
    for (int h = 0; h <= 11; ++h) {
        for (int n = 0; n < 26; ++n) {
            const int k = order[n];
            const double x = 30.0 * h + offset[k];
            while (x >= limit && house < 12) {
                previous = limit;
                ++house;
                event((house - 1) * DAYS_PER_HOUSE, CODE_CUSP, house);
                limit = house == 12 ? 360 : astro::reduce_360((K[house + 1] - K[1]) * astro::DEG_PER_RAD);
            }
            // Invert points, low points and the node point count once in each half of the circle.
            if (k >= 13 && h % 6 != sector[k]) continue;
            const double span = astro::reduce_360(limit - previous);
            const double phi = span > 0 ? astro::reduce_360(x - previous) / span : 0.0;
            const double days = ((house - 1) + phi) * DAYS_PER_HOUSE;
            int code = 0, value = 0;
            if (k <= 11 || k == 25) {
                code = KIND_BY_SECTORS[sector[k] - h + 11];
                value = k == 25 ? NODE_POINT_VALUE : k;
            } else if (k == 12) {
                code = CODE_SIGN;
                value = dir * h + first_sign;
                if (value > 11) value -= 12;
                if (value < 0) value += 12;
            } else {
                code = k <= 18 ? CODE_INVERT : CODE_LOW;
                value = house;
            }
            event(days, code, value);
        }
    }

    // 4. The file, written in one go; it stays while the table is up.
    if (!file_.put_records(1, records_text_, error)) return false;

    // 5-6. The table; records beyond 342 stay in the file only.
    table();
    if (out_.printing())
        for (int k = 0; k < 4; ++k) out_.empty_line();
    return true;
}

}  // namespace

AgePoints age_point_positions(const ChartState& st, char letter) {
    const bool radix = letter == 'r';
    const double golden = golden_ratio();
    const double N = st.body_lon[10][0];
    const double asc = st.house_cusp[1][0] * astro::DEG_PER_RAD;
    double K[13];
    for (int i = 1; i <= 12; ++i)
        K[i] = radix ? st.house_cusp[i][0] : astro::reduce_360(30.0 * (i - 1) + N) * astro::RAD_PER_DEG;
    AgePoints p;
    for (int b = 0; b <= 11; ++b)
        p.pos[b] =
            radix ? astro::reduce_360(st.body_lon[b][0] - asc) : astro::reduce_360(N - st.body_lon[b][0]);
    if (!radix) p.pos[10] = astro::reduce_360(N - asc);
    p.pos[12] = radix ? 360 - K[1] * astro::DEG_PER_RAD : K[1] * astro::DEG_PER_RAD;
    for (int k = 1; k <= 6; ++k) {
        const double w = astro::reduce_2pi(K[k + 1] - K[k]);
        p.pos[12 + k] = astro::reduce_360((K[k] - K[1] + (1 - golden) * w) * astro::DEG_PER_RAD);
        p.pos[18 + k] = astro::reduce_360((K[k] - K[1] + golden * w) * astro::DEG_PER_RAD);
    }
    // The node point, from the radix node and cusps; cusp numbers past 12
    // continue with 1, 2, ...
    double C[13];
    for (int i = 1; i <= 12; ++i) C[i] = st.house_cusp[i][0] * astro::DEG_PER_RAD;
    int m = 1;
    while (m < 12 && astro::reduce_360(N - C[wrap_house(m + 1)]) - 30 * m > 0) ++m;
    m -= 1;
    const double e = astro::reduce_360((N - C[wrap_house(m + 1)]) - 30 * m);
    const double v = astro::reduce_360(C[wrap_house(m + 2)] - C[wrap_house(m + 1)]);
    const double t = DAYS_PER_HOUSE * e / (v + 30);
    double node = astro::reduce_360(N - asc) - (m + t / DAYS_PER_HOUSE) * 30;
    if (!radix) node = (N - asc) - node;
    // Every point lies in one of the twelve sectors.
    p.pos[25] = astro::reduce_360(node);
    // 360 itself (the zodiac beginning at an ascendant of 0) is sector 0.
    for (double& x : p.pos)
        if (!std::isfinite(x) || x >= 360 || x < 0) x = std::isfinite(x) ? astro::reduce_360(x) : 0.0;
    return p;
}

bool age_progressions(ListingOutput& out, char letter, std::string& error) {
    DataDir& dir = out.session().dir;
    ScratchFile scratch(dir);
    // Records of an old file of that name would show up past the new ones.
    dir.remove_file(AGE_POINT_FILE);
    scratch.file = std::make_unique<RecordFile>(dir, AGE_POINT_FILE, AGE_POINT_RECORD);
    if (!scratch.file->open(error)) return false;
    return AgePointListing(out, letter, *scratch.file).write(error);
}

}  // namespace orbi
