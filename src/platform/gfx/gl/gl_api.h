// OpenGL for the GL backend: the compatibility-profile headers, and the few entry points that
// libOpenGL does not export (ARB_vertex_program), fetched once through EGL.
#pragma once

#ifndef GL_GLEXT_PROTOTYPES
#define GL_GLEXT_PROTOTYPES 1
#endif
#include <GL/gl.h>
#include <GL/glext.h>

struct GlExtensionFunctions {
    PFNGLPROGRAMSTRINGARBPROC ProgramStringARB = nullptr;
    PFNGLBINDPROGRAMARBPROC BindProgramARB = nullptr;
    PFNGLGENPROGRAMSARBPROC GenProgramsARB = nullptr;
    PFNGLDELETEPROGRAMSARBPROC DeleteProgramsARB = nullptr;
    PFNGLPROGRAMENVPARAMETER4FVARBPROC ProgramEnvParameter4fvARB = nullptr;
    PFNGLPROGRAMLOCALPARAMETER4FVARBPROC ProgramLocalParameter4fvARB = nullptr;
    bool loaded = false;
};

// Loaded on first use with a current context; entries stay null when missing.
const GlExtensionFunctions& GlExt();

// True when the current context lists `name` among its extensions.
bool GlHasExtension(const char* name);
