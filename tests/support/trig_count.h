#pragma once
// Counts the trigonometric calls a program makes, by interposition: including
// this header defines sin, cos, tan, atan, atan2, asin, acos and sincos in the
// program itself, so every call the linked computation makes lands here first,
// is counted while counting is on, and is passed on to the mathematical
// library found with dlsym(RTLD_NEXT). Include it in one source file of a
// program only.
#include <dlfcn.h>

#include <cstdint>
#include <cstdlib>

namespace orbi::test {

inline bool trig_counting = false;
inline std::uint64_t trig_calls = 0;

namespace trig_count_detail {

template <class F>
F real(const char* name) {
    static_assert(sizeof(F) == sizeof(void*));
    void* p = dlsym(RTLD_NEXT, name);
    if (p == nullptr) std::abort();
    return reinterpret_cast<F>(p);
}

using Fn1 = double (*)(double);
using Fn2 = double (*)(double, double);
using FnSinCos = void (*)(double, double*, double*);

// The library's own entries, looked up at their first call (which may come
// from another file's static initialisation, before this file's).
#define ORBI_REAL(type, name)                    \
    inline type real_##name() {                  \
        static const type f = real<type>(#name); \
        return f;                                \
    }
ORBI_REAL(Fn1, sin)
ORBI_REAL(Fn1, cos)
ORBI_REAL(Fn1, tan)
ORBI_REAL(Fn1, atan)
ORBI_REAL(Fn1, asin)
ORBI_REAL(Fn1, acos)
ORBI_REAL(Fn2, atan2)
ORBI_REAL(FnSinCos, sincos)
#undef ORBI_REAL

}  // namespace trig_count_detail
}  // namespace orbi::test

#define ORBI_COUNTED_1(name)                                     \
    extern "C" double name(double x) noexcept {                  \
        if (orbi::test::trig_counting) ++orbi::test::trig_calls; \
        return orbi::test::trig_count_detail::real_##name()(x);  \
    }
ORBI_COUNTED_1(sin)
ORBI_COUNTED_1(cos)
ORBI_COUNTED_1(tan)
ORBI_COUNTED_1(atan)
ORBI_COUNTED_1(asin)
ORBI_COUNTED_1(acos)
#undef ORBI_COUNTED_1
extern "C" double atan2(double y, double x) noexcept {
    if (orbi::test::trig_counting) ++orbi::test::trig_calls;
    return orbi::test::trig_count_detail::real_atan2()(y, x);
}
// The compiler joins a sine and a cosine of the same argument into one sincos;
// it counts as the two calls it stands for.
extern "C" void sincos(double x, double* s, double* c) noexcept {
    if (orbi::test::trig_counting) orbi::test::trig_calls += 2;
    orbi::test::trig_count_detail::real_sincos()(x, s, c);
}
