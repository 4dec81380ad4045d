# durar_setting(KEY VARIABLE DEFAULT DOC [SECRET])
#
# Declares a setting of the build: a CMake cache variable VARIABLE (default DEFAULT), shown by
# `durar --version` as KEY and read in code through rt::BuildInfo::compiled().value("KEY").
# SECRET settings (keys) are shown masked. Adding a setting is one line.
set(DURAR_BUILD_SETTINGS_FILE ${CMAKE_BINARY_DIR}/generated/BuildSettings.inc)
set_property(GLOBAL PROPERTY DURAR_BUILD_SETTINGS "")

function(durar_setting key variable default doc)
  set(${variable} "${default}" CACHE STRING "${doc}")
  set(secret false)
  if("SECRET" IN_LIST ARGN)
    set(secret true)
  endif()
  # Raw string literals keep any URL or key as written.
  set_property(GLOBAL APPEND_STRING PROPERTY DURAR_BUILD_SETTINGS
    "{\"${key}\", R\"setting(${${variable}})setting\", ${secret}},\n")
endfunction()

# Written once every CMakeLists.txt has been read, so settings may be declared anywhere.
function(durar_write_build_settings)
  get_property(entries GLOBAL PROPERTY DURAR_BUILD_SETTINGS)
  # Copied only when it changed, so a reconfigure does not rebuild what includes it.
  file(WRITE ${DURAR_BUILD_SETTINGS_FILE}.new "${entries}")
  configure_file(${DURAR_BUILD_SETTINGS_FILE}.new ${DURAR_BUILD_SETTINGS_FILE} COPYONLY)
endfunction()
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL durar_write_build_settings)
