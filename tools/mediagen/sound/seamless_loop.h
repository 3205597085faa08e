// Making a rendered piece loop without a click: everything that rings on past the loop
// length (release and reverb of the last bar) is added onto the start, exactly where the
// next pass would hear it, and the result is cut to the loop length and levelled.
#pragma once

#include <cstddef>
#include <vector>

namespace mediagen {

// Returns the first `loopFrames` samples of `samples` with samples[loopFrames + i] added to
// sample i for every i beyond the loop (wrapping more than once if the tail is that long).
std::vector<float> FoldIntoLoop(const std::vector<float>& samples, std::size_t loopFrames);

// Scales all channels together so the loudest sample reaches `peak` (no change for silence).
void NormaliseTogether(std::vector<std::vector<float>*> channels, float peak);

}  // namespace mediagen
