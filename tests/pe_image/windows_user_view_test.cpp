// What a Windows user sees of the built files, read from them without Windows or Wine: the
// name screensaver lists show (string 1), an icon at every size Windows asks for, the version
// information, and the installer (build-win32/bin/Marwick3D-Setup.exe). Skipped when the
// Windows build has not been made (scripts/build-windows.sh).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "built_file.h"
#include "pe_image.h"
#include "version_strings.h"

namespace {

const BuiltFile& Scr() {
  static const BuiltFile f = LoadBuiltFile("MARWICK_SCR", MARWICK_SCR_PATH);
  return f;
}
const BuiltFile& Installer() {
  static const BuiltFile f = LoadBuiltFile("MARWICK_SETUP", MARWICK_SETUP_PATH);
  return f;
}

#define REQUIRE_BUILT(file)                                                                   \
  do {                                                                                        \
    if (!(file).found)                                                                        \
      GTEST_SKIP() << (file).path << " has not been built: scripts/build-windows.sh makes it"; \
    ASSERT_TRUE((file).read) << (file).path << ": " << (file).error;                          \
  } while (0)

std::string Version(const BuiltFile& f, const char* key) {
  const PeResource* version = f.image.Find(kRtVersion, 1);
  if (version == nullptr) return "(no version information)";
  std::string value;
  if (!VersionString(PeResourceBytes(f.bytes.data(), f.bytes.size(), *version), key, &value)) {
    return std::string("(no ") + key + ")";
  }
  return value;
}

TEST(WindowsUserView, ScreensaverListsShowTheSaversName) {
  REQUIRE_BUILT(Scr());
  std::string name;
  ASSERT_TRUE(PeStringResource(Scr().bytes.data(), Scr().bytes.size(), Scr().image, 1, &name));
  EXPECT_EQ(name, "Marwick 3D Garden Clock");
}

TEST(WindowsUserView, TheIconComesAtEverySizeWindowsAsksFor) {
  REQUIRE_BUILT(Scr());
  const PeResource* group = Scr().image.Find(kRtGroupIcon, 224);
  ASSERT_NE(group, nullptr);
  const auto g = PeResourceBytes(Scr().bytes.data(), Scr().bytes.size(), *group);
  ASSERT_GE(g.size(), 6u);
  const unsigned count = g[4] | (g[5] << 8);
  ASSERT_EQ(g.size(), 6u + 14u * count) << "GRPICONDIR and its entries";
  std::vector<unsigned> sides;
  for (unsigned i = 0; i < count; ++i) {
    const std::uint8_t* e = g.data() + 6 + 14 * i;
    const unsigned side = e[0] == 0 ? 256 : e[0];
    EXPECT_EQ(e[0], e[1]) << "square";
    EXPECT_EQ(e[6] | (e[7] << 8), 32) << side << " px: 32 bits with alpha";
    sides.push_back(side);
    // The image the entry names: a bitmap under 256 px, a PNG at 256 (what keeps it small).
    const PeResource* icon = Scr().image.Find(kRtIcon, static_cast<std::uint32_t>(e[12] | (e[13] << 8)));
    ASSERT_NE(icon, nullptr) << side << " px: its RT_ICON is missing";
    const auto b = PeResourceBytes(Scr().bytes.data(), Scr().bytes.size(), *icon);
    ASSERT_GE(b.size(), 40u);
    const bool png = b[0] == 0x89 && b[1] == 'P' && b[2] == 'N' && b[3] == 'G';
    EXPECT_EQ(png, side == 256) << side << " px";
    if (!png) {
      EXPECT_EQ(b[4] | (b[5] << 8), static_cast<int>(side)) << "BITMAPINFOHEADER width";
      EXPECT_EQ(b[8] | (b[9] << 8), static_cast<int>(2 * side)) << "height: colour and mask rows";
    }
  }
  std::sort(sides.begin(), sides.end());
  EXPECT_EQ(sides, (std::vector<unsigned>{16, 24, 32, 48, 64, 256}));
}

TEST(WindowsUserView, TheSaversVersionInformationNamesItAndItsLicence) {
  REQUIRE_BUILT(Scr());
  EXPECT_EQ(Version(Scr(), "CompanyName"), "Orvex Studio");
  EXPECT_NE(Version(Scr(), "LegalCopyright").find("MIT"), std::string::npos)
      << Version(Scr(), "LegalCopyright");
}

TEST(WindowsUserView, TheInstallerIsAGuiProgramWithItsVersionInformation) {
  REQUIRE_BUILT(Installer());
  EXPECT_EQ(Installer().image.machine, kPeMachineI386) << PeMachineText(Installer().image.machine);
  EXPECT_EQ(Installer().image.optionalMagic, kPeMagicPe32);
  EXPECT_EQ(Installer().image.subsystem, kPeSubsystemWindowsGui) << PeSubsystemText(Installer().image.subsystem);
  EXPECT_EQ(Version(Installer(), "ProductName"), "Marwick 3D Garden Clock");
  EXPECT_EQ(Version(Installer(), "CompanyName"), "Orvex Studio");
  EXPECT_NE(Version(Installer(), "LegalCopyright").find("MIT"), std::string::npos)
      << Version(Installer(), "LegalCopyright");
  std::printf("%s: %zu bytes\n", std::filesystem::path(Installer().path).filename().c_str(), Installer().bytes.size());
}

}  // namespace
