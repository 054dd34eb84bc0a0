# The libraries of the browser build, under the names the desktop build finds them by, so that the
# layers' CMakeLists link the same targets on both. They come from build/web-deps (scripts/web-deps:
# Debian's sources compiled to WebAssembly); the header-only ones are copied there from Debian's
# packages. The desktop's libuuid is replaced by a small stand-in on the browser's random source
# (src/engine/web/uuid), libcurl by the browser's fetch (src/engine/web/WebRequest.cpp).
set(ROLLGAME_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web-deps" CACHE PATH
  "prefix of the libraries built by scripts/web-deps")
if(NOT EXISTS "${ROLLGAME_WEB_DEPS}/READY")
  message(FATAL_ERROR "${ROLLGAME_WEB_DEPS} is not ready: run scripts/web-deps first")
endif()
set(WEB_INCLUDE "${ROLLGAME_WEB_DEPS}/include")
# For the optional desktop libraries the layers look for (X11): pkg-config sees only the
# WebAssembly libraries of build/web-deps, never the machine's own, so those are left out.
set(ENV{PKG_CONFIG_LIBDIR} "${ROLLGAME_WEB_DEPS}/lib/pkgconfig")
set(ENV{PKG_CONFIG_PATH} "")
find_package(PkgConfig REQUIRED)
# The game throws and catches (a cancelled task unwinds by an exception), so exceptions are on, as
# WebAssembly's own: emscripten's JavaScript-based ones send every call that may throw out through
# a JavaScript wrapper and back, and make the code 310 KB larger. Debian's emscripten ships its C++
# libraries built for them. The coroutines' symmetric transfer needs WebAssembly's tail calls.
add_compile_options(-fwasm-exceptions -mtail-call)
add_link_options(-fwasm-exceptions -mtail-call)
# Standard headers that the browser's C++ library lacks under their standard names.
include_directories(BEFORE SYSTEM ${CMAKE_SOURCE_DIR}/src/engine/web/compat)
set(WEB_LIB "${ROLLGAME_WEB_DEPS}/lib")

function(rollgame_web_library name)
  cmake_parse_arguments(arg "" "" "INCLUDES;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  set_target_properties(${name} PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES "${arg_INCLUDES}"
    INTERFACE_LINK_LIBRARIES "${arg_LIBS}"
    INTERFACE_COMPILE_DEFINITIONS "${arg_DEFINES}")
endfunction()

rollgame_web_library(nlohmann_json::nlohmann_json INCLUDES ${WEB_INCLUDE})
rollgame_web_library(fmt::fmt INCLUDES ${WEB_INCLUDE} DEFINES FMT_HEADER_ONLY)
rollgame_web_library(CLI11::CLI11 INCLUDES ${WEB_INCLUDE})
rollgame_web_library(OpenSSL::Crypto INCLUDES ${WEB_INCLUDE} LIBS ${WEB_LIB}/libcrypto.a)
rollgame_web_library(PkgConfig::SDL2 INCLUDES ${WEB_INCLUDE} ${WEB_INCLUDE}/SDL2
  LIBS ${WEB_LIB}/libSDL2.a)
rollgame_web_library(PkgConfig::SDL2_TTF INCLUDES ${WEB_INCLUDE}/SDL2
  LIBS ${WEB_LIB}/libSDL2_ttf.a ${WEB_LIB}/libfreetype.a PkgConfig::SDL2)
# The image and sound libraries are bound by name at run time on the desktop; here they are linked
# in and their functions listed for the same binding (src/app/web/LinkedLibraries.cpp).
rollgame_web_library(rollgame_web_image INCLUDES ${WEB_INCLUDE}/SDL2 LIBS ${WEB_LIB}/libSDL2_image.a)
rollgame_web_library(rollgame_web_mixer INCLUDES ${WEB_INCLUDE}/SDL2 LIBS ${WEB_LIB}/libSDL2_mixer.a)
set(SDL2_IMAGE_INCLUDE_DIRS ${WEB_INCLUDE}/SDL2)
set(SDL2_MIXER_INCLUDE_DIRS ${WEB_INCLUDE}/SDL2)
set(CURL_INCLUDE_DIRS "")

add_library(rollgame_web_uuid STATIC ${CMAKE_SOURCE_DIR}/src/engine/web/uuid/Uuid.cpp)
target_include_directories(rollgame_web_uuid PUBLIC ${CMAKE_SOURCE_DIR}/src/engine/web/uuid)
add_library(PkgConfig::UUID ALIAS rollgame_web_uuid)
