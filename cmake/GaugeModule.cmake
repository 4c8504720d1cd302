# add_gauge_module(NAME DIRECTORY dir OUTPUT_DIR dir)
# Everything of one module, found in its folder (modules/README.md):
#   <dir>/*.cpp               built with the framework into <OUTPUT_DIR>/<NAME>.so, exporting
#                             only Linkage and ImportTable, its artwork embedded as the ELF
#                             section ".gauge_resources"
#   <dir>/resources.manifest  read by artgen_manifest into the module's id header
#                             <NAME>_resources.h and the registry of its painters
#   <dir>/art/*.cpp           the painters, built with that registry into artgen_<NAME>, which
#                             paints ${CMAKE_BINARY_DIR}/art/<NAME>/: the .bmp and .wav files,
#                             resources.bin, resources.rc and resources.list
#   <dir>/tests/*.cpp         <NAME>_tests, registered with ctest as <NAME>.*
#   <dir>/scenarios/*.scn     run by panelview as the tests <NAME>.scenario.<file>
#   <dir>/golden/*.png        the references of the module's golden-image tests
# The target gauge_<NAME>_art makes the art folder (header included). The global property
# GAUGE_MODULE_RECORDS lists every module as "NAME|DIRECTORY|OUTPUT_DIR relative to the build
# folder", for the Win32 build and its checks.
include_guard(GLOBAL)

