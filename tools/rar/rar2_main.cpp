// rar2: list, extract and create RAR 2.x archives with the project's own reader and writer.
//
//   rar2 list ARCHIVE
//   rar2 extract [-p PASSWORD] ARCHIVE DIR
//   rar2 create [-m0|-m3|-m5] [-mm] [-s] [-p PASSWORD] ARCHIVE FILE...
//
// Exit status: 0 success, 1 an entry failed (CRC, refused name, unreadable file), 2 usage.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "media/archive_listing.h"
#include "media/archive_reader.h"
#include "rar2_paths.h"
#include "rar_writer.h"

namespace fs = std::filesystem;

namespace {

constexpr int kExitFailure = 1;
constexpr int kExitUsage = 2;

int Usage() {
  std::fprintf(stderr,
               "usage: rar2 list ARCHIVE\n"
               "       rar2 extract [-p PASSWORD] ARCHIVE DIR\n"
               "       rar2 create [-m0|-m3|-m5] [-mm] [-s] [-p PASSWORD] ARCHIVE FILE...\n");
  return kExitUsage;
}

bool ReadWholeFile(const fs::path& path, std::vector<std::uint8_t>& bytes) {
  std::ifstream in(path, std::ios::binary);
  if (!in) return false;
  bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  return !in.bad();
}

bool WriteWholeFile(const fs::path& path, const std::uint8_t* data, std::size_t size) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
  return static_cast<bool>(out);
}

bool LoadArchive(const std::string& path, std::vector<std::uint8_t>& bytes, ResourceView& view) {
  if (!ReadWholeFile(path, bytes)) {
    std::fprintf(stderr, "rar2: cannot read %s\n", path.c_str());
    return false;
  }
  if (bytes.size() > 0xFFFFFFFFu) {
    std::fprintf(stderr, "rar2: %s is larger than 4 GiB\n", path.c_str());
    return false;
  }
  view = ResourceView{bytes.data(), static_cast<std::uint32_t>(bytes.size()), 0};
  return true;
}

const char* MethodName(std::uint8_t method) {
  switch (method) {
    case 0x30: return "stored";
    case 0x31: return "fastest";
    case 0x32: return "fast";
    case 0x33: return "normal";
    case 0x34: return "good";
    case 0x35: return "best";
    default: return "unknown";
  }
}

int List(const std::vector<std::string>& args) {
  if (args.size() != 1) return Usage();
  std::vector<std::uint8_t> bytes;
  ResourceView view;
  if (!LoadArchive(args[0], bytes, view)) return kExitFailure;
  std::vector<ArchiveFileHeader> entries;
  bool solid = false;
  bool whole = ListArchiveEntries(view, entries, solid);
  if (!whole && entries.empty()) {
    std::fprintf(stderr, "rar2: %s is not a RAR 2.x archive\n", args[0].c_str());
    return kExitFailure;
  }
  // name, unpacked size, CRC-32, method, flags
  for (const ArchiveFileHeader& e : entries) {
    std::printf("%s\t%u\t%08x\t0x%02x %s\t0x%04x\n", e.name, e.unpackedSize, e.crc, e.method,
                MethodName(e.method), e.flags);
  }
  if (!whole) {
    std::fprintf(stderr, "rar2: %s: damaged header after the last entry listed\n", args[0].c_str());
    return kExitFailure;
  }
  return 0;
}

