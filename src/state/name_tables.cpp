// The fixed tables of the program: body, aspect, sign and weekday names and the
// orbs of the aspect computation. They are loaded once at start-up.
#include "state/name_tables.h"

#include "platform/cp866.h"

namespace orbi {

namespace {

// Orbs in degrees. Rows: bodies 0-11 (11 stands for the ascendant while the
// aspects are computed). Columns: conjunction, opposition, trine, square,
// sextile, quincunx, semi-sextile.
constexpr float ORBS[12][7] = {
    {9, 9, 8, 6, 5, 5, 3},     // Sun
    {9, 9, 8, 6, 5, 5, 3},     // Moon
    {7, 7, 6, 5, 4, 4, 2},     // Mercury
    {7, 7, 6, 5, 4, 4, 2},     // Venus
    {6, 6, 5, 4, 3, 3, 1.5f},  // Mars
    {7, 7, 6, 5, 4, 4, 2},     // Jupiter
    {6, 6, 5, 4, 3, 3, 1.5f},  // Saturn
    {5, 5, 4, 3, 2, 2, 1},     // Uranus
    {5, 5, 4, 3, 2, 2, 1},     // Neptune
    {5, 5, 4, 3, 2, 2, 1},     // Pluto
    {5, 5, 4, 3, 2, 2, 1},     // node
    {5, 5, 4, 3, 2, 2, 1},     // ascendant
};

}  // namespace

void load_name_tables(ChartState& st) {
    st.mod_base = 360;

    // The texts in the program's code page, converted once for every chart after.
    struct Tables {
        std::string bodies[13], aspects[7], signs[12], days[7];
    };
    static const Tables cp = [] {
        const char* bodies[13] = {"Солнце ", "Луна   ", "Меркур.", "Венера ", "Марс   ", "Юпитер ", "Сатурн ",
                                  "Уран   ", "Нептун ", "Плутон ", "Узлы   ", "AC     ", "MC     "};
        const char* aspects[7] = {"Сое", "Hal", "Сек", "Ква", "Трн", "Кви", "Опп"};
        const char* signs[12] = {"Овн", "Тел", "Бли", "Рак", "Лев", "Дев",
                                 "Вес", "Ско", "Стр", "Коз", "Вод", "Рыб"};
        const char* days[7] = {"Воскрес.  ", "Понед.    ", "Вторник   ", "Среда     ",
                               "Четверг   ", "Пятница   ", "Суббота   "};
        Tables t;
        for (int i = 0; i < 13; ++i) t.bodies[i] = to_cp866(bodies[i]);
        for (int i = 0; i < 7; ++i) t.aspects[i] = to_cp866(aspects[i]);
        for (int i = 0; i < 12; ++i) t.signs[i] = to_cp866(signs[i]);
        for (int i = 0; i < 7; ++i) t.days[i] = to_cp866(days[i]);
        return t;
    }();
    for (int i = 0; i < 13; ++i) st.body_name[size_t(i)] = cp.bodies[i];
    st.body_name[13].clear();
    for (int i = 0; i < 7; ++i) st.aspect_abbrev[size_t(i)] = cp.aspects[i];
    for (int i = 0; i < 12; ++i) st.sign_abbrev[size_t(i)] = cp.signs[i];
    for (int i = 0; i < 7; ++i) st.weekday_name[size_t(i)] = cp.days[i];

    for (int i = 0; i < 12; ++i)
        for (int j = 0; j < 7; ++j) st.orb_table[i][j] = ORBS[i][j];
}

}  // namespace orbi
