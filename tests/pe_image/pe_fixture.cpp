#include "pe_image/pe_fixture.h"

#include <string_view>

namespace pe_fixture {
namespace {

// .idata's contents fill 0x100 bytes (its virtual size) of its 0x200 bytes of raw data.
constexpr std::uint32_t kIdataRva = 0x1000, kIdataRaw = 0x200, kIdataSize = 0x100, kIdataRawSize = 0x200;
constexpr std::uint32_t kRsrcRva = 0x2000, kRsrcRaw = 0x400;
constexpr std::size_t kLfanew = 0x40;
constexpr std::uint16_t kOptionalSize = 224;

std::size_t Align(std::size_t v, std::size_t a) { return (v + a - 1) / a * a; }

void PutUtf16(std::vector<std::uint8_t>& b, std::size_t at, std::u16string_view s) {
    for (std::size_t i = 0; i < s.size(); ++i) {
        b[at + 2 * i] = static_cast<std::uint8_t>(s[i] & 0xFF);
        b[at + 2 * i + 1] = static_cast<std::uint8_t>(s[i] >> 8);
    }
}

std::u16string Widen(const std::string& s) { return std::u16string(s.begin(), s.end()); }

}  // namespace

void Image::Put16(std::size_t at, std::uint32_t v) {
    file[at] = static_cast<std::uint8_t>(v);
    file[at + 1] = static_cast<std::uint8_t>(v >> 8);
}

void Image::Put32(std::size_t at, std::uint32_t v) {
    Put16(at, v & 0xFFFF);
    Put16(at + 2, v >> 16);
}

std::vector<Resource> SaverResources() {
    // A string block: 16 counted UTF-16 strings, string 1 "Marwick 3D", the others empty.
    std::vector<std::uint8_t> strings(2 * 16 + 2 * 10, 0);
    strings[2] = 10;
    PutUtf16(strings, 4, u"Marwick 3D");
    return {
        {0, "MEDIADATA", 453, {'R', 'a', 'r', '!', 0x1A, 0x07, 0x00}},
        {3, "", 1, std::vector<std::uint8_t>(40, 0x11)},
        {5, "", 235, std::vector<std::uint8_t>(30, 0x22)},
        {5, "", 2003, std::vector<std::uint8_t>(50, 0x33)},
        {6, "", 1, strings},
        {14, "", 224, {0, 0, 1, 0, 1, 0, 16, 16, 0, 0, 1, 0, 32, 0, 40, 0, 0, 0, 1, 0}},
        {16, "", 1, std::vector<std::uint8_t>(92, 0x44)},
    };
}

Image Build(const std::vector<Resource>& resources) {
    // Group the resources by type, in the order given.
    std::vector<std::vector<std::size_t>> types;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        const bool sameType = i > 0 && resources[i].type == resources[i - 1].type &&
                              resources[i].typeName == resources[i - 1].typeName;
        if (!sameType) types.emplace_back();
        types.back().push_back(i);
    }
    // The resource section: root, type directories, language directories, data entries, names, data.
    std::size_t at = 16 + 8 * types.size();
    std::vector<std::size_t> typeDir;
    for (const auto& t : types) {
        typeDir.push_back(at);
        at += 16 + 8 * t.size();
    }
    std::vector<std::size_t> langDir, dataEntry, blob(resources.size());
    for (std::size_t i = 0; i < resources.size(); ++i, at += 24) langDir.push_back(at);
    for (std::size_t i = 0; i < resources.size(); ++i, at += 16) dataEntry.push_back(at);
    std::vector<std::size_t> typeName(types.size(), 0);
    for (std::size_t t = 0; t < types.size(); ++t) {
        const std::string& name = resources[types[t].front()].typeName;
        if (name.empty()) continue;
        typeName[t] = at;
        at += 2 + 2 * name.size();
    }
    for (std::size_t i = 0; i < resources.size(); ++i) {
        at = Align(at, 4);
        blob[i] = at;
        at += resources[i].bytes.size();
    }
    const std::size_t rsrcSize = at, rsrcRawSize = Align(rsrcSize, 0x200);