int Extract(const std::vector<std::string>& args) {
  std::string password;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    if (args[i] == "-p") {
      if (++i == args.size()) return Usage();
      password = args[i];
    } else {
      rest.push_back(args[i]);
    }
  }
  if (rest.size() != 2) return Usage();
  std::vector<std::uint8_t> bytes;
  ResourceView view;
  if (!LoadArchive(rest[0], bytes, view)) return kExitFailure;
  std::vector<ArchiveFileHeader> entries;
  bool solid = false;
  if (!ListArchiveEntries(view, entries, solid) && entries.empty()) {
    std::fprintf(stderr, "rar2: %s is not a RAR 2.x archive\n", rest[0].c_str());
    return kExitFailure;
  }
  const fs::path dir = rest[1];
  std::error_code ec;
  fs::create_directories(dir, ec);
  int status = 0;
  for (const ArchiveFileHeader& e : entries) {
    std::optional<fs::path> target = SafeEntryPath(dir, e.name);
    if (!target) {
      std::fprintf(stderr, "rar2: %s: refused, it would land outside %s\n", e.name,
                   dir.string().c_str());
      status = kExitFailure;
      continue;
    }
    if (e.IsDirectory()) {
      fs::create_directories(*target, ec);
      continue;
    }
    unsigned char* data = nullptr;
    DWORD size = 0;
    if (!ExtractFile(&data, &size, e.name, view, password.empty() ? nullptr : password.c_str())) {
      std::fprintf(stderr, "rar2: %s: CRC failed (damaged, wrong password or unsupported)\n",
                   e.name);
      status = kExitFailure;
      continue;
    }
    fs::create_directories(target->parent_path(), ec);
    bool written = WriteWholeFile(*target, data, size);
    std::free(data);
    if (!written) {
      std::fprintf(stderr, "rar2: cannot write %s\n", target->string().c_str());
      status = kExitFailure;
      continue;
    }
    std::printf("%s\n", e.name);
  }
  return status;
}

// Adds a file, or a folder with everything below it (folders first, in name order).
bool Collect(const fs::path& path, std::vector<std::string>& dirs,
             std::vector<std::pair<std::string, fs::path>>& files) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) {
    dirs.push_back(ArchiveNameFor(path.generic_string()));
    std::vector<fs::path> children;
    for (const auto& child : fs::directory_iterator(path, ec)) children.push_back(child.path());
    std::sort(children.begin(), children.end());
    for (const fs::path& c : children) {
      if (!Collect(c, dirs, files)) return false;
    }
    return !ec;
  }
  if (!fs::is_regular_file(path, ec)) {
    std::fprintf(stderr, "rar2: %s: no such file\n", path.string().c_str());
    return false;
  }
  files.emplace_back(ArchiveNameFor(path.generic_string()), path);
  return true;
}

int Create(const std::vector<std::string>& args) {
  rar::ArchiveOptions options;
  std::vector<std::string> rest;
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "-m0") {
      options.method = archive_format::kMethodStored;
    } else if (a == "-m3") {
      options.method = archive_format::kMethodNormal;
    } else if (a == "-m5") {
      options.method = archive_format::kMethodBest;
    } else if (a == "-mm") {
      options.multimedia = true;
    } else if (a == "-s") {
      options.solid = true;
    } else if (a == "-p") {
      if (++i == args.size()) return Usage();
      options.password = args[i];
      if (options.password.empty() || options.password.size() > 255) return Usage();
    } else if (!a.empty() && a[0] == '-' && rest.empty()) {
      return Usage();
    } else {
      rest.push_back(a);
    }
  }
  if (rest.size() < 2) return Usage();
  if ((options.multimedia || options.solid) && options.method == archive_format::kMethodStored) {
    options.method = archive_format::kMethodNormal;  // -mm and -s only mean something compressed
  }
  std::vector<std::string> dirs;
  std::vector<std::pair<std::string, fs::path>> files;
  for (std::size_t i = 1; i < rest.size(); ++i) {
    if (!Collect(rest[i], dirs, files)) return kExitFailure;
  }
  rar::ArchiveWriter writer(options);
  for (const std::string& d : dirs) writer.AddDirectory(d);
  for (const auto& [name, path] : files) {
    std::vector<std::uint8_t> bytes;
    if (!ReadWholeFile(path, bytes)) {
      std::fprintf(stderr, "rar2: cannot read %s\n", path.string().c_str());
      return kExitFailure;
    }
    if (bytes.size() > 0xFFFFFFF0u) {
      std::fprintf(stderr, "rar2: %s is larger than 4 GiB\n", path.string().c_str());
      return kExitFailure;
    }
    writer.AddFile(name, std::move(bytes));
  }
  std::vector<std::uint8_t> archive = writer.Finish();
  if (!WriteWholeFile(rest[0], archive.data(), archive.size())) {
    std::fprintf(stderr, "rar2: cannot write %s\n", rest[0].c_str());
    return kExitFailure;
  }
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage();
  std::string command = argv[1];
  std::vector<std::string> args(argv + 2, argv + argc);
  if (command == "list") return List(args);
  if (command == "extract") return Extract(args);
  if (command == "create") return Create(args);
  return Usage();
}
