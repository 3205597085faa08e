// Releasing the last OpenGL device takes the renderer down with it: the software renderer's
// worker threads end, so nothing of the graphics stack still runs when the process exits
// (where a leak checker or an exit handler would meet it half alive). A later device starts
// it up again.
#include <dirent.h>

#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "../gfx_test_util.h"

namespace {

int ThreadCount() {
    DIR* tasks = opendir("/proc/self/task");
    if (tasks == nullptr) return -1;
    int count = 0;
    while (const dirent* entry = readdir(tasks)) {
        if (entry->d_name[0] != '.') ++count;
    }
    closedir(tasks);
    return count;
}

// Threads are joined while the device goes; a generous limit only guards a busy machine.
bool ThreadCountFallsTo(int want) {
    const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (ThreadCount() > want) {
        if (std::chrono::steady_clock::now() > limit) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return true;
}

TEST(GlTeardown, releasing_the_last_device_ends_the_renderer_threads_and_a_new_one_starts_them) {
    const int before = ThreadCount();
    ASSERT_GT(before, 0) << "/proc/self/task cannot be read";
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first device" : "a device after the first was released");
        DeviceHolder h;
        h.d3d = CreateDirect3D({.backend = GfxBackend::OpenGl});
        ASSERT_NE(h.d3d, nullptr) << "no OpenGL (Mesa EGL) on this machine";
        D3DPRESENT_PARAMETERS p = TestPresentParameters(64, 64);
        ASSERT_EQ(h.d3d->CreateDevice(0, D3DDEVTYPE_HAL, 0, D3DCREATE_HARDWARE_VERTEXPROCESSING,
                                      &p, &h.device),
                  D3D_OK);
        ASSERT_EQ(h.device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF336699, 1.0f, 0), D3D_OK);
        ASSERT_EQ(h.device->Present(nullptr, nullptr, 0, nullptr), D3D_OK);
        const int running = ThreadCount();
        if (running <= before) GTEST_SKIP() << "this renderer runs no threads of its own";
        h.Reset();
        EXPECT_TRUE(ThreadCountFallsTo(before))
            << ThreadCount() << " threads after the release, " << before << " before the device";
    }
}

}  // namespace
