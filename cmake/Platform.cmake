# The platform libraries behind engine/: SDL2 and its image, text and sound
# add-ons, Box2D and nlohmann/json, all from Debian packages. The browser
# build (emcmake, see web.sh) takes them from tools/web/build-deps.sh instead.
if(EMSCRIPTEN)
  include(cmake/Web.cmake)
  return()
endif()
find_package(PkgConfig REQUIRED)
pkg_check_modules(SDL2 REQUIRED IMPORTED_TARGET sdl2 SDL2_image SDL2_ttf SDL2_mixer)
find_package(box2d REQUIRED)
find_package(nlohmann_json 3 REQUIRED)

add_library(clutch_platform INTERFACE)
target_link_libraries(clutch_platform INTERFACE PkgConfig::SDL2 box2d::box2d nlohmann_json::nlohmann_json)
