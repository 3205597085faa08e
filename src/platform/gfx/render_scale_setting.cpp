// The render-scale setting and the software-renderer rule: no device in here, so Linux and
// Windows share it.
#include <cstdlib>
#include <string>

#include "platform/gfx/gfx_scene_picture.h"

namespace {
RenderScaleSetting g_setting;
}  // namespace

bool ParseRenderScale(const std::string& text, RenderScaleSetting* out) {
    if (text == "auto") {
        *out = RenderScaleSetting{.automatic = true};
        return true;
    }
    if (text.empty()) return false;
    char* end = nullptr;
    const float value = std::strtof(text.c_str(), &end);
    if (end == nullptr || *end != '\0' || !(value >= 0.5f && value <= 1.0f)) return false;
    *out = RenderScaleSetting{.automatic = false, .fixed = value};
    return true;
}

void SetRenderScaleSetting(const RenderScaleSetting& setting) { g_setting = setting; }
RenderScaleSetting GetRenderScaleSetting() { return g_setting; }

bool IsSoftwareRenderer(const std::string& renderer) {
    for (const char* name : {"llvmpipe", "softpipe", "swrast"}) {
        if (renderer.find(name) != std::string::npos) return true;
    }
    return false;
}
