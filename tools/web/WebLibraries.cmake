# The libraries of the browser build, under the names the desktop build finds them by, so that
# every subsystem's CMakeLists.txt reads the same for both. tools/web builds what Emscripten does
# not bring (Bullet, Dear ImGui, stb) into CUFF_WEB_DEPS; OpenAL, WebGL 2 and html5.h are its own.
set(CUFF_WEB_DEPS "${CMAKE_SOURCE_DIR}/build/web/deps" CACHE PATH "Libraries built for the web by tools/web")
if(NOT EXISTS "${CUFF_WEB_DEPS}/lib/libbullet.a")
  message(FATAL_ERROR "no web libraries in ${CUFF_WEB_DEPS}: build with tools/web")
endif()
set(_inc "${CUFF_WEB_DEPS}/include")
set(_lib "${CUFF_WEB_DEPS}/lib")

function(cuff_web_library name)
  cmake_parse_arguments(A "" "" "INCLUDES;LIBS;OPTIONS;LINK" ${ARGN})
  add_library(${name} INTERFACE IMPORTED GLOBAL)
  if(A_INCLUDES)
    set_target_properties(${name} PROPERTIES INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDES}")
  endif()
  if(A_LIBS OR A_LINK)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${A_LIBS};${A_LINK}")
  endif()
  if(A_OPTIONS)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_OPTIONS "${A_OPTIONS}")
  endif()
endfunction()

cuff_web_library(Threads::Threads)
cuff_web_library(nlohmann_json::nlohmann_json INCLUDES "${_inc}")
cuff_web_library(CLI11::CLI11 INCLUDES "${_inc}")
# No SDL in the browser: the window and its input are engine/render/web on html5.h.
cuff_web_library(SDL2::SDL2)
cuff_web_library(OpenAL::OpenAL LINK "-lopenal")
# WebGL 2 through Emscripten's GLES 3 headers; engine/render/web/include maps the desktop GL
# header the renderer includes onto them.
cuff_web_library(PkgConfig::EPOXY INCLUDES "${CMAKE_SOURCE_DIR}/engine/render/web/include"
                 LINK "-sMAX_WEBGL_VERSION=2;-sMIN_WEBGL_VERSION=2")
cuff_web_library(PkgConfig::BULLET INCLUDES "${_inc}/bullet" LIBS "${_lib}/libbullet.a")
cuff_web_library(PkgConfig::STB INCLUDES "${_inc}/stb" LIBS "${_lib}/libstb.a")
cuff_web_library(PkgConfig::IMGUI INCLUDES "${_inc}/imgui" LIBS "${_lib}/libimgui.a")

# Clang 14's libc++ has coroutines only as <experimental/coroutine>: engine/core/compat maps them.
include_directories(BEFORE SYSTEM "${CMAKE_SOURCE_DIR}/engine/core/compat")

# Load errors are exceptions the game catches (a broken scene or save file is a message, not a
# crash): catching needs to be on at compile and link time alike. -O2 rather than -O3: smaller
# code, and most of a frame is the browser's WebGL work, not ours.
add_compile_options(-sDISABLE_EXCEPTION_CATCHING=0
  # The toolchain's own notice that its coroutine header is the old one (compat/coroutine).
  -Wno-deprecated-experimental-coroutine
  # ValueTween overrides some bases' virtuals and not others' (a template base); as in the fuzz build.
  -Wno-inconsistent-missing-override)
add_link_options(-sDISABLE_EXCEPTION_CATCHING=0)
set(CMAKE_CXX_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
set(CMAKE_C_FLAGS_RELEASE "-O2 -DNDEBUG" CACHE STRING "" FORCE)
