// The PE reader (tools/pe_image) against a minimal PE32 built in memory and damaged variants
// of it: each damage is refused with its own sentence, and nothing reads outside the buffer
// (the ASan build runs these too).
#include "pe_image.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "pe_image/pe_fixture.h"

namespace {

PeImage Read(const std::vector<std::uint8_t>& file) {
    PeImage image;
    std::string error;
    EXPECT_TRUE(ReadPeImage(file.data(), file.size(), &image, &error)) << error;
    return image;
}

TEST(PeImage, ReadsTheMinimalExecutable) {
    const pe_fixture::Image fixture = pe_fixture::Build();
    const PeImage image = Read(fixture.file);
    EXPECT_EQ(image.machine, kPeMachineI386);
    EXPECT_EQ(image.optionalMagic, kPeMagicPe32);
    EXPECT_EQ(image.subsystem, kPeSubsystemWindowsGui);
    ASSERT_EQ(image.sections.size(), 2u);
    EXPECT_EQ(image.sections[1].name, ".rsrc");
    EXPECT_EQ(image.imports, (std::vector<std::string>{"KERNEL32.dll", "USER32.dll"}));
    EXPECT_TRUE(image.Imports("kernel32.DLL"));
    EXPECT_FALSE(image.Imports("dsound.dll"));

    ASSERT_EQ(image.resources.size(), 7u);
    EXPECT_EQ(image.resources[0].typeName, "MEDIADATA");
    EXPECT_EQ(image.resources[0].id, 453u);
    EXPECT_EQ(image.resources[0].language, 1033u);
    EXPECT_EQ(PeResourceTypeText(image.resources[0]), "MEDIADATA");
    ASSERT_NE(image.Find(kRtDialog, 2003), nullptr);
    EXPECT_EQ(PeResourceTypeText(*image.Find(kRtDialog, 2003)), "RT_DIALOG");
    EXPECT_EQ(image.Find(kRtDialog, 2003)->size, 50u);
    EXPECT_EQ(image.Find(kRtDialog, 2004), nullptr);
    EXPECT_EQ(image.CountResources(kRtDialog), 2u);
    EXPECT_EQ(image.CountResources(kRtIcon), 1u);

    // Resource bytes, by numbered and by named type (any case).
    const PeResource* group = image.Find(kRtGroupIcon, 224);
    ASSERT_NE(group, nullptr);
    const auto groupBytes = PeResourceBytes(fixture.file.data(), fixture.file.size(), *group);
    ASSERT_EQ(groupBytes.size(), 20u);
    EXPECT_EQ(groupBytes[4], 1);  // one icon
    const PeResource* media = image.Find("MediaData", 453);
    ASSERT_NE(media, nullptr);
    const auto mediaBytes = PeResourceBytes(fixture.file.data(), fixture.file.size(), *media);
    ASSERT_EQ(mediaBytes.size(), 7u);
    EXPECT_TRUE(std::equal(mediaBytes.begin(), mediaBytes.begin() + 4, "Rar!"));

    std::string text;
    EXPECT_TRUE(PeStringResource(fixture.file.data(), fixture.file.size(), image, 1, &text));
    EXPECT_EQ(text, "Marwick 3D");
    EXPECT_FALSE(PeStringResource(fixture.file.data(), fixture.file.size(), image, 2, &text));   // empty
    EXPECT_FALSE(PeStringResource(fixture.file.data(), fixture.file.size(), image, 16, &text));  // no block 2
}

TEST(PeImage, NamesTheFieldsForPeople) {
    EXPECT_EQ(PeMachineText(0x14c), "i386");
    EXPECT_EQ(PeMachineText(0x1234), "0x1234");
    EXPECT_EQ(PeSubsystemText(2), "Windows GUI");
    EXPECT_EQ(PeSubsystemText(77), "unknown (77)");
    PeResource r;
    r.typeId = 99;
    EXPECT_EQ(PeResourceTypeText(r), "#99");
    EXPECT_TRUE(PeNamesEqual("D3D8.dll", "d3d8.DLL"));
    EXPECT_FALSE(PeNamesEqual("d3d8.dll", "d3d9.dll"));
}

struct Damage {
    const char* what;
    std::function<void(pe_fixture::Image&)> apply;
    const char* error;  // a part of the sentence the reader gives
};

TEST(PeImage, RefusesEachDamageWithItsOwnReason) {
    using pe_fixture::Image;
    const Damage damages[] = {
        {"file cut to 40 bytes", [](Image& i) { i.file.resize(40); }, "too small for a DOS header"},
        {"no MZ", [](Image& i) { i.file[0] = 'X'; }, "no MZ signature"},
        {"e_lfanew past the end", [](Image& i) { i.Put32(0x3c, 0x7FFF0000); }, "e_lfanew (0x7fff0000) points past the end"},
        {"e_lfanew at the last byte", [](Image& i) { i.Put32(0x3c, static_cast<std::uint32_t>(i.file.size() - 1)); },
         "points past the end"},
        {"wrong signature", [](Image& i) { i.file[0x41] = 'X'; }, "no PE signature"},
        {"optional header past the end", [](Image& i) { i.Put16(i.optional - 4, 0xFFFF); },
         "optional header (65535 bytes at 0x58) runs past the end"},
        {"ROM optional header", [](Image& i) { i.Put16(i.optional, 0x107); }, "neither PE32"},
        {"optional header too small", [](Image& i) { i.Put16(i.optional - 4, 64); }, "optional header too small"},
        {"data directories overflow", [](Image& i) { i.Put16(i.optional - 4, 100); }, "data directories do not fit"},
        {"section table past the end", [](Image& i) { i.Put16(i.optional - 18, 90); }, "section table (90 sections"},
        {"too many sections", [](Image& i) { i.Put16(i.optional - 18, 0xFFFF); }, "65535 sections"},
        {"file cut inside .rsrc", [](Image& i) { i.file.resize(i.rsrc + 0x100); },
         "section 1 (.rsrc): its raw data"},
        {"import RVA outside every section", [](Image& i) { i.Put32(i.optional + 104, 0x9000); },
         "import descriptor 0 (RVA 0x9000) lies outside every section"},
        {"import table runs off its section", [](Image& i) { i.Put32(i.optional + 104, 0x1000 + 0x100 - 8); },
         "import descriptor 0 (RVA 0x10f8) lies outside"},
        {"DLL name RVA outside", [](Image& i) { i.Put32(i.importTable + 12, 0x50000); },
         "descriptor 0: its DLL name (RVA 0x50000) lies outside"},
        {"descriptor without a name", [](Image& i) { i.Put32(i.importTable + 20 + 12, 0); },
         "import descriptor 1 has no DLL name"},
        {"unterminated DLL name",
         [](Image& i) { std::fill(i.file.begin() + static_cast<std::ptrdiff_t>(i.secondDllName),
                                  i.file.begin() + static_cast<std::ptrdiff_t>(i.idataEnd), 'A'); },
         "is unterminated"},
        {"resource directory loop", [](Image& i) { i.Put32(i.firstNameEntry + 4, 0x80000000u); },
         "resource directory loop"},
        {"resource tree too deep", [](Image& i) { i.Put32(i.firstLangEntry + 4, 0x80000000u | 0x10); },
         "deeper than three levels"},
        {"data entry at the type level", [](Image& i) { i.Put32(i.firstTypeEntry + 4, 0x20); },
         "data entry where a directory belongs"},
        {"resource directory entries run off", [](Image& i) { i.Put16(i.rsrc + 14, 0xFFFF); },
         "entries run past the end of its section"},
        {"subdirectory outside", [](Image& i) { i.Put32(i.firstTypeEntry + 4, 0x80000000u | 0x7FFFFFF0u); },
         "lies outside every section"},
        {"resource data outside", [](Image& i) { i.Put32(i.firstDataEntry, 0x90000); },
         "MEDIADATA\" 453 language 1033: its data (RVA 0x90000"},
        {"empty resource in a section without raw data",
         [](Image& i) {
             i.Put16(i.optional - 18, 3);  // a third section: RVA 0x3000, no bytes, raw offset far off
             i.Put32(i.optional + 224 + 2 * 40 + 12, 0x3000);
             i.Put32(i.optional + 224 + 2 * 40 + 20, 0xF7FFFFFF);
             i.Put32(i.firstDataEntry, 0x3000);
             i.Put32(i.firstDataEntry + 4, 0);
         },
         "its data (RVA 0x3000, 0 bytes) lies outside every section"},
        {"resource data too long", [](Image& i) { i.Put32(i.firstDataEntry + 4, 0xFFFFFFF0u); }, "outside every section"},
        {"resource name too long", [](Image& i) { i.Put16(i.firstTypeName, 0xFFFF); }, "65535 characters long"},
        {"resource name past its section", [](Image& i) { i.Put16(i.firstTypeName, 1000); },
         "runs past the end of its section"},
    };
    for (const Damage& d : damages) {
        pe_fixture::Image image = pe_fixture::Build();
        d.apply(image);
        PeImage out;
        std::string error;
        EXPECT_FALSE(ReadPeImage(image.file.data(), image.file.size(), &out, &error)) << d.what;
        EXPECT_NE(error.find(d.error), std::string::npos) << d.what << ": the reader said \"" << error << "\"";
    }
}

TEST(PeImage, EveryCutOfTheFileIsReadOrRefusedInBounds) {
    const pe_fixture::Image fixture = pe_fixture::Build();
    std::size_t read = 0;
    for (std::size_t size = 0; size <= fixture.file.size(); ++size) {
        // An exact-size copy, so that a read past `size` is a heap overflow under ASan.
        const std::vector<std::uint8_t> cut(fixture.file.begin(), fixture.file.begin() + static_cast<std::ptrdiff_t>(size));
        PeImage image;
        std::string error;
        if (ReadPeImage(cut.data(), cut.size(), &image, &error)) {
            ++read;
        } else {
            EXPECT_FALSE(error.empty()) << size;
        }
    }
    EXPECT_EQ(read, 1u);  // only the whole file: a cut one loses part of .rsrc's raw data
}

TEST(PeImage, ResourceBytesOutsideTheBufferAreEmpty) {
    const std::vector<std::uint8_t> file(100, 0);
    PeResource r;
    r.fileOffset = 90;
    r.size = 20;
    EXPECT_TRUE(PeResourceBytes(file.data(), file.size(), r).empty());
    r.size = 10;
    EXPECT_EQ(PeResourceBytes(file.data(), file.size(), r).size(), 10u);
}

TEST(PeImage, AStringBlockCutShortYieldsNoString) {
    std::vector<pe_fixture::Resource> resources = {{6, "", 1, {0, 0, 200, 0, 'a', 0}}};
    const pe_fixture::Image fixture = pe_fixture::Build(resources);
    const PeImage image = Read(fixture.file);
    std::string text;
    EXPECT_FALSE(PeStringResource(fixture.file.data(), fixture.file.size(), image, 1, &text));
    EXPECT_FALSE(PeStringResource(fixture.file.data(), fixture.file.size(), image, 15, &text));
}

}  // namespace
