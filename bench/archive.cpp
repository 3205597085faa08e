// Archive extraction throughput (MB/s of unpacked data), each against a baseline measured in
// the same run:
//   stored entries            vs memcpy of the same bytes          (target: within 2x)
//   RAR 2.0 compressed        vs zlib inflate of the same data at level 6 (target: ratio >= 1)
// and the time to extract every entry of a 94-entry archive one by one, as the scene load does.
// The ratios are printed after the table.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "media/archive_reader.h"
#include "rar_writer.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
constexpr std::size_t kSize = 4 * 1024 * 1024;

// Word-based text with a skewed vocabulary: what LZ77 coders meet in source and text files.
Bytes TextData(std::size_t n) {
  std::mt19937 rng(1);
  std::vector<std::string> words;
  for (int i = 0; i < 2000; ++i) {
    std::string w;
    int len = 2 + static_cast<int>(rng() % 9);
    for (int k = 0; k < len; ++k) w += static_cast<char>('a' + rng() % 26);
    words.push_back(w);
  }
  Bytes v;
  v.reserve(n + 16);
  while (v.size() < n) {
    double u = std::uniform_real_distribution<double>(0, 1)(rng);
    const std::string& w = words[static_cast<std::size_t>(std::pow(u, 3.0) * 1999)];
    v.insert(v.end(), w.begin(), w.end());
    v.push_back(rng() % 12 == 0 ? '\n' : ' ');
  }
  v.resize(n);
  return v;
}

// Vertex-like records: floats of a smooth surface with indices, as in the scene's models.
Bytes ModelData(std::size_t n) {
  Bytes v;
  v.reserve(n + 64);
  std::mt19937 rng(2);
  for (int i = 0; v.size() < n; ++i) {
    float rec[8] = {std::sin(i * 0.01f) * 50, std::cos(i * 0.013f) * 50, (i % 100) * 0.5f, 0, 1, 0,
                    (i % 64) / 64.0f, static_cast<float>(rng() % 4)};
    const auto* p = reinterpret_cast<const std::uint8_t*>(rec);
    v.insert(v.end(), p, p + sizeof rec);
  }
  v.resize(n);
  return v;
}

struct Fixture {
  Bytes data;
  Bytes archive;
  Bytes zlib;
};

Fixture Make(Bytes data, std::uint8_t method) {
  Fixture f;
  f.data = std::move(data);
  rar::ArchiveOptions o;
  o.method = method;
  rar::ArchiveWriter w(o);
  w.AddFile("entry", f.data);
  f.archive = w.Finish();
  uLongf zsize = compressBound(f.data.size());
  f.zlib.resize(zsize);
  compress2(f.zlib.data(), &zsize, f.data.data(), f.data.size(), 6);
  f.zlib.resize(zsize);
  return f;
}

const Fixture& Get(const std::string& key) {
  static std::map<std::string, Fixture> cache;
  auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  Bytes data = key.rfind("text", 0) == 0 ? TextData(kSize) : ModelData(kSize);
  std::uint8_t method = key.find("stored") != std::string::npos ? 0x30
                        : key.find("m5") != std::string::npos   ? 0x35
                                                                 : 0x33;
  return cache.emplace(key, Make(std::move(data), method)).first->second;
}

void Extract(benchmark::State& state, const std::string& key) {
  const Fixture& f = Get(key);
  for (auto _ : state) {
    ResourceView view{f.archive.data(), static_cast<std::uint32_t>(f.archive.size()), 0};
    unsigned char* out = nullptr;
    DWORD size = 0;
    if (!ExtractFile(&out, &size, "entry", view, nullptr)) state.SkipWithError("extract failed");
    benchmark::DoNotOptimize(out);
    std::free(out);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.data.size()));
  state.counters["ratio%"] = 100.0 * static_cast<double>(f.archive.size()) / f.data.size();
}

void Memcpy(benchmark::State& state, const std::string& key) {
  const Fixture& f = Get(key);
  Bytes out(f.data.size());
  for (auto _ : state) {
    std::memcpy(out.data(), f.data.data(), f.data.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.data.size()));
}

