/*
 * Writes and reads a one-file index of places that finds them by the beginning of a name.
 * AtlasWriter gathers places and their names, then lays out header, place records, region and zone
 * tables, block offsets, front-coded names and pooled texts. Atlas::open checks that these
 * sections fit together before the object is handed out, and place and find then decode straight
 * from the file's bytes. Writer and reader share the field widths and two orders: places by
 * falling population and names by search key. find needs both, since it searches the names by
 * halves and uses a place's number as its rank.
 */
#include "atlas/atlas_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <set>

#include "atlas/names.h"

namespace orbi::atlas {

namespace {

constexpr char MAGIC[8] = {'O', 'R', 'B', 'A', 'T', 'L', 'S', '1'};
constexpr std::size_t HEADER_FIELDS = 12;
// 8 bytes of magic and 12 fields of 4 bytes: the first place record starts at byte 56.
constexpr std::size_t HEADER_BYTES = sizeof(MAGIC) + 4 * HEADER_FIELDS;
// 4 each for id, latitude, longitude, population and name offset, then 2 each for country, region
// and zone: 20 + 6. The offsets used in place() and find() must change together with the writer.
constexpr std::size_t PLACE_BYTES = 26;
// Marks a place without a region. The reader has no test of its own for it: the number fails the
// check against the region count, and the region stays unset.
constexpr std::uint16_t NO_REGION = 0xFFFF;

// Lowest byte first whatever the machine, which is the order get() puts together again: 0x0102 is
// stored as 02 01 00 00.
void put32(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
void put16(std::string& out, std::uint16_t v) {
    out.push_back(static_cast<char>(v & 0xFF));
    out.push_back(static_cast<char>(v >> 8));
}
void put24(std::string& out, std::uint32_t v) {
    for (int i = 0; i < 3; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}
// Starts from the highest byte and shifts the others in below it. The cast to unsigned char keeps
// a byte of 0x80 or more from being sign-extended over the bytes already read. Takes up to 4 bytes
// and does no bounds check, so the caller must know they are there.
std::uint32_t get(const char* p, int bytes) {
    std::uint32_t v = 0;
    for (int i = bytes - 1; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(p[i]);
    return v;
}

// Texts written once each, NUL-terminated; their offsets.
class TextPool {
public:
    std::uint32_t add(const std::string& text) {
        // The offset is the pool's size before the text is appended. For a text already known
        // try_emplace leaves the old entry alone, so equal texts share the first offset.
        auto [it, added] = offsets_.try_emplace(text, static_cast<std::uint32_t>(bytes_.size()));
        if (added) bytes_.append(text).push_back('\0');
        return it->second;
    }
    const std::string& bytes() const { return bytes_; }

private:
    std::map<std::string, std::uint32_t> offsets_;
    std::string bytes_;
};

// Five decimals as a whole number: 52.5 becomes 5250000 and -0.12574 becomes -12574. Rounding
// rather than truncating matters, as the product may fall just under the whole number.
std::int32_t hundred_thousandths(double degrees) {
    return static_cast<std::int32_t>(std::lround(degrees * 1e5));
}

// Changes a to z only, so the bytes of multi-byte characters pass through and the locale plays no
// part.
std::string upper_ascii(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 0x20);
    return out;
}

}  // namespace

// Index here is the order of adding; bytes() later replaces it with the rank by population. The
// names move to names_, so the copy of the place drops its own list.
void AtlasWriter::add(const PlaceInput& place) {
    const auto index = static_cast<std::uint32_t>(places_.size());
    places_.push_back(place);
    places_.back().names.clear();
    std::set<std::string> keys;
    const auto keep = [&](const std::string& text) {
        if (!latin_or_cyrillic(text)) return;
        std::string key = name_key(text);
        // One entry for each search key of a place: of two spellings with the same key the first
        // is kept, and the place's main name is offered first. This also leaves no two entries
        // equal in both key and place, so the sort in bytes() has one possible result.
        if (keys.insert(key).second) names_.push_back({std::move(key), text, index});
    };
    keep(place.name);
    for (const std::string& name : place.names) keep(name);
}

std::string AtlasWriter::bytes() const {
    TextPool texts;
    std::map<std::string, std::uint16_t> regions, zones;
    std::vector<std::uint32_t> region_texts, zone_texts;
    const auto number = [&](std::map<std::string, std::uint16_t>& table, std::vector<std::uint32_t>& offsets,
                            const std::string& text) {
        // A new text gets the next free number, which is also its position in the offsets table; a
        // known one returns the number it has.
        auto [it, added] = table.try_emplace(text, static_cast<std::uint16_t>(offsets.size()));
        if (added) offsets.push_back(texts.add(text));
        return it->second;
    };

    // The places by population, the largest first (then by id): a place's
    // number is its rank, so the search ranks its matches without reading them.
    std::vector<std::uint32_t> by_population(places_.size()), number_of(places_.size());
    for (std::uint32_t i = 0; i < by_population.size(); ++i) by_population[i] = i;
    std::sort(by_population.begin(), by_population.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (places_[a].population != places_[b].population)
            return places_[a].population > places_[b].population;
        return places_[a].id < places_[b].id;
    });
    // The inverse of by_population. Populations 5, 9, 7 give by_population 1, 2, 0 and number_of
    // 2, 0, 1: the place added first has number 2.
    for (std::uint32_t n = 0; n < by_population.size(); ++n) number_of[by_population[n]] = n;

    std::string places;
    for (std::uint32_t index : by_population) {
        const PlaceInput& p = places_[index];
        put32(places, p.id);
        put32(places, static_cast<std::uint32_t>(hundred_thousandths(p.lat)));
        put32(places, static_cast<std::uint32_t>(hundred_thousandths(p.lon)));
        put32(places, p.population);
        put32(places, texts.add(p.name));
        // Padded with blanks and cut to exactly two bytes, so that the record keeps its fixed
        // length even for an empty country.
        const std::string country = (p.country + "  ").substr(0, 2);
        places += country;
        put16(places, p.region.empty() ? NO_REGION : number(regions, region_texts, p.region));
        put16(places, number(zones, zone_texts, p.zone));
    }

    std::vector<const Name*> order;
    order.reserve(names_.size());
    for (const Name& n : names_) order.push_back(&n);
    // Sorted by search key, not by the text that is stored: the halving in find() compares keys
    // and depends on this order.
    std::sort(order.begin(), order.end(), [&](const Name* a, const Name* b) {
        if (a->key != b->key) return a->key < b->key;
        return number_of[a->place] < number_of[b->place];
    });
    std::string blocks, names;
    std::string_view previous;
    for (std::size_t i = 0; i < order.size(); ++i) {
        const std::string& text = order[i]->text;
        std::size_t shared = 0;
        // The first name of a block is written whole, so a reader can start at any block without
        // the names before it. The offset stored for the block counts from the start of the names
        // section.
        if (i % NAMES_PER_BLOCK == 0) {
            put32(blocks, static_cast<std::uint32_t>(names.size()));
        } else {
            // The common beginning is counted in bytes of the texts, so it may end inside a
            // multi-byte character; the reader joins the bytes again before anything looks at
            // them. "Berlin" after "Bergen" is stored as 3, 3, "lin" and the place number.
            while (shared < previous.size() && shared < text.size() && previous[shared] == text[shared])
                ++shared;
        }
        names.push_back(static_cast<char>(shared));
        names.push_back(static_cast<char>(text.size() - shared));
        names.append(text, shared);
        put24(names, number_of[order[i]->place]);
        previous = text;
    }

    std::string regions_table, zones_table;
    for (std::uint32_t offset : region_texts) put32(regions_table, offset);
    for (std::uint32_t offset : zone_texts) put32(zones_table, offset);

    std::string out(MAGIC, sizeof(MAGIC));
    // Each section starts where the one before it ends, with no gaps; open() rejects a file where
    // this does not hold.
    const auto places_at = static_cast<std::uint32_t>(HEADER_BYTES);
    const auto regions_at = static_cast<std::uint32_t>(places_at + places.size());
    const auto zones_at = static_cast<std::uint32_t>(regions_at + regions_table.size());
    const auto blocks_at = static_cast<std::uint32_t>(zones_at + zones_table.size());
    const auto names_at = static_cast<std::uint32_t>(blocks_at + blocks.size());
    const auto names_end = static_cast<std::uint32_t>(names_at + names.size());
    // The order of these fields is the order in which open() reads them. The last value appears
    // twice because the names end where the texts begin.
    const std::uint32_t header[HEADER_FIELDS] = {static_cast<std::uint32_t>(places_.size()),
                                                 static_cast<std::uint32_t>(order.size()),
                                                 static_cast<std::uint32_t>(blocks.size() / 4),
                                                 static_cast<std::uint32_t>(region_texts.size()),
                                                 static_cast<std::uint32_t>(zone_texts.size()),
                                                 places_at,
                                                 regions_at,
                                                 zones_at,
                                                 blocks_at,
                                                 names_at,
                                                 names_end,
                                                 names_end};
    for (std::uint32_t v : header) put32(out, v);
    out += places;
    out += regions_table;
    out += zones_table;
    out += blocks;
    out += names;
    out += texts.bytes();
    return out;
}

std::unique_ptr<Atlas> Atlas::open(const std::filesystem::path& file, std::string& error) {
    std::unique_ptr<Atlas> atlas(new Atlas());
    if (!atlas->file_.open(file, error)) return nullptr;
    const std::string_view bytes = atlas->file_.bytes();
    // Returns a null pointer so that a failed check can set the error and leave open() in one
    // statement.
    const auto bad = [&](const char* why) {
        error = file.string() + " is not an atlas file (" + why + ")";
        return nullptr;
    };
    if (bytes.size() < HEADER_BYTES || std::memcmp(bytes.data(), MAGIC, sizeof(MAGIC)) != 0)
        return bad("no header");
    std::uint32_t h[HEADER_FIELDS];
    for (std::size_t i = 0; i < HEADER_FIELDS; ++i) h[i] = get(bytes.data() + sizeof(MAGIC) + 4 * i, 4);
    Atlas& a = *atlas;
    // A view into the bytes of file_, which the atlas itself holds; views taken from it must not
    // outlive the atlas.
    a.bytes_ = bytes;
    a.place_count_ = h[0], a.name_count_ = h[1], a.block_count_ = h[2], a.region_count_ = h[3],
    a.zone_count_ = h[4];
    a.places_at_ = h[5], a.regions_at_ = h[6], a.zones_at_ = h[7], a.blocks_at_ = h[8], a.names_at_ = h[9];
    a.names_end_ = h[10], a.texts_at_ = h[11];
    // The sums are made in 64 bits so that a large count in a damaged header cannot wrap round and
    // seem to fit. The closing NUL is required because text_at() reads up to a NUL, and the block
    // count must be the name count divided by the block size, rounded up. The contents of the
    // sections are not examined here, so the readers check offsets and numbers themselves.
    const bool sizes_fit =
        std::uint64_t(a.places_at_) + std::uint64_t(a.place_count_) * PLACE_BYTES == a.regions_at_ &&
        std::uint64_t(a.regions_at_) + 4ull * a.region_count_ == a.zones_at_ &&
        std::uint64_t(a.zones_at_) + 4ull * a.zone_count_ == a.blocks_at_ &&
        std::uint64_t(a.blocks_at_) + 4ull * a.block_count_ == a.names_at_ && a.names_at_ <= a.names_end_ &&
        a.names_end_ == a.texts_at_ && a.texts_at_ < bytes.size() && bytes.back() == '\0' &&
        a.block_count_ == (a.name_count_ + NAMES_PER_BLOCK - 1) / NAMES_PER_BLOCK;
    if (!sizes_fit) return bad("its sections do not fit");
    return atlas;
}

std::string_view Atlas::text_at(std::uint32_t offset) const {
    // An offset beyond the texts, as a damaged record may hold, gives an empty text.
    if (offset >= bytes_.size() - texts_at_) return {};
    return std::string_view(bytes_.data() + texts_at_ + offset);  // the file ends in a NUL
}

Place Atlas::place(std::uint32_t index) const {
    Place p;
    // A number out of range gives a Place left as constructed.
    if (index >= place_count_) return p;
    const char* r = bytes_.data() + places_at_ + std::size_t(index) * PLACE_BYTES;
    p.index = index;
    p.id = get(r, 4);
    // The cast to a signed number brings back southern latitudes, which were stored as unsigned
    // bits.
    p.lat = static_cast<std::int32_t>(get(r + 4, 4)) / 1e5;
    p.lon = static_cast<std::int32_t>(get(r + 8, 4)) / 1e5;
    p.population = get(r + 12, 4);
    p.name = text_at(get(r + 16, 4));
    p.country = std::string_view(r + 20, 2);
    const std::uint32_t region = get(r + 22, 2), zone = get(r + 24, 2);
    if (region < region_count_) p.region = text_at(get(bytes_.data() + regions_at_ + 4 * region, 4));
    if (zone < zone_count_) p.zone = text_at(get(bytes_.data() + zones_at_ + 4 * zone, 4));
    return p;
}

namespace {

// Reads the names of one block in order, each rebuilt from the one before.
class BlockReader {
public:
    // Must start at the first name of a block: with no name before it, a shared length other than
    // 0 is taken as damage.
    BlockReader(const char* at, const char* end) : at_(at), end_(end) {}
    // The next name and its place; false at the end of the names or of a damaged block.
    bool next(std::string_view& text, std::uint32_t& place) {
        if (end_ - at_ < 2) return false;
        const auto shared = static_cast<unsigned char>(at_[0]);
        const auto rest = static_cast<unsigned char>(at_[1]);
        // Checked before anything is copied: the shared part must exist in the last name, the
        // joined name must fit the buffer, and the remaining bytes must hold the text and the
        // 3-byte place number.
        if (shared > length_ || shared + rest > sizeof(text_) || end_ - at_ < 2 + rest + 3) return false;
        std::memcpy(text_ + shared, at_ + 2, rest);
        length_ = shared + rest;
        place = get(at_ + 2 + rest, 3);
        at_ += 2 + rest + 3;
        // Points into the reader's own buffer, so the next call overwrites it; keep a copy of a
        // name needed for longer.
        text = std::string_view(text_, length_);
        return true;
    }

private:
    const char* at_;
    const char* end_;
    char text_[256];
    std::size_t length_ = 0;
};

}  // namespace

std::vector<Match> Atlas::find(std::string_view text, std::size_t limit, std::string_view country) const {
    const std::string sought = name_key(text);
    std::vector<Match> found;
    // An empty key would be the beginning of every name, so it finds nothing.
    if (sought.empty() || limit == 0) return found;
    const std::string wanted_country = upper_ascii(country);
    const char* names_end = bytes_.data() + names_end_;
    const auto block_start = [&](std::uint32_t b) {
        const std::uint32_t offset = get(bytes_.data() + blocks_at_ + 4 * std::size_t(b), 4);
        // An offset past the names is pulled back to their end, where the reader finds no name.
        return bytes_.data() + names_at_ + std::min<std::uint32_t>(offset, names_end_ - names_at_);
    };
    char key[256];
    const auto key_of = [&](std::string_view name) {
        // All keys share one buffer: a view returned here holds only until the next call.
        return std::string_view(key, name_key_into(name, key));
    };

    // The first block whose first name is not below the text; the names sought begin in the block before it.
    std::uint32_t lo = 0, hi = block_count_;
    while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        BlockReader reader(block_start(mid), names_end);
        std::string_view first;
        std::uint32_t place = 0;
        if (reader.next(first, place) && key_of(first) < sought)
            lo = mid + 1;
        else
            hi = mid;
    }
    // The names found, by their rank: whole names (0) before beginnings,
    // then by place (a place's number is its rank by population); their
    // texts kept in one buffer. Now and then they are cut to the best
    // `limit` places, each by its best name, so that a name ranking below
    // the last of them (`bar`) is passed over at once, its place not even
    // read: a short prefix keeps few of its many names.
    constexpr std::uint64_t BEGINNING = std::uint64_t(1) << 32;
    // Marks a fit not yet worked out; it must be replaced before better() compares two candidates.
    constexpr std::uint8_t FIT_UNKNOWN = 0xFF;
    struct Candidate {
        std::uint64_t rank;
        std::uint32_t text_at;
        std::uint16_t text_length;
        std::uint8_t fit;  // screen_fit of the name, reckoned only where a place has another
    };
    // Of one place's names that begin with the text, the one shown is one
    // the screen writes best, then the shortest (an old or a foreign spelling
    // is mostly longer), then the first in the order of the names.
    const auto better = [](const Candidate& a, const Candidate& b) {
        if (a.fit != b.fit) return a.fit < b.fit;
        if (a.text_length != b.text_length) return a.text_length < b.text_length;
        return a.text_at < b.text_at;
    };
    std::vector<Candidate> kept;
    std::string texts;
    // The highest possible value, so nothing is passed over until a cut has filled all `limit`
    // places.
    std::uint64_t bar = ~std::uint64_t(0);
    // Leaves kept sorted by rank, with one name to a place and at most `limit` places. Runs during
    // the scan and once more at its end.
    const auto cut_to_best = [&] {
        std::sort(kept.begin(), kept.end(), [](const Candidate& a, const Candidate& b) {
            return a.rank != b.rank ? a.rank < b.rank : a.text_at < b.text_at;
        });
        // Each place's best name.
        std::size_t places = 0;
        for (std::size_t i = 0, next = 0; i < kept.size(); i = next) {
            next = i + 1;
            while (next < kept.size() && kept[next].rank == kept[i].rank) ++next;
            if (next - i > 1) {
                for (std::size_t k = i; k < next; ++k)
                    if (kept[k].fit == FIT_UNKNOWN)
                        kept[k].fit = static_cast<std::uint8_t>(
                            screen_fit(std::string_view(texts).substr(kept[k].text_at, kept[k].text_length)));
                std::swap(kept[i], *std::min_element(kept.begin() + i, kept.begin() + next, better));
            }
            // Moves the best names down in place. The write position is never ahead of the group
            // being read, so nothing unread is lost.
            kept[places++] = kept[i];
        }
        kept.resize(places);
        // A place with a whole name keeps it and drops its beginnings (a
        // whole name's rank is its place).
        const auto beginnings = std::partition_point(kept.begin(), kept.end(),
                                                     [&](const Candidate& c) { return c.rank < BEGINNING; });
        // Writing starts after the whole names, which stay untouched for the search below. Ranks
        // 3, 8, BEGINNING+3 and BEGINNING+5 become 3, 8 and BEGINNING+5.
        std::size_t out = static_cast<std::size_t>(beginnings - kept.begin());
        for (auto c = beginnings; c != kept.end(); ++c) {
            const std::uint64_t its_place = c->rank - BEGINNING;
            const auto whole =
                std::lower_bound(kept.begin(), beginnings, its_place,
                                 [](const Candidate& w, std::uint64_t p) { return w.rank < p; });
            if (whole == beginnings || whole->rank != its_place) kept[out++] = *c;
        }
        kept.resize(out);
        if (kept.size() >= limit) {
            kept.resize(limit);
            // A later name ranking above this cannot enter the result. The number of different
            // places kept does not fall again, so the bar can only stay or go down.
            bar = kept.back().rank;
        }
    };
    const auto record = [&](std::uint32_t index) {
        return bytes_.data() + places_at_ + std::size_t(index) * PLACE_BYTES;
    };
    // The first block whose first name lies beyond the names sought: the
    // blocks between hold those names only, and their search forms are
    // needed only for a name as long as the text (a whole name).
    std::uint32_t end_lo = lo, end_hi = block_count_;
    while (end_lo < end_hi) {
        const std::uint32_t mid = end_lo + (end_hi - end_lo) / 2;
        BlockReader reader(block_start(mid), names_end);
        std::string_view first;
        std::uint32_t place = 0;
        if (reader.next(first, place) && key_of(first).substr(0, sought.size()) <= sought)
            end_lo = mid + 1;
        else
            end_hi = mid;
    }
    bool done = false;
    for (std::uint32_t b = lo > 0 ? lo - 1 : 0; b < end_lo && !done; ++b) {
        // Both neighbours prove it: this block's first key is not below the text, and the next
        // block's first key still begins with it, so by the sort order all names between do too.
        const bool inner = b >= lo && b + 1 < end_lo;
        // Stops at the next block's start; otherwise the reader would run on and the names of
        // later blocks would be met twice.
        BlockReader reader(block_start(b), b + 1 < block_count_ ? block_start(b + 1) : names_end);
        std::string_view name;
        std::uint32_t index = 0;
        while (reader.next(name, index)) {
            bool whole = false;
            if (inner) {
                // A search form is never longer than its name, and at most one byte shorter here (İ).
                whole = name.size() <= sought.size() + 1 && key_of(name) == sought;
            } else {
                const std::string_view k = key_of(name);
                if (k < sought) continue;
                if (k.substr(0, sought.size()) != sought) {
                    // Keys are sorted, so after the first one beyond the text no later name can
                    // match.
                    done = true;
                    break;
                }
                whole = k.size() == sought.size();
            }
            // Must come before record() is used below, which does no range check.
            if (index >= place_count_) continue;
            // Place 7 has rank 7 by its whole name and 4294967303 by a beginning, so whole names
            // come first whatever the population.
            const std::uint64_t rank = (whole ? 0 : BEGINNING) | index;
            if (rank > bar) continue;  // the last place kept may still have a better name
            if (!wanted_country.empty() && std::string_view(record(index) + 20, 2) != wanted_country)
                continue;
            kept.push_back({rank, static_cast<std::uint32_t>(texts.size()),
                            static_cast<std::uint16_t>(name.size()), FIT_UNKNOWN});
            texts.append(name);
            // A cut leaves at most `limit` names, so at least limit + 64 more are gathered before
            // the next: with a limit of 10 it runs at 84 names. This keeps the sorting rare and
            // the list short.
            if (kept.size() >= 2 * limit + 64) cut_to_best();
        }
    }
    cut_to_best();
    found.reserve(kept.size());
    // Narrowing the rank to 32 bits drops the BEGINNING bit and leaves the place number.
    for (const Candidate& c : kept)
        found.push_back({place(static_cast<std::uint32_t>(c.rank)), texts.substr(c.text_at, c.text_length),
                         c.rank < BEGINNING});
    return found;
}

std::filesystem::path atlas_path() {
    // A path set by hand is used as it stands, without looking whether the file exists; an empty
    // value counts as not set.
    if (const char* set = std::getenv("ORBIMETER_ATLAS"); set && *set) return set;
    const std::filesystem::path dir = program_dir();
    if (dir.empty()) return ATLAS_FILE;
    const std::filesystem::path places[] = {dir.parent_path() / "share" / "orbimeter" / ATLAS_FILE,
                                            dir / ATLAS_FILE, dir.parent_path() / ATLAS_FILE};
    for (const std::filesystem::path& place : places) {
        // Taking an error code keeps an unreadable directory from throwing; the search goes on to
        // the next path.
        std::error_code ec;
        if (std::filesystem::is_regular_file(place, ec)) return place;
    }
    // With no file found the first path is returned, so the caller still has a definite path to
    // try.
    return places[0];
}

// Opens the atlas at the first call and keeps the outcome, good or bad, for the rest of the run; a
// later change of the variable or the file has no effect on it. The static pointer owns the atlas,
// so callers must not delete it. The error is written only when null is returned.
const Atlas* program_atlas(std::string& error) {
    static std::mutex guard;
    static std::unique_ptr<Atlas> atlas;
    static std::string failure;
    std::lock_guard<std::mutex> lock(guard);
    const char* set = std::getenv("ORBIMETER_ATLAS");
    // Tested before atlas_path(), which would take "none" for a file name.
    if (!atlas && failure.empty() && set && std::strcmp(set, "none") == 0)
        failure = "the atlas is switched off by ORBIMETER_ATLAS=none";
    if (!atlas && failure.empty()) {
        atlas = Atlas::open(atlas_path(), failure);
        // A non-empty failure is what marks the attempt as made; without some text here each call
        // would try to open the file again.
        if (!atlas && failure.empty()) failure = "the atlas cannot be read";
    }
    if (!atlas) error = failure;
    return atlas.get();
}

}  // namespace orbi::atlas
