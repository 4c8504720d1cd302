# add_gauge_module(NAME DIRECTORY dir OUTPUT_DIR dir)
# Builds <dir>/<NAME>.cpp with the framework into <OUTPUT_DIR>/<NAME>.so, exporting only
# Linkage and ImportTable, with its artwork embedded as the ELF section ".gauge_resources".
#
# The artwork: artgen paints what <dir>/resources.list names, with the painters of
# <dir>/<NAME>_art.cpp, into ${CMAKE_BINARY_DIR}/art/<NAME>/ (the .bmp and .wav files,
# resources.bin, resources.rc). The target gauge_<NAME> carries that folder in its property
# GAUGE_ART_DIR; the target gauge_<NAME>_art paints it. The global property GAUGE_MODULE_RECORDS
# lists every module as "NAME|DIRECTORY|OUTPUT_DIR relative to the build folder".
include_guard(GLOBAL)

function(add_gauge_module name)
  cmake_parse_arguments(ARG "" "DIRECTORY;OUTPUT_DIR" "" ${ARGN})
  cmake_path(ABSOLUTE_PATH ARG_DIRECTORY NORMALIZE)
  set(target gauge_${name})
  set(painter ${ARG_DIRECTORY}/${name}_art.cpp)
  set(list ${ARG_DIRECTORY}/resources.list)
  foreach(required IN ITEMS ${painter} ${list})
    if(NOT EXISTS ${required})
      message(FATAL_ERROR "gauge module ${name} has no ${required}")
    endif()
  endforeach()

  add_library(${target} MODULE ${ARG_DIRECTORY}/${name}.cpp ${CMAKE_SOURCE_DIR}/framework/module.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                         -fno-exceptions -fno-rtti)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)

  set_property(GLOBAL APPEND PROPERTY GAUGE_ART_PAINTERS ${painter})
  set(art_dir ${CMAKE_BINARY_DIR}/art/${name})
  add_custom_command(
    OUTPUT ${art_dir}/resources.bin ${art_dir}/resources.rc
    COMMAND artgen --module ${name} --list ${list} --out ${art_dir}
    DEPENDS artgen ${list}
    COMMENT "Painting the artwork of ${name}"
    VERBATIM)
  add_custom_target(${target}_art DEPENDS ${art_dir}/resources.bin ${art_dir}/resources.rc)
  add_dependencies(${target} ${target}_art)
  # New artwork relinks the module, and every link embeds the directory afresh.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${art_dir}/resources.bin)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --add-section .gauge_resources=${art_dir}/resources.bin
            --set-section-flags .gauge_resources=contents,readonly $<TARGET_FILE:${target}>
    VERBATIM)
  set_target_properties(${target} PROPERTIES GAUGE_ART_DIR ${art_dir})

  # The Win32 build (cmake/Win32Build.cmake) makes <NAME>.gau of every module added here, from
  # the same artwork, into the same folder below its own build folder.
  cmake_path(RELATIVE_PATH ARG_OUTPUT_DIR BASE_DIRECTORY ${CMAKE_BINARY_DIR} OUTPUT_VARIABLE output_subdir)
  if(output_subdir MATCHES "^\\.\\.")
    message(FATAL_ERROR "gauge module ${name}: OUTPUT_DIR must lie inside the build folder")
  endif()
  set_property(GLOBAL APPEND PROPERTY GAUGE_MODULE_RECORDS "${name}|${ARG_DIRECTORY}|${output_subdir}")
endfunction()

# artgen already holds the painters under modules/; those of other directories (test modules)
# join it here, once every add_gauge_module has run.
function(_gauge_art_join_painters)
  get_property(painters GLOBAL PROPERTY GAUGE_ART_PAINTERS)
  get_target_property(sources artgen SOURCES)
  list(REMOVE_DUPLICATES painters)
  list(REMOVE_ITEM painters ${sources})
  if(painters)
    target_sources(artgen PRIVATE ${painters})
  endif()
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL _gauge_art_join_painters)
