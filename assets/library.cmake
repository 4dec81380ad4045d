# The art library: assets/library/*.json copied to ${DURAR_ASSET_DIR}/library/ whenever one changes.
set(DURAR_LIBRARY_SOURCE_DIR ${CMAKE_CURRENT_SOURCE_DIR}/library)
file(GLOB DURAR_LIBRARY_FILES CONFIGURE_DEPENDS ${DURAR_LIBRARY_SOURCE_DIR}/*.json)
set(DURAR_LIBRARY_COPIES)
foreach(json ${DURAR_LIBRARY_FILES})
  get_filename_component(name ${json} NAME)
  set(copy ${DURAR_ASSET_DIR}/library/${name})
  add_custom_command(
    OUTPUT ${copy}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${DURAR_ASSET_DIR}/library
    COMMAND ${CMAKE_COMMAND} -E copy_if_different ${json} ${copy}
    DEPENDS ${json}
    COMMENT "Copying library/${name}"
    VERBATIM)
  list(APPEND DURAR_LIBRARY_COPIES ${copy})
endforeach()

add_custom_target(durar_library DEPENDS ${DURAR_LIBRARY_COPIES})
add_dependencies(durar_assets durar_library)
