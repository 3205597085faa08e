#include "media_output.h"

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <thread>

namespace mediagen {

void MediaOutput::Write(const std::string& relativePath, const Bytes& bytes) {
  const std::filesystem::path path = std::filesystem::path(root_) / relativePath;
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
  written_.push_back(relativePath);
}

void ParallelRows(int rows, const std::function<void(int)>& body) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  std::atomic<int> next{0};
  auto worker = [&] {
    for (int row = next++; row < rows; row = next++) body(row);
  };
  std::vector<std::thread> threads;
  for (unsigned i = 1; i < cores; ++i) threads.emplace_back(worker);
  worker();
  for (auto& t : threads) t.join();
}

}  // namespace mediagen
