// A small reader of Windows executables (PE32 and PE32+) in memory: the file header's machine,
// the optional header's magic and subsystem, the sections, the names of the imported DLLs and
// the resources as (type, id or name, language) with each one's size and place in the file.
// It runs nothing and maps nothing; it exists to check the cross-built .scr on any machine
// (tests/pe_image) and to show what a built file holds (pe_dump).
//
// Every offset and size the file gives is checked before it is used: an RVA is turned into a
// file offset only through a section whose raw data holds the whole range asked for; the
// resource tree must be the usual three levels (type, name, language) and no directory may be
// entered twice; names are bounded. A file that breaks a rule is refused with a sentence
// saying which rule and where; nothing outside the buffer is ever read.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// Values of the fields the checks look at.
inline constexpr std::uint16_t kPeMachineI386 = 0x14c;
inline constexpr std::uint16_t kPeMachineAmd64 = 0x8664;
inline constexpr std::uint16_t kPeMagicPe32 = 0x10b;
inline constexpr std::uint16_t kPeMagicPe32Plus = 0x20b;
inline constexpr std::uint16_t kPeSubsystemWindowsGui = 2;
inline constexpr std::uint16_t kPeSubsystemWindowsConsole = 3;

// Standard resource types (RT_*), by number.
inline constexpr std::uint32_t kRtCursor = 1;
inline constexpr std::uint32_t kRtBitmap = 2;
inline constexpr std::uint32_t kRtIcon = 3;
inline constexpr std::uint32_t kRtMenu = 4;
inline constexpr std::uint32_t kRtDialog = 5;
inline constexpr std::uint32_t kRtString = 6;
inline constexpr std::uint32_t kRtRcData = 10;
inline constexpr std::uint32_t kRtGroupCursor = 12;
inline constexpr std::uint32_t kRtGroupIcon = 14;
inline constexpr std::uint32_t kRtVersion = 16;
inline constexpr std::uint32_t kRtManifest = 24;

struct PeSection {
    std::string name;  // up to 8 characters, as stored
    std::uint32_t virtualAddress = 0;
    std::uint32_t virtualSize = 0;
    std::uint32_t rawOffset = 0;  // PointerToRawData
    std::uint32_t rawSize = 0;    // SizeOfRawData
};

// One resource: a leaf of the tree. A level is named either by a number (name empty) or by a
// string (then the number is 0); resource compilers store custom type names in capitals.
struct PeResource {
    std::uint32_t typeId = 0;
    std::string typeName;  // UTF-8
    std::uint32_t id = 0;
    std::string name;      // UTF-8
    std::uint32_t language = 0;
    std::uint32_t rva = 0;         // of the data
    std::uint32_t fileOffset = 0;  // of the data; fileOffset + size lies within the file
    std::uint32_t size = 0;
};

struct PeImage {
    std::uint16_t machine = 0;          // COFF header Machine (kPeMachineI386 ...)
    std::uint16_t characteristics = 0;  // COFF header Characteristics
    std::uint16_t optionalMagic = 0;    // kPeMagicPe32 or kPeMagicPe32Plus
    std::uint16_t subsystem = 0;        // kPeSubsystemWindowsGui ...
    std::vector<PeSection> sections;
    std::vector<std::string> imports;   // DLL names of the import table, in table order
    std::vector<PeResource> resources;  // in the tree's order: by type, then name, language

    // The first resource (of any language) of that numbered type and numbered id; null if none.
    const PeResource* Find(std::uint32_t type, std::uint32_t id) const;
    // The same for a named type ("MEDIADATA"), compared without regard to case.
    const PeResource* Find(std::string_view typeName, std::uint32_t id) const;
    // How many resources have that numbered type.
    std::size_t CountResources(std::uint32_t type) const;
    // Whether a DLL of that name ("kernel32.dll") is imported, compared without regard to case.
    bool Imports(std::string_view dll) const;
};

// Reads the executable held in data[0, size). On success fills *out and returns true; on a
// malformed file returns false with *error saying why (out is then left in an unspecified
// state). `error` may be null.
bool ReadPeImage(const std::uint8_t* data, std::size_t size, PeImage* out, std::string* error);

// The bytes of a resource of an image read from this same buffer (empty if the resource does
// not lie within it, which ReadPeImage never yields).
std::span<const std::uint8_t> PeResourceBytes(const std::uint8_t* data, std::size_t size, const PeResource& resource);

// String `stringId` of the string table (RT_STRING block stringId / 16 + 1, any language), as
// UTF-8. False when the block is missing, the string is empty or the block is malformed.
bool PeStringResource(const std::uint8_t* data, std::size_t size, const PeImage& image, std::uint32_t stringId,
                      std::string* text);

// "i386", "amd64", ... or "0x1234".
std::string PeMachineText(std::uint16_t machine);
// "Windows GUI", "Windows console", ... or "unknown (7)".
std::string PeSubsystemText(std::uint16_t subsystem);
// A resource's type as people name it: "RT_DIALOG", "MEDIADATA", or "#99" for an unknown number.
std::string PeResourceTypeText(const PeResource& resource);
// Case-insensitive (ASCII) equality, as Windows compares DLL and resource type names.
bool PeNamesEqual(std::string_view a, std::string_view b);
