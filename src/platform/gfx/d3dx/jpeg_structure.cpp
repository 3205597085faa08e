#include "platform/gfx/d3dx/jpeg_structure.h"

namespace {

constexpr std::uint8_t kEndOfImage = 0xD9;
constexpr std::uint8_t kHuffmanTables = 0xC4;
constexpr std::uint8_t kStartOfScan = 0xDA;

bool IsRestartMarker(std::uint8_t m) { return m >= 0xD0 && m <= 0xD7; }

// Which Huffman tables are defined so far: [class 0 = DC, 1 = AC][slot 0..3].
struct DefinedTables {
    bool defined[2][4] = {};
};

// A DHT segment's body: one or more tables, each of class 0/1, slot 0..3, at most 256 codes.
bool ReadHuffmanTables(const std::uint8_t* s, std::size_t length, DefinedTables* tables) {
    std::size_t p = 0;
    while (p < length) {
        if (length - p < 17) return false;
        const int tableClass = s[p] >> 4;
        const int slot = s[p] & 15;
        if (tableClass > 1 || slot > 3) return false;
        std::size_t codes = 0;
        for (int k = 1; k <= 16; ++k) codes += s[p + k];
        if (codes > 256 || codes > length - p - 17) return false;
        tables->defined[tableClass][slot] = true;
        p += 17 + codes;
    }
    return true;
}

// An SOS segment's body: every table a component decodes with must be defined. A scan of DC
// first bits (start 0, no earlier bits) uses DC tables; a scan that reaches past the DC
// coefficient (end > 0) uses AC tables; a DC refinement uses none.
bool ScanTablesDefined(const std::uint8_t* s, std::size_t length, const DefinedTables& tables) {
    if (length < 1) return false;
    const std::size_t components = s[0];
    if (components < 1 || components > 4 || length < 1 + 2 * components + 3) return false;
    const std::uint8_t* tail = s + 1 + 2 * components;
    const bool usesDc = tail[0] == 0 && (tail[2] >> 4) == 0;
    const bool usesAc = tail[1] > 0;
    for (std::size_t c = 0; c < components; ++c) {
        const int dc = s[2 + 2 * c] >> 4;
        const int ac = s[2 + 2 * c] & 15;
        if (dc > 3 || ac > 3) return false;
        if (usesDc && !tables.defined[0][dc]) return false;
        if (usesAc && !tables.defined[1][ac]) return false;
    }
    return true;
}

// Where a scan's entropy-coded data starting at `i` ends: at the next marker, read as
// stb_image reads it. FF 00 is a stuffed FF and FF D0..D7 a restart, each with any number of
// fill FFs after the first (FF FF FF 00 is one stuffed FF); any other FF xx starts a marker.
// Reading a fill run as a marker instead would take the bytes after it for a segment's length
// and skip, unchecked, segments stb_image goes on to read.
std::size_t EndOfEntropyCodedData(const std::uint8_t* d, std::size_t n, std::size_t i) {
    while (i + 1 < n) {
        if (d[i] != 0xFF) {
            ++i;
            continue;
        }
        std::size_t next = i + 1;
        while (next < n && d[next] == 0xFF) ++next;
        if (next < n && (d[next] == 0x00 || IsRestartMarker(d[next]))) {
            i = next + 1;
            continue;
        }
        break;
    }
    return i;
}

}  // namespace

const char* JpegStructureFault(const std::uint8_t* d, std::size_t n) {
    if (d == nullptr || n < 4 || d[0] != 0xFF || d[1] != 0xD8) return "no start-of-image marker";
    DefinedTables tables;
    std::size_t i = 2;
    while (i + 1 < n) {
        if (d[i] != 0xFF) return "bytes between its segments";
        const std::uint8_t marker = d[i + 1];
        if (marker == 0xFF) {  // fill byte before a marker
            ++i;
            continue;
        }
        i += 2;
        if (marker == kEndOfImage) return i == n ? nullptr : "more data after its end-of-image marker";
        if (IsRestartMarker(marker) || marker == 0x01) continue;  // markers without a length
        if (i + 1 >= n) break;
        const std::size_t length = (std::size_t{d[i]} << 8) | d[i + 1];
        if (length < 2 || length > n - i) return "a segment runs past the end of the file";
        const std::uint8_t* body = d + i + 2;
        if (marker == kHuffmanTables && !ReadHuffmanTables(body, length - 2, &tables)) {
            return "a malformed Huffman table (or one of more than 256 codes)";
        }
        if (marker == kStartOfScan && !ScanTablesDefined(body, length - 2, tables)) {
            return "a scan uses a Huffman table the file does not define";
        }
        i += length;
        if (marker == kStartOfScan) i = EndOfEntropyCodedData(d, n, i);
    }
    return "the file is cut short (no end-of-image marker after its scans)";
}
