# The browser build's libraries under the names the native build finds them by: the wasm builds that
# scripts/web.sh makes from Debian's source packages (KG_WEB_PREFIX/lib) and links to the header-only
# libraries' folders of the machine's -dev packages (KG_WEB_PREFIX/include).
if(NOT KG_WEB_PREFIX OR NOT EXISTS "${KG_WEB_PREFIX}/lib/libSDL2.a")
  message(FATAL_ERROR "the browser build needs the libraries scripts/web.sh builds: run scripts/web.sh, which passes -DKG_WEB_PREFIX=its cache entry/prefix")
endif()
set(_inc "${KG_WEB_PREFIX}/include")
set(_lib "${KG_WEB_PREFIX}/lib")

function(kg_web_library name)
  cmake_parse_arguments(A "" "" "INCLUDE;LIBS;DEFINES" ${ARGN})
  add_library(${name} INTERFACE IMPORTED)
  if(A_INCLUDE)
    set_target_properties(${name} PROPERTIES INTERFACE_SYSTEM_INCLUDE_DIRECTORIES "${A_INCLUDE}"
      INTERFACE_INCLUDE_DIRECTORIES "${A_INCLUDE}")
  endif()
  if(A_LIBS)
    set_target_properties(${name} PROPERTIES INTERFACE_LINK_LIBRARIES "${A_LIBS}")
  endif()
  if(A_DEFINES)
    set_target_properties(${name} PROPERTIES INTERFACE_COMPILE_DEFINITIONS "${A_DEFINES}")
  endif()
endfunction()

kg_web_library(glm::glm INCLUDE ${_inc})
kg_web_library(nlohmann_json::nlohmann_json INCLUDE ${_inc})
kg_web_library(fmt::fmt INCLUDE ${_inc} DEFINES FMT_HEADER_ONLY)
kg_web_library(spdlog::spdlog INCLUDE ${_inc})
kg_web_library(SQLite::SQLite3 INCLUDE ${_inc} LIBS ${_lib}/libsqlite3.a)
kg_web_library(Threads::Threads)
set(RECAST_INCLUDE_DIR ${_inc}/recastnavigation)
set(RECAST_LIB ${_lib}/libRecast.a)
set(DETOUR_LIB ${_lib}/libDetour.a)
set(DETOUR_CROWD_LIB ${_lib}/libDetourCrowd.a)

# The window's libraries (the page only).
kg_web_library(PkgConfig::SDL2 INCLUDE ${_inc}/SDL2 LIBS ${_lib}/libSDL2.a)
kg_web_library(PkgConfig::IMGUI INCLUDE ${_inc}/imgui LIBS ${_lib}/libimgui.a DEFINES IMGUI_IMPL_OPENGL_ES3)
kg_web_library(PkgConfig::STB INCLUDE ${_inc}/stb LIBS ${_lib}/libstb.a)
kg_web_library(PkgConfig::EPOXY)  # GL comes from the toolchain's WebGL 2 library
set(SDL2_FOUND ON)
set(IMGUI_FOUND ON)
set(STB_FOUND ON)
set(EPOXY_FOUND ON)

# Exceptions are caught (the readers report bad files by them); awaiters that hand back a coroutine
# handle need tail calls; the coroutine and float-parsing seams say why the rest is needed.
add_compile_options(-fexceptions -mtail-call)
add_link_options(-fexceptions -mtail-call -sALLOW_MEMORY_GROWTH=1)
