# The browser build: the game as wasm with the page in one static folder,
# ${CMAKE_BINARY_DIR}/site. Included by the top-level file under emcmake.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
file(GLOB WEB_SRC CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp audio/*.cpp)
list(APPEND WEB_SRC app/web_main.cpp)
add_executable(pawweb ${WEB_SRC})
target_link_libraries(pawweb PRIVATE pawgame)
target_include_directories(pawweb PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(pawweb PROPERTIES OUTPUT_NAME pawchain RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR}
                      LINK_DEPENDS "${WEB_DIR}/storage.js;${WEB_DIR}/store_library.js;${WEB_DIR}/pre.js;${WEB_DIR}/audio.js;${WEB_DIR}/script_entry.js;${WEB_DIR}/a11y.js;${WEB_DIR}/update.js;${WEB_DIR}/transfer.js;${WEB_DIR}/library.js")
target_link_options(pawweb PRIVATE
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sEXIT_RUNTIME=0 -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,allocateUTF8
  -sMIN_WEBGL_VERSION=1
  # The save first: pre.js finds it as Module.pawStorage.
  "SHELL:--pre-js ${WEB_DIR}/storage.js" "SHELL:--js-library ${WEB_DIR}/store_library.js"
  "SHELL:--pre-js ${WEB_DIR}/pre.js" "SHELL:--pre-js ${WEB_DIR}/audio.js"
  "SHELL:--pre-js ${WEB_DIR}/script_entry.js"
  "SHELL:--pre-js ${WEB_DIR}/a11y.js" "SHELL:--pre-js ${WEB_DIR}/update.js"
  "SHELL:--pre-js ${WEB_DIR}/transfer.js"
  --js-library ${WEB_DIR}/library.js)

find_file(PAWCHAIN_WEB_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF
          /usr/share/fonts/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
# Runs at every build (it copies only what changed), so an edited page file
# reaches the site without relinking the game.
add_custom_target(pawsite ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${SITE_DIR} -DSRC=${WEB_DIR}/site -DART=${CMAKE_SOURCE_DIR}/art
          -DFONT=${PAWCHAIN_WEB_FONT} -P ${WEB_DIR}/site.cmake
  COMMENT "Assembling the site")
add_dependencies(pawsite pawweb)
