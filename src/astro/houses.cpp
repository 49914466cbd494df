#include "astro/houses.h"

namespace orbi::astro {

// Placeholders until the house systems land.
Houses compute_houses(double, double, double, int) {
    Houses h{};
    h.system = PORPHYRY;
    return h;
}
const char* house_system_name(int) { return "Кох "; }

}  // namespace orbi::astro
