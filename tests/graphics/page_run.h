#pragma once
// A chart drawing under test: a session whose screen sink keeps a copy of
// every graphics page it is shown, and helpers that read pixels by window
// point.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <vector>

#include "astro/angles.h"
#include "platform/graphics/page.h"
#include "state/session.h"
#include "support/keys.h"
#include "support/reference.h"
#include "support/temp_dir.h"

namespace orbi::test {

// Keeps the last page shown, and the console rows 2-4 at each key asked for.
class PageKeeper : public ScreenSink {
public:
    void show(const Console&) override {}
    void show_page(const Console&, const GraphicsPage& page) override {
        last = page;
        ++shown;
    }
    std::optional<GraphicsPage> last;
    int shown = 0;
};

struct PageRun {
    explicit PageRun(std::string_view script = "") {
        load_reference_state(st);
        keys.push_script(script);
    }
    TempDir root;
    DataDir dir{root.path()};
    KeyQueue keys;
    PageKeeper sink;
    Console con{keys, &sink};
    ChartState st;
    Session s{st, con, dir};

    const GraphicsPage& page() const { return *sink.last; }
};

// A radix with equal houses from 0 degrees Aries, so that a longitude is its
// own angle on the screen wheel: 0 at the left, 90 at the bottom.
inline void equal_house_radix(ChartState& st, const std::vector<double>& lon) {
    st.operation = 1;
    for (int i = 1; i <= 12; ++i) {
        st.house_cusp[i][0] = (i - 1) * 30 * astro::RAD_PER_DEG;
        st.sign_cusp[i][0] = (i - 1) * 30;
    }
    for (int b = 0; b < BODIES; ++b) {
        st.body_lon[b][0] = b < int(lon.size()) ? lon[size_t(b)] : 0;
        st.body_retro[b][0] = " ";
    }
    st.title = "Радкс"_cp;
    st.subtitle = " <-карта"_cp;
    st.house_system_name = "Равн."_cp;
    st.houses_suffix = "<--дома"_cp;
    st.version_text = "2.1";
    std::string* t = st.data_text[0];
    t[F_SURNAME] = "Ivanov";
    t[F_FIRST_NAME] = "Ivan";
    t[F_DATE] = "12.04. 1994";
    t[F_TIME] = "14.3000";
    t[F_PLACE] = "Berlin";
    t[F_LAT] = "+52.3105";
    t[F_LON] = "-013.2400";
}

// Pixel values within `radius` pixels of a window point.
inline int count_near(const GraphicsPage& page, double x, double y, int value, int radius = 1) {
    const PixelPoint p = page.to_pixel(x, y);
    int n = 0;
    for (int dy = -radius; dy <= radius; ++dy)
        for (int dx = -radius; dx <= radius; ++dx) n += page.pixel(p.x + dx, p.y + dy) == value;
    return n;
}

// Pixels of one value in a box of pixels.
inline int count_in_box(const GraphicsPage& page, int x0, int y0, int w, int h, int value) {
    int n = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) n += page.pixel(x, y) == value;
    return n;
}

}  // namespace orbi::test
