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

// Returns the loop turned so it begins at `startFrame` (modulo its length): the same music
// in the same order, with the file's ends at another instant. A loop that starts and ends on
// a downbeat joins the thinning end of the last bar to the attack of the first, which the ear
// hears as the restart; started a little before the downbeat, between two notes, the join
// falls inside one sounding note and the downbeat comes a moment later, as at every bar line.
std::vector<float> TurnLoop(const std::vector<float>& loop, std::size_t startFrame);

// Scales all channels together so the loudest sample reaches `peak` (no change for silence).
void NormaliseTogether(std::vector<std::vector<float>*> channels, float peak);

}  // namespace mediagen
