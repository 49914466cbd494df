/*
 * Finds a console font for a cell height and turns it into glyph rows indexed by CP866 byte. A
 * font file is unpacked through the PNG module, its Unicode table is walked glyph by glyph, and
 * each code point found is noted in a GlyphChoice, which copies the chosen bitmaps into the Font
 * only after the whole table has been read. The search tries a list of file names, keeps the font
 * that covers the most bytes and remembers the outcome for each height for the life of the
 * process.
 */
#include "platform/graphics/font.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <memory>

#include "platform/cp866.h"
#include "platform/graphics/png_module.h"
#include "platform/modules.h"

namespace orbi {

namespace {

constexpr const char* FONT_DIR = "/usr/share/consolefonts";

// The whole (unpacked) file, read by the PNG module (zlib); false, with a
// message, when it cannot be read.
bool read_packed(const std::filesystem::path& file, std::string& bytes, std::string& error) {
    // The function is looked up by name at run time and cast to the type of its declaration, so
    // the module's definition must keep exactly that signature.
    auto unpack = reinterpret_cast<decltype(&orbimeter_read_packed)>(
        module_function(PNG_MODULE, "orbimeter_read_packed", error));
    if (!unpack) {
        error = "cannot read the font " + file.string() + ": " + error;
        return false;
    }
    if (unpack(file.c_str(), bytes)) return true;
    error = "cannot read the font " + file.string();
    return false;
}

// Reads at to at + 3 without a bounds check; the caller makes sure that the bytes exist.
uint32_t le32(const std::string& b, size_t at) {
    return uint32_t(uint8_t(b[at])) | uint32_t(uint8_t(b[at + 1])) << 8 | uint32_t(uint8_t(b[at + 2])) << 16 |
           uint32_t(uint8_t(b[at + 3])) << 24;
}

// The glyph each CP866 byte draws, as the font's Unicode table is read: the
// first glyph listed for the byte's code point wins.
class GlyphChoice {
public:
    // The pairs are sorted by code point so that note() can search them by halves. The glyph table
    // needs NONE as its start value because 0 is a valid glyph number.
    GlyphChoice() {
        for (int b = 0; b < 256; ++b) by_code_[size_t(b)] = {cp866_to_unicode(uint8_t(b)), uint8_t(b)};
        std::sort(by_code_.begin(), by_code_.end());
        glyph_of_.fill(NONE);
    }

    void note(char32_t code, size_t glyph) {
        // Some fonts have the pointers only in their other shape.
        if (code == 0x25B6 && right_pointer_ == NONE) right_pointer_ = glyph;
        if (code == 0x25C0 && left_pointer_ == NONE) left_pointer_ = glyph;
        // Byte 0 in the search key makes this the first pair with the code point, and the loop
        // then serves each byte that shares it. A slot already filled is left alone, which is how
        // the first glyph listed wins.
        auto it = std::lower_bound(by_code_.begin(), by_code_.end(), std::pair<char32_t, uint8_t>(code, 0));
        for (; it != by_code_.end() && it->first == code; ++it)
            if (glyph_of_[it->second] == NONE) glyph_of_[it->second] = glyph;
    }

