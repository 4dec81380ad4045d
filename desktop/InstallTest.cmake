# A test: installs the build tree BUILD_DIR under a fresh PREFIX, checks that the desktop's files are there,
# then runs the installed program headless from elsewhere and walks it to the title page, which only works when
# it found the installed assets by itself.
#   cmake -DBUILD_DIR=... -DPREFIX=... -DAPP_ID=... -P InstallTest.cmake
file(REMOVE_RECURSE ${PREFIX})
execute_process(COMMAND ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${PREFIX}
                RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${rc}): ${err}")
endif()

set(expected bin/durar share/durar/library/title.json share/durar/data/quiz-answers.json
    share/applications/${APP_ID}.desktop share/metainfo/${APP_ID}.metainfo.xml
    share/icons/hicolor/scalable/apps/${APP_ID}.svg)
foreach(size 16 22 24 32 48 64 128 256 512)
  list(APPEND expected share/icons/hicolor/${size}x${size}/apps/${APP_ID}.png)
endforeach()
foreach(f ${expected})
  if(NOT EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install lacks ${f}")
  endif()
endforeach()
foreach(f share/durar/CMakeFiles share/durar/cmake_install.cmake share/durar/assets)
  if(EXISTS ${PREFIX}/${f})
    message(FATAL_ERROR "the install carries the build's ${f}")
  endif()
endforeach()

set(run ${PREFIX}/run)
file(MAKE_DIRECTORY ${run})
file(WRITE ${run}/walk.txt "wait 3000\ntap main/sceneMain/content/chooseLanguage/en_btn\nwait 2000\n"
                           "tap main/sceneMain/content/titlePage/btnEnter_mc\nwait 2000\nshot map.png\n")
execute_process(COMMAND ${PREFIX}/bin/durar --headless --script walk.txt --data-dir ${run}/data
                        --ads-url http://127.0.0.1:1/zovAD.xml
                WORKING_DIRECTORY ${run} RESULT_VARIABLE rc OUTPUT_QUIET ERROR_VARIABLE err)
string(REGEX REPLACE "[^\n]*house ads[^\n]*\n?" "" err "${err}")  # the closed ads port is meant
if(NOT rc EQUAL 0 OR NOT err STREQUAL "" OR NOT EXISTS ${run}/map.png)
  message(FATAL_ERROR "the installed program did not walk to the map (status ${rc}):\n${err}")
endif()
file(REMOVE_RECURSE ${PREFIX})
