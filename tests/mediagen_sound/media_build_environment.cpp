// The sound tests read what the media build wrote. A build configured without the media
// generators (no tools/mediagen in the tree) has nothing to test: say so and skip.
#include <gtest/gtest.h>

namespace {

class MediaBuildEnvironment : public testing::Environment {
 public:
  void SetUp() override {
#ifndef MEDIAGEN_MEDIA_DIR
    GTEST_SKIP() << "this build has no media generators (tools/mediagen), so there are no sound to check";
#endif
  }
};

const testing::Environment* const kEnvironment = testing::AddGlobalTestEnvironment(new MediaBuildEnvironment);

}  // namespace
