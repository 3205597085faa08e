// Stand-ins for the device steps the run loop and the shutdown call, so the saver runs its
// windows, loop and exit rules before the device exists: no device is made (the windows stay
// black), no frame is drawn, no glyph or texture is loaded.
//
// DELETE THIS FILE when device/ defines SaverShell::SetUpDevice, FrameStep and
// LoadDigitGlyphs (the linker reports the duplicates the moment they exist).
#include "shell/saver_shell.h"

int SaverShell::SetUpDevice(HWND) { return 0; }
HRESULT SaverShell::FrameStep() { return device_ == nullptr ? E_FAIL : S_OK; }
void SaverShell::LoadDigitGlyphs(IDirect3DDevice8*) {}
