#include "platform/gfx/d3dx/image_resample.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

struct Tap {
    std::uint32_t index;
    float weight;
};

// For each destination texel of one axis, the source texels it reads and their weights.
std::vector<std::vector<Tap>> AxisTaps(std::uint32_t sourceSize, std::uint32_t destSize, DWORD kind, bool mirror) {
    std::vector<std::vector<Tap>> taps(destSize);
    const double scale = static_cast<double>(sourceSize) / destSize;
    auto wrap = [&](long long j) -> std::uint32_t {
        const long long n = sourceSize;
        if (mirror) {
            long long period = 2 * n;
            j = ((j % period) + period) % period;
            if (j >= n) j = period - 1 - j;
        }
        return static_cast<std::uint32_t>(std::clamp<long long>(j, 0, n - 1));
    };
    for (std::uint32_t i = 0; i < destSize; ++i) {
        const double center = (i + 0.5) * scale;
        std::vector<Tap>& t = taps[i];
        if (kind == D3DX_FILTER_POINT || (kind == D3DX_FILTER_BOX && scale <= 1.0)) {
            t.push_back({wrap(static_cast<long long>(std::floor(center))), 1.0f});
            continue;
        }
        // Linear and magnification use a tent of radius 1; minification widens it to the
        // scale (triangle) or takes the covered area (box).
        double radius = (kind == D3DX_FILTER_LINEAR || scale <= 1.0) ? 1.0 : scale;
        bool box = kind == D3DX_FILTER_BOX;
        double half = box ? scale / 2 : radius;
        long long first = static_cast<long long>(std::floor(center - half - 0.5));
        long long last = static_cast<long long>(std::ceil(center + half + 0.5));
        double total = 0;
        std::vector<std::pair<long long, double>> raw;
        for (long long j = first; j <= last; ++j) {
            double w;
            if (box) {
                double lo = std::max<double>(static_cast<double>(j), center - half);
                double hi = std::min<double>(static_cast<double>(j) + 1, center + half);
                w = hi - lo;
            } else {
                w = 1.0 - std::fabs(static_cast<double>(j) + 0.5 - center) / radius;
            }
            if (w <= 1e-9) continue;
            raw.emplace_back(j, w);
            total += w;
        }
        for (auto& [j, w] : raw) t.push_back({wrap(j), static_cast<float>(w / total)});
    }
    return taps;
}

std::uint32_t Channel(std::uint32_t c, int shift) { return (c >> shift) & 0xFFu; }

std::uint32_t Pack(const float v[4]) {
    std::uint32_t out = 0;
    for (int k = 0; k < 4; ++k) {
        float x = std::clamp(v[k] + 0.5f, 0.0f, 255.0f);
        out |= static_cast<std::uint32_t>(x) << (8 * k);
    }
    return out;
}

}  // namespace

std::uint32_t FullMipCount(std::uint32_t width, std::uint32_t height) {
    std::uint32_t n = 1;
    for (std::uint32_t s = std::max(width, height); s > 1; s /= 2) ++n;
    return n;
}

Image ResizeImage(const Image& source, std::uint32_t width, std::uint32_t height, DWORD filter) {
    Image out;
    out.width = width;
    out.height = height;
    out.fileFormat = source.fileFormat;
    if (width == 0 || height == 0) return out;
    out.argb.assign(std::size_t{width} * height, 0);
    if (source.width == 0 || source.height == 0) return out;
    if (width == source.width && height == source.height) {
        out.argb = source.argb;
        return out;
    }
    DWORD kind = filter == D3DX_DEFAULT ? D3DX_FILTER_TRIANGLE : (filter & 0xFFu);
    if (kind == D3DX_FILTER_NONE) {
        // No scaling: the top-left of the source, transparent black beyond it.
        for (std::uint32_t y = 0; y < std::min(height, source.height); ++y)
            for (std::uint32_t x = 0; x < std::min(width, source.width); ++x) out.argb[std::size_t{y} * width + x] = source.At(x, y);
        return out;
    }
    if (kind < D3DX_FILTER_POINT || kind > D3DX_FILTER_BOX) kind = D3DX_FILTER_TRIANGLE;
    const bool mirrorU = filter != D3DX_DEFAULT && (filter & D3DX_FILTER_MIRROR_U);
    const bool mirrorV = filter != D3DX_DEFAULT && (filter & D3DX_FILTER_MIRROR_V);
    const auto xTaps = AxisTaps(source.width, width, kind, mirrorU);
    const auto yTaps = AxisTaps(source.height, height, kind, mirrorV);

    // Horizontal pass into floats (source rows x destination columns), then vertical.
    std::vector<float> rows(std::size_t{source.height} * width * 4);
    for (std::uint32_t y = 0; y < source.height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            float* acc = &rows[(std::size_t{y} * width + x) * 4];
            for (const Tap& t : xTaps[x]) {
                std::uint32_t c = source.At(t.index, y);
                for (int k = 0; k < 4; ++k) acc[k] += t.weight * static_cast<float>(Channel(c, 8 * k));
            }
        }
    }
    for (std::uint32_t y = 0; y < height; ++y) {
        for (std::uint32_t x = 0; x < width; ++x) {
            float acc[4] = {0, 0, 0, 0};
            for (const Tap& t : yTaps[y]) {
                const float* r = &rows[(std::size_t{t.index} * width + x) * 4];
                for (int k = 0; k < 4; ++k) acc[k] += t.weight * r[k];
            }
            out.argb[std::size_t{y} * width + x] = Pack(acc);
        }
    }
    return out;
}

Image NextMipLevel(const Image& level, DWORD mipFilter) {
    const std::uint32_t w = std::max<std::uint32_t>(1, level.width / 2);
    const std::uint32_t h = std::max<std::uint32_t>(1, level.height / 2);
    DWORD kind = mipFilter == D3DX_DEFAULT ? D3DX_FILTER_BOX : (mipFilter & 0xFFu);
    const bool evenX = level.width % 2 == 0 || level.width == 1;
    const bool evenY = level.height % 2 == 0 || level.height == 1;
    if (kind != D3DX_FILTER_BOX || !evenX || !evenY) {
        return ResizeImage(level, w, h, mipFilter == D3DX_DEFAULT ? D3DX_FILTER_BOX : mipFilter);
    }
    Image out;
    out.width = w;
    out.height = h;
    out.fileFormat = level.fileFormat;
    out.argb.resize(std::size_t{w} * h);
    const std::uint32_t dx = level.width > 1 ? 1 : 0;
    const std::uint32_t dy = level.height > 1 ? 1 : 0;
    for (std::uint32_t y = 0; y < h; ++y) {
        for (std::uint32_t x = 0; x < w; ++x) {
            std::uint32_t sx = x * (dx + 1), sy = y * (dy + 1);
            std::uint32_t c[4] = {level.At(sx, sy), level.At(sx + dx, sy), level.At(sx, sy + dy), level.At(sx + dx, sy + dy)};
            std::uint32_t v = 0;
            for (int k = 0; k < 32; k += 8) {
                std::uint32_t sum = Channel(c[0], k) + Channel(c[1], k) + Channel(c[2], k) + Channel(c[3], k);
                v |= ((sum + 2) / 4) << k;
            }
            out.argb[std::size_t{y} * w + x] = v;
        }
    }
    return out;
}
