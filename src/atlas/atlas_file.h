#pragma once
// The atlas of the world's places: a file of our own format, made at build
// time from the GeoNames tables (tools/atlas_build) and mapped read-only by
// the program at its first search, which reads it where it lies.
//
// Layout (little-endian): a header of section offsets; the places, the most
// populous first (a place's number is its rank), 26 bytes
// each (GeoNames id, latitude and longitude in 1e-5 degrees, population, its
// name, country code, region and zone numbers); the region and zone tables;
// the names of every place (its own, and its Latin and Cyrillic alternate
// names) sorted by their search form (atlas/names.h), in blocks of
// NAMES_PER_BLOCK, each name stored as the bytes it shares with the one before
// in its block, the rest, and its place; the texts.
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/mapped_file.h"

namespace orbi::atlas {

constexpr std::size_t NAMES_PER_BLOCK = 32;
constexpr const char* ATLAS_FILE = "orbimeter.atlas";

struct PlaceInput {
    std::uint32_t id = 0;
    std::string name;
    double lat = 0, lon = 0;  // degrees, north and east positive
    std::uint32_t population = 0;
    std::string country;             // two letters
    std::string region;              // first-level region's name, or empty
    std::string zone;                // IANA zone name
    std::vector<std::string> names;  // alternate names (those the search keeps are kept)
};

// Collects the places and writes the atlas file.
class AtlasWriter {
public:
    void add(const PlaceInput& place);
    std::size_t places() const { return places_.size(); }
    // The whole file's bytes.
    std::string bytes() const;

private:
    struct Name {
        std::string key, text;
        std::uint32_t place;
    };
    std::vector<PlaceInput> places_;
    std::vector<Name> names_;
};

struct Place {
    std::uint32_t index = 0;  // within the atlas
    std::uint32_t id = 0;
    std::string_view name, country, region, zone;
    double lat = 0, lon = 0;
    std::uint32_t population = 0;
};

struct Match {
    Place place;
    std::string matched;  // the name of the place that the search matched
    bool whole = false;   // the whole name, not a prefix of it
};

class Atlas {
public:
    // The atlas file, mapped; nullptr with a message when it is missing or not an atlas.
    static std::unique_ptr<Atlas> open(const std::filesystem::path& file, std::string& error);

    std::size_t size() const { return place_count_; }
    Place place(std::uint32_t index) const;
    // The places with a name equal to `text` or beginning with it (case and
    // "ё" aside), whole names first, then by population; at most `limit`,
    // only of `country` where that is given.
    std::vector<Match> find(std::string_view text, std::size_t limit, std::string_view country = {}) const;

private:
    Atlas() = default;
    std::string_view text_at(std::uint32_t offset) const;

    MappedFile file_;
    std::string_view bytes_;
    std::uint32_t place_count_ = 0, block_count_ = 0, name_count_ = 0, region_count_ = 0, zone_count_ = 0;
    std::uint32_t places_at_ = 0, regions_at_ = 0, zones_at_ = 0, blocks_at_ = 0, names_at_ = 0,
                  texts_at_ = 0, names_end_ = 0;
};

// Where the program finds the atlas: ORBIMETER_ATLAS where set, else
// ../share/orbimeter from the program (installed), else beside it or one
// folder up (a build tree).
std::filesystem::path atlas_path();

// The program's atlas, opened at the first call; nullptr with the message
// when it cannot be had (ORBIMETER_ATLAS=none: the atlas switched off).
const Atlas* program_atlas(std::string& error);

}  // namespace orbi::atlas
