// The RAR 2.0 block cipher: 16-byte blocks, four 32-bit key words and a 256-byte substitution
// table, both shuffled from the password; the keys change after every block.
//
//   Rar20Cipher cipher;
//   cipher.InitCipherKeys("password");
//   cipher.DecipherBuffer(data, size);      // size a multiple of 16; in place
//   cipher.Wipe();                          // forget the key material
//
// Encryption (EncipherBlock) is the writer's side. A wrong password is not detected here: it
// produces wrong bytes, and the archive's CRC check fails. Header-only (shared with tools/rar).
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "media/crc32.h"

class Rar20Cipher {
 public:
  static constexpr std::size_t kBlockSize = 16;

  // Sets keys and table from the password (bytes up to the terminator; at most 255 are used).
  void InitCipherKeys(const char* password) {
    static constexpr std::uint32_t kInitialKeys[4] = {0xD3A3B879u, 0x3F6D12F7u, 0x7515A235u,
                                                      0xA4E7F123u};
    std::memcpy(key_, kInitialKeys, sizeof key_);
    std::memcpy(subst_, kInitialSubst, sizeof subst_);
    std::uint8_t psw[256] = {};
    std::size_t length = password ? std::strlen(password) : 0;
    if (length > 255) length = 255;
    std::memcpy(psw, password, length);
    const std::uint32_t* crc = Crc32Table();
    for (std::uint32_t j = 0; j < 256; ++j) {
      for (std::size_t i = 0; i < length; i += 2) {
        std::uint32_t n1 = crc[(psw[i] - j) & 0xFF] & 0xFF;
        std::uint32_t n2 = crc[(psw[i + 1] + j) & 0xFF] & 0xFF;
        for (std::uint32_t k = 1; n1 != n2; ++k) {
          std::uint32_t other = (n1 + i + k) & 0xFF;
          std::uint8_t t = subst_[n1];
          subst_[n1] = subst_[other];
          subst_[other] = t;
          n1 = (n1 + 1) & 0xFF;
        }
      }
    }
    // Enciphering the zero-padded password only serves to advance the keys.
    for (std::size_t i = 0; i < length; i += 16) EncipherBlock(psw + i);
    std::memset(psw, 0, sizeof psw);
  }

  void EncipherBlock(std::uint8_t* block) {
    Crypt(block, false);
    UpdateKeys(block);  // from the ciphertext just produced
  }

  void DecipherBlock(std::uint8_t* block) {
    std::uint8_t cipherText[16];
    std::memcpy(cipherText, block, 16);
    Crypt(block, true);
    UpdateKeys(cipherText);
  }

