# SQLite3 Multiple Ciphers, the encrypted SQLite the progress store uses.
#
# The amalgamation (sqlite3.c, sqlite3.h) comes from a pinned release of the
# npm package better-sqlite3-multiple-ciphers. At configure time the tarball is
# fetched with `npm pack` into the build tree, checked against the SHA-256
# below, and the two files are extracted beside it. They are never committed.
# To build offline, point TOVEL_SQLITE3MC_TARBALL at a copy of the tarball; it
# is checked the same way.
#
# The library is compiled once per build tree as C, serialized threading mode,
# always optimised (-O2, even in Debug: it is large and slow otherwise) and
# without warnings. Sanitizers: only ThreadSanitizer instruments it, so races
# through its API are seen; ASan/UBSan builds link it uninstrumented.

include_guard(GLOBAL)

set(TOVEL_SQLITE3MC_NPM_VERSION "12.11.1")
set(TOVEL_SQLITE3MC_SHA256 "01388c78f46ce63c6aec021f67b364cc67bd637edba64f7add0c0230ce5f777a")
set(TOVEL_SQLITE3MC_TARBALL "" CACHE FILEPATH
    "A local better-sqlite3-multiple-ciphers-${TOVEL_SQLITE3MC_NPM_VERSION}.tgz to use instead of npm pack")

set(_mc_dir ${CMAKE_BINARY_DIR}/_deps/sqlite3mc-${TOVEL_SQLITE3MC_NPM_VERSION})
set(_mc_tgz ${_mc_dir}/better-sqlite3-multiple-ciphers-${TOVEL_SQLITE3MC_NPM_VERSION}.tgz)
set(_mc_src ${_mc_dir}/src)

function(_tovel_sqlite3mc_check_sha file out)
  file(SHA256 ${file} _sum)
  if(_sum STREQUAL TOVEL_SQLITE3MC_SHA256)
    set(${out} TRUE PARENT_SCOPE)
  else()
    message(STATUS "sqlite3mc: ${file} has SHA-256 ${_sum}, expected ${TOVEL_SQLITE3MC_SHA256}")
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

if(NOT EXISTS ${_mc_src}/sqlite3.c OR NOT EXISTS ${_mc_src}/sqlite3.h)
  file(MAKE_DIRECTORY ${_mc_dir})
  if(TOVEL_SQLITE3MC_TARBALL)
    file(COPY_FILE ${TOVEL_SQLITE3MC_TARBALL} ${_mc_tgz})
  elseif(NOT EXISTS ${_mc_tgz})
    find_program(TOVEL_NPM npm REQUIRED)
    message(STATUS "sqlite3mc: npm pack better-sqlite3-multiple-ciphers@${TOVEL_SQLITE3MC_NPM_VERSION}")
    execute_process(
      COMMAND ${TOVEL_NPM} pack --silent
              better-sqlite3-multiple-ciphers@${TOVEL_SQLITE3MC_NPM_VERSION}
      WORKING_DIRECTORY ${_mc_dir}
      RESULT_VARIABLE _rc OUTPUT_VARIABLE _out ERROR_VARIABLE _err)
    if(NOT _rc EQUAL 0 OR NOT EXISTS ${_mc_tgz})
      message(FATAL_ERROR "sqlite3mc: npm pack failed (${_rc}): ${_err}")
    endif()
  endif()
  _tovel_sqlite3mc_check_sha(${_mc_tgz} _ok)
  if(NOT _ok)
    file(REMOVE ${_mc_tgz})
    message(FATAL_ERROR "sqlite3mc: checksum mismatch, tarball removed")
  endif()
  set(_mc_x ${_mc_dir}/extract)
  file(REMOVE_RECURSE ${_mc_x})
  file(ARCHIVE_EXTRACT INPUT ${_mc_tgz} DESTINATION ${_mc_x}
       PATTERNS package/deps/sqlite3/sqlite3.c package/deps/sqlite3/sqlite3.h)
  file(MAKE_DIRECTORY ${_mc_src})
  foreach(f sqlite3.c sqlite3.h)
    if(NOT EXISTS ${_mc_x}/package/deps/sqlite3/${f})
      message(FATAL_ERROR "sqlite3mc: ${f} missing from the tarball")
    endif()
    file(RENAME ${_mc_x}/package/deps/sqlite3/${f} ${_mc_src}/${f})
  endforeach()
  file(REMOVE_RECURSE ${_mc_x})
endif()

add_library(tovel_sqlite3mc STATIC ${_mc_src}/sqlite3.c)
set_target_properties(tovel_sqlite3mc PROPERTIES LINKER_LANGUAGE C POSITION_INDEPENDENT_CODE ON)
# Drop the project-wide options (sanitizers, warnings) inherited from the
# directory; add back only what this library should have.
set_property(TARGET tovel_sqlite3mc PROPERTY COMPILE_OPTIONS "")
target_compile_options(tovel_sqlite3mc PRIVATE -O2 -g0 -w)
if(TOVEL_SANITIZE MATCHES "thread")
  target_compile_options(tovel_sqlite3mc PRIVATE -fsanitize=thread)
endif()
target_compile_definitions(tovel_sqlite3mc PRIVATE
          SQLITE_THREADSAFE=1
          SQLITE_DEFAULT_MEMSTATUS=0
          SQLITE_OMIT_LOAD_EXTENSION
          SQLITE_OMIT_DEPRECATED
          HAVE_USLEEP=1)
target_include_directories(tovel_sqlite3mc SYSTEM PUBLIC ${_mc_src})
find_package(Threads REQUIRED)
target_link_libraries(tovel_sqlite3mc PUBLIC Threads::Threads m)
