// The host's clock: the date and the time of day, both from local time.
#include "platform/clock.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace orbi {

// Supplies the date and time of day from the host. system_date asks fixed_date first and turns to
// the local clock only when that gives an empty string. seconds_since_midnight ignores the
// override, so a fixed date still comes with the running time.
std::string fixed_date() {
    const char* today = std::getenv("ORBIMETER_TODAY");
    if (today == nullptr) return "";
    int day = 0, month = 0, year = 0, used = 0;
    // %n stores how many characters were read, so trailing text fails: "05.03.2024x" stops at 10,
    // where the x stands.
    if (std::sscanf(today, "%2d.%2d.%4d%n", &day, &month, &year, &used) != 3 || today[used] != '\0')
        return "";
    if (day < 1 || day > 31 || month < 1 || month > 12 || year < 0) return "";
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", month, day, year);
    return buf;
}

std::string system_date() {
    std::string fixed = fixed_date();
    if (!fixed.empty()) return fixed;
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char buf[48];
    std::snprintf(buf, sizeof buf, "%02d-%02d-%04d", local.tm_mon + 1, local.tm_mday, local.tm_year + 1900);
    return buf;
}

double seconds_since_midnight() {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::tm local{};
    localtime_r(&now.tv_sec, &local);
    return local.tm_hour * 3600.0 + local.tm_min * 60.0 + local.tm_sec + now.tv_nsec / 1e9;
}

}  // namespace orbi
