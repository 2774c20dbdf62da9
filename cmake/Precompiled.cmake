# Precompiled headers: the third-party and standard headers that nearly every source reaches
# (through the engine's reflection and log headers), and the engine's world and object headers
# that most of them include, parsed once per family of targets that share flags instead of once
# per source. Parsing them was half of each source's compile time.
#
# A precompiled header is included ahead of every source, so a source that forgets an include
# still compiles with it: tools/build-matrix.sh builds with HOLDFAST_PCH=OFF, which catches that.
option(HOLDFAST_PCH "Precompile the common third-party headers" ON)

set(HOLDFAST_PCH_HEADERS
  <algorithm> <array> <cmath> <cstdint> <filesystem> <functional> <map> <memory> <optional>
  <sstream> <string> <string_view> <unordered_map> <utility> <variant> <vector>
  <fmt/format.h> <nlohmann/json.hpp>
  <glm/vec2.hpp> <glm/vec3.hpp> <glm/vec4.hpp> <glm/mat4x4.hpp> <glm/geometric.hpp>
  <glm/gtc/quaternion.hpp>
  [["engine/world.h"]] [["engine/game_object.h"]] [["engine/reflect/type_info.h"]]
  [["engine/log.h"]])

# GCC before 13 leaves the standard library's own `#pragma GCC diagnostic` lines out of a
# precompiled header, and the library needs them to silence the optimiser's false string warnings
# (-Warray-bounds, -Wstringop-overflow) in its own inlined code: with the header, sources fail on
# reports from inside std::string, at -O1 as at -O2. Such a GCC compiles every header as written.
set(HOLDFAST_PCH_WORKS ON)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  set(HOLDFAST_PCH_WORKS OFF)
endif()

# holdfast_precompile(target [FROM other] [HEADERS extra...])
# Gives `target` the common headers (and `extra`), or the very precompiled file of `other`, which
# must compile with the same options and definitions the headers care about.
function(holdfast_precompile target)
  cmake_parse_arguments(arg "" "FROM" "HEADERS" ${ARGN})
  if(NOT HOLDFAST_PCH OR NOT HOLDFAST_PCH_WORKS)
    return()
  endif()
  if(arg_FROM)
    set_target_properties(${target} PROPERTIES PRECOMPILE_HEADERS_REUSE_FROM ${arg_FROM})
  else()
    target_precompile_headers(${target} PRIVATE ${HOLDFAST_PCH_HEADERS} ${arg_HEADERS})
  endif()
endfunction()
