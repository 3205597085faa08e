// Chooses the render scale of a software renderer from its measured frame times: the scene is
// drawn at `scale` of each side (0.5 to 1) and scaled up when presented, so that frames hold a
// budget (30 per second).
//
//   RenderScaleController c;              // adaptive, starts at 1
//   each presented frame: c.Frame(nowSeconds, frameMs);
//   at a camera cut:      c.Cut();        // a change that is due is made here, where it is not seen
//   c.scale()                             // the scale for the next frame
//
// The rules (RenderScaleRules; times in seconds, frame times in ms):
//   - the typical frame is the median of the frames of the last `windowSeconds`, or of the
//     last `minSamples` frames when fewer came in that time, taken only at the current scale;
//   - slower than budget * slowFactor: a smaller scale is due, chosen so the typical frame
//     would cost budget * aimFactor if its cost followed the side (scale); part of a frame's
//     cost (vertices, the scale-up, the read-outs) does not shrink with the pixels;
//   - a larger scale is due only when the typical frame would stay under budget * upFactor
//     even if its cost followed the pixel count (scale squared): between the two bounds
//     nothing changes, so noise does not hunt;
//   - nothing changes sooner than `holdSeconds` after the last change (or the first frame);
//   - a due change waits for a cut, at most `cutWaitSeconds`, then is made anyway;
//   - scales are multiples of `step`, between minScale and maxScale.
// A fixed controller (Fix) never changes. No GL here: the GL backend feeds it.
#pragma once

#include <deque>

struct RenderScaleRules {
    double budgetMs = 1000.0 / 30.0;
    double slowFactor = 1.05;
    double aimFactor = 0.85;
    double upFactor = 0.75;
    double windowSeconds = 1.0;
    int minSamples = 5;
    double holdSeconds = 2.0;
    double cutWaitSeconds = 1.0;
    double minScale = 0.5;
    double maxScale = 1.0;
    double step = 0.05;
};

class RenderScaleController {
public:
    explicit RenderScaleController(RenderScaleRules rules = {}) : rules_(rules) {}

    // A fixed scale (clamped to the rules' range): frames and cuts no longer change it.
    void Fix(double scale);
    bool fixed() const { return fixed_; }

    // One presented frame that took frameMs, at time nowSeconds (any steady origin).
    void Frame(double nowSeconds, double frameMs);
    // A camera cut: a change that is due is made now.
    void Cut();

    double scale() const { return scale_; }
    int changes() const { return changes_; }  // changes made so far

private:
    struct Sample {
        double at, ms;
    };
    double Typical() const;
    // The scale that is due now, or the current one.
    double Due() const;
    void Apply(double scale);

    RenderScaleRules rules_;
    double scale_ = 1.0;
    bool fixed_ = false;
    bool started_ = false;
    double now_ = 0;
    double lastChange_ = 0;   // time of the last change, or of the first frame
    double dueSince_ = -1;    // when the pending change first became due, or -1
    int changes_ = 0;
    std::deque<Sample> window_;
};
