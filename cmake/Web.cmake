# The browser build: libraries from tools/web-deps.sh's prefix, the libc++ shims ahead of the
# standard headers, WebGL2 and the browser's persistent file system.
set(HOLDFAST_WEB_PREFIX "$ENV{HOLDFAST_WEB_PREFIX}" CACHE PATH "tools/web-deps.sh's prefix")
list(PREPEND CMAKE_FIND_ROOT_PATH "${HOLDFAST_WEB_PREFIX}")
list(PREPEND CMAKE_PREFIX_PATH "${HOLDFAST_WEB_PREFIX}")

include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/web/shims")
# This libc++ has coroutines only as std::experimental, which the shim maps into std; its clang
# warns at every co_await that the experimental names are going, which a shim cannot avoid.
add_compile_options(-Wno-deprecated-experimental-coroutine)
find_package(SDL2 CONFIG REQUIRED)
find_package(SDL2_ttf CONFIG REQUIRED)
if(NOT TARGET SDL2::SDL2 AND TARGET SDL2::SDL2-static)
  add_library(SDL2::SDL2 ALIAS SDL2::SDL2-static)
endif()
if(NOT TARGET SDL2_ttf::SDL2_ttf AND TARGET SDL2_ttf::SDL2_ttf-static)
  add_library(SDL2_ttf::SDL2_ttf ALIAS SDL2_ttf::SDL2_ttf-static)
endif()

# Debian's header-only libraries, through the prefix's own folder of links to them.
set(HOLDFAST_WEB_HEADERS "${HOLDFAST_WEB_PREFIX}/include/debian")
function(holdfast_web_headers name)
  add_library(${name} INTERFACE)
  target_include_directories(${name} SYSTEM INTERFACE ${HOLDFAST_WEB_HEADERS} ${ARGN})
endfunction()
holdfast_web_headers(holdfast_web_glm)
add_library(glm::glm ALIAS holdfast_web_glm)
holdfast_web_headers(holdfast_web_json)
add_library(nlohmann_json::nlohmann_json ALIAS holdfast_web_json)
holdfast_web_headers(holdfast_web_cli11)
add_library(CLI11::CLI11 ALIAS holdfast_web_cli11)
holdfast_web_headers(holdfast_web_stb ${HOLDFAST_WEB_HEADERS}/stb)
add_library(PkgConfig::STB ALIAS holdfast_web_stb)
# Debian builds spdlog and fmt as shared libraries; here they compile into the game instead.
holdfast_web_headers(holdfast_web_spdlog)
target_compile_definitions(holdfast_web_spdlog INTERFACE SPDLOG_HEADER_ONLY SPDLOG_FMT_EXTERNAL
  FMT_HEADER_ONLY)
add_library(spdlog::spdlog ALIAS holdfast_web_spdlog)

add_library(holdfast_bullet INTERFACE)
target_include_directories(holdfast_bullet SYSTEM INTERFACE "${HOLDFAST_WEB_PREFIX}/include/bullet")
target_link_libraries(holdfast_bullet INTERFACE "${HOLDFAST_WEB_PREFIX}/lib/libBulletDynamics.a"
  "${HOLDFAST_WEB_PREFIX}/lib/libBulletCollision.a" "${HOLDFAST_WEB_PREFIX}/lib/libLinearMath.a")

# WebGL needs no loader and the fonts are packed into the build, so these stand empty.
add_library(holdfast_web_none INTERFACE)
add_library(PkgConfig::EPOXY ALIAS holdfast_web_none)
add_library(PkgConfig::FONTCONFIG ALIAS holdfast_web_none)

# Emscripten's default throws but never catches: every try block of the game would stop the page
# instead. (The browser's own wasm exceptions would be cheaper, but this emscripten's build of
# them crashes.) The runtime exits with main, so a game that cannot start tells the page.
add_compile_options(-fexceptions)
add_link_options(-fexceptions -sEXIT_RUNTIME=1)

add_link_options(-sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2 -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_RUNTIME_METHODS=ccall,cwrap -lidbfs.js
  "SHELL:--js-library ${CMAKE_SOURCE_DIR}/web/holdfast_library.js"
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@${CMAKE_SOURCE_DIR}/assets"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf"
  "SHELL:--preload-file /usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf@/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf")

# What emscripten's libraries lack and the game links against.
add_library(holdfast_web_missing STATIC "${CMAKE_SOURCE_DIR}/web/stb_write.cpp"
  "${CMAKE_SOURCE_DIR}/web/posix_spawn.cpp")
target_include_directories(holdfast_web_missing SYSTEM PRIVATE ${HOLDFAST_WEB_HEADERS})
target_compile_options(holdfast_web_missing PRIVATE -w)
target_link_libraries(holdfast_web_stb INTERFACE holdfast_web_missing)
