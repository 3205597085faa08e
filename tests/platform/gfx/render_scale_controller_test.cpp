// The render-scale controller's choices for frame-time sequences: each case is a cost model
// (frame time from the scale and the time) run for a while, with or without camera cuts.
#include "platform/gfx/render_scale_controller.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <vector>

namespace {

// Deterministic noise in [-1, 1].
double Noise(std::uint32_t& state) {
    state = state * 1664525u + 1013904223u;
    return static_cast<double>(state >> 8) / static_cast<double>(1u << 23) - 1.0;
}

struct ScaleRun {
    std::vector<double> changeTimes;
    std::vector<bool> changeAtCut;
    std::vector<double> scales;  // after each change
    double lastFrameMs = 0;
    double scale = 1;
};

// Frames back to back for `seconds`; a cut every `cutEvery` seconds (0: none).
ScaleRun Simulate(const std::function<double(double scale, double t, std::uint32_t& noise)>& cost,
             double seconds, double cutEvery) {
    RenderScaleController c;
    ScaleRun run;
    std::uint32_t noise = 12345;
    double t = 0, nextCut = cutEvery > 0 ? cutEvery : 1e9;
    while (t < seconds) {
        const double ms = cost(c.scale(), t, noise);
        t += ms / 1000.0;
        const int before = c.changes();
        bool cut = false;
        c.Frame(t, ms);
        if (t >= nextCut) {
            c.Cut();
            cut = true;
            nextCut += cutEvery;
        }
        if (c.changes() != before) {
            run.changeTimes.push_back(t);
            run.changeAtCut.push_back(cut && c.changes() == before + 1);
            run.scales.push_back(c.scale());
        }
        run.lastFrameMs = ms;
    }
    run.scale = c.scale();
    return run;
}

}  // namespace

TEST(RenderScaleController, holds_30_fps_without_hunting_for_each_frame_time_sequence) {
    const double budget = 1000.0 / 30.0;
    struct Case {
        const char* name;
        std::function<double(double, double, std::uint32_t&)> cost;  // ms at (scale, t)
        double cutEvery;
        double minScale, maxScale;  // where it ends
        int maxChanges;
        bool onlyAtCuts;            // every change made at a cut
    } cases[] = {
        {"steady and fast enough: stays at full size",
         [](double s, double, std::uint32_t&) { return 20.0 * s * s; }, 0, 1.0, 1.0, 0, false},
        {"steady just under budget: stays",
         [](double s, double, std::uint32_t&) { return 33.0 * s * s; }, 0, 1.0, 1.0, 0, false},
        {"slow (60 ms at full size): down, then up in steps to a scale that fits",
         [](double s, double, std::uint32_t&) { return 4.0 + 56.0 * s * s; }, 0, 0.6, 0.75, 3, false},
        {"slow with a large fixed part (18 ms + 42 ms of pixels): down to a scale that fits",
         [](double s, double, std::uint32_t&) { return 18.0 + 42.0 * s * s; }, 0, 0.5, 0.75, 3, false},
        {"very slow (200 ms): down to the floor and stays",
         [](double s, double, std::uint32_t&) { return 200.0 * s * s; }, 0, 0.5, 0.5, 2, false},
        {"under 5 frames a second (400 ms): down to the floor all the same",
         [](double s, double, std::uint32_t&) { return 400.0 * s * s; }, 0, 0.5, 0.5, 2, false},
        {"slow with cuts every 0.7 s: changes only at cuts",
         [](double s, double, std::uint32_t&) { return 4.0 + 56.0 * s * s; }, 0.7, 0.6, 0.75, 3, true},
        {"recovering: slow for 8 s, then light: back up to full size",
         [](double s, double t, std::uint32_t&) { return (t < 8 ? 60.0 : 12.0) * s * s; }, 0, 1.0, 1.0, 3,
         false},
        {"noisy around the budget (32 ms +-15 %): no change",
         [](double s, double, std::uint32_t& n) { return 32.0 * s * s * (1.0 + 0.15 * Noise(n)); }, 0, 1.0,
         1.0, 0, false},
        {"noisy and slow (55 ms +-30 %): settles, does not hunt",
         [](double s, double, std::uint32_t& n) { return 55.0 * s * s * (1.0 + 0.3 * Noise(n)); }, 1.3, 0.6,
         0.8, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const ScaleRun run = Simulate(c.cost, 40.0, c.cutEvery);
        EXPECT_GE(run.scale, c.minScale - 1e-9);
        EXPECT_LE(run.scale, c.maxScale + 1e-9);
        EXPECT_LE(static_cast<int>(run.changeTimes.size()), c.maxChanges);
        for (std::size_t i = 1; i < run.changeTimes.size(); ++i) {
            EXPECT_GE(run.changeTimes[i] - run.changeTimes[i - 1], 2.0) << "changes " << i - 1 << " and " << i;
        }
        if (!run.changeTimes.empty()) {
            EXPECT_GE(run.changeTimes[0], 2.0) << "the first change waits 2 s";
        }
        // No hunting: the direction of change turns at most once (down too far, then up).
        int turns = 0;
        for (std::size_t i = 2; i < run.scales.size(); ++i) {
            turns += (run.scales[i] - run.scales[i - 1] > 0) != (run.scales[i - 1] - run.scales[i - 2] > 0);
        }
        EXPECT_LE(turns, 1);
        if (c.onlyAtCuts) {
            for (bool atCut : run.changeAtCut) EXPECT_TRUE(atCut);
        }
        // Where it settled, the frame fits the budget unless the floor is reached.
        if (run.scale > 0.5 + 1e-9) {
            EXPECT_LE(run.lastFrameMs, budget * 1.1 * 1.3);
        }
    }
}

TEST(RenderScaleController, a_fixed_scale_never_changes_and_is_clamped) {
    struct Case {
        double asked, got;
    } cases[] = {{0.7, 0.7}, {1.0, 1.0}, {0.2, 0.5}, {3.0, 1.0}};
    for (const Case& c : cases) {
        RenderScaleController controller;
        controller.Fix(c.asked);
        for (int i = 0; i < 400; ++i) {
            controller.Frame(i * 0.1, 100.0);
            if (i % 10 == 0) controller.Cut();
        }
        EXPECT_DOUBLE_EQ(controller.scale(), c.got);
        EXPECT_EQ(controller.changes(), 0);
    }
}

TEST(RenderScaleController, a_cut_before_the_hold_time_changes_nothing) {
    RenderScaleController c;
    double t = 0;
    for (int i = 0; i < 15; ++i) c.Frame(t += 0.1, 100.0);  // 1.5 s of slow frames
    c.Cut();
    EXPECT_DOUBLE_EQ(c.scale(), 1.0);
    for (int i = 0; i < 6; ++i) c.Frame(t += 0.1, 100.0);   // 2.1 s: due now
    c.Cut();
    EXPECT_LT(c.scale(), 1.0);
    EXPECT_EQ(c.changes(), 1);
}
