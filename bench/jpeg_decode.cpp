// The JPEG decoder (stb_image, on every platform) against libjpeg-turbo, the decoder the Linux
// build used before, on every JPEG the product ships, in the same run:
//   build/bin/bench_jpeg_decode            one pass over all pictures per iteration
// The ratio of the two is printed at the end (above 1: stb_image is slower).
#include <benchmark/benchmark.h>
#include <jpeglib.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/gfx/d3dx/image_decoders.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

const std::vector<Bytes>& ShippedJpegs() {
    static const std::vector<Bytes> files = [] {
        std::vector<std::filesystem::path> paths;
        for (const auto& entry : std::filesystem::recursive_directory_iterator(MARWICK_MEDIA_DIR)) {
            if (entry.path().extension() == ".jpg") paths.push_back(entry.path());
        }
        std::sort(paths.begin(), paths.end());
        std::vector<Bytes> out;
        for (const auto& path : paths) {
            std::ifstream in(path, std::ios::binary);
            out.emplace_back(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        }
        return out;
    }();
    return files;
}

// The baseline: libjpeg-turbo straight into BGRA rows, as the old decoder did (the shipped
// files are whole, so no error recovery is needed here).
void DecodeWithLibjpegTurbo(const Bytes& file, std::vector<std::uint32_t>* argb) {
    jpeg_decompress_struct cinfo;
    jpeg_error_mgr err;
    cinfo.err = jpeg_std_error(&err);
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    jpeg_read_header(&cinfo, TRUE);
    cinfo.out_color_space = JCS_EXT_BGRA;
    jpeg_start_decompress(&cinfo);
    argb->resize(std::size_t{cinfo.output_width} * cinfo.output_height);
    while (cinfo.output_scanline < cinfo.output_height) {
        JSAMPROW row = reinterpret_cast<JSAMPROW>(argb->data() + std::size_t{cinfo.output_scanline} * cinfo.output_width);
        jpeg_read_scanlines(&cinfo, &row, 1);
    }
    jpeg_finish_decompress(&cinfo);
    jpeg_destroy_decompress(&cinfo);
}

double g_stbSeconds = 0;
double g_turboSeconds = 0;

void BM_ShippedJpegs_StbImage(benchmark::State& state) {
    const auto& files = ShippedJpegs();
    if (files.empty()) state.SkipWithError("no shipped pictures: build the media first");
    std::size_t pixels = 0;
    for (auto _ : state) {
        for (const Bytes& file : files) {
            Image out;
            std::string error;
            if (!DecodeJpeg(file.data(), file.size(), &out, &error)) state.SkipWithError(error.c_str());
            pixels += out.argb.size();
            benchmark::DoNotOptimize(out.argb.data());
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShippedJpegs_StbImage)->Unit(benchmark::kMillisecond)->MinTime(2.0);

void BM_ShippedJpegs_LibjpegTurbo(benchmark::State& state) {
    const auto& files = ShippedJpegs();
    if (files.empty()) state.SkipWithError("no shipped pictures: build the media first");
    std::size_t pixels = 0;
    std::vector<std::uint32_t> argb;
    for (auto _ : state) {
        for (const Bytes& file : files) {
            DecodeWithLibjpegTurbo(file, &argb);
            pixels += argb.size();
            benchmark::DoNotOptimize(argb.data());
        }
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["pixels/s"] = benchmark::Counter(static_cast<double>(pixels), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ShippedJpegs_LibjpegTurbo)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// Keeps each benchmark's processor time per pass for the ratio.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            if (run.error_occurred || !run.aggregate_name.empty()) continue;
            const double seconds = run.GetAdjustedCPUTime() / 1e3;  // reported in ms
            if (run.benchmark_name().find("StbImage") != std::string::npos) g_stbSeconds = seconds;
            if (run.benchmark_name().find("LibjpegTurbo") != std::string::npos) g_turboSeconds = seconds;
        }
        ConsoleReporter::ReportRuns(runs);
    }
};

}  // namespace

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    if (g_stbSeconds > 0 && g_turboSeconds > 0) {
        std::printf("all %zu shipped JPEGs: stb_image %.2f ms, libjpeg-turbo %.2f ms a pass (processor): ratio %.2f\n",
                    ShippedJpegs().size(), g_stbSeconds * 1e3, g_turboSeconds * 1e3, g_stbSeconds / g_turboSeconds);
    }
    return 0;
}
