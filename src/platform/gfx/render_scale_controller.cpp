#include "platform/gfx/render_scale_controller.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
// Rounds down to a multiple of step, with a little slack for binary fractions (0.7 / 0.05).
double FloorToStep(double value, double step) { return std::floor(value / step + 1e-6) * step; }
}  // namespace

void RenderScaleController::Fix(double scale) {
    scale_ = std::clamp(scale, rules_.minScale, rules_.maxScale);
    fixed_ = true;
    window_.clear();
    dueSince_ = -1;
}

void RenderScaleController::Frame(double nowSeconds, double frameMs) {
    if (fixed_) return;
    now_ = nowSeconds;
    if (!started_) {
        started_ = true;
        lastChange_ = nowSeconds;
    }
    window_.push_back({nowSeconds, frameMs});
    // The last second of frames, but never fewer than minSamples: a frame rate below 5 must
    // be able to decide too.
    while (window_.size() > static_cast<std::size_t>(rules_.minSamples) &&
           window_.front().at < nowSeconds - rules_.windowSeconds) {
        window_.pop_front();
    }

    if (now_ - lastChange_ < rules_.holdSeconds || Due() == scale_) {
        dueSince_ = -1;
        return;
    }
    if (dueSince_ < 0) dueSince_ = now_;
    if (now_ - dueSince_ >= rules_.cutWaitSeconds) Apply(Due());
}

void RenderScaleController::Cut() {
    if (fixed_ || !started_ || now_ - lastChange_ < rules_.holdSeconds) return;
    const double due = Due();
    if (due != scale_) Apply(due);
}

double RenderScaleController::Typical() const {
    std::vector<double> ms;
    ms.reserve(window_.size());
    for (const Sample& s : window_) ms.push_back(s.ms);
    const std::size_t mid = ms.size() / 2;
    std::nth_element(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(mid), ms.end());
    return ms[mid];
}

double RenderScaleController::Due() const {
    if (window_.size() < static_cast<std::size_t>(rules_.minSamples)) return scale_;
    const double typical = Typical();
    if (typical <= 0) return scale_;
    const double aim = rules_.budgetMs * rules_.aimFactor;
    if (typical > rules_.budgetMs * rules_.slowFactor) {
        // Down as if a frame's cost followed the side (part of it does not shrink with the
        // pixels, so the square of the scale would promise too much).
        const double fitting = FloorToStep(scale_ * aim / typical, rules_.step);
        return std::max(rules_.minScale, std::min(fitting, scale_ - rules_.step));
    }
    // Up only as far as the cost would stay under the aim even if it followed the pixels.
    const double roomy = rules_.budgetMs * rules_.upFactor;
    const double fitting = std::clamp(FloorToStep(scale_ * std::sqrt(roomy / typical), rules_.step),
                                      rules_.minScale, rules_.maxScale);
    return fitting > scale_ ? fitting : scale_;
}

void RenderScaleController::Apply(double scale) {
    scale_ = scale;
    lastChange_ = now_;
    dueSince_ = -1;
    window_.clear();  // frames at the old scale say nothing about the new one
    ++changes_;
}
