# 32-bit Windows with the mingw-w64 i686 compilers of the Debian archive (the -win32 threading
# variant: no winpthread DLL). The .gau files and panelview.exe are built with it.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86)

set(CMAKE_C_COMPILER i686-w64-mingw32-gcc)
set(CMAKE_CXX_COMPILER i686-w64-mingw32-g++)
set(CMAKE_RC_COMPILER i686-w64-mingw32-windres)
set(CMAKE_OBJDUMP i686-w64-mingw32-objdump)

set(CMAKE_FIND_ROOT_PATH /usr/i686-w64-mingw32)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# The host may call a module with a stack aligned to 4 bytes only; SSE2 arithmetic gives the
# same doubles as the native x86-64 build, where x87 would keep 80-bit intermediates.
set(CMAKE_C_FLAGS_INIT "-mincoming-stack-boundary=2 -msse2 -mfpmath=sse")
set(CMAKE_CXX_FLAGS_INIT "-mincoming-stack-boundary=2 -msse2 -mfpmath=sse")
# No runtime DLL beside the file: libgcc and libstdc++ linked in.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
set(CMAKE_MODULE_LINKER_FLAGS_INIT "-static-libgcc -static-libstdc++")
