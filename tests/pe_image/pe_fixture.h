// A minimal PE32 GUI executable for i386, built in memory for the reader's tests: headers,
// an import section (.idata, KERNEL32.dll and USER32.dll) and a resource section (.rsrc, a
// three-level tree over the resources given). It is never run; the code section is left out.
// The offsets of the parts the damaged variants change are kept.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace pe_fixture {

struct Resource {
    std::uint32_t type = 0;
    std::string typeName;  // a named type (then `type` is unused); list these first
    std::uint32_t id = 0;
    std::vector<std::uint8_t> bytes;
};

struct Image {
    std::vector<std::uint8_t> file;
    // File offsets.
    std::size_t optional = 0;        // optional header
    std::size_t importTable = 0;     // first import descriptor
    std::size_t secondDllName = 0;   // "USER32.dll", the last thing in .idata
    std::size_t idataEnd = 0;        // end of .idata's contents (its virtual size)
    std::size_t rsrc = 0;            // resource tree's root directory
    std::size_t firstTypeEntry = 0;  // first entry of the root directory
    std::size_t firstNameEntry = 0;  // first entry of the first type's directory
    std::size_t firstLangEntry = 0;  // the entry of the first resource's language directory
    std::size_t firstDataEntry = 0;  // the first resource's data entry
    std::size_t firstTypeName = 0;   // the first named type's name string (its length field)

    void Put16(std::size_t at, std::uint32_t v);
    void Put32(std::size_t at, std::uint32_t v);
};

// The resources a Windows screensaver carries (named type first): MEDIADATA 453, RT_ICON 1,
// RT_DIALOG 235 and 2003, RT_STRING block 1 (string 1 "Marwick 3D"), RT_GROUP_ICON 224,
// RT_VERSION 1.
std::vector<Resource> SaverResources();

Image Build(const std::vector<Resource>& resources = SaverResources());

}  // namespace pe_fixture
