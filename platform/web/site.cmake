# Puts the page files beside the built game in SITE and writes the service
# worker with the list of files and a version taken from their contents.
file(COPY ${SRC}/index.html ${SRC}/manifest.webmanifest ${SRC}/icon-192.png ${SRC}/icon-512.png
     ${SRC}/icon-maskable-512.png ${ART}/paw.svg ${FONT} DESTINATION ${SITE})
# Read only when the game is added to a home screen (the iOS icon, the
# install dialog's pictures): served, but not part of the offline copy.
file(COPY ${SRC}/apple-touch-icon.png ${SRC}/screenshot-map.webp ${SRC}/screenshot-board.webp DESTINATION ${SITE})
set(files index.html manifest.webmanifest icon-192.png icon-512.png icon-maskable-512.png paw.svg
    DejaVuSans-Bold.ttf pawchain.js pawchain.wasm)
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
