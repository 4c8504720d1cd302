# The Win32 build, driven by the native one: this same source tree configured with
# cmake/toolchain-mingw-i686.cmake and GAUGE_WIN32=ON in ${CMAKE_BINARY_DIR}/win32, making
#   win32/<OUTPUT_DIR>/<Module>.gau   for every add_gauge_module (gauges/, test-gauges/),
#   win32/panelview.exe
# from the artwork the native build paints. Included once every module has been added.
include_guard(GLOBAL)
include(ExternalProject)

set(GAUGE_WIN32_BINARY_DIR ${CMAKE_BINARY_DIR}/win32)
get_property(gauge_module_records GLOBAL PROPERTY GAUGE_MODULE_RECORDS)

# A module taken off the list leaves no .gau behind for scripts/demo to hand out.
file(GLOB built_gau_files ${GAUGE_WIN32_BINARY_DIR}/gauges/*.gau)
foreach(gau IN LISTS built_gau_files)
  get_filename_component(built_name ${gau} NAME_WE)
  if(NOT built_name IN_LIST GAUGE_MODULES)
    file(REMOVE ${gau})
  endif()
endforeach()

ExternalProject_Add(win32
  SOURCE_DIR ${CMAKE_SOURCE_DIR}
  BINARY_DIR ${GAUGE_WIN32_BINARY_DIR}
  PREFIX ${CMAKE_BINARY_DIR}/win32-build-steps
  CMAKE_ARGS -DCMAKE_TOOLCHAIN_FILE=${CMAKE_SOURCE_DIR}/cmake/toolchain-mingw-i686.cmake
  CMAKE_CACHE_ARGS
    -DGAUGE_WIN32:BOOL=ON
    -DGAUGE_WIN32_MODULES:STRING=${gauge_module_records}
    -DGAUGE_ART_ROOT:PATH=${CMAKE_BINARY_DIR}/art
    -DCMAKE_BUILD_TYPE:STRING=Release
    -DCMAKE_EXE_LINKER_FLAGS_RELEASE:STRING=-s
  INSTALL_COMMAND ""
  # The inner build knows its own dependencies; run it on every build.
  BUILD_ALWAYS ON)

foreach(record IN LISTS gauge_module_records)
  string(REPLACE "|" ";" fields "${record}")
  list(GET fields 0 name)
  add_dependencies(win32 gauge_${name}_art)
endforeach()

if(BUILD_TESTING)
  add_subdirectory(${CMAKE_SOURCE_DIR}/tests/win32 ${CMAKE_BINARY_DIR}/tests/win32)
endif()
