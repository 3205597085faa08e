// Inputs the fuzz campaign (scripts/fuzz.sh) found to break a sound decoder, kept so that the
// fault stays fixed. The sanitizer build is the one that sees these faults.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/audio/pcm_source.h"

// An empty file image may come without any address; the Ogg reader copied "nothing" from
// that null pointer (undefined behaviour) before refusing it.
TEST(PcmSourceFuzzFindings, an_empty_image_is_refused_with_a_reason) {
  const std::vector<unsigned char> empty;
  for (const void* bytes : {static_cast<const void*>(nullptr),
                            static_cast<const void*>(empty.data())}) {
    std::string why;
    EXPECT_EQ(OpenOggPcmSource(bytes, 0, &why), nullptr);
    EXPECT_FALSE(why.empty());
    why.clear();
    EXPECT_EQ(OpenPcmSource(bytes, 0, &why), nullptr);
    EXPECT_FALSE(why.empty());
  }
}
