# Tables the game reads as they are (assets/data/*.json, written by the tools), copied to
# ${DURAR_ASSET_DIR}/data/ whenever one changes.
file(GLOB DURAR_DATA_FILES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/data/*.json)
set(DURAR_DATA_COPIES)
foreach(json ${DURAR_DATA_FILES})
  get_filename_component(name ${json} NAME)
  set(copy ${DURAR_ASSET_DIR}/data/${name})
  add_custom_command(
    OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DURAR_ASSET_DIR}/data
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${json} ${copy}
    DEPENDS ${json}
    COMMENT "Copying data/${name}"
    VERBATIM)
  list(APPEND DURAR_DATA_COPIES ${copy})
endforeach()

add_custom_target(durar_data DEPENDS ${DURAR_DATA_COPIES})
add_dependencies(durar_assets durar_data)
