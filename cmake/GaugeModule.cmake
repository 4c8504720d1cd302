# add_gauge_module(NAME DIRECTORY dir OUTPUT_DIR dir)
# Builds <dir>/<NAME>.cpp with the framework into <OUTPUT_DIR>/<NAME>.so, exporting only
# Linkage and ImportTable.
function(add_gauge_module name)
  cmake_parse_arguments(ARG "" "DIRECTORY;OUTPUT_DIR" "" ${ARGN})
  set(target gauge_${name})
  add_library(${target} MODULE ${ARG_DIRECTORY}/${name}.cpp ${CMAKE_SOURCE_DIR}/framework/module.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                         -fno-exceptions -fno-rtti)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
endfunction()