    Image image;
    image.file.assign(kRsrcRaw + rsrcRawSize, 0);
    std::vector<std::uint8_t>& f = image.file;
    f[0] = 'M';
    f[1] = 'Z';
    image.Put32(0x3c, kLfanew);
    f[kLfanew] = 'P';
    f[kLfanew + 1] = 'E';
    const std::size_t coff = kLfanew + 4;
    image.Put16(coff, 0x14c);
    image.Put16(coff + 2, 2);
    image.Put16(coff + 16, kOptionalSize);
    image.Put16(coff + 18, 0x0102);  // executable, 32-bit
    image.optional = coff + 20;
    const std::size_t o = image.optional;
    image.Put16(o, 0x10b);
    image.Put32(o + 28, 0x400000);  // image base
    image.Put32(o + 32, 0x1000);    // section alignment
    image.Put32(o + 36, 0x200);     // file alignment
    image.Put16(o + 48, 4);         // subsystem version 4.0
    image.Put32(o + 56, 0x2000 + static_cast<std::uint32_t>(Align(rsrcSize, 0x1000)));
    image.Put32(o + 60, 0x200);     // size of headers
    image.Put16(o + 68, 2);         // Windows GUI
    image.Put32(o + 92, 16);
    image.Put32(o + 104, kIdataRva);
    image.Put32(o + 108, 60);
    image.Put32(o + 112, kRsrcRva);
    image.Put32(o + 116, static_cast<std::uint32_t>(rsrcSize));
    struct Section {
        const char* name;
        std::uint32_t rva, virtualSize, raw, rawSize;
    };
    const Section sections[] = {{".idata", kIdataRva, kIdataSize, kIdataRaw, kIdataRawSize},
                                {".rsrc", kRsrcRva, static_cast<std::uint32_t>(rsrcSize), kRsrcRaw,
                                 static_cast<std::uint32_t>(rsrcRawSize)}};
    std::size_t h = o + kOptionalSize;
    for (const Section& s : sections) {
        for (std::size_t i = 0; s.name[i]; ++i) f[h + i] = static_cast<std::uint8_t>(s.name[i]);
        image.Put32(h + 8, s.virtualSize);
        image.Put32(h + 12, s.rva);
        image.Put32(h + 16, s.rawSize);
        image.Put32(h + 20, s.raw);
        image.Put32(h + 36, 0x40000040);  // initialised data, readable
        h += 40;
    }

    // Imports: two descriptors and the empty one that ends the table; names at 0x80 and 0x90,
    // the thunk arrays (empty) at 0xC0. USER32.dll's name ends the section's contents.
    image.importTable = kIdataRaw;
    const char* dlls[] = {"KERNEL32.dll", "USER32.dll"};
    for (std::uint32_t d = 0; d < 2; ++d) {
        const std::size_t desc = kIdataRaw + 20 * d;
        image.Put32(desc + 12, kIdataRva + 0x80 + 0x10 * d);
        image.Put32(desc + 16, kIdataRva + 0xC0 + 8 * d);
        for (std::size_t i = 0; dlls[d][i]; ++i) f[kIdataRaw + 0x80 + 0x10 * d + i] = static_cast<std::uint8_t>(dlls[d][i]);
    }
    image.secondDllName = kIdataRaw + 0x90;
    image.idataEnd = kIdataRaw + kIdataSize;

    // Resources.
    const std::size_t r = kRsrcRaw;
    image.rsrc = r;
    std::size_t named = 0;
    for (const auto& t : types) named += resources[t.front()].typeName.empty() ? 0 : 1;
    image.Put16(r + 12, static_cast<std::uint32_t>(named));
    image.Put16(r + 14, static_cast<std::uint32_t>(types.size() - named));
    image.firstTypeEntry = r + 16;
    for (std::size_t t = 0; t < types.size(); ++t) {
        const Resource& first = resources[types[t].front()];
        const std::size_t entry = r + 16 + 8 * t;
        image.Put32(entry, first.typeName.empty() ? first.type : 0x80000000u | static_cast<std::uint32_t>(typeName[t]));
        image.Put32(entry + 4, 0x80000000u | static_cast<std::uint32_t>(typeDir[t]));
        if (!first.typeName.empty()) {
            image.Put16(r + typeName[t], static_cast<std::uint32_t>(first.typeName.size()));
            PutUtf16(f, r + typeName[t] + 2, Widen(first.typeName));
            if (image.firstTypeName == 0) image.firstTypeName = r + typeName[t];
        }
        const std::size_t dir = r + typeDir[t];
        image.Put16(dir + 14, static_cast<std::uint32_t>(types[t].size()));
        for (std::size_t k = 0; k < types[t].size(); ++k) {
            const std::size_t i = types[t][k];
            image.Put32(dir + 16 + 8 * k, resources[i].id);
            image.Put32(dir + 20 + 8 * k, 0x80000000u | static_cast<std::uint32_t>(langDir[i]));
        }
    }
    if (types.empty()) return image;
    image.firstNameEntry = r + typeDir[0] + 16;
    for (std::size_t i = 0; i < resources.size(); ++i) {
        image.Put16(r + langDir[i] + 14, 1);
        image.Put32(r + langDir[i] + 16, 1033);
        image.Put32(r + langDir[i] + 20, static_cast<std::uint32_t>(dataEntry[i]));
        image.Put32(r + dataEntry[i], kRsrcRva + static_cast<std::uint32_t>(blob[i]));
        image.Put32(r + dataEntry[i] + 4, static_cast<std::uint32_t>(resources[i].bytes.size()));
        for (std::size_t b = 0; b < resources[i].bytes.size(); ++b) f[r + blob[i] + b] = resources[i].bytes[b];
    }
    image.firstLangEntry = r + langDir[0] + 16;
    image.firstDataEntry = r + dataEntry[0];
    return image;
}

}  // namespace pe_fixture
