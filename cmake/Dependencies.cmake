# Every dependency comes from Debian's packages (tools/setup.sh installs them).
# The browser build takes SDL2, SDL2_ttf, freetype and Bullet from tools/web-deps.sh's cache.
if(EMSCRIPTEN)
  include(cmake/Web.cmake)
else()
  find_package(PkgConfig REQUIRED)
  find_package(SDL2 CONFIG REQUIRED)
  find_package(SDL2_ttf CONFIG REQUIRED)
  pkg_check_modules(EPOXY REQUIRED IMPORTED_TARGET epoxy)
  pkg_check_modules(FONTCONFIG REQUIRED IMPORTED_TARGET fontconfig)
  pkg_check_modules(STB REQUIRED IMPORTED_TARGET stb)
  find_package(glm REQUIRED)
  find_package(nlohmann_json REQUIRED)
  find_package(spdlog REQUIRED)
  find_package(CLI11 REQUIRED)
  find_package(Bullet REQUIRED MODULE)

  # Bullet's CONFIG file gives a relative include path, so wrap the module results ourselves.
  add_library(holdfast_bullet INTERFACE)
  target_include_directories(holdfast_bullet SYSTEM INTERFACE ${BULLET_INCLUDE_DIRS})
  target_link_libraries(holdfast_bullet INTERFACE ${BULLET_LIBRARIES})
endif()
