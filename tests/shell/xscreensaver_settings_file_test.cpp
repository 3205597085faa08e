// The settings XScreenSaver shows for us (resources/install/marwick3d.xml): every argument it
// can pass is one we understand, and each frame-rate choice passes the rate its label names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "settings/frame_rate_limit.h"
#include "shell/launch_options.h"

namespace {
std::string SettingsFile() {
  std::ifstream in(std::string(MARWICK_SOURCE_DIR) + "/resources/install/marwick3d.xml");
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The arguments as XScreenSaver passes them after its own command ("-root"), a slider's
// "%" replaced by a value in its range.
LaunchOptions ParseAfterRoot(const std::string& arguments) {
  std::vector<std::string> words = {"marwick3d", "-root"};
  std::istringstream in(arguments);
  for (std::string word; in >> word;) words.push_back(word == "%" ? "1000" : word);
  std::vector<const char*> argv;
  for (const std::string& w : words) argv.push_back(w.c_str());
  return ParseLaunchOptions(static_cast<int>(argv.size()), argv.data(), nullptr);
}
}  // namespace

TEST(XscreensaverSettingsFile, every_argument_it_passes_is_understood) {
  const std::string text = SettingsFile();
  ASSERT_FALSE(text.empty());
  const std::regex argument(R"re(\barg(?:-set)?="([^"]*)")re");
  int count = 0;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), argument);
       it != std::sregex_iterator(); ++it) {
    const std::string arguments = (*it)[1];
    const LaunchOptions o = ParseAfterRoot(arguments);
    EXPECT_EQ(o.error, "") << arguments;
    EXPECT_TRUE(DecideLaunch(o).hosted) << arguments << ": still drawn into XScreenSaver's window";
    ++count;
  }
  EXPECT_GE(count, 10);
}

TEST(XscreensaverSettingsFile, each_frame_rate_choice_passes_the_rate_its_label_names) {
  const std::string text = SettingsFile();
  const std::size_t start = text.find("<select id=\"maxfps\">");
  ASSERT_NE(start, std::string::npos);
  const std::string select = text.substr(start, text.find("</select>", start) - start);
  const std::regex option(R"re(_label="Frame rate limit: ([^"]*)"(?:\s+arg-set="([^"]*)")?)re");
  int defaults = 0;
  std::vector<int> rates;
  for (auto it = std::sregex_iterator(select.begin(), select.end(), option);
       it != std::sregex_iterator(); ++it) {
    const std::string label = (*it)[1];
    const int named = label == "none" ? 0 : std::atoi(label.c_str());
    if (!(*it)[2].matched) {
      // Passes nothing, so the dialog's choice holds: it is labelled with that default.
      EXPECT_EQ(named, static_cast<int>(kFrameRateLimitDefault)) << label;
      ++defaults;
      continue;
    }
    EXPECT_EQ(ParseAfterRoot((*it)[2]).maxFps, named) << label;
    rates.push_back(named);
  }
  EXPECT_EQ(defaults, 1);
  EXPECT_EQ(rates, (std::vector<int>{0, 15, 20, 24, 40, 50, 60}));
}
