# The browser build's libraries, under the same target names as the desktop's so every module links
# as it does there. SDL2, Bullet and GLU's tessellator were built for wasm by scripts/web-setup.sh;
# OpenAL and GLES 3 (WebGL 2) come with Emscripten; glm, Highway, nlohmann-json, stb, fmt and spdlog are the
# Debian packages' headers, used header-only. Only the folders of those headers are put on the
# include path, never /usr/include itself, whose C library headers are the host's.
set(JW_WEB_DEPS "${PROJECT_SOURCE_DIR}/build/web-deps/prefix" CACHE PATH "SDL2, Bullet and GLU built for wasm")
if(NOT EXISTS "${JW_WEB_DEPS}/lib/libSDL2.a")
  message(FATAL_ERROR "${JW_WEB_DEPS}: no wasm libraries; run scripts/web-setup.sh first (make web does)")
endif()

set(host_headers "${PROJECT_BINARY_DIR}/host-include")
foreach(dir glm hwy nlohmann fmt spdlog)
  if(NOT EXISTS "${host_headers}/${dir}")
    if(NOT EXISTS "/usr/include/${dir}")
      message(FATAL_ERROR "/usr/include/${dir}: missing; scripts/setup.sh installs it")
    endif()
    file(MAKE_DIRECTORY "${host_headers}")
    file(CREATE_LINK "/usr/include/${dir}" "${host_headers}/${dir}" SYMBOLIC)
  endif()
endforeach()

function(jw_web_library name)
  cmake_parse_arguments(L "" "" "INCLUDES;LIBS;DEFINES;OPTIONS" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  target_include_directories(${name} INTERFACE ${L_INCLUDES})
  target_link_libraries(${name} INTERFACE ${L_LIBS})
  target_compile_definitions(${name} INTERFACE ${L_DEFINES})
  target_link_options(${name} INTERFACE ${L_OPTIONS})
endfunction()

jw_web_library(glm::glm INCLUDES ${host_headers})
jw_web_library(nlohmann_json::nlohmann_json INCLUDES ${host_headers})
# Highway for the one target the build is compiled for (wasm SIMD128): no run-time dispatch, so no
# library to link.
jw_web_library(hwy::hwy INCLUDES ${host_headers} DEFINES HWY_COMPILE_ONLY_STATIC)
jw_web_library(fmt::fmt INCLUDES ${host_headers} DEFINES FMT_HEADER_ONLY)
jw_web_library(spdlog::spdlog INCLUDES ${host_headers} LIBS fmt::fmt DEFINES SPDLOG_FMT_EXTERNAL SPDLOG_NO_THREAD_ID)
# SDL's headers first: Emscripten's own include path carries an older SDL's.
jw_web_library(PkgConfig::SDL2 INCLUDES ${JW_WEB_DEPS}/include/SDL2 LIBS ${JW_WEB_DEPS}/lib/libSDL2.a)
jw_web_library(PkgConfig::BULLET INCLUDES ${JW_WEB_DEPS}/include/bullet
  LIBS ${JW_WEB_DEPS}/lib/libBulletDynamics.a ${JW_WEB_DEPS}/lib/libBulletCollision.a ${JW_WEB_DEPS}/lib/libLinearMath.a)
set_target_properties(PkgConfig::BULLET PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES ${JW_WEB_DEPS}/include/bullet)
jw_web_library(PkgConfig::GLU INCLUDES ${JW_WEB_DEPS}/include LIBS ${JW_WEB_DEPS}/lib/libGLUtess.a)
jw_web_library(PkgConfig::OPENAL OPTIONS -lopenal)
# WebGL 2 through Emscripten's GLES 3; <epoxy/gl.h> is a shim that includes it.
jw_web_library(PkgConfig::EPOXY INCLUDES ${PROJECT_SOURCE_DIR}/cmake/web/include OPTIONS -sMAX_WEBGL_VERSION=2 -sMIN_WEBGL_VERSION=2)
# Clips load through SDL's WAV reader in the browser (sounds are decoded to WAV before start).
jw_web_library(PkgConfig::SNDFILE LIBS PkgConfig::SDL2)
jw_web_library(Threads::Threads)
# No libcurl in the browser: the HTTP sink is left out of that build.
jw_web_library(CURL::libcurl)

add_library(jw_stb INTERFACE)
target_include_directories(jw_stb SYSTEM INTERFACE /usr/include/stb)

# Every file of the browser build: wasm SIMD, wasm's own exceptions (the engine's error boundaries
# catch), and the C++20 pieces its libc++ lacks.
add_compile_options(-msimd128 -fwasm-exceptions "SHELL:-include ${PROJECT_SOURCE_DIR}/cmake/web/include/jw_web_compat.h")
include_directories(BEFORE SYSTEM ${PROJECT_SOURCE_DIR}/cmake/web/include ${host_headers})
