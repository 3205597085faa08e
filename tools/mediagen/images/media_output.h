// Where the generator writes: files under one output folder, by relative path
// ("453/Texture/SkyBox/day_5.jpg", "loading.jpg"). Folders are created as needed.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "image_encoders.h"

namespace mediagen {

class MediaOutput {
 public:
  explicit MediaOutput(std::string root) : root_(std::move(root)) {}
  // Throws std::runtime_error when the file cannot be written.
  void Write(const std::string& relativePath, const Bytes& bytes);
  const std::vector<std::string>& written() const { return written_; }

 private:
  std::string root_;
  std::vector<std::string> written_;
};

// Runs body(row) for every row 0..rows-1 on the machine's cores. Rows are independent,
// so the result does not depend on the scheduling.
void ParallelRows(int rows, const std::function<void(int)>& body);

}  // namespace mediagen
