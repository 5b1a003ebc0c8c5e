# Project-wide compile options and the helpers every folder's CMakeLists uses.

# Warnings for our own code only; third-party sources are added without them.
set(TOVEL_WARNINGS -Wall -Wextra -Wpedantic -Wno-unused-parameter)
if(TOVEL_WERROR)
  list(APPEND TOVEL_WARNINGS -Werror)
endif()
# g++ 12 at -O3 reports -Wrestrict inside libstdc++'s own string code (a known
# false positive of that version), so it stays a warning there.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
  list(APPEND TOVEL_WARNINGS -Wno-error=restrict)
endif()

if(TOVEL_SANITIZE)
  string(REPLACE "," ";" _san_list "${TOVEL_SANITIZE}")
  set(_san_flags "-fsanitize=${TOVEL_SANITIZE}" -fno-omit-frame-pointer)
  if("undefined" IN_LIST _san_list)
    list(APPEND _san_flags -fno-sanitize-recover=undefined)
  endif()
  add_compile_options(${_san_flags})
  add_link_options(${_san_flags})
endif()

if(TOVEL_FUZZ)
  # Libraries get coverage instrumentation; fuzz targets add the driver.
  add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined)
endif()

# tovel_library(<target> [SOURCES_DIRS dir...] [DEPS lib...])
# A static library from every .cpp in the listed folders (default: the
# current folder), with the repository root as include path.
function(tovel_library target)
  cmake_parse_arguments(ARG "" "" "DIRS;DEPS;SOURCES" ${ARGN})
  if(NOT ARG_DIRS)
    set(ARG_DIRS ${CMAKE_CURRENT_SOURCE_DIR})
  endif()
  set(srcs ${ARG_SOURCES})
  foreach(d ${ARG_DIRS})
    file(GLOB more CONFIGURE_DEPENDS ${d}/*.cpp)
    list(APPEND srcs ${more})
  endforeach()
  add_library(${target} STATIC ${srcs})
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
  target_compile_options(${target} PRIVATE ${TOVEL_WARNINGS})
  if(ARG_DEPS)
    target_link_libraries(${target} PUBLIC ${ARG_DEPS})
  endif()
endfunction()

# The library a test, benchmark or fuzz file belongs to, from its folder or
# name prefix: engine/<room> -> tovel_engine_<room>, game/<dir> -> tovel_game_<dir>.
function(tovel_owner_library out top room)
  if(TARGET tovel_${top}_${room})
    set(${out} tovel_${top}_${room} PARENT_SCOPE)
  elseif(TARGET tovel_${top})
    set(${out} tovel_${top} PARENT_SCOPE)
  else()
    set(${out} "" PARENT_SCOPE)
  endif()
endfunction()
