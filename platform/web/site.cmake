# Puts the page files beside the built game in SITE, writes the sizes the
# loading bar counts into index.html and the service worker's list of files
# and version (taken from their contents), and precompresses every file for
# hosts that serve .gz and .br copies.
file(COPY ${SRC}/manifest.webmanifest ${SRC}/icon-192.png ${SRC}/icon-512.png ${SRC}/icon-maskable-512.png
     ${ART}/paw.svg DESTINATION ${SITE})
file(REMOVE ${SITE}/DejaVuSans-Bold.ttf ${SITE}/art-0.json.gz ${SITE}/art-0.json.br)
# Read only when the game is added to a home screen (the iOS icon, the
# install dialog's pictures): served, but not part of the offline copy.
file(COPY ${SRC}/apple-touch-icon.png ${SRC}/screenshot-map.webp ${SRC}/screenshot-board.webp DESTINATION ${SITE})

# What the loading bar waits for, in bytes as the page receives them.
set(first_bytes 0)
foreach(f pawchain.wasm pawchain-font.woff2)
  file(SIZE ${SITE}/${f} n)
  math(EXPR first_bytes "${first_bytes} + ${n}")
endforeach()
file(READ ${SRC}/index.html html)
string(REPLACE "@FIRST_BYTES@" "${first_bytes}" html "${html}")
# The first screen's pictures and the sizes the game draws them at come
# inside the page, in the round trip that brings it (drawing.js).
file(READ ${SITE}/art-0.json art0)
file(READ ${WEB}/first_sizes.json sizes)
string(STRIP "${sizes}" sizes)
string(REPLACE "@FIRST_SCREEN@" "{\"art\":${art0},\"sizes\":${sizes}}" html "${html}")
file(WRITE ${SITE}/index.html.tmp "${html}")
file(COPY_FILE ${SITE}/index.html.tmp ${SITE}/index.html ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/index.html.tmp)

set(files index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png paw.svg
    pawchain-font.woff2 pawchain.js pawchain.wasm art-1.json)
set(all "")
set(list "[\"./\"")
foreach(f ${files})
  file(SHA256 ${SITE}/${f} h)
  string(APPEND all "${h}")
  string(APPEND list ", \"${f}\"")
endforeach()
string(APPEND list "]")
string(SHA256 version "${all}")
string(SUBSTRING ${version} 0 16 version)
file(READ ${SRC}/sw.js sw)
string(REPLACE "@VERSION@" "${version}" sw "${sw}")
string(REPLACE "@FILES@" "${list}" sw "${sw}")
file(WRITE ${SITE}/sw.js.tmp "${sw}")
file(COPY_FILE ${SITE}/sw.js.tmp ${SITE}/sw.js ONLY_IF_DIFFERENT)
file(REMOVE ${SITE}/sw.js.tmp)
file(WRITE ${SITE}/version.txt "${version}\n")

# PNG and WOFF2 are compressed already.
execute_process(COMMAND ${PYTHON} ${WEB}/compress.py ${SITE}/index.html ${SITE}/manifest.webmanifest ${SITE}/paw.svg
                        ${SITE}/pawchain.js ${SITE}/pawchain.wasm ${SITE}/art-1.json ${SITE}/sw.js
                COMMAND_ERROR_IS_FATAL ANY)
