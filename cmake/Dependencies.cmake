# Every third-party library the project uses, as an imported target. Installed by scripts/setup.sh.
if(EMSCRIPTEN)
  include(${CMAKE_CURRENT_LIST_DIR}/WebDependencies.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2)
pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
pkg_check_modules(OPENAL REQUIRED IMPORTED_TARGET openal)
pkg_check_modules(SNDFILE REQUIRED IMPORTED_TARGET sndfile)
pkg_check_modules(BULLET REQUIRED IMPORTED_TARGET bullet)
pkg_check_modules(GLU REQUIRED IMPORTED_TARGET glu)
find_package(glm REQUIRED)
find_package(hwy REQUIRED)
find_package(nlohmann_json 3 REQUIRED)
find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(CURL REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(Threads REQUIRED)

# stb ships headers only; the implementations are compiled once inside the module that owns each.
add_library(jw_stb INTERFACE)
target_include_directories(jw_stb SYSTEM INTERFACE /usr/include/stb)

# Bullet's headers are included as <btBulletDynamicsCommon.h>; keep its warnings out of ours.
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES
  "$<TARGET_PROPERTY:PkgConfig::BULLET,INTERFACE_INCLUDE_DIRECTORIES>")
