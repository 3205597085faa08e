#include "huffman_builder.h"

#include <algorithm>
#include <queue>
#include <vector>

namespace rar {
namespace {

// Plain Huffman lengths (unlimited); returns the longest.
int HuffmanLengths(const std::vector<std::uint64_t>& freq, std::uint8_t* lengths) {
  int n = static_cast<int>(freq.size());
  std::vector<int> parent(static_cast<std::size_t>(2 * n), -1);
  using Node = std::pair<std::uint64_t, int>;
  std::priority_queue<Node, std::vector<Node>, std::greater<Node>> heap;
  for (int i = 0; i < n; ++i) {
    if (freq[static_cast<std::size_t>(i)] > 0) heap.push({freq[static_cast<std::size_t>(i)], i});
  }
  int next = n;
  while (heap.size() > 1) {
    Node a = heap.top();
    heap.pop();
    Node b = heap.top();
    heap.pop();
    parent[static_cast<std::size_t>(a.second)] = next;
    parent[static_cast<std::size_t>(b.second)] = next;
    heap.push({a.first + b.first, next});
    ++next;
  }
  int longest = 0;
  for (int i = 0; i < n; ++i) {
    if (freq[static_cast<std::size_t>(i)] == 0) {
      lengths[i] = 0;
      continue;
    }
    int depth = 0;
    for (int p = parent[static_cast<std::size_t>(i)]; p >= 0; p = parent[static_cast<std::size_t>(p)]) ++depth;
    if (depth == 0) depth = 1;  // the only symbol
    longest = std::max(longest, depth);
    lengths[i] = static_cast<std::uint8_t>(std::min(depth, 255));
  }
  return longest;
}

}  // namespace

void BuildCodeLengths(const std::uint32_t* frequencies, int n, int maxBits, std::uint8_t* lengths) {
  std::vector<std::uint64_t> freq(frequencies, frequencies + n);
  // Flattening the frequencies until the code fits: rarely needed, always terminates (equal
  // frequencies give a balanced code of ceil(log2 n) <= maxBits bits).
  while (HuffmanLengths(freq, lengths) > maxBits) {
    for (std::uint64_t& f : freq) {
      if (f > 0) f = (f >> 1) | 1;
    }
  }
}

void AssignCanonicalCodes(const std::uint8_t* lengths, int n, std::uint32_t* codes) {
  int count[16] = {};
  for (int i = 0; i < n; ++i) count[lengths[i] & 15]++;
  count[0] = 0;
  std::uint32_t next[16] = {};
  std::uint32_t code = 0;
  for (int len = 1; len < 16; ++len) {
    code = (code + static_cast<std::uint32_t>(count[len - 1])) << 1;
    next[len] = code;
  }
  for (int i = 0; i < n; ++i) {
    int len = lengths[i] & 15;
    codes[i] = len ? next[len]++ : 0;
  }
}

}  // namespace rar
