// The cross-built Windows screensaver, checked without Windows or Wine: build-win32/bin/
// marwick3d.scr (scripts/build-windows.sh; MARWICK_SCR names another file) must be a PE32 GUI
// executable for i386 that imports only DLLs every Windows has, with the C++ runtime linked in
// and DirectSound left to run time, and must carry its dialogs, icon, string table and version
// information. Skipped when the .scr has not been built.
#include "built_file.h"
#include "pe_image.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string_view>

#include "settings/config_dialog_template.h"

namespace {

// DLLs of a bare Windows (system32) that the saver may import.
constexpr std::array<std::string_view, 17> kSystemDlls = {
    "kernel32.dll", "user32.dll",  "gdi32.dll",   "advapi32.dll", "comctl32.dll", "shell32.dll",
    "msvcrt.dll",   "winmm.dll",   "d3d8.dll",    "ole32.dll",    "oleaut32.dll", "comdlg32.dll",
    "shlwapi.dll",  "version.dll", "ws2_32.dll",  "imm32.dll",    "uxtheme.dll"};

const BuiltFile& Scr() {
    static const BuiltFile scr = LoadBuiltFile("MARWICK_SCR", MARWICK_SCR_PATH);
    return scr;
}

class WindowsScr : public ::testing::Test {
protected:
    void SetUp() override {
        if (!Scr().found)
            GTEST_SKIP() << Scr().path << " has not been built: scripts/build-windows.sh makes it "
                         << "(or set MARWICK_SCR to a built .scr)";
        ASSERT_TRUE(Scr().read) << Scr().path << ": " << Scr().error;
    }
    const PeImage& image() const { return Scr().image; }
};

TEST_F(WindowsScr, IsAPe32GuiExecutableForI386) {
    EXPECT_EQ(image().machine, kPeMachineI386) << PeMachineText(image().machine);
    EXPECT_EQ(image().optionalMagic, kPeMagicPe32);
    EXPECT_EQ(image().subsystem, kPeSubsystemWindowsGui) << PeSubsystemText(image().subsystem);
    EXPECT_EQ(image().characteristics & 0x2000, 0) << "built as a DLL";
}

TEST_F(WindowsScr, ImportsOnlyDllsEveryWindowsHas) {
    EXPECT_FALSE(image().imports.empty());
    for (const std::string& dll : image().imports) {
        const bool system = std::any_of(kSystemDlls.begin(), kSystemDlls.end(),
                                        [&](std::string_view s) { return PeNamesEqual(dll, s); });
        EXPECT_TRUE(system) << Scr().path << " imports " << dll << ", which a bare Windows does not have";
    }
}

TEST_F(WindowsScr, LinksTheCompilerRuntimeIn) {
    for (const std::string& dll : image().imports) {
        std::string lower = dll;
        for (char& c : lower) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
        for (const char* runtime : {"libstdc++", "libgcc", "libwinpthread", "libssp"})
            EXPECT_EQ(lower.find(runtime), std::string::npos)
                << "imports " << dll << ": the runtime must be linked in (-static)";
    }
}

TEST_F(WindowsScr, StartsWithoutDirectSound) {
    // dsound.dll is loaded at run time; without it the saver runs silent.
    EXPECT_FALSE(image().Imports("dsound.dll")) << "dsound.dll is in the import table: the saver would not start without it";
}

TEST_F(WindowsScr, CarriesBothDialogs) {
    EXPECT_NE(image().Find(kRtDialog, kConfigDialogTemplateId), nullptr) << "no configuration dialog (RT_DIALOG "
                                                                         << kConfigDialogTemplateId << ")";
    EXPECT_NE(image().Find(kRtDialog, kAboutBoxTemplateId), nullptr) << "no About box (RT_DIALOG "
                                                                     << kAboutBoxTemplateId << ")";
}

TEST_F(WindowsScr, CarriesTheIcon) {
    // The window class's icon: group 224 and the images it lists.
    const PeResource* group = image().Find(kRtGroupIcon, 224);
    ASSERT_NE(group, nullptr) << "no icon group 224";
    EXPECT_GE(group->size, 6u + 14u);  // header and at least one entry
    EXPECT_GE(image().CountResources(kRtIcon), 1u);
}

TEST_F(WindowsScr, CarriesAStringTable) {
    EXPECT_GE(image().CountResources(kRtString), 1u) << "no RT_STRING resource";
    // String 1, the description a screensaver list shows.
    std::string description;
    EXPECT_TRUE(PeStringResource(Scr().bytes.data(), Scr().bytes.size(), image(), 1, &description))
        << "no string 1 (the saver's description)";
    EXPECT_FALSE(description.empty());
}

TEST_F(WindowsScr, CarriesVersionInformation) {
    const PeResource* version = image().Find(kRtVersion, 1);
    ASSERT_NE(version, nullptr) << "no RT_VERSION 1";
    EXPECT_GT(version->size, 52u);  // more than the fixed file info alone
}

TEST_F(WindowsScr, CarriesTheMedia) {
    for (std::uint32_t id : {452u, 453u}) EXPECT_NE(image().Find("MediaData", id), nullptr) << "MediaData " << id;
    for (std::uint32_t id : {487u, 488u, 489u}) EXPECT_NE(image().Find("CustomData", id), nullptr) << "CustomData " << id;
}

TEST_F(WindowsScr, SaysItsSize) {
    const std::size_t size = Scr().bytes.size();
    std::printf("%s: %zu bytes\n", std::filesystem::path(Scr().path).filename().c_str(), size);
    RecordProperty("bytes", std::to_string(size));
    EXPECT_GT(size, 0u);
}

}  // namespace

// The .scr is linked statically, so the third-party code in it travels with it, and the
// installer carries each part's notice (packaging/windows/THIRD-PARTY-NOTICES.txt). A part
// is recognised by a text its code leaves in the file.
TEST_F(WindowsScr, EveryLinkedThirdPartyPartHasItsNotice) {
    std::ifstream in(std::string(MARWICK_SOURCE_DIR) + "/packaging/windows/THIRD-PARTY-NOTICES.txt");
    const std::string notices((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(notices.empty()) << "no packaging/windows/THIRD-PARTY-NOTICES.txt";
    const std::string_view scr(reinterpret_cast<const char*>(Scr().bytes.data()), Scr().bytes.size());
    struct Part {
        const char* trace;   // found in the .scr when the part is linked in
        const char* notice;  // the notice's heading names it so
    };
    int linked = 0;
    for (const Part& part : {Part{"winpthreads", "winpthreads"}, Part{"Mingw-w64 runtime", "mingw-w64 runtime"},
                             Part{"stb_vorbis", "stb_vorbis"}}) {
        if (scr.find(part.trace) == std::string_view::npos) continue;
        ++linked;
        EXPECT_NE(notices.find(part.notice), std::string::npos) << "the .scr carries " << part.trace << " but the notices do not";
    }
    EXPECT_GT(linked, 0) << "none of the known parts found: the traces are out of date";
    EXPECT_NE(notices.find("Copyright (c) 2009-2016 the mingw-w64 project"), std::string::npos);
}
