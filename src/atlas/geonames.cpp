/*
 * Turns the two source tables into input for the atlas writer. The region map has to be filled
 * first, because each place line looks up its region there under country code, dot and region
 * code. Lines are split into columns by position, and a line that fails a check is refused with
 * false alone, without a message.
 */
#include "atlas/geonames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <nlohmann/json.hpp>
#include <vector>

namespace orbi::atlas {

namespace {

// Empty parts are kept, since columns are found by number: "a,,b" gives "a", "" and "b", and an
// empty text gives one empty part.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find(separator, start);
        parts.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// The number must fill the whole text, so "" and "12x" fail. from_chars also reads "inf" and
// "nan", hence the test for a finite value.
bool degrees(const std::string& text, double limit, double& value) {
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && end == text.data() + text.size() && std::isfinite(value) &&
           std::fabs(value) <= limit;
}

}  // namespace

bool read_regions(std::istream& json, std::map<std::string, std::string>& regions, std::string& error) {
    // With exceptions off, broken JSON gives a discarded value, which is no array and so ends in
    // the same message.
    const nlohmann::json table = nlohmann::json::parse(json, nullptr, false);
    if (!table.is_array()) {
        error = "the region table is not a JSON array";
        return false;
    }
    for (const nlohmann::json& entry : table) {
        if (!entry.is_object() || !entry.contains("code") || !entry.contains("name") ||
            !entry["code"].is_string() || !entry["name"].is_string())
            continue;
        regions[entry["code"].get<std::string>()] = entry["name"].get<std::string>();
    }
    return true;
}

bool place_from_line(const std::string& line, const std::map<std::string, std::string>& regions,
                     PlaceInput& place) {
    std::string text = line;
    // A '\r' left from a CRLF line end would otherwise stick to the last column, which is the zone
    // when there are just 18.
    if (!text.empty() && text.back() == '\r') text.pop_back();
    const std::vector<std::string> f = split(text, '\t');
    if (f.size() < 18 || f[17].empty() || f[1].empty()) return false;
    // From here a refusal can leave the place partly filled; use it only after true.
    place = PlaceInput();
    const auto [id_end, id_ec] = std::from_chars(f[0].data(), f[0].data() + f[0].size(), place.id);
    if (id_ec != std::errc() || id_end != f[0].data() + f[0].size()) return false;
    if (!degrees(f[4], 90, place.lat) || !degrees(f[5], 180, place.lon)) return false;
    unsigned long long population = 0;
    // The result is not checked: an empty or unreadable population stays 0, and one beyond 32 bits
    // is capped below.
    std::from_chars(f[14].data(), f[14].data() + f[14].size(), population);
    place.population = static_cast<std::uint32_t>(std::min<unsigned long long>(population, 0xFFFFFFFFu));
    place.name = f[1];
    place.country = f[8];
    if (auto it = regions.find(f[8] + "." + f[10]); it != regions.end()) place.region = it->second;
    place.zone = f[17];
    place.names.push_back(f[2]);
    if (!f[3].empty())
        for (std::string& name : split(f[3], ',')) place.names.push_back(std::move(name));
    return true;
}

}  // namespace orbi::atlas
