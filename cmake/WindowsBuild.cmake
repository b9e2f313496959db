# The Windows build (win32/, with cmake/mingw-w64.cmake as the toolchain), made in windows/ of
# this build when the MinGW-w64 cross compiler is installed, for the tests under Wine
# (tests/wine/) and its own package. A build with the sanitizers leaves it out: they do not reach
# the Windows build.
find_program(QUARBEL_MINGW_CXX x86_64-w64-mingw32-g++)
set(QUARBEL_WINDOWS_DIR ${PROJECT_BINARY_DIR}/windows)
set(QUARBEL_WINDOWS_BUILD OFF)
if(QUARBEL_SANITIZE)
  set(QUARBEL_WINDOWS_MISSING "this build has the sanitizers")
elseif(NOT QUARBEL_MINGW_CXX)
  set(QUARBEL_WINDOWS_MISSING "x86_64-w64-mingw32-g++ is not installed "
                              "(Debian package g++-mingw-w64-x86-64)")
else()
  include(ExternalProject)
  ExternalProject_Add(quarbel_windows
    SOURCE_DIR ${PROJECT_SOURCE_DIR}
    BINARY_DIR ${QUARBEL_WINDOWS_DIR}
    CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${PROJECT_SOURCE_DIR}/cmake/mingw-w64.cmake
               -DCMAKE_BUILD_TYPE=Release
    INSTALL_COMMAND ""
    BUILD_ALWAYS ON)
  set(QUARBEL_WINDOWS_BUILD ON)
endif()
