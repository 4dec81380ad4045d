# Sounds: each score in tools/sound/scores makes one MP3 in ${DURAR_ASSET_DIR}/sound/common (the WAV it is
# encoded from stays in the build tree). A track is made again only when its score or the synthesiser changed;
# Ninja makes them in parallel.
set(DURAR_SOUND_DIR ${PROJECT_SOURCE_DIR}/tools/sound)
find_program(DURAR_SOUND_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(DURAR_LAME lame)
if(NOT DURAR_SOUND_PYTHON OR NOT DURAR_LAME)
  message(FATAL_ERROR "The sound tool needs Debian's /usr/bin/python3 (with numpy) and lame: run scripts/setup")
endif()

file(GLOB DURAR_SOUND_SCORES CONFIGURE_DEPENDS ${DURAR_SOUND_DIR}/scores/*.txt)
file(GLOB DURAR_SOUND_SYNTH CONFIGURE_DEPENDS ${DURAR_SOUND_DIR}/synth/*.py)
set(DURAR_SOUND_OUTPUTS)
foreach(score ${DURAR_SOUND_SCORES})
  get_filename_component(name ${score} NAME_WE)
  set(mp3 ${DURAR_ASSET_DIR}/sound/common/${name}.mp3)
  set(wav ${CMAKE_BINARY_DIR}/sound-wav/${name}.wav)
  add_custom_command(OUTPUT ${mp3} ${wav}
    COMMAND ${DURAR_SOUND_PYTHON} -B ${DURAR_SOUND_DIR}/make_sound.py ${score} --wav ${wav} --mp3 ${mp3}
    DEPENDS ${score} ${DURAR_SOUND_DIR}/make_sound.py ${DURAR_SOUND_SYNTH}
    COMMENT "Making sound ${name}"
    VERBATIM)
  list(APPEND DURAR_SOUND_OUTPUTS ${mp3})
endforeach()
add_custom_target(durar_sounds DEPENDS ${DURAR_SOUND_OUTPUTS})
add_dependencies(durar_assets durar_sounds)
