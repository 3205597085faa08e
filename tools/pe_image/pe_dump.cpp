// pe_dump FILE: prints what a Windows executable holds, as tools/pe_image reads it: its
// size, machine, format, subsystem, sections, imported DLLs, resources (type, id or name,
// language, size) and the strings of its string table.
// Exit status: 0 when the file was read, 1 when it could not be read or is not a valid PE
// file (the reason is printed), 2 for a usage error.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <vector>

#include "pe_image.h"

int main(int argc, char** argv) {
    if (argc != 2 || argv[1][0] == '-') {
        std::fprintf(stderr, "usage: pe_dump FILE   (prints the machine, subsystem, imports and resources of a .exe/.scr/.dll)\n");
        return 2;
    }
    const char* path = argv[1];
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "pe_dump: cannot open %s\n", path);
        return 1;
    }
    const std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) {
        std::fprintf(stderr, "pe_dump: cannot read %s\n", path);
        return 1;
    }
    PeImage image;
    std::string error;
    if (!ReadPeImage(bytes.data(), bytes.size(), &image, &error)) {
        std::fprintf(stderr, "pe_dump: %s: %s\n", path, error.c_str());
        return 1;
    }

    std::printf("%s: %zu bytes\n", path, bytes.size());
    std::printf("machine:   %s (0x%x)\n", PeMachineText(image.machine).c_str(), image.machine);
    std::printf("format:    %s (magic 0x%x)\n",
                image.optionalMagic == kPeMagicPe32 ? "PE32" : "PE32+", image.optionalMagic);
    std::printf("subsystem: %s (%u)\n", PeSubsystemText(image.subsystem).c_str(), image.subsystem);
    std::printf("sections (%zu):\n", image.sections.size());
    for (const PeSection& s : image.sections)
        std::printf("  %-8s rva 0x%08x  virtual %10u  raw %10u at 0x%x\n", s.name.c_str(), s.virtualAddress,
                    s.virtualSize, s.rawSize, s.rawOffset);
    std::printf("imports (%zu):\n", image.imports.size());
    for (const std::string& dll : image.imports) std::printf("  %s\n", dll.c_str());
    std::printf("resources (%zu):\n", image.resources.size());
    for (const PeResource& r : image.resources) {
        const std::string id = r.name.empty() ? std::to_string(r.id) : "\"" + r.name + "\"";
        std::printf("  %-16s %-12s language %5u  %9u bytes\n", PeResourceTypeText(r).c_str(), id.c_str(),
                    r.language, r.size);
    }
    // The string table, block by block (a block in several languages shows its first).
    bool stringsHeader = false;
    std::set<std::uint32_t> blocks;
    for (const PeResource& r : image.resources) {
        if (!r.typeName.empty() || r.typeId != kRtString || !r.name.empty() || r.id == 0) continue;
        if (!blocks.insert(r.id).second) continue;
        for (std::uint32_t i = 0; i < 16; ++i) {
            const std::uint32_t id = (r.id - 1) * 16 + i;
            std::string text;
            if (!PeStringResource(bytes.data(), bytes.size(), image, id, &text)) continue;
            if (!stringsHeader) std::printf("strings:\n");
            stringsHeader = true;
            std::printf("  %5u \"%s\"\n", id, text.c_str());
        }
    }
    return 0;
}
