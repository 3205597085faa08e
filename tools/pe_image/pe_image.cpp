#include "pe_image.h"

#include <algorithm>
#include <cstdio>
#include <set>

namespace {

constexpr std::size_t kDosHeaderSize = 64;
constexpr std::size_t kLfanewOffset = 0x3c;
constexpr std::size_t kCoffHeaderSize = 20;
constexpr std::size_t kSectionHeaderSize = 40;
constexpr std::size_t kImportDescriptorSize = 20;
constexpr std::size_t kResourceDirectorySize = 16;
constexpr std::size_t kResourceEntrySize = 8;
constexpr std::size_t kResourceDataEntrySize = 16;
constexpr std::uint32_t kImportDirectory = 1;
constexpr std::uint32_t kResourceDirectory = 2;
constexpr std::uint32_t kMaxDataDirectories = 16;
// The Windows loader refuses more sections than this (Microsoft's PE format documentation).
constexpr std::uint16_t kMaxSections = 96;
// Longer names than these are refused as damage: no real DLL or resource is named so.
constexpr std::size_t kMaxDllName = 255;
constexpr std::size_t kMaxResourceName = 1024;
constexpr std::size_t kMaxImports = 4096;
constexpr std::size_t kMaxResources = 65536;
constexpr std::uint32_t kHighBit = 0x80000000u;

std::uint16_t U16(const std::uint8_t* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }
std::uint32_t U32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

std::string Hex(std::uint64_t value) {
    char text[24];
    std::snprintf(text, sizeof text, "0x%llx", static_cast<unsigned long long>(value));
    return text;
}

bool Fail(std::string* error, std::string message) {
    if (error) *error = std::move(message);
    return false;
}

// Whether [offset, offset + length) lies within a buffer of `size` bytes.
bool Within(std::uint64_t offset, std::uint64_t length, std::size_t size) {
    return offset <= size && length <= size - offset;
}

// The bytes of a section that are both in the file and in the loaded image.
std::uint32_t MappedLength(const PeSection& s) {
    return s.virtualSize != 0 ? std::min(s.virtualSize, s.rawSize) : s.rawSize;
}

// The file offset of [rva, rva + length) when one section's raw data holds all of it, and how
// many bytes that section has from `rva` on. Sections were checked to lie within the file.
bool MapRva(const std::vector<PeSection>& sections, std::uint64_t rva, std::uint64_t length, std::uint64_t* offset,
            std::uint64_t* available = nullptr) {
    for (const PeSection& s : sections) {
        const std::uint64_t begin = s.virtualAddress;
        const std::uint64_t end = begin + MappedLength(s);
        // A section without bytes in the file maps nothing, not even an empty range: its raw
        // offset was never checked (fuzzing found a zero-size resource placed there).
        if (end == begin) continue;
        if (rva >= begin && rva <= end && length <= end - rva) {
            *offset = s.rawOffset + (rva - begin);
            if (available) *available = end - rva;
            return true;
        }
    }
    return false;
}

void AppendUtf8(std::string* out, std::uint32_t c) {
    if (c < 0x80) {
        out->push_back(static_cast<char>(c));
    } else if (c < 0x800) {
        out->push_back(static_cast<char>(0xC0 | c >> 6));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else if (c < 0x10000) {
        out->push_back(static_cast<char>(0xE0 | c >> 12));
        out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    } else {
        out->push_back(static_cast<char>(0xF0 | c >> 18));
        out->push_back(static_cast<char>(0x80 | (c >> 12 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c >> 6 & 0x3F)));
        out->push_back(static_cast<char>(0x80 | (c & 0x3F)));
    }
}

// `count` UTF-16LE units at p as UTF-8; a lone surrogate becomes U+FFFD.
std::string Utf16ToUtf8(const std::uint8_t* p, std::size_t count) {
    std::string out;
    for (std::size_t i = 0; i < count; ++i) {
        std::uint32_t c = U16(p + 2 * i);
        if (c >= 0xD800 && c < 0xDC00 && i + 1 < count) {
            const std::uint32_t low = U16(p + 2 * (i + 1));
            if (low >= 0xDC00 && low < 0xE000) {
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                ++i;
                AppendUtf8(&out, c);
                continue;
            }
        }
        if (c >= 0xD800 && c < 0xE000) c = 0xFFFD;
        AppendUtf8(&out, c);
    }
    return out;
}

const char* ResourceTypeName(std::uint32_t type) {
    switch (type) {
        case 1: return "RT_CURSOR";
        case 2: return "RT_BITMAP";
        case 3: return "RT_ICON";
        case 4: return "RT_MENU";
        case 5: return "RT_DIALOG";
        case 6: return "RT_STRING";
        case 7: return "RT_FONTDIR";
        case 8: return "RT_FONT";
        case 9: return "RT_ACCELERATOR";
        case 10: return "RT_RCDATA";
        case 11: return "RT_MESSAGETABLE";
        case 12: return "RT_GROUP_CURSOR";
        case 14: return "RT_GROUP_ICON";
        case 16: return "RT_VERSION";
        case 17: return "RT_DLGINCLUDE";
        case 19: return "RT_PLUGPLAY";
        case 20: return "RT_VXD";
        case 21: return "RT_ANICURSOR";
        case 22: return "RT_ANIICON";
        case 23: return "RT_HTML";
        case 24: return "RT_MANIFEST";
        default: return nullptr;
    }
}

// The resource tree: type directory, name directories, language directories, data entries.
// Offsets inside the tree count from its root; the data entries give RVAs.
struct ResourceWalk {
    const std::uint8_t* data;
    const std::vector<PeSection>* sections;
    std::uint32_t rootRva;
    std::set<std::uint32_t> entered;  // directories already entered, by offset from the root
    std::vector<PeResource>* out;
    std::string* error;
};

// Where a level's key is described in messages: "type RT_DIALOG", "name 2003".
std::string Describe(const PeResource& r, int levels) {
    std::string text = r.typeName.empty() ? PeResourceTypeText(r) : "\"" + r.typeName + "\"";
    if (levels > 1) text += r.name.empty() ? " " + std::to_string(r.id) : " \"" + r.name + "\"";
    if (levels > 2) text += " language " + std::to_string(r.language);
    return text;
}

bool ReadResourceName(ResourceWalk& w, std::uint32_t offset, std::string* name) {
    std::uint64_t at = 0, rva = static_cast<std::uint64_t>(w.rootRva) + offset;
    if (!MapRva(*w.sections, rva, 2, &at))
        return Fail(w.error, "resource name at " + Hex(offset) + " in the resource tree lies outside every section");
    const std::size_t length = U16(w.data + at);
    if (length > kMaxResourceName)
        return Fail(w.error, "resource name at " + Hex(offset) + " is " + std::to_string(length) +
                                 " characters long (more than " + std::to_string(kMaxResourceName) + ")");
    if (!MapRva(*w.sections, rva + 2, 2 * static_cast<std::uint64_t>(length), &at))
        return Fail(w.error, "resource name at " + Hex(offset) + " (" + std::to_string(length) +
                                 " characters) runs past the end of its section");
    *name = Utf16ToUtf8(w.data + at, length);
    return true;
}

// Reads the directory at `offset` (from the root) of `level` 0 (types), 1 (names) or
// 2 (languages); `key` holds the levels above.
bool WalkDirectory(ResourceWalk& w, std::uint32_t offset, int level, const PeResource& key) {
    if (!w.entered.insert(offset).second)
        return Fail(w.error, "resource directory loop: the directory at " + Hex(offset) + " is reached twice" +
                                 (level > 0 ? " (under " + Describe(key, level) + ")" : std::string()));
    std::uint64_t at = 0;
    const std::uint64_t rva = static_cast<std::uint64_t>(w.rootRva) + offset;
    if (!MapRva(*w.sections, rva, kResourceDirectorySize, &at))
        return Fail(w.error, "resource directory at " + Hex(offset) + " lies outside every section");
    const std::size_t count = static_cast<std::size_t>(U16(w.data + at + 12)) + U16(w.data + at + 14);
    if (!MapRva(*w.sections, rva, kResourceDirectorySize + kResourceEntrySize * count, &at))
        return Fail(w.error, "resource directory at " + Hex(offset) + ": its " + std::to_string(count) +
                                 " entries run past the end of its section");
    for (std::size_t i = 0; i < count; ++i) {
        const std::uint8_t* entry = w.data + at + kResourceDirectorySize + kResourceEntrySize * i;
        const std::uint32_t nameField = U32(entry);
        const std::uint32_t target = U32(entry + 4);
        PeResource r = key;
        std::string name;
        if (nameField & kHighBit) {
            if (!ReadResourceName(w, nameField & ~kHighBit, &name)) return false;
        }
        const std::uint32_t number = (nameField & kHighBit) ? 0 : nameField;
        if (level == 0) {
            r.typeId = number;
            r.typeName = name;
        } else if (level == 1) {
            r.id = number;
            r.name = name;
        } else {
            r.language = number;
        }
        if (target & kHighBit) {
            if (level == 2)
                return Fail(w.error, "resource tree deeper than three levels (type, name, language) at " +
                                         Describe(r, 3));
            if (!WalkDirectory(w, target & ~kHighBit, level + 1, r)) return false;
            continue;
        }
        if (level < 2)
            return Fail(w.error, "resource data entry where a directory belongs, at " + Describe(r, level + 1));
        std::uint64_t dataEntry = 0;
        if (!MapRva(*w.sections, static_cast<std::uint64_t>(w.rootRva) + target, kResourceDataEntrySize, &dataEntry))
            return Fail(w.error, "resource " + Describe(r, 3) + ": its data entry lies outside every section");
        r.rva = U32(w.data + dataEntry);
        r.size = U32(w.data + dataEntry + 4);
        std::uint64_t file = 0;
        if (!MapRva(*w.sections, r.rva, r.size, &file))
            return Fail(w.error, "resource " + Describe(r, 3) + ": its data (RVA " + Hex(r.rva) + ", " +
                                     std::to_string(r.size) + " bytes) lies outside every section");
        r.fileOffset = static_cast<std::uint32_t>(file);
        if (w.out->size() >= kMaxResources)
            return Fail(w.error, "more than " + std::to_string(kMaxResources) + " resources");
        w.out->push_back(std::move(r));
    }
    return true;
}

bool ReadImports(const std::uint8_t* data, const std::vector<PeSection>& sections, std::uint32_t tableRva,
                 std::vector<std::string>* imports, std::string* error) {
    for (std::size_t i = 0;; ++i) {
        if (i >= kMaxImports)
            return Fail(error, "import table: more than " + std::to_string(kMaxImports) + " descriptors");
        const std::uint64_t rva = tableRva + kImportDescriptorSize * static_cast<std::uint64_t>(i);
        std::uint64_t at = 0;
        if (!MapRva(sections, rva, kImportDescriptorSize, &at))
            return Fail(error, "import descriptor " + std::to_string(i) + " (RVA " + Hex(rva) +
                                   ") lies outside every section");
        const std::uint8_t* d = data + at;
        if (std::all_of(d, d + kImportDescriptorSize, [](std::uint8_t b) { return b == 0; })) return true;
        const std::uint32_t nameRva = U32(d + 12);
        std::uint64_t name = 0, available = 0;
        if (nameRva == 0) return Fail(error, "import descriptor " + std::to_string(i) + " has no DLL name");
        if (!MapRva(sections, nameRva, 1, &name, &available))
            return Fail(error, "import descriptor " + std::to_string(i) + ": its DLL name (RVA " + Hex(nameRva) +
                                   ") lies outside every section");
        const std::uint8_t* begin = data + name;
        const std::uint8_t* end = begin + std::min<std::uint64_t>(available, kMaxDllName + 1);
        const std::uint8_t* nul = std::find(begin, end, 0);
        if (nul == end)
            return Fail(error, "import descriptor " + std::to_string(i) + ": its DLL name (RVA " + Hex(nameRva) + ") " +
                                   (available <= kMaxDllName ? "is unterminated: its section ends first"
                                                             : "is longer than 255 characters"));
        if (nul == begin) return Fail(error, "import descriptor " + std::to_string(i) + ": its DLL name is empty");
        imports->emplace_back(begin, nul);
    }
}

}  // namespace

bool ReadPeImage(const std::uint8_t* data, std::size_t size, PeImage* out, std::string* error) {
    *out = PeImage{};
    if (data == nullptr || size < kDosHeaderSize)
        return Fail(error, "file too small for a DOS header (" + std::to_string(size) + " bytes, 64 needed)");
    if (data[0] != 'M' || data[1] != 'Z') return Fail(error, "no MZ signature at the start of the file");
    const std::uint32_t lfanew = U32(data + kLfanewOffset);
    if (!Within(lfanew, 4 + kCoffHeaderSize, size))
        return Fail(error, "e_lfanew (" + Hex(lfanew) + ") points past the end of the file (" + std::to_string(size) +
                               " bytes)");
    if (U32(data + lfanew) != 0x00004550u)  // "PE\0\0"
        return Fail(error, "no PE signature at e_lfanew (" + Hex(lfanew) + ")");

    const std::uint8_t* coff = data + lfanew + 4;
    out->machine = U16(coff);
    const std::uint16_t sectionCount = U16(coff + 2);
    const std::uint16_t optionalSize = U16(coff + 16);
    out->characteristics = U16(coff + 18);

    const std::uint64_t optional = static_cast<std::uint64_t>(lfanew) + 4 + kCoffHeaderSize;
    if (!Within(optional, optionalSize, size))
        return Fail(error, "optional header (" + std::to_string(optionalSize) + " bytes at " + Hex(optional) +
                               ") runs past the end of the file");
    if (optionalSize < 2) return Fail(error, "no optional header (SizeOfOptionalHeader " +
                                                 std::to_string(optionalSize) + ")");
    const std::uint8_t* opt = data + optional;
    out->optionalMagic = U16(opt);
    std::size_t directoriesAt = 0;
    if (out->optionalMagic == kPeMagicPe32) {
        directoriesAt = 96;
    } else if (out->optionalMagic == kPeMagicPe32Plus) {
        directoriesAt = 112;
    } else {
        return Fail(error, "optional header magic " + Hex(out->optionalMagic) + " is neither PE32 (0x10b) nor PE32+ (0x20b)");
    }
    if (optionalSize < directoriesAt)
        return Fail(error, "optional header too small (" + std::to_string(optionalSize) + " bytes, " +
                               std::to_string(directoriesAt) + " needed)");
    out->subsystem = U16(opt + 68);
    const std::uint32_t directoryCount = std::min(U32(opt + directoriesAt - 4), kMaxDataDirectories);
    if (directoriesAt + 8 * static_cast<std::size_t>(directoryCount) > optionalSize)
        return Fail(error, "the " + std::to_string(directoryCount) + " data directories do not fit in the optional header (" +
                               std::to_string(optionalSize) + " bytes)");
    auto directoryRva = [&](std::uint32_t index) -> std::uint32_t {
        return index < directoryCount ? U32(opt + directoriesAt + 8 * index) : 0;
    };

    if (sectionCount > kMaxSections)
        return Fail(error, std::to_string(sectionCount) + " sections (the loader allows " +
                               std::to_string(kMaxSections) + ")");
    const std::uint64_t table = optional + optionalSize;
    if (!Within(table, kSectionHeaderSize * static_cast<std::uint64_t>(sectionCount), size))
        return Fail(error, "section table (" + std::to_string(sectionCount) + " sections at " + Hex(table) +
                               ") runs past the end of the file (" + std::to_string(size) + " bytes)");
    for (std::uint16_t i = 0; i < sectionCount; ++i) {
        const std::uint8_t* h = data + table + kSectionHeaderSize * i;
        PeSection s;
        s.name.assign(reinterpret_cast<const char*>(h), static_cast<std::size_t>(std::find(h, h + 8, 0) - h));
        s.virtualSize = U32(h + 8);
        s.virtualAddress = U32(h + 12);
        s.rawSize = U32(h + 16);
        s.rawOffset = U32(h + 20);
        if (s.rawSize != 0 && !Within(s.rawOffset, s.rawSize, size))
            return Fail(error, "section " + std::to_string(i) + " (" + s.name + "): its raw data (" +
                                   std::to_string(s.rawSize) + " bytes at " + Hex(s.rawOffset) +
                                   ") runs past the end of the file (" + std::to_string(size) + " bytes)");
        out->sections.push_back(std::move(s));
    }

    if (const std::uint32_t imports = directoryRva(kImportDirectory); imports != 0) {
        if (!ReadImports(data, out->sections, imports, &out->imports, error)) return false;
    }
    if (const std::uint32_t resources = directoryRva(kResourceDirectory); resources != 0) {
        ResourceWalk walk{data, &out->sections, resources, {}, &out->resources, error};
        if (!WalkDirectory(walk, 0, 0, PeResource{})) return false;
    }
    return true;
}

const PeResource* PeImage::Find(std::uint32_t type, std::uint32_t id) const {
    for (const PeResource& r : resources)
        if (r.typeName.empty() && r.typeId == type && r.name.empty() && r.id == id) return &r;
    return nullptr;
}

const PeResource* PeImage::Find(std::string_view typeName, std::uint32_t id) const {
    for (const PeResource& r : resources)
        if (!r.typeName.empty() && PeNamesEqual(r.typeName, typeName) && r.name.empty() && r.id == id) return &r;
    return nullptr;
}

std::size_t PeImage::CountResources(std::uint32_t type) const {
    return static_cast<std::size_t>(std::count_if(resources.begin(), resources.end(), [type](const PeResource& r) {
        return r.typeName.empty() && r.typeId == type;
    }));
}

bool PeImage::Imports(std::string_view dll) const {
    return std::any_of(imports.begin(), imports.end(), [dll](const std::string& d) { return PeNamesEqual(d, dll); });
}

std::span<const std::uint8_t> PeResourceBytes(const std::uint8_t* data, std::size_t size, const PeResource& resource) {
    if (data == nullptr || !Within(resource.fileOffset, resource.size, size)) return {};
    return {data + resource.fileOffset, resource.size};
}

bool PeStringResource(const std::uint8_t* data, std::size_t size, const PeImage& image, std::uint32_t stringId,
                      std::string* text) {
    const PeResource* block = image.Find(kRtString, stringId / 16 + 1);
    if (block == nullptr) return false;
    const std::span<const std::uint8_t> bytes = PeResourceBytes(data, size, *block);
    std::size_t at = 0;
    for (std::uint32_t i = 0; i < 16; ++i) {
        if (!Within(at, 2, bytes.size())) return false;
        const std::size_t length = U16(bytes.data() + at);
        at += 2;
        if (!Within(at, 2 * static_cast<std::uint64_t>(length), bytes.size())) return false;
        if (i == stringId % 16) {
            if (length == 0) return false;
            *text = Utf16ToUtf8(bytes.data() + at, length);
            return true;
        }
        at += 2 * length;
    }
    return false;
}

std::string PeMachineText(std::uint16_t machine) {
    switch (machine) {
        case kPeMachineI386: return "i386";
        case kPeMachineAmd64: return "amd64";
        case 0x1c0: return "arm";
        case 0x1c4: return "armnt";
        case 0xaa64: return "arm64";
        case 0x200: return "ia64";
        default: return Hex(machine);
    }
}

std::string PeSubsystemText(std::uint16_t subsystem) {
    switch (subsystem) {
        case 1: return "native";
        case kPeSubsystemWindowsGui: return "Windows GUI";
        case kPeSubsystemWindowsConsole: return "Windows console";
        case 9: return "Windows CE GUI";
        case 10: return "EFI application";
        default: return "unknown (" + std::to_string(subsystem) + ")";
    }
}

std::string PeResourceTypeText(const PeResource& resource) {
    if (!resource.typeName.empty()) return resource.typeName;
    if (const char* name = ResourceTypeName(resource.typeId)) return name;
    return "#" + std::to_string(resource.typeId);
}

bool PeNamesEqual(std::string_view a, std::string_view b) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; };
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [&](char x, char y) {
               return lower(x) == lower(y);
           });
}
