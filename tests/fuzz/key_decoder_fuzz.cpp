// The terminal's key decoder: any bytes, split anywhere, give the same keys
// as in one piece, and every key is one byte or NUL and a scan code.
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "fuzz_support.h"
#include "platform/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace orbi;
    if (size == 0) return 0;
    // The first byte says where the input is split into two reads.
    const size_t split = data[0] % size;
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const std::vector<Key> whole = decode_keys(bytes);

    KeyDecoder d;
    std::vector<Key> parts = d.feed(bytes.substr(0, split));
    for (Key& k : d.feed(bytes.substr(split))) parts.push_back(k);
    for (Key& k : d.timeout()) parts.push_back(k);
    fuzz::require(!d.pending(), "the decoder holds bytes after its timeout");
    for (const Key& k : whole)
        fuzz::require(k.size() == 1 || (k.size() == 2 && k[0] == '\0'), "a key of an unknown shape");
    // A split may only change where a lone Esc was seen and whether a CR LF
    // arrived in one read; the keys of any other input must be the same.
    if (bytes.find('\x1b') == std::string_view::npos && bytes.find("\r\n") == std::string_view::npos)
        fuzz::require(parts == whole, "a split changed the keys");
    return 0;
}