    // Gives each byte its glyph's rows.
    void apply(const std::string& bytes, size_t glyph_start, size_t glyph_bytes, size_t row_bytes,
               Font& font) const {
        // font.height must be set before this call, since it decides how many rows are copied.
        font.covered = 0;
        font.rows.fill(0);
        for (int b = 0; b < 256; ++b) {
            if (b == 0 || b == 32 || b == 255) {  // NUL, blank and the no-break blank draw nothing
                // Counted as covered although nothing is copied, so that a complete font reaches
                // 256, the value at which console_font() stops searching.
                ++font.covered;
                continue;
            }
            size_t glyph = glyph_of_[size_t(b)];
            const char32_t code = cp866_to_unicode(uint8_t(b));
            if (glyph == NONE && code == 0x25BA) glyph = right_pointer_;
            if (glyph == NONE && code == 0x25C4) glyph = left_pointer_;
            // A byte without a glyph keeps its zero rows, draws as a blank and is not counted.
            if (glyph == NONE) continue;
            const size_t at = glyph_start + glyph * glyph_bytes;
            // One byte is taken from each glyph row, so a font may be at most 8 pixels wide.
            for (int y = 0; y < font.height; ++y)
                font.rows[size_t(b) * Font::MAX_HEIGHT + size_t(y)] =
                    uint8_t(bytes[at + size_t(y) * row_bytes]);
            ++font.covered;
        }
    }

private:
    static constexpr size_t NONE = size_t(-1);
    std::array<std::pair<char32_t, uint8_t>, 256> by_code_{};
    std::array<size_t, 256> glyph_of_{};
    size_t right_pointer_ = NONE, left_pointer_ = NONE;
};

}  // namespace

// The first bytes decide between the two formats. The font is changed only after the header has
// passed its checks, so a false return leaves it as it was.
bool load_psf_font(const std::filesystem::path& file, Font& font, std::string& error) {
    std::string b;
    if (!read_packed(file, b, error)) return false;
    GlyphChoice choice;
    auto note = [&](char32_t code, size_t glyph) { choice.note(code, glyph); };
    if (b.size() >= 4 && uint8_t(b[0]) == 0x36 && uint8_t(b[1]) == 0x04) {
        // PSF1: 4-byte header, 256 or 512 glyphs 8 pixels wide, 16-bit Unicode table.
        int mode = uint8_t(b[2]);
        // Bit 0 of the mode selects 512 glyphs and bit 1 says that a Unicode table follows. With
        // 256 glyphs of 16 bytes the table starts at 4 + 4096 = 4100.
        size_t count = (mode & 1) ? 512 : 256;
        size_t size = uint8_t(b[3]);
        if (!(mode & 2) || size == 0 || size > size_t(Font::MAX_HEIGHT) || b.size() < 4 + count * size) {
            error = "the font " + file.string() + " has no Unicode table";
            return false;
        }
        font.width = 8;
        font.height = int(size);
        size_t at = 4 + count * size;
        for (size_t glyph = 0; glyph < count && at + 1 < b.size(); ++glyph) {
            bool sequence = false;
            // Each glyph's list ends with 0xFFFF. After 0xFFFE come sequences of several code
            // points, which match no single CP866 byte, so the rest of the list is skipped.
            // Testing at + 1 ends the walk cleanly when the table is cut short.
            for (; at + 1 < b.size(); at += 2) {
                char32_t u = char32_t(uint8_t(b[at]) | uint8_t(b[at + 1]) << 8);
                if (u == 0xFFFF) {
                    at += 2;
                    break;
                }
                if (u == 0xFFFE) sequence = true;
                if (!sequence) note(u, glyph);
            }
        }
        choice.apply(b, 4, size, 1, font);
        return true;
    }
    if (b.size() >= 32 && le32(b, 0) == 0x864ab572) {
        // PSF2: 32-byte header, UTF-8 Unicode table.
        size_t header = le32(b, 8), flags = le32(b, 12), count = le32(b, 16), size = le32(b, 20);
        int height = int(le32(b, 24)), width = int(le32(b, 28));
        if (!(flags & 1) || width > 8 || height <= 0 || height > Font::MAX_HEIGHT ||
            b.size() < header + count * size) {
            error = "the font " + file.string() + " is no 8-pixel font with a Unicode table";
            return false;
        }
        font.width = width;
        font.height = height;
        size_t at = header + count * size;
        for (size_t glyph = 0; glyph < count && at < b.size(); ++glyph) {
            bool sequence = false;
            while (at < b.size()) {
                // 0xFF and 0xFE never occur in UTF-8, so they can be tested as list end and
                // sequence start before anything is decoded.
                uint8_t c = uint8_t(b[at]);
                if (c == 0xFF) {
                    ++at;
                    break;
                }
                if (c == 0xFE) {
                    sequence = true;
                    ++at;
                    continue;
                }
                size_t pos = at;
                char32_t u = next_code_point(b, pos);
                // Moves at least one byte on even when the decoder does not advance; otherwise the
                // loop could run forever.
                at = pos > at ? pos : at + 1;
                if (!sequence) note(u, glyph);
            }
        }
        choice.apply(b, header, size, 1, font);
        return true;
    }
    error = "the file " + file.string() + " is no console font";
    return false;
}

// The returned pointer stays valid because entries are never removed from the map. A failed search
// is stored as a null entry as well, so it is not repeated, and a later change of the folder
// variable has no effect on a height already asked for.
const Font* console_font(int height) {
    static std::map<int, std::unique_ptr<Font>> loaded;
    auto it = loaded.find(height);
    if (it != loaded.end()) return it->second.get();

    const char* env = std::getenv("ORBIMETER_FONT_DIR");
    std::filesystem::path dir = env && *env ? env : FONT_DIR;
    const std::string size = std::to_string(height);
    // The VGA-shaped fonts first: they carry the box-drawing characters of the screens.
    const char* const NAMES[] = {"CyrSlav-VGA", "FullCyrSlav-VGA", "Uni2-VGA",  "Uni1-VGA",
                                 "CyrKoi-VGA",  "CyrSlav-Fixed",   "Uni2-Fixed"};
    std::unique_ptr<Font> best;
    for (const char* name : NAMES) {
        for (const char* ext : {".psf.gz", ".psf", ".psfu.gz"}) {
            auto font = std::make_unique<Font>();
            std::string error;
            // The message is dropped on purpose of the search: a file that cannot be used just
            // means trying the next name, such as CyrSlav-VGA16.psf after CyrSlav-VGA16.psf.gz.
            if (!load_psf_font(dir / (name + size + ext), *font, error)) continue;
            if (font->height != height) continue;
            // The strict comparison lets the earlier name win when two fonts cover equally many
            // bytes.
            if (!best || font->covered > best->covered) best = std::move(font);
            if (best && best->covered == 256) break;  // none can cover more
        }
        if (best && best->covered == 256) break;
    }
    // Taken before the move, which leaves best empty.
    const Font* result = best.get();
    loaded.emplace(height, std::move(best));
    return result;
}

}  // namespace orbi
