# Pictures: every assets/art/**/*.svg becomes ${DURAR_ASSET_DIR}/art/**/*.png, one command per file so that
# Ninja rasterises them in parallel and again only when the SVG changed. Each is written again by fast_png
# (tools/fast-png), which keeps the pixels and makes the file quicker to decode. Pictures under art/zoom/ can be
# zoomed by the player and are made at twice their size (the library gives them density 2).
find_program(DURAR_RSVG_CONVERT rsvg-convert)
if(NOT DURAR_RSVG_CONVERT)
  message(FATAL_ERROR "rsvg-convert is missing: run scripts/setup (Debian package librsvg2-bin)")
endif()

# durar_rasterise(SVG PNG ZOOM COMMENT): one build command that turns an SVG into a PNG at ZOOM times its size.
function(durar_rasterise svg png zoom comment)
  get_filename_component(png_dir ${png} DIRECTORY)
  add_custom_command(
    OUTPUT ${png}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${png_dir}
    COMMAND ${DURAR_RSVG_CONVERT} --zoom=${zoom} --format=png --output=${png}.rsvg ${svg}
    COMMAND fast_png ${png}.rsvg ${png}
    COMMAND ${CMAKE_COMMAND} -E remove ${png}.rsvg
    DEPENDS ${svg} fast_png
    COMMENT "${comment}"
    VERBATIM)
endfunction()

set(DURAR_ART_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/art)
file(GLOB_RECURSE DURAR_ART_SVGS CONFIGURE_DEPENDS ${DURAR_ART_SOURCE_DIR}/*.svg)
set(DURAR_ART_PNGS)
foreach(svg ${DURAR_ART_SVGS})
  file(RELATIVE_PATH rel ${DURAR_ART_SOURCE_DIR} ${svg})
  string(REGEX REPLACE "\\.svg$" ".png" rel_png ${rel})
  set(png ${DURAR_ASSET_DIR}/art/${rel_png})
  set(zoom 1)
  if(rel MATCHES "^zoom/")
    set(zoom 2)
  endif()
  durar_rasterise(${svg} ${png} ${zoom} "Rasterising art/${rel} (x${zoom})")
  list(APPEND DURAR_ART_PNGS ${png})
endforeach()

add_custom_target(durar_art DEPENDS ${DURAR_ART_PNGS})
add_dependencies(durar_assets durar_art)
