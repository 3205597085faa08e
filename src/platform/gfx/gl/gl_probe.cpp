// The OpenGL adapter as Direct3D describes one: modes, formats, caps.

#include <EGL/egl.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/adapter_profile.h"
#include "platform/gfx/gl/gl_api.h"
#include "platform/gfx/gl/gl_context.h"
#include "platform/window/native_handles.h"

namespace {

struct GlFacts {
    bool ok = false;
    GLint maxTexture = 0;
    bool s3tc = false;
    bool vertexProgram = false;
    std::string renderer;
};

const GlFacts& ProbeOnce() {
    static GlFacts facts = [] {
        GlFacts f;
        GlContext c;
        std::string error;
        if (!c.CreateHeadless(&error)) return f;
        glGetIntegerv(GL_MAX_TEXTURE_SIZE, &f.maxTexture);
        f.s3tc = GlHasExtension("GL_EXT_texture_compression_s3tc");
        f.vertexProgram = GlHasExtension("GL_ARB_vertex_program") && GlExt().loaded;
        const bool clip = GlHasExtension("GL_ARB_clip_control");
        const bool combine3 = GlHasExtension("GL_ATI_texture_env_combine3");
        const char* r = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
        f.renderer = r ? r : "OpenGL";
        f.ok = clip && combine3 && f.vertexProgram;
        return f;
    }();
    return facts;
}

void DisplaySize(const Direct3DDesc& desc, UINT* w, UINT* h) {
    *w = desc.displayWidth;
    *h = desc.displayHeight;
    if (*w && *h) return;
    unsigned width = 0, height = 0;
    if (platform::window::DesktopSize(&width, &height)) {
        *w = width;
        *h = height;
        return;
    }
    *w = 1920;
    *h = 1080;
}

}  // namespace

bool ProbeGlAdapter(const Direct3DDesc& desc, AdapterProfile* p) {
    const GlFacts& f = ProbeOnce();
    if (!f.ok) return false;
    UINT dw = 0, dh = 0;
    DisplaySize(desc, &dw, &dh);
    p->driver = "mesa-gl";
    p->description = f.renderer;
    p->adapterCount = 1;
    // A "mode" is a back-buffer size: the display itself is never switched.
    const UINT sizes[][2] = {{640, 480},   {800, 600},   {1024, 768},  {1280, 720},
                             {1280, 1024}, {1366, 768},  {1600, 900},  {1920, 1080},
                             {2560, 1440}, {3840, 2160}};
    std::vector<std::pair<UINT, UINT>> list;
    for (const auto& s : sizes) {
        if (s[0] <= dw && s[1] <= dh) list.push_back({s[0], s[1]});
    }
    if (std::find(list.begin(), list.end(), std::make_pair(dw, dh)) == list.end())
        list.push_back({dw, dh});
    std::sort(list.begin(), list.end(), [](auto a, auto b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    p->modes.clear();
    for (const auto& s : list) {
        p->modes.push_back({s.first, s.second, 60, D3DFMT_R5G6B5});
        p->modes.push_back({s.first, s.second, 60, D3DFMT_X8R8G8B8});
    }
    p->desktop = {dw, dh, 60, D3DFMT_X8R8G8B8};
    p->displayFormats = {D3DFMT_X8R8G8B8, D3DFMT_R5G6B5, D3DFMT_X1R5G5B5};
    p->depthFormats = {D3DFMT_D16, D3DFMT_D24X8, D3DFMT_D24S8, D3DFMT_D32};
    p->textureFormats = {D3DFMT_A8R8G8B8, D3DFMT_X8R8G8B8, D3DFMT_R8G8B8, D3DFMT_R5G6B5,
                         D3DFMT_A1R5G5B5, D3DFMT_X1R5G5B5, D3DFMT_A4R4G4B4, D3DFMT_X4R4G4B4,
                         D3DFMT_L8,       D3DFMT_A8,       D3DFMT_A8L8};
    if (f.s3tc) {
        for (D3DFORMAT d : {D3DFMT_DXT1, D3DFMT_DXT2, D3DFMT_DXT3, D3DFMT_DXT4, D3DFMT_DXT5})
            p->textureFormats.push_back(d);
    }
    p->multiSampleTypes = {D3DMULTISAMPLE_NONE};
    D3DCAPS8& caps = p->caps;
    caps = D3DCAPS8{};
    caps.DeviceType = D3DDEVTYPE_HAL;
    caps.DevCaps = D3DDEVCAPS_TLVERTEXSYSTEMMEMORY | D3DDEVCAPS_HWTRANSFORMANDLIGHT;
    caps.MaxTextureWidth = caps.MaxTextureHeight = static_cast<DWORD>(std::min(f.maxTexture, 8192));
    caps.MaxTextureBlendStages = 8;
    caps.MaxSimultaneousTextures = 8;
    caps.MaxActiveLights = 8;
    caps.MaxStreams = 1;
    caps.MaxStreamStride = 256;
    caps.VertexShaderVersion = D3DVS_VERSION(1, 1);
    caps.MaxVertexShaderConst = 96;
    caps.MaxPrimitiveCount = 0x00FFFFFF;
    caps.MaxVertexIndex = 0x00FFFFFF;
    return true;
}
