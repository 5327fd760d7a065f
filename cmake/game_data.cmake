# Builds the game's working folder under build/game: the authored data from
# data/ is copied, and each generator in tools/ writes its part (pictures,
# sounds, ...). Each tools/<name>.cpp is a program run as
#   <name> <game dir> <source dir>
# and must write the same bytes every time.
file(GLOB SALT_TOOL_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tools/*.cpp)
file(GLOB_RECURSE SALT_DATA_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/data/*)

set(stamps)
foreach(src ${SALT_TOOL_SOURCES})
  get_filename_component(name ${src} NAME_WE)
  add_executable(${name} ${src})
  target_link_libraries(${name} PRIVATE salt)
  set(stamp ${CMAKE_BINARY_DIR}/stamps/${name}.stamp)
  add_custom_command(OUTPUT ${stamp}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${SALT_GAME_DIR} ${CMAKE_BINARY_DIR}/stamps
    COMMAND $<TARGET_FILE:${name}> ${SALT_GAME_DIR} ${PROJECT_SOURCE_DIR}
    COMMAND ${CMAKE_COMMAND} -E touch ${stamp}
    DEPENDS ${name} ${SALT_DATA_FILES}
    COMMENT "Generating game data with ${name}")
  list(APPEND stamps ${stamp})
endforeach()

set(data_stamp ${CMAKE_BINARY_DIR}/stamps/data.stamp)
add_custom_command(OUTPUT ${data_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SALT_GAME_DIR} ${CMAKE_BINARY_DIR}/stamps
  COMMAND ${CMAKE_COMMAND} -E copy_directory ${PROJECT_SOURCE_DIR}/data ${SALT_GAME_DIR}
  COMMAND ${CMAKE_COMMAND} -E touch ${data_stamp}
  DEPENDS ${SALT_DATA_FILES}
  COMMENT "Copying authored game data")
list(APPEND stamps ${data_stamp})

# The game's text font "Data/Ubuntu-Mono Regular.ttf" is DejaVu Sans Mono from
# Debian's fonts-dejavu-core.
find_file(SALT_MONO_FONT DejaVuSansMono.ttf PATHS /usr/share/fonts/truetype/dejavu REQUIRED
  NO_DEFAULT_PATH)
set(font_stamp ${CMAKE_BINARY_DIR}/stamps/font.stamp)
add_custom_command(OUTPUT ${font_stamp}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${SALT_GAME_DIR}/Data ${CMAKE_BINARY_DIR}/stamps
  COMMAND ${CMAKE_COMMAND} -E copy ${SALT_MONO_FONT} "${SALT_GAME_DIR}/Data/Ubuntu-Mono Regular.ttf"
  COMMAND ${CMAKE_COMMAND} -E touch ${font_stamp}
  DEPENDS ${SALT_MONO_FONT}
  COMMENT "Copying the game's font")
list(APPEND stamps ${font_stamp})

add_custom_target(salt_game_data ALL DEPENDS ${stamps})