  // Whole blocks only; a trailing partial block is left as it is.
  void DecipherBuffer(std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 16 <= size; i += 16) DecipherBlock(data + i);
  }
  void EncipherBuffer(std::uint8_t* data, std::size_t size) {
    for (std::size_t i = 0; i + 16 <= size; i += 16) EncipherBlock(data + i);
  }

  void Wipe() {
    volatile std::uint8_t* p = reinterpret_cast<volatile std::uint8_t*>(this);
    for (std::size_t i = 0; i < sizeof(*this); ++i) p[i] = 0;
  }

 private:
  static constexpr std::uint8_t kInitialSubst[256] = {
      0xD7, 0x13, 0x95, 0x23, 0x49, 0xC5, 0xC0, 0xCD, 0xF9, 0x1C, 0x10, 0x77, 0x30, 0xDD, 0x02, 0x2A,
      0xE8, 0x01, 0xB1, 0xE9, 0x0E, 0x58, 0xDB, 0x19, 0xDF, 0xC3, 0xF4, 0x5A, 0x57, 0xEF, 0x99, 0x89,
      0xFF, 0xC7, 0x93, 0x46, 0x5C, 0x42, 0xF6, 0x0D, 0xD8, 0x28, 0x3E, 0x1D, 0xD9, 0xE6, 0x56, 0x06,
      0x47, 0x18, 0xAB, 0xC4, 0x65, 0x71, 0xDA, 0x7B, 0x5D, 0x5B, 0xA3, 0xB2, 0xCA, 0x43, 0x2C, 0xEB,
      0x6B, 0xFA, 0x4B, 0xEA, 0x31, 0xA7, 0x7D, 0xD3, 0x53, 0x72, 0x9D, 0x90, 0x20, 0xC1, 0x8F, 0x24,
      0x9E, 0x7C, 0xF7, 0xBB, 0x59, 0xD6, 0x8D, 0x2F, 0x79, 0xE4, 0x3D, 0x82, 0xD5, 0xC2, 0xAE, 0xFB,
      0x61, 0x6E, 0x36, 0xE5, 0x73, 0x39, 0x98, 0x5E, 0x69, 0xF3, 0xD4, 0x37, 0xD1, 0xF5, 0x3F, 0x0B,
      0xA4, 0xC8, 0x1F, 0x9C, 0x51, 0xB0, 0xE3, 0x15, 0x4C, 0x63, 0x8B, 0xBC, 0x7F, 0x11, 0xF8, 0x33,
      0xCF, 0x78, 0xBD, 0xD2, 0x08, 0xE2, 0x29, 0x48, 0xB7, 0xCB, 0x87, 0xA5, 0xA6, 0x3C, 0x62, 0x07,
      0x7A, 0x26, 0x9B, 0xAA, 0x45, 0xAC, 0xFC, 0xEE, 0x27, 0x86, 0x3B, 0x80, 0xEC, 0x1B, 0xF0, 0x50,
      0x83, 0x03, 0x55, 0xCE, 0x91, 0x4F, 0x9A, 0x8E, 0x9F, 0xDC, 0xC9, 0x85, 0x4A, 0x40, 0x14, 0x81,
      0xE0, 0xB9, 0x8A, 0x67, 0xAD, 0xB6, 0x2B, 0x22, 0xFE, 0x52, 0xC6, 0x97, 0xE7, 0xB4, 0x3A, 0x0A,
      0x76, 0x1A, 0x66, 0x0C, 0x32, 0x84, 0x16, 0xBF, 0x88, 0x6F, 0xA2, 0xB3, 0x2D, 0x04, 0x94, 0x6C,
      0xA1, 0x38, 0x4E, 0x7E, 0xF2, 0xDE, 0x0F, 0xAF, 0x92, 0x17, 0x21, 0xF1, 0xB5, 0xBE, 0x4D, 0xE1,
      0x00, 0x2E, 0xA9, 0xBA, 0x44, 0x5F, 0xED, 0x41, 0x35, 0xD0, 0xFD, 0xA8, 0x09, 0x12, 0x64, 0x34,
      0x74, 0xB8, 0xA0, 0x60, 0x6D, 0x25, 0x1E, 0x6A, 0x8C, 0x68, 0x96, 0x05, 0xCC, 0x75, 0x70, 0x54};

  static std::uint32_t Rol(std::uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

  std::uint32_t Subst(std::uint32_t t) const {
    return static_cast<std::uint32_t>(subst_[t & 0xFF]) |
           (static_cast<std::uint32_t>(subst_[(t >> 8) & 0xFF]) << 8) |
           (static_cast<std::uint32_t>(subst_[(t >> 16) & 0xFF]) << 16) |
           (static_cast<std::uint32_t>(subst_[t >> 24]) << 24);
  }

  static std::uint32_t Load(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
           (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
  }
  static void Store(std::uint8_t* p, std::uint32_t v) {
    p[0] = static_cast<std::uint8_t>(v);
    p[1] = static_cast<std::uint8_t>(v >> 8);
    p[2] = static_cast<std::uint8_t>(v >> 16);
    p[3] = static_cast<std::uint8_t>(v >> 24);
  }

  // 32 rounds; deciphering runs the same rounds with the key words in reverse order.
  void Crypt(std::uint8_t* block, bool decipher) const {
    std::uint32_t a = Load(block) ^ key_[0];
    std::uint32_t b = Load(block + 4) ^ key_[1];
    std::uint32_t c = Load(block + 8) ^ key_[2];
    std::uint32_t d = Load(block + 12) ^ key_[3];
    for (int i = 0; i < 32; ++i) {
      std::uint32_t k = key_[(decipher ? 31 - i : i) & 3];
      std::uint32_t t = (c + Rol(d, 11)) ^ k;
      std::uint32_t ta = a ^ Subst(t);
      t = (d ^ Rol(c, 17)) + k;
      std::uint32_t tb = b ^ Subst(t);
      a = c;
      b = d;
      c = ta;
      d = tb;
    }
    Store(block, c ^ key_[0]);
    Store(block + 4, d ^ key_[1]);
    Store(block + 8, a ^ key_[2]);
    Store(block + 12, b ^ key_[3]);
  }

  void UpdateKeys(const std::uint8_t* cipherText) {
    const std::uint32_t* crc = Crc32Table();
    for (int p = 0; p < 16; ++p) key_[p & 3] ^= crc[cipherText[p]];
  }

  std::uint32_t key_[4] = {};
  std::uint8_t subst_[256] = {};
};
