# add_gauge_module_win32("NAME|DIRECTORY|OUTPUT_SUBDIR")
# In the Win32 build: every <DIRECTORY>/*.cpp with the framework as <OUTPUT_SUBDIR>/<NAME>.gau,
# a 32-bit DLL exporting only Linkage and ImportTable and importing only KERNEL32.dll and
# msvcrt.dll, with the artwork that the native build painted into ${GAUGE_ART_ROOT}/<NAME>/
# compiled in as Windows resources, and the id header the native build made there.
include_guard(GLOBAL)

if(NOT GAUGE_ART_ROOT)
  message(FATAL_ERROR "the Win32 build needs GAUGE_ART_ROOT, the native build's art folder")
endif()

function(add_gauge_module_win32 record)
  string(REPLACE "|" ";" fields "${record}")
  list(GET fields 0 name)
  list(GET fields 1 directory)
  list(GET fields 2 output_subdir)
  set(target gau_${name})
  set(art_dir ${GAUGE_ART_ROOT}/${name})
  set(script ${art_dir}/resources.rc)
  file(GLOB sources CONFIGURE_DEPENDS ${directory}/*.cpp)

  add_library(${target} MODULE ${sources} ${CMAKE_SOURCE_DIR}/framework/module.cpp ${script})
  # windres reads the .bmp and .wav files beside the script; resources.bin changes with any of them.
  set_source_files_properties(${script} PROPERTIES OBJECT_DEPENDS ${art_dir}/resources.bin)
  target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR} ${art_dir})
  target_compile_options(${target} PRIVATE
    $<$<COMPILE_LANGUAGE:CXX>:-Wall -Wextra -Wno-missing-field-initializers -fno-exceptions
                              -fno-rtti -fno-asynchronous-unwind-tables>)
  set_target_properties(${target} PROPERTIES
    PREFIX "" OUTPUT_NAME ${name} SUFFIX ".gau"
    LIBRARY_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/${output_subdir})
  # No C runtime start-up: the entry point is framework/module.cpp's DllMain, which only
  # reports success. Modules need no static constructors, so nothing is left uninitialised.
  target_link_options(${target} PRIVATE -nostartfiles -Wl,--entry=_DllMain@12 -s)
endfunction()
