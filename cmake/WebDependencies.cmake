# The browser build's libraries. SDL2, Bullet and SQLite come from the upstream tarballs in
# third_party/ (checked against their checksums and unpacked into the build folder once,
# never edited); glm, nlohmann-json and stb are the host's header-only packages, each seen
# through a folder of its own, since the host's /usr/include would shadow emscripten's
# headers. The targets carry the names the desktop's packages give, so the layers link the
# same way on both.
set(citypatrol_third_party ${CMAKE_SOURCE_DIR}/third_party)
set(citypatrol_unpacked ${CMAKE_BINARY_DIR}/third_party)

function(citypatrol_unpack tarball sha256 folder)
  set(archive ${citypatrol_third_party}/${tarball})
  file(SHA256 ${archive} actual)
  if(NOT actual STREQUAL sha256)
    message(FATAL_ERROR "${archive}: sha256 ${actual}, expected ${sha256}")
  endif()
  if(NOT EXISTS ${citypatrol_unpacked}/${folder}/.unpacked-${sha256})
    file(REMOVE_RECURSE ${citypatrol_unpacked}/${folder})
    file(ARCHIVE_EXTRACT INPUT ${archive} DESTINATION ${citypatrol_unpacked})
    file(TOUCH ${citypatrol_unpacked}/${folder}/.unpacked-${sha256})
  endif()
endfunction()

citypatrol_unpack(SDL2-2.26.5.tar.gz d5349bfb3d2c2d3dca1d0cde3fa0faa791173f18ddfc8eccff1d04210b85b2a5 SDL2-2.26.5)
citypatrol_unpack(bullet3-3.24-src.tar.gz 63f002c56b012ef9975ebad2e1b76776e2d59b4706a2692467cbfe394a1956cf bullet3-3.24)
citypatrol_unpack(sqlite-amalgamation-3.50.4.tar.gz 5d5711e65d5a904b489859b19cc79745ed064cf25a9027f1e313edb54b203e2a sqlite-3.50.4)

# SDL2: its own CMake, static, without threads (the browser's audio runs on the main thread).
set(SDL_SHARED OFF CACHE BOOL "" FORCE)
set(SDL_STATIC ON CACHE BOOL "" FORCE)
set(SDL_TEST OFF CACHE BOOL "" FORCE)
set(SDL_THREADS OFF CACHE BOOL "" FORCE)
set(SDL2_DISABLE_INSTALL ON CACHE BOOL "" FORCE)
add_subdirectory(${citypatrol_unpacked}/SDL2-2.26.5 ${CMAKE_BINARY_DIR}/sdl2 EXCLUDE_FROM_ALL SYSTEM)
add_library(PkgConfig::SDL2 INTERFACE IMPORTED)
target_link_libraries(PkgConfig::SDL2 INTERFACE SDL2::SDL2-static)

# Bullet: the three libraries the game uses, from a glob of their sources, single precision
# like Debian's build.
set(citypatrol_bullet ${citypatrol_unpacked}/bullet3-3.24/src)
file(GLOB_RECURSE citypatrol_bullet_sources
  ${citypatrol_bullet}/LinearMath/*.cpp ${citypatrol_bullet}/BulletCollision/*.cpp ${citypatrol_bullet}/BulletDynamics/*.cpp)
add_library(cp_bullet STATIC ${citypatrol_bullet_sources})
target_include_directories(cp_bullet SYSTEM PUBLIC ${citypatrol_bullet})
target_compile_options(cp_bullet PRIVATE -w)
set(BULLET_INCLUDE_DIRS ${citypatrol_bullet})

# SQLite: the amalgamation, single-threaded (the game has one thread), no loadable extensions.
set(citypatrol_sqlite ${citypatrol_unpacked}/sqlite-3.50.4)
add_library(cp_sqlite STATIC ${citypatrol_sqlite}/sqlite3.c)
target_include_directories(cp_sqlite SYSTEM PUBLIC ${citypatrol_sqlite})
target_compile_definitions(cp_sqlite PRIVATE SQLITE_THREADSAFE=0 SQLITE_OMIT_LOAD_EXTENSION SQLITE_DQS=0)
target_compile_options(cp_sqlite PRIVATE -w)
add_library(SQLite::SQLite3 ALIAS cp_sqlite)

# Header-only host packages, one folder each.
set(citypatrol_host_headers ${CMAKE_BINARY_DIR}/host-headers)
foreach(folder glm nlohmann stb)
  if(NOT IS_DIRECTORY /usr/include/${folder})
    message(FATAL_ERROR "/usr/include/${folder} is missing (scripts/bootstrap installs it)")
  endif()
  file(MAKE_DIRECTORY ${citypatrol_host_headers}/${folder})
  file(CREATE_LINK /usr/include/${folder} ${citypatrol_host_headers}/${folder}/${folder} SYMBOLIC)
endforeach()
add_library(glm::glm INTERFACE IMPORTED)
target_include_directories(glm::glm SYSTEM INTERFACE ${citypatrol_host_headers}/glm)
add_library(nlohmann_json::nlohmann_json INTERFACE IMPORTED)
target_include_directories(nlohmann_json::nlohmann_json SYSTEM INTERFACE ${citypatrol_host_headers}/nlohmann)
# stb's headers are included by their own names; Debian's libstb holds the implementations,
# which the browser build compiles itself.
add_library(cp_stb STATIC ${CMAKE_SOURCE_DIR}/cmake/web/StbImplementations.c)
target_include_directories(cp_stb SYSTEM PUBLIC ${citypatrol_host_headers}/stb/stb)
target_compile_options(cp_stb PRIVATE -w)
add_library(PkgConfig::STB ALIAS cp_stb)

# OpenGL ES 3.0 is WebGL 2: the renderer's GL header resolves to emscripten's, and C++20's
# coroutine header to the one emscripten's C++ library still keeps under experimental/.
add_library(PkgConfig::EPOXY INTERFACE IMPORTED)
target_include_directories(PkgConfig::EPOXY SYSTEM INTERFACE ${CMAKE_SOURCE_DIR}/cmake/web/include)
include_directories(SYSTEM ${CMAKE_SOURCE_DIR}/cmake/web/include)

# What emscripten's C library lacks, linked into the engine.
add_library(cp_missing_functions STATIC ${CMAKE_SOURCE_DIR}/cmake/web/MissingFunctions.c)
set(BULLET_LIBRARIES cp_bullet cp_missing_functions)

# CMake knows no whole-archive linking for emscripten; its linker (wasm-ld) takes the usual flags.
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE "LINKER:--whole-archive" "<LINK_ITEM>" "LINKER:--no-whole-archive")
set(CMAKE_CXX_LINK_LIBRARY_USING_WHOLE_ARCHIVE_SUPPORTED TRUE)
