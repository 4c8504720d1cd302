# panelview fly draws the flight, never the panel before its first pass: --at 0 is the picture
# panelview render draws after one pass.
#   -DPANELVIEW=... -DPANEL=... -DOUT=...
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/still.scn "update 4\n")
file(WRITE ${OUT}/nothing.scn "set airspeed_kt 100\n")

include(${CMAKE_CURRENT_LIST_DIR}/run_in_out.cmake)

run(${PANELVIEW} fly ${PANEL} still.scn --at 0 --out at_0.png)
run(${PANELVIEW} render ${PANEL} --smooth --passes 1 --out one_pass.png)
file(SHA256 ${OUT}/at_0.png flown)
file(SHA256 ${OUT}/one_pass.png rendered)
if(NOT flown STREQUAL rendered)
  message(FATAL_ERROR "fly --at 0 (${OUT}/at_0.png) is not the panel after its first pass (${OUT}/one_pass.png)")
endif()

execute_process(COMMAND ${PANELVIEW} fly ${PANEL} nothing.scn --at 0 --out none.png WORKING_DIRECTORY ${OUT}
                RESULT_VARIABLE status ERROR_VARIABLE errors)
if(status EQUAL 0 OR NOT errors MATCHES "has no update pass to draw" OR EXISTS ${OUT}/none.png)
  message(FATAL_ERROR "a flight without a pass: expected a refusal, got exit ${status}:\n${errors}")
endif()
