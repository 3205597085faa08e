// The generated protocol headers (cmake/WaylandProtocols.cmake), for C++: the layer shell's
// C header names a parameter `namespace`, a C++ keyword, so it is renamed while it is read.
#pragma once
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#define namespace layer_namespace
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
#undef namespace
