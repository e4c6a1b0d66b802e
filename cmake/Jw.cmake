# Conventions shared by every target: warnings, sanitizers, and helpers that declare a module,
# a test executable or a benchmark from the files in the calling folder.

add_library(jw_options INTERFACE)
target_compile_options(jw_options INTERFACE
  $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wpedantic -Wnon-virtual-dtor -Wno-missing-field-initializers>
  $<$<CXX_COMPILER_ID:GNU>:-Wshadow=local>
  # Replays must give the same numbers on every build and platform: never fuse a multiply and an
  # add into one rounding (clang does by default, and GCC where the target has FMA).
  -ffp-contract=off)
if(JW_SANITIZE)
  target_compile_options(jw_options INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(jw_options INTERFACE -fsanitize=address,undefined)
endif()

set(JW_CONTENT_DIR "${PROJECT_SOURCE_DIR}/content")
set(JW_GENERATED_DIR "${PROJECT_BINARY_DIR}/generated")
set(JW_CONTENT_DIR_ON_HOST "${JW_CONTENT_DIR}")
if(EMSCRIPTEN)
  # The page's data file holds both folders at these paths of the browser's file system.
  set(JW_CONTENT_DIR "/content")
  set(JW_GENERATED_DIR "/generated")
endif()

# jw_module(TARGET FOLDER folder [DEPS targets...] [PRIVATE_DEPS targets...] [FLOOR n])
# Declares the library TARGET (already added) as the module whose sources are src/FOLDER, and
# what it may use. Every module is declared this way: the engine's through jw_engine_module, the
# app, and each of the game's folders, e.g.
#   add_library(jw_game_mechanics STATIC ${sources})
#   jw_module(jw_game_mechanics FOLDER game/mechanics DEPS jw_game_core jw_physics FLOOR 1)
# Includes stay written from src/ ("engine/softbody/SoftBody.h"), but no target gets src/ itself:
# a module's include root, <build>/modules/<target>/, holds only its own folder, linked in at its
# src path. DEPS (linked PUBLIC) pass their roots on to the module and to whoever uses it;
# PRIVATE_DEPS (linked PRIVATE) to the module alone. So a module compiles against itself and what
# its declarations reach, and an include of any other module fails to build. A library that only
# gathers modules (jw_engine) stands for all of them. FLOOR is the game's floors, a higher number
# above. The declarations go into a manifest (JW_MODULE_MANIFEST) written at the end of configure;
# tests/layering reads it and fails on an include of a module not declared directly, an include up
# a floor, and a cycle between folders.
set(JW_MODULE_MANIFEST "${PROJECT_BINARY_DIR}/modules/manifest.txt")
function(jw_module target)
  cmake_parse_arguments(M "" "FOLDER;FLOOR" "DEPS;PRIVATE_DEPS" ${ARGN})
  if(NOT M_FOLDER OR NOT IS_DIRECTORY "${PROJECT_SOURCE_DIR}/src/${M_FOLDER}")
    message(FATAL_ERROR "jw_module(${target}): FOLDER '${M_FOLDER}' is not a folder under src/")
  endif()
  if(NOT DEFINED M_FLOOR)
    set(M_FLOOR "-")
  endif()
  set(root "${PROJECT_BINARY_DIR}/modules/${target}")
  set(link "${root}/${M_FOLDER}")
  get_filename_component(parent "${link}" DIRECTORY)
  file(MAKE_DIRECTORY "${parent}")
  if(IS_SYMLINK "${link}")
    file(REMOVE "${link}")
  endif()
  file(CREATE_LINK "${PROJECT_SOURCE_DIR}/src/${M_FOLDER}" "${link}" SYMBOLIC)
  target_include_directories(${target} PUBLIC "${root}")
  target_link_libraries(${target} PUBLIC ${M_DEPS} PRIVATE ${M_PRIVATE_DEPS})
  set_target_properties(${target} PROPERTIES
    JW_MODULE_FOLDER "${M_FOLDER}" JW_MODULE_FLOOR "${M_FLOOR}" JW_MODULE_DEPS "${M_DEPS};${M_PRIVATE_DEPS}")
  get_property(modules GLOBAL PROPERTY JW_MODULES)
  if(NOT modules)
    # Written once every folder is read, when every declared dependency exists as a target.
    cmake_language(DEFER DIRECTORY "${PROJECT_SOURCE_DIR}" CALL _jw_write_module_manifest)
  endif()
  set_property(GLOBAL APPEND PROPERTY JW_MODULES ${target})
endfunction()

# The module folders a dependency stands for: its own, or, for a library that only gathers others
# (jw_engine), theirs.
function(_jw_module_folders dep out)
  set(folders)
  if(TARGET ${dep})
    get_target_property(folder ${dep} JW_MODULE_FOLDER)
    get_target_property(type ${dep} TYPE)
    if(folder)
      set(folders ${folder})
    elseif(type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(gathered ${dep} INTERFACE_LINK_LIBRARIES)
      foreach(g IN LISTS gathered)
        if(g)
          _jw_module_folders(${g} more)
          list(APPEND folders ${more})
        endif()
      endforeach()
    endif()
  endif()
  set(${out} ${folders} PARENT_SCOPE)
endfunction()

# The manifest: one line per module, "<folder> <floor or -> <declared module folders...>", e.g.
#   engine/ui - engine/core engine/input engine/render
function(_jw_write_module_manifest)
  get_property(modules GLOBAL PROPERTY JW_MODULES)
  set(text "# module floor declared-modules... (written by jw_module at configure time)\n")
  foreach(m IN LISTS modules)
    get_target_property(folder ${m} JW_MODULE_FOLDER)
    get_target_property(floor ${m} JW_MODULE_FLOOR)
    get_target_property(deps ${m} JW_MODULE_DEPS)
    set(declared)
    foreach(d IN LISTS deps)
      if(d)
        _jw_module_folders(${d} folders)
        list(APPEND declared ${folders})
      endif()
    endforeach()
    list(REMOVE_DUPLICATES declared)
    list(SORT declared)
    list(JOIN declared " " declared)
    string(APPEND text "${folder} ${floor} ${declared}\n")
  endforeach()
  file(WRITE "${JW_MODULE_MANIFEST}.new" "${text}")
  # Rewritten only when it changes, so a reconfigure does not rebuild what reads it.
  file(COPY_FILE "${JW_MODULE_MANIFEST}.new" "${JW_MODULE_MANIFEST}" ONLY_IF_DIFFERENT)
  file(REMOVE "${JW_MODULE_MANIFEST}.new")
endfunction()

# jw_engine_module(NAME [DEPS targets...] [PRIVATE_DEPS targets...])
# A static library jw_NAME from every .cpp in the calling folder (and its subfolders), declared as
# the module engine/NAME (see jw_module).
function(jw_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A module that is just starting may have headers only; keep it a valid library.
  add_library(jw_${name} STATIC ${srcs} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  jw_module(jw_${name} FOLDER engine/${name} DEPS ${M_DEPS} PRIVATE_DEPS jw_options ${M_PRIVATE_DEPS})
  target_compile_definitions(jw_${name} PUBLIC
    JW_CONTENT_DIR="${JW_CONTENT_DIR}" JW_GENERATED_DIR="${JW_GENERATED_DIR}")
  set_property(GLOBAL APPEND PROPERTY JW_ENGINE_MODULES jw_${name})
endfunction()

# jw_test(NAME [DEPS targets...] [LABELS labels...] [SOURCES files...])
# A GoogleTest executable test_NAME from every .cpp in the calling folder unless SOURCES is given;
# each test is registered with CTest under the given labels (default: unit).
function(jw_test name)
  cmake_parse_arguments(T "" "TIMEOUT" "DEPS;LABELS;SOURCES" ${ARGN})
  if(NOT T_SOURCES)
    file(GLOB T_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  if(NOT T_SOURCES)
    return()
  endif()
  if(NOT T_LABELS)
    set(T_LABELS unit)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  add_executable(test_${name} ${T_SOURCES})
  target_link_libraries(test_${name} PRIVATE ${T_DEPS} GTest::gtest GTest::gmock jw_test_main jw_options)
  # Test names start with the executable's module ("core.LifecycleTest.…"), so a part of the
  # suite can be picked by name.
  gtest_discover_tests(test_${name}
    TEST_PREFIX "${name}."
    PROPERTIES LABELS "${T_LABELS}" TIMEOUT ${T_TIMEOUT}
    DISCOVERY_TIMEOUT 60)
endfunction()

# jw_bench(NAME [DEPS targets...] [SOURCES files...]): a benchmark program bench_NAME.
function(jw_bench name)
  cmake_parse_arguments(B "" "" "DEPS;SOURCES" ${ARGN})
  if(NOT B_SOURCES)
    file(GLOB B_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  endif()
  add_executable(bench_${name} ${B_SOURCES})
  target_link_libraries(bench_${name} PRIVATE ${B_DEPS} jw_options)
  set_property(GLOBAL APPEND PROPERTY JW_BENCHES bench_${name})
endfunction()

# Adds every subfolder of the calling folder that has a CMakeLists.txt, in sorted order.
function(jw_add_subfolders)
  file(GLOB children LIST_DIRECTORIES true RELATIVE ${CMAKE_CURRENT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR}/*)
  list(SORT children)
  foreach(child ${children})
    if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/${child}/CMakeLists.txt)
      add_subdirectory(${child})
    endif()
  endforeach()
endfunction()
