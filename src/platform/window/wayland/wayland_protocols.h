// The generated protocol headers (cmake/WaylandProtocols.cmake). The build renames the layer
// shell's `namespace` argument, so the headers read as C++ without help.
#pragma once
#include "xdg-output-unstable-v1-client-protocol.h"
#include "xdg-shell-client-protocol.h"
#include "wlr-layer-shell-unstable-v1-client-protocol.h"
