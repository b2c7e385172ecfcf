#ifndef OPENGLDRIVER_H
#define OPENGLDRIVER_H

#include <dlfcn.h>
#include <link.h>

#include <cstring>

// Mesa unloads its driver when the display closes, before the leak check at exit: what the
// driver keeps for the process would then be reported from an unknown module, out of reach of
// the leak suppressions. Pinning the loaded driver keeps its name on those reports. Call once
// an OpenGL window has been shown.
inline void pinOpenGLDriver()
{
    dl_iterate_phdr(
        [](dl_phdr_info *info, size_t, void *) {
            if (info->dlpi_name && std::strstr(info->dlpi_name, "_dri.so"))
                dlopen(info->dlpi_name, RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
}

#endif // OPENGLDRIVER_H
