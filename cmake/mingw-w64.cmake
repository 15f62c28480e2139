# Cross-compiling for 64-bit Windows with Debian's MinGW-w64 compilers (the
# "posix" thread model, which std::thread and std::mutex need).
#   cmake -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64.cmake -DTARVENGA_WINDOWS_SDK=<dir> ...
# TARVENGA_WINDOWS_SDK (or the environment variable of the same name) is the
# folder the Windows builds of Qt, ICU, SQLite, zlib and uchardet are
# installed in (scripts/build-windows-sdk.sh makes it).
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${_mingw}-windres)

if(NOT TARVENGA_WINDOWS_SDK AND DEFINED ENV{TARVENGA_WINDOWS_SDK})
  set(TARVENGA_WINDOWS_SDK "$ENV{TARVENGA_WINDOWS_SDK}")
endif()
# try_compile projects get the variable too.
list(APPEND CMAKE_TRY_COMPILE_PLATFORM_VARIABLES TARVENGA_WINDOWS_SDK)

# Libraries, headers and CMake packages come from the MinGW-w64 tree and the
# SDK only, never from the build machine's /usr; programs (moc, pkg-config)
# from the build machine.
set(CMAKE_FIND_ROOT_PATH /usr/${_mingw})
if(TARVENGA_WINDOWS_SDK)
  list(APPEND CMAKE_FIND_ROOT_PATH "${TARVENGA_WINDOWS_SDK}")
  list(APPEND CMAKE_PREFIX_PATH "${TARVENGA_WINDOWS_SDK}")
  set(ENV{PKG_CONFIG_LIBDIR} "${TARVENGA_WINDOWS_SDK}/lib/pkgconfig")
endif()
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
