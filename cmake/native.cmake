# Toolchain for the native presets (default, sanitize): the system g++, through ccache and linked by
# mold when the machine has them. Both only save time, so a machine without them still builds.
find_program(MURKHOLD_CCACHE ccache)
if(MURKHOLD_CCACHE AND NOT CMAKE_CXX_COMPILER_LAUNCHER)
  set(CMAKE_CXX_COMPILER_LAUNCHER "${MURKHOLD_CCACHE}")
endif()

find_program(MURKHOLD_MOLD mold)
if(MURKHOLD_MOLD)
  set(CMAKE_EXE_LINKER_FLAGS_INIT "-fuse-ld=mold")
  set(CMAKE_SHARED_LINKER_FLAGS_INIT "-fuse-ld=mold")
  set(CMAKE_MODULE_LINKER_FLAGS_INIT "-fuse-ld=mold")
endif()
