# panelview loads its drawing library only for commands that draw, and says which file is
# missing when it cannot.
#   -DPANELVIEW=... -DGAUGES=... -DOUT=...
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/quiet.scn "gauge g Testbed!needles\nupdate 2\n")
file(WRITE ${OUT}/draws.scn "gauge g Testbed!needles\nupdate\nrender g g.png\n")

function(expect_failure what output pattern)
  if(status EQUAL 0 OR NOT output MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: expected a failure saying '${pattern}', got exit ${status}:\n${output}")
  endif()
endfunction()

# A run that draws nothing opens no renderer library.
execute_process(COMMAND ${CMAKE_COMMAND} -E env LD_DEBUG=libs ${PANELVIEW} run --gauges ${GAUGES} ${OUT}/quiet.scn
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE loader)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "panelview run exited ${status}:\n${output}${loader}")
endif()
foreach(library IN ITEMS panelview-draw cairo pixman png fontconfig freetype gif X11 xcb)
  if(loader MATCHES "calling init: [^\n]*${library}")
    message(FATAL_ERROR "panelview run loaded ${library} though it draws nothing")
  endif()
endforeach()

# The same scenario with a render command draws through the library, from bitmaps that run
# decodes only then: the same picture as panelview render draws.
execute_process(COMMAND ${PANELVIEW} run --gauges ${GAUGES} ${OUT}/draws.scn WORKING_DIRECTORY ${OUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
if(NOT status EQUAL 0 OR NOT EXISTS ${OUT}/g.png)
  message(FATAL_ERROR "panelview run with render exited ${status} without g.png:\n${output}${errors}")
endif()
file(MAKE_DIRECTORY ${OUT}/rendered)
execute_process(COMMAND ${PANELVIEW} render ${OUT}/draws.scn --gauges ${GAUGES} --out all.png
                WORKING_DIRECTORY ${OUT}/rendered RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
file(SHA256 ${OUT}/g.png run_picture)
file(SHA256 ${OUT}/rendered/g.png render_picture)
if(NOT status EQUAL 0 OR NOT run_picture STREQUAL render_picture)
  message(FATAL_ERROR "panelview run drew g.png unlike panelview render (exit ${status}):\n${output}${errors}")
endif()

# panelview alone, without the library beside it.
file(MAKE_DIRECTORY ${OUT}/alone)
file(COPY ${PANELVIEW} DESTINATION ${OUT}/alone)
get_filename_component(name ${PANELVIEW} NAME)
set(alone ${OUT}/alone/${name})
execute_process(COMMAND ${alone} render ${OUT}/quiet.scn --gauges ${GAUGES} --out x.png WORKING_DIRECTORY ${OUT}
                RESULT_VARIABLE status ERROR_VARIABLE output)
expect_failure("render without the library" "${output}" "panelview render: the drawing library [^\n]*/alone/panelview-draw.so is missing")
execute_process(COMMAND ${alone} run --gauges ${GAUGES} ${OUT}/draws.scn WORKING_DIRECTORY ${OUT}
                RESULT_VARIABLE status OUTPUT_VARIABLE output ERROR_VARIABLE errors)
expect_failure("scenario render without the library" "${errors}" "draws.scn:3: [^\n]*panelview-draw.so is missing")
execute_process(COMMAND ${alone} run --gauges ${GAUGES} ${OUT}/quiet.scn RESULT_VARIABLE status ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "panelview run without the library failed though it draws nothing:\n${errors}")
endif()
