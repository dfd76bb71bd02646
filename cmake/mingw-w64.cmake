# Cross-builds the suite as 64-bit Windows programs with Debian's mingw-w64
# (g++-mingw-w64-x86-64-posix); the tests run under wine.
#   cmake -S . -B build-win -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(VORLA_MINGW_PREFIX x86_64-w64-mingw32)

set(CMAKE_C_COMPILER ${VORLA_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${VORLA_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${VORLA_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${VORLA_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# Each .exe runs alone: no libstdc++, libgcc or winpthread DLL beside it.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")

# ctest and test discovery start the programs through wine.
find_program(VORLA_WINE NAMES wine wine64)
if(VORLA_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${VORLA_WINE})
endif()
