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

# jw_engine_module(NAME [DEPS targets...] [PRIVATE_DEPS targets...])
# A static library jw_NAME from every .cpp in the calling folder (and its subfolders).
function(jw_engine_module name)
  cmake_parse_arguments(M "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  # A module that is just starting may have headers only; keep it a valid library.
  add_library(jw_${name} STATIC ${srcs} ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  target_include_directories(jw_${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(jw_${name} PUBLIC ${M_DEPS} PRIVATE jw_options ${M_PRIVATE_DEPS})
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
