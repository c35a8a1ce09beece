# The browser build: the same sources compiled by Debian's emscripten against
# the static libraries that tools/web/build-deps.sh installs in
# CLUTCHBOUND_WEB_PREFIX.
set(CLUTCHBOUND_WEB_PREFIX "" CACHE PATH "Where tools/web/build-deps.sh installed the browser's libraries")
if(NOT IS_DIRECTORY "${CLUTCHBOUND_WEB_PREFIX}/lib")
  message(FATAL_ERROR "CLUTCHBOUND_WEB_PREFIX (${CLUTCHBOUND_WEB_PREFIX}) holds no libraries: run ./web.sh")
endif()

# Its libc++ 13 keeps coroutines under std::experimental (engine/routine/Coroutine.h
# brings them into std); symmetric transfer between routines needs real tail
# calls, and routines catch exceptions, which emcc leaves off by default.
# Its LLVM 14 garbles a struct passed by value through an optional tail call
# (the privacy screen's text boxes arrived 0 wide), so only the tail calls
# coroutines must make remain.
add_compile_options(-fexceptions -mtail-call -fno-optimize-sibling-calls -Wno-deprecated-experimental-coroutine)
add_link_options(-fexceptions -mtail-call)

set(ENV{PKG_CONFIG_LIBDIR} "${CLUTCHBOUND_WEB_PREFIX}/lib/pkgconfig")
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
find_package(box2d REQUIRED PATHS "${CLUTCHBOUND_WEB_PREFIX}" NO_DEFAULT_PATH)

# Header-only; build-deps.sh copies it alone so no host header reaches emcc.
add_library(clutch_web_json INTERFACE)
target_include_directories(clutch_web_json SYSTEM INTERFACE "${CLUTCHBOUND_WEB_PREFIX}/include")

add_library(clutch_platform INTERFACE)
target_link_libraries(clutch_platform INTERFACE PkgConfig::SDL2 box2d::box2d clutch_web_json)

# What the page needs from the link: a growing heap, IndexedDB for the save
# folder, the asset tree packed into clutchbound.data, and the two runtime
# helpers a static SDL2 calls into (without them opening audio throws and the
# frame loop never starts).
set(CLUTCHBOUND_WEB_LINK_OPTIONS
  -sALLOW_MEMORY_GROWTH=1
  -sINITIAL_MEMORY=67108864
  -sENVIRONMENT=web
  -sEXIT_RUNTIME=0
  -sDEFAULT_LIBRARY_FUNCS_TO_INCLUDE=clutchbound_runtime_helpers
  "SHELL:--js-library ${CMAKE_CURRENT_SOURCE_DIR}/web/runtime-helpers.js"
  -sEXPORTED_RUNTIME_METHODS=FS
  -lidbfs.js
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/web/persistence.js"
  "SHELL:--preload-file ${CMAKE_CURRENT_SOURCE_DIR}/assets@/assets")
