// Keeps the system's GL and EGL driver libraries loaded until the process ends, so that
// the leak check at exit can still name them: drivers are unloaded when the last window
// closes, and blocks they keep for the process would otherwise show with no module.
#include <dlfcn.h>

#include <initializer_list>

namespace {
struct KeepGlDriversLoaded {
    KeepGlDriversLoaded() {
        for (const char* library : {"libEGL.so.1", "libEGL_mesa.so.0", "libGLX_mesa.so.0", "libglapi.so.0",
                                    "libGL.so.1", "/usr/lib/x86_64-linux-gnu/dri/swrast_dri.so",
                                    "/usr/lib/x86_64-linux-gnu/dri/kms_swrast_dri.so"})
            dlopen(library, RTLD_NOW | RTLD_GLOBAL | RTLD_NODELETE);   // a missing one is no matter
    }
} g_keep;
}  // namespace
