# The browser build: the game as wasm with the page in one static folder,
# ${CMAKE_BINARY_DIR}/site. Included by the top-level file under emcmake.
set(WEB_DIR ${CMAKE_SOURCE_DIR}/platform/web)
set(SITE_DIR ${CMAKE_BINARY_DIR}/site)
# Debian's Python, which has fontTools and brotli (a python3 earlier on the
# PATH, such as pyenv's, may have neither).
find_program(PAWCHAIN_SYSTEM_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH REQUIRED)

# Pictures stay out of the wasm: two bundles beside it, and a table of their
# sizes and opacity compiled in.
set(WEB_ART_CPP ${CMAKE_BINARY_DIR}/generated/web_art.cpp)
add_custom_command(
  OUTPUT ${WEB_ART_CPP}
  BYPRODUCTS ${SITE_DIR}/art-0.json ${SITE_DIR}/art-1.json
  COMMAND ${PAWCHAIN_SYSTEM_PYTHON} ${WEB_DIR}/pack_art.py ${CMAKE_SOURCE_DIR}/art ${WEB_DIR}/first_screen.txt
          ${SITE_DIR} ${WEB_ART_CPP}
  DEPENDS ${ART_FILES} ${WEB_DIR}/pack_art.py ${WEB_DIR}/first_screen.txt
  COMMENT "Packing the pictures for the browser")

find_file(PAWCHAIN_WEB_FONT DejaVuSans-Bold.ttf PATHS /usr/share/fonts/truetype/dejavu /usr/share/fonts/TTF
          /usr/share/fonts/dejavu NO_CMAKE_FIND_ROOT_PATH REQUIRED)
file(GLOB_RECURSE FONT_SCAN CONFIGURE_DEPENDS platform/*.h platform/*.cpp progress/*.cpp progress/*.h
     levels/*.cpp levels/*.h board/*.cpp board/*.h screens/*.cpp screens/*.h maps/*.cpp maps/*.h map2/*.cpp
     map2/*.h practice/*.cpp practice/*.h scenes/*.cpp scenes/*.h devtools/*.cpp devtools/*.h app/*.cpp)
set(WEB_FONT ${SITE_DIR}/pawchain-font.woff2)
add_custom_command(
  OUTPUT ${WEB_FONT}
  COMMAND ${PAWCHAIN_SYSTEM_PYTHON} ${WEB_DIR}/make_font.py ${PAWCHAIN_WEB_FONT} ${CMAKE_SOURCE_DIR} ${WEB_FONT}
  DEPENDS ${FONT_SCAN} ${WEB_DIR}/make_font.py
  COMMENT "Cutting the font down to the game's characters")
add_custom_target(pawweb_font DEPENDS ${WEB_FONT})

file(GLOB WEB_SRC CONFIGURE_DEPENDS ${WEB_DIR}/*.cpp audio/*.cpp)
list(APPEND WEB_SRC app/web_main.cpp ${WEB_ART_CPP})
# The save, drawing.js and loading.js first: pre.js picks up what they make
# (Module.pawStorage, Module.pawGfx); the rest hang their parts on pre.js's.
set(WEB_JS ${WEB_DIR}/storage.js ${WEB_DIR}/drawing.js ${WEB_DIR}/loading.js ${WEB_DIR}/pre.js
    ${WEB_DIR}/audio.js ${WEB_DIR}/script_entry.js ${WEB_DIR}/a11y.js ${WEB_DIR}/update.js ${WEB_DIR}/transfer.js)
add_executable(pawweb ${WEB_SRC})
add_dependencies(pawweb pawweb_font)
target_link_libraries(pawweb PRIVATE pawgame)
target_include_directories(pawweb PRIVATE ${CMAKE_SOURCE_DIR})
set_target_properties(pawweb PROPERTIES OUTPUT_NAME pawchain RUNTIME_OUTPUT_DIRECTORY ${SITE_DIR}
                      LINK_DEPENDS "${WEB_JS};${WEB_DIR}/store_library.js;${WEB_DIR}/library.js;${WEB_DIR}/post.js")
set(WEB_PRE_JS "")
foreach(js ${WEB_JS})
  list(APPEND WEB_PRE_JS "SHELL:--pre-js ${js}")  # SHELL: CMake would merge repeated options
endforeach()
# The game's code is compiled -O3 (a tick at -Oz took 2.5 times as long)
# and the whole wasm optimised for size at the link: 22 % smaller and as
# fast (docs/performance.md).
target_link_options(pawweb PRIVATE -Oz
  -sENVIRONMENT=web -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=33554432 -sEXIT_RUNTIME=0 -sFILESYSTEM=0
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free
  -sEXPORTED_RUNTIME_METHODS=UTF8ToString,stringToUTF8,lengthBytesUTF8,allocateUTF8
  -sMIN_WEBGL_VERSION=1
  ${WEB_PRE_JS} "SHELL:--js-library ${WEB_DIR}/store_library.js" "SHELL:--js-library ${WEB_DIR}/library.js"
  "SHELL:--post-js ${WEB_DIR}/post.js")

# Every build: the pictures or the page may change without the wasm being
# linked again (it only rewrites files that changed, and compresses those).
add_custom_target(pawweb_site ALL
  COMMAND ${CMAKE_COMMAND} -DSITE=${SITE_DIR} -DSRC=${WEB_DIR}/site -DART=${CMAKE_SOURCE_DIR}/art
          -DPYTHON=${PAWCHAIN_SYSTEM_PYTHON} -DWEB=${WEB_DIR} -P ${WEB_DIR}/site.cmake
  DEPENDS pawweb
  COMMENT "Assembling the site")
