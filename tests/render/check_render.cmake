# Runs panelview's render commands in OUT and checks the PNG files they leave and their sizes.
#   -DPANELVIEW=... -DSCENARIO=... -DPANEL=... -DOUT=...
file(REMOVE_RECURSE ${OUT})
file(MAKE_DIRECTORY ${OUT})

include(${CMAKE_CURRENT_LIST_DIR}/run_in_out.cmake)

function(expect_png name width height)
  set(file ${OUT}/${name})
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "${name} was not written")
  endif()
  file(READ ${file} header LIMIT 24 HEX)
  string(SUBSTRING "${header}" 0 16 signature)
  string(SUBSTRING "${header}" 32 8 width_hex)
  string(SUBSTRING "${header}" 40 8 height_hex)
  math(EXPR actual_width "0x${width_hex}")
  math(EXPR actual_height "0x${height_hex}")
  if(NOT signature STREQUAL "89504e470d0a1a0a" OR NOT actual_width EQUAL width OR NOT actual_height EQUAL height)
    message(FATAL_ERROR "${name}: expected a ${width}x${height} PNG, got ${actual_width}x${actual_height}")
  endif()
endfunction()

run(${PANELVIEW} run ${SCENARIO})
expect_png(altimeter.png 150 150)
expect_png(gauges.png 289 150)   # 150 + 8 + 131, as tall as the taller

run(${PANELVIEW} render ${SCENARIO} --out half.png --scale 0.5 --smooth)
expect_png(half.png 145 75)

run(${PANELVIEW} render ${PANEL} --out panel.png)
expect_png(panel.png 1100 560)
run(${PANELVIEW} render ${PANEL}/panel.cfg --out panel2.png --scale 2)
expect_png(panel2.png 2200 1120)
