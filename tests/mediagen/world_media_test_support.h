#pragma once
// The generated world files, built once per test program, by entry path ("453/Models/0.EMD").
#include <cstdint>
#include <map>
#include <string>
#include <vector>

const std::map<std::string, std::vector<std::uint8_t>>& WorldFiles();
const std::vector<std::uint8_t>& WorldFile(const std::string& path);