void Inflate(benchmark::State& state, const std::string& key) {
  const Fixture& f = Get(key);
  Bytes out(f.data.size());
  for (auto _ : state) {
    uLongf n = out.size();
    if (uncompress(out.data(), &n, f.zlib.data(), f.zlib.size()) != Z_OK) state.SkipWithError("zlib");
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * f.data.size()));
  state.counters["ratio%"] = 100.0 * static_cast<double>(f.zlib.size()) / f.data.size();
}

// 6 folders and 88 files of 4.8 MiB in all, stored like the scene archive; every file once.
void SceneLoad(benchmark::State& state) {
  static Bytes archive;
  static std::vector<std::string> names;
  static std::size_t total = 0;
  if (archive.empty()) {
    std::vector<std::string> dirs = {"Data", "Models", "shaders", "texture", "texture\\SkyBox",
                                     "texture\\Terra"};
    std::vector<rar::ArchiveFile> files;
    std::mt19937 rng(3);
    for (int i = 0; i < 88; ++i) {
      std::size_t size = (i % 11 == 0) ? 300000 : 20000 + rng() % 60000;
      files.push_back({dirs[static_cast<std::size_t>(i) % dirs.size()] + "\\file" + std::to_string(i) + ".bin",
                       ModelData(size)});
      names.push_back(files.back().name);
      total += size;
    }
    archive = rar::WriteStoredArchive(dirs, files);
  }
  for (auto _ : state) {
    for (const std::string& name : names) {
      ResourceView view{archive.data(), static_cast<std::uint32_t>(archive.size()), 0};
      unsigned char* out = nullptr;
      DWORD size = 0;
      if (!ExtractFile(&out, &size, name.c_str(), view, nullptr)) state.SkipWithError("extract");
      benchmark::DoNotOptimize(out);
      std::free(out);
    }
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * total));
  state.counters["entries"] = static_cast<double>(names.size() + 6);
  state.counters["archiveMiB"] = archive.size() / 1048576.0;
}

// Keeps every run's throughput, to print the ratios at the end.
class RatioReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    for (const Run& r : runs) {
      // With --benchmark_repetitions the medians stand for their benchmark.
      if (r.run_type == Run::RT_Aggregate && r.aggregate_name != "median") continue;
      auto it = r.counters.find("bytes_per_second");
      if (it != r.counters.end()) speed[r.run_name.str()] = it->second.value;
    }
    ConsoleReporter::ReportRuns(runs);
  }
  std::map<std::string, double> speed;
};

}  // namespace

int main(int argc, char** argv) {
  const char* data[] = {"text", "model"};
  for (const char* d : data) {
    std::string s(d);
    benchmark::RegisterBenchmark(("memcpy/" + s).c_str(), Memcpy, s + "-stored");
    benchmark::RegisterBenchmark(("stored/" + s).c_str(), Extract, s + "-stored");
    benchmark::RegisterBenchmark(("zlib6_inflate/" + s).c_str(), Inflate, s + "-m3");
    benchmark::RegisterBenchmark(("rar20_m3/" + s).c_str(), Extract, s + "-m3");
    benchmark::RegisterBenchmark(("rar20_m5/" + s).c_str(), Extract, s + "-m5");
  }
  benchmark::RegisterBenchmark("scene_load_94_entries", SceneLoad)->Unit(benchmark::kMillisecond);
  benchmark::Initialize(&argc, argv);
  RatioReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  auto ratio = [&](const std::string& a, const std::string& b) {
    auto x = reporter.speed.find(a);
    auto y = reporter.speed.find(b);
    if (x == reporter.speed.end() || y == reporter.speed.end() || y->second == 0) return;
    std::printf("%-22s / %-22s = %.2f\n", a.c_str(), b.c_str(), x->second / y->second);
  };
  std::printf("\nThroughput ratios (stored target >= 0.5 of memcpy; RAR 2.0 target >= 1.0 of zlib):\n");
  for (const char* d : data) {
    std::string s(d);
    ratio("stored/" + s, "memcpy/" + s);
    ratio("rar20_m3/" + s, "zlib6_inflate/" + s);
    ratio("rar20_m5/" + s, "zlib6_inflate/" + s);
  }
  benchmark::Shutdown();
  return 0;
}
