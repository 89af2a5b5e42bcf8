# Cross build for Windows with Debian's mingw-w64; the toolchain files set YOKAI_MINGW_TRIPLE first.
# The win32 thread model: no winpthread DLL, nothing but the system's own libraries at run time.
set(CMAKE_SYSTEM_NAME Windows)

set(CMAKE_C_COMPILER ${YOKAI_MINGW_TRIPLE}-gcc-win32)
set(CMAKE_CXX_COMPILER ${YOKAI_MINGW_TRIPLE}-g++-win32)
set(CMAKE_RC_COMPILER ${YOKAI_MINGW_TRIPLE}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${YOKAI_MINGW_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
