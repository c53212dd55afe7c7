# The browser build's two programs (scripts/web.sh copies them into build/web/):
# - kindergarten.js: the headless game for node, on the machine's own files (the same flags and assets
#   as the native game);
# - page/game.js: the window game for the page (frontend/web/index.html), its assets and font packed into
#   the page's file system, its saved game in the page's IndexedDB (frontend/web/saves.js).
target_link_options(kindergarten PRIVATE -sENVIRONMENT=node -sNODERAWFS=1 -sEXIT_RUNTIME=1)

set(KG_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
add_executable(kindergarten_page ${KG_APP_SOURCES})
kg_link_whole(kindergarten_page)
target_link_libraries(kindergarten_page PRIVATE kg_frontend)
target_compile_definitions(kindergarten_page PRIVATE KG_DEFAULT_ASSET_DIR="/assets" KG_HAVE_FRONTEND=1)
set_target_properties(kindergarten_page PROPERTIES OUTPUT_NAME game RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/page)
target_link_options(kindergarten_page PRIVATE -sENVIRONMENT=web -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -lidbfs.js -sEXPORTED_RUNTIME_METHODS=UTF8ToString,FS
  "SHELL:--pre-js ${CMAKE_CURRENT_SOURCE_DIR}/frontend/web/saves.js"
  "SHELL:--preload-file ${KG_ASSET_DIR}@/assets" "SHELL:--preload-file ${KG_WEB_FONT}@${KG_WEB_FONT}")
set_property(TARGET kindergarten_page APPEND PROPERTY LINK_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/frontend/web/saves.js)
file(GLOB KG_PAGE_SOURCES CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/app/web/*.cpp)
target_sources(kindergarten_page PRIVATE ${KG_PAGE_SOURCES})
# The packed assets are made at link time: a changed asset links the page again.
file(GLOB_RECURSE KG_WEB_ASSETS CONFIGURE_DEPENDS ${KG_ASSET_DIR}/*)
set_property(TARGET kindergarten_page APPEND PROPERTY LINK_DEPENDS ${KG_WEB_ASSETS})
