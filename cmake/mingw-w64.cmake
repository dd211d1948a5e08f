# Cross-builds the Qt-free layers, caisuanbao-cli.exe and the core tests for
# 64-bit Windows with Debian's mingw-w64 (g++-mingw-w64-x86-64-posix). The
# posix thread model gives std::thread and std::mutex; the runtime is linked
# statically, so the programs need no DLLs beside them.
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(CSB_MINGW_PREFIX x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${CSB_MINGW_PREFIX}-gcc-posix)
set(CMAKE_CXX_COMPILER ${CSB_MINGW_PREFIX}-g++-posix)
set(CMAKE_RC_COMPILER ${CSB_MINGW_PREFIX}-windres)

set(CMAKE_FIND_ROOT_PATH /usr/${CSB_MINGW_PREFIX})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

set(CMAKE_EXE_LINKER_FLAGS_INIT "-static")

# ctest runs the Windows programs under Wine.
find_program(CSB_WINE wine)
if(CSB_WINE)
  set(CMAKE_CROSSCOMPILING_EMULATOR ${CSB_WINE})
endif()
