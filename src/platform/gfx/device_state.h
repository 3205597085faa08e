// The state a device keeps between calls: every render state, texture-stage state, transform,
// light, material, binding and shader constant, with Direct3D 8's defaults.
//
// The shared device layer owns one DeviceState and writes it on every Set*; backends read it
// when they draw. Dirty bits say which group changed since the backend last looked, so a
// backend touches only what changed (it clears the bits it has applied).
#pragma once

#include <cstdint>

#include "platform/gfx/d3d8.h"

class GfxTexture;
class GfxVertexBuffer;
class GfxIndexBuffer;

constexpr DWORD kMaxLights = 8;
constexpr DWORD kVertexShaderConstants = 96;

enum DeviceDirty : std::uint32_t {
    kDirtyWorldView = 1u << 0,      // world or view
    kDirtyProjection = 1u << 1,
    kDirtyTextureTransform = 1u << 2,
    kDirtyViewport = 1u << 3,
    kDirtyMaterial = 1u << 4,
    kDirtyLights = 1u << 5,
    kDirtyRenderStates = 1u << 6,
    kDirtyStageStates = 1u << 7,
    kDirtyTextures = 1u << 8,
    kDirtyShader = 1u << 9,
    kDirtyConstants = 1u << 10,
    kDirtyStreams = 1u << 11,
    kDirtyRenderTarget = 1u << 12,
    kDirtyAll = 0xFFFFFFFFu,
};

struct DeviceState {
    DWORD renderStates[kRenderStateCount];
    DWORD stageStates[kMaxTextureStages][kTextureStageStateCount];
    D3DMATRIX world, view, projection;
    D3DMATRIX textureTransforms[kMaxTextureStages];
    D3DVIEWPORT8 viewport;
    D3DMATERIAL8 material;
    D3DLIGHT8 lights[kMaxLights];
    bool lightSet[kMaxLights];
    bool lightEnabled[kMaxLights];
    GfxTexture* textures[kMaxTextureStages];  // the device holds a reference to each
    GfxVertexBuffer* stream0;                  // referenced
    UINT stream0Stride;
    GfxIndexBuffer* indices;                   // referenced
    UINT baseVertex;
    DWORD vertexShader;                        // an FVF code (even) or a shader handle (odd)
    float constants[kVertexShaderConstants][4];
    std::uint32_t dirty;
};

D3DMATRIX IdentityMatrix();

// Direct3D 8's defaults. zEnable follows EnableAutoDepthStencil, as on a real device.
void ResetDeviceState(DeviceState& state, bool zEnable, UINT targetWidth, UINT targetHeight);

// True for the numbers this layer knows as render states / stage states / transforms.
bool IsKnownRenderState(DWORD state);
bool IsKnownStageState(DWORD type);
bool IsKnownTransform(DWORD state);
