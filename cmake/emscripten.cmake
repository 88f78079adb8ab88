# Toolchain for the em++ presets (wasm-check, web): Debian's em++ (emscripten 3.1.6), through ccache when present.
# em++ cannot see Debian's header-only libraries, and -I/usr/include would mix glibc's headers into its
# libc, so a folder of symlinks to just those libraries goes on the include path instead
# (MURKHOLD_WASM_INCLUDE, also used by the CMakeLists for the nlohmann_json target).
include(/usr/share/emscripten/cmake/Modules/Platform/Emscripten.cmake)

find_program(MURKHOLD_CCACHE ccache)
if(MURKHOLD_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${MURKHOLD_CCACHE}")
endif()

if(NOT CMAKE_IN_TRY_COMPILE)
  set(MURKHOLD_WASM_INCLUDE "${CMAKE_BINARY_DIR}/sysroot-include" CACHE PATH
      "Symlinks to Debian's header-only libraries, for em++")
  file(MAKE_DIRECTORY "${MURKHOLD_WASM_INCLUDE}")
  foreach(lib nlohmann stb)
    if(IS_DIRECTORY "/usr/include/${lib}" AND NOT EXISTS "${MURKHOLD_WASM_INCLUDE}/${lib}")
      file(CREATE_LINK "/usr/include/${lib}" "${MURKHOLD_WASM_INCLUDE}/${lib}" SYMBOLIC)
    endif()
  endforeach()
  set(CMAKE_CXX_FLAGS_INIT "-isystem ${MURKHOLD_WASM_INCLUDE}")
endif()
