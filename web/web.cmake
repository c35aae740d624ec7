# The browser build: the game compiled by emscripten into build-web/ (touchline.js, .wasm,
# .data with the pictures, sounds and fonts) beside the page, its manifest and its worker.
# `make web` configures it with emcmake; it needs
#   TOUCHLINE_WEB_DEPS     the prefix scripts/web-deps built Bullet into
#   TOUCHLINE_HOST_ASSETS  a desktop build's assets/ folder (the art tools run natively);
#                          its pictures/ folder beside it has the icons as PNGs

set(TOUCHLINE_WEB_DEPS "" CACHE PATH "Libraries built for the browser by scripts/web-deps")
set(TOUCHLINE_HOST_ASSETS "" CACHE PATH "The assets folder of a desktop build")
if(NOT EXISTS ${TOUCHLINE_WEB_DEPS}/lib/libBulletDynamics.a OR NOT EXISTS ${TOUCHLINE_WEB_DEPS}/lib/liblz4.a)
  message(FATAL_ERROR "TOUCHLINE_WEB_DEPS (${TOUCHLINE_WEB_DEPS}) holds no Bullet or LZ4: run scripts/web-deps first")
endif()
if(NOT EXISTS ${TOUCHLINE_HOST_ASSETS}/Scriptables/LevelAsset.json)
  message(FATAL_ERROR "TOUCHLINE_HOST_ASSETS (${TOUCHLINE_HOST_ASSETS}) holds no assets: build the desktop's first")
endif()

set(TOUCHLINE_TESTS OFF)
set(TOUCHLINE_ASSET_DIR /assets)

# The header-only libraries come from the machine's Debian packages, one folder each, so
# that nothing else of /usr/include (the desktop's C library) reaches the compiler.
set(web_include ${CMAKE_BINARY_DIR}/include)
file(MAKE_DIRECTORY ${web_include})
foreach(dir nlohmann glm)
  if(NOT EXISTS ${web_include}/${dir})
    file(CREATE_LINK /usr/include/${dir} ${web_include}/${dir} SYMBOLIC)
  endif()
endforeach()

add_library(tl_web_libraries INTERFACE)
target_include_directories(tl_web_libraries SYSTEM INTERFACE
  ${web_include} ${TOUCHLINE_WEB_DEPS}/include ${TOUCHLINE_WEB_DEPS}/include/bullet)
target_link_libraries(tl_web_libraries INTERFACE
  ${TOUCHLINE_WEB_DEPS}/lib/liblz4.a
  ${TOUCHLINE_WEB_DEPS}/lib/libBulletDynamics.a
  ${TOUCHLINE_WEB_DEPS}/lib/libBulletCollision.a
  ${TOUCHLINE_WEB_DEPS}/lib/libLinearMath.a)
set(TOUCHLINE_PLATFORM_LIBRARIES tl_web_libraries)

# The desktop's window, GL context and mixer; the browser has its own (*_web.cpp).
set(TOUCHLINE_DESKTOP_ONLY
  app/window.cpp app/window_loop.cpp
  gpu/context.cpp gpu/glx.cpp
  audio/mixer_sdl.cpp)

# The game throws and catches (bad files, bad scripts).
add_compile_options(-fexceptions "SHELL:-include ${CMAKE_SOURCE_DIR}/web/cxx_compat.h")
add_link_options(-fexceptions)

# Stands in for the desktop's generated-assets target: the web build packs the host's.
add_custom_target(touchline_assets)

add_subdirectory(src)

set(web_dir ${CMAKE_SOURCE_DIR}/web)
set(fonts /usr/share/fonts/truetype/dejavu)
target_link_options(touchline PRIVATE
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1 -sINITIAL_MEMORY=64MB
  -sENVIRONMENT=web
  -sEXPORTED_RUNTIME_METHODS=FS,ccall
  --pre-js ${web_dir}/touchline-pre.js
  "SHELL:--preload-file ${TOUCHLINE_HOST_ASSETS}@/assets"
  "SHELL:--exclude-file *.png"
  "SHELL:--exclude-file *.stamp"
  "SHELL:--exclude-file *Touchline-*"
  "SHELL:--preload-file ${fonts}/DejaVuSans.ttf@${fonts}/DejaVuSans.ttf"
  "SHELL:--preload-file ${fonts}/DejaVuSans-Bold.ttf@${fonts}/DejaVuSans-Bold.ttf")
set_target_properties(touchline PROPERTIES SUFFIX ".js" LINK_DEPENDS ${web_dir}/touchline-pre.js)

# The page and what makes it installable, beside the game.
set(page_files index.html touchline.css page.js manifest.webmanifest)
set(page_outputs)
foreach(file ${page_files})
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/${file}
    COMMAND ${CMAKE_COMMAND} -E copy ${web_dir}/${file} ${CMAKE_BINARY_DIR}/${file}
    DEPENDS ${web_dir}/${file})
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/${file})
endforeach()
foreach(size 192 512)
  add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/icon-${size}.png
    COMMAND ${CMAKE_COMMAND} -E copy ${TOUCHLINE_HOST_ASSETS}/../pictures/App/Touchline-${size}.png ${CMAKE_BINARY_DIR}/icon-${size}.png
    DEPENDS ${TOUCHLINE_HOST_ASSETS}/../pictures/App/Touchline-${size}.png)
  list(APPEND page_outputs ${CMAKE_BINARY_DIR}/icon-${size}.png)
endforeach()
# The service worker caches every file of this build under a name made from their contents.
string(JOIN "," worker_files touchline.js touchline.wasm touchline.data ${page_files} icon-192.png icon-512.png)
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/sw.js
  COMMAND ${CMAKE_COMMAND} -DDIR=${CMAKE_BINARY_DIR} -DTEMPLATE=${web_dir}/sw.js
    "-DFILES=${worker_files}"
    -P ${web_dir}/worker.cmake
  DEPENDS touchline ${page_outputs} ${web_dir}/sw.js ${web_dir}/worker.cmake)
add_custom_target(touchline_page ALL DEPENDS ${page_outputs} ${CMAKE_BINARY_DIR}/sw.js)