function(add_gauge_module name)
  cmake_parse_arguments(ARG "" "DIRECTORY;OUTPUT_DIR" "" ${ARGN})
  cmake_path(ABSOLUTE_PATH ARG_DIRECTORY NORMALIZE)
  set(dir ${ARG_DIRECTORY})
  set(target gauge_${name})
  set(manifest ${dir}/resources.manifest)
  file(GLOB sources CONFIGURE_DEPENDS ${dir}/*.cpp)
  file(GLOB painters CONFIGURE_DEPENDS ${dir}/art/*.cpp)
  file(GLOB tests CONFIGURE_DEPENDS ${dir}/tests/*.cpp)
  file(GLOB scenarios CONFIGURE_DEPENDS ${dir}/scenarios/*.scn)
  if(NOT EXISTS ${manifest})
    message(FATAL_ERROR "gauge module ${name} has no ${manifest}")
  endif()
  if(NOT sources OR NOT painters)
    message(FATAL_ERROR "gauge module ${name} needs its sources in ${dir} and its painters in ${dir}/art")
  endif()

  # The manifest, first: the module's code includes the header made from it.
  set(art_dir ${CMAKE_BINARY_DIR}/art/${name})
  set(header ${art_dir}/${name}_resources.h)
  set(registry ${art_dir}/${name}_art_registry.cpp)
  cmake_path(RELATIVE_PATH manifest BASE_DIRECTORY ${CMAKE_SOURCE_DIR} OUTPUT_VARIABLE manifest_shown)
  add_custom_command(
    OUTPUT ${header} ${registry}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${art_dir}
    COMMAND artgen_manifest --module ${name} --manifest ${manifest_shown}
            --header ${header} --registry ${registry}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS artgen_manifest ${manifest}
    COMMENT "Reading the manifest of ${name}"
    VERBATIM)

  # The painters draw with paint alone; the registry hands them to the art tool.
  add_library(${target}_painters OBJECT ${painters} ${header})
  # The painters take the bitmaps' sizes from the module's header, as its code does.
  target_include_directories(${target}_painters PRIVATE ${art_dir})
  target_link_libraries(${target}_painters PUBLIC paint)
  target_compile_options(${target}_painters PRIVATE -Wall -Wextra)
  add_library(${target}_art_registry OBJECT ${registry})
  target_link_libraries(${target}_art_registry PUBLIC artgen_core)
  add_executable(artgen_${name} $<TARGET_OBJECTS:${target}_painters> $<TARGET_OBJECTS:${target}_art_registry>)
  target_link_libraries(artgen_${name} PRIVATE artgen_main)
  set_target_properties(artgen_${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules/${name})
  add_custom_command(
    OUTPUT ${art_dir}/resources.bin ${art_dir}/resources.rc ${art_dir}/resources.list
    COMMAND artgen_${name} --out ${art_dir}
    WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
    DEPENDS artgen_${name}
    COMMENT "Painting the artwork of ${name}"
    VERBATIM)
  add_custom_target(${target}_art DEPENDS ${header} ${art_dir}/resources.bin ${art_dir}/resources.rc
                                         ${art_dir}/resources.list)

  add_library(${target} MODULE ${sources} ${header} ${CMAKE_SOURCE_DIR}/framework/module.cpp)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${art_dir})
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wno-missing-field-initializers
                         -fno-exceptions -fno-rtti)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".so"
    LIBRARY_OUTPUT_DIRECTORY ${ARG_OUTPUT_DIR}
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
  # Under clang's sanitizers the module calls a runtime linked into the program that loads it.
  if(NOT (CMAKE_CXX_COMPILER_ID STREQUAL "Clang" AND CMAKE_CXX_FLAGS MATCHES "-fsanitize="))
    target_link_options(${target} PRIVATE -Wl,--no-undefined)
  endif()
  add_dependencies(${target} ${target}_art)
  # New artwork relinks the module, and every link embeds the directory afresh.
  set_property(TARGET ${target} APPEND PROPERTY LINK_DEPENDS ${art_dir}/resources.bin)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_OBJCOPY} --add-section .gauge_resources=${art_dir}/resources.bin
            --set-section-flags .gauge_resources=contents,readonly $<TARGET_FILE:${target}>
    VERBATIM)
  set_target_properties(${target} PROPERTIES GAUGE_ART_DIR ${art_dir})

  if(BUILD_TESTING AND tests)
    # The module's tests drive the built module through the host, and may look at its painters.
    add_executable(${name}_tests ${tests} ${header} $<TARGET_OBJECTS:${target}_painters>
                                 $<TARGET_OBJECTS:${target}_art_registry>)
    target_include_directories(${name}_tests PRIVATE ${art_dir})
    target_link_libraries(${name}_tests PRIVATE gauge_test_support GTest::gtest_main)
    target_compile_definitions(${name}_tests PRIVATE
      GOLDEN_DIR="${dir}/golden" GOLDEN_OUTPUT_DIR="${CMAKE_BINARY_DIR}/golden-output/${name}")
    set_target_properties(${name}_tests PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules/${name})
    add_dependencies(${name}_tests ${target})
    gtest_discover_tests(${name}_tests TEST_PREFIX ${name}. DISCOVERY_TIMEOUT 60)
  endif()
  if(BUILD_TESTING)
    # A scenario checks itself with its expect lines; panelview exits 1 on a mismatch.
    foreach(scenario IN LISTS scenarios)
      get_filename_component(scenario_name ${scenario} NAME_WE)
      add_test(NAME ${name}.scenario.${scenario_name}
               COMMAND panelview run --gauges ${GAUGE_TEST_OUTPUT_DIR} ${scenario})
    endforeach()
  endif()

  # The Win32 build (cmake/Win32Build.cmake) makes <NAME>.gau of every module added here, from
  # the same sources and artwork, into the same folder below its own build folder.
  cmake_path(RELATIVE_PATH ARG_OUTPUT_DIR BASE_DIRECTORY ${CMAKE_BINARY_DIR} OUTPUT_VARIABLE output_subdir)
  if(output_subdir MATCHES "^\\.\\.")
    message(FATAL_ERROR "gauge module ${name}: OUTPUT_DIR must lie inside the build folder")
  endif()
  set_property(GLOBAL APPEND PROPERTY GAUGE_MODULE_RECORDS "${name}|${dir}|${output_subdir}")
endfunction()
