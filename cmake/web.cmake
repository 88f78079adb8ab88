# The web host: the same game and platform libraries, linked by em++ into build-web/ beside the page
# from web/. Content and the UI font are packed into murkhold.data and appear at the same paths the
# desktop build reads them from, so no content path differs between the hosts. The font is packed
# as a subset of the glyphs the UI can draw (printable ASCII and Latin-1, as the glyph atlas bakes
# them; the game's texts use no others), made at build time with Debian's fonttools: a phone
# downloads some 26 KB of it instead of the whole 740 KB face.
murkhold_glob(APP_SOURCES src/app)
list(FILTER APP_SOURCES EXCLUDE REGEX "/main[^/]*\\.cpp$")
add_library(murkhold_app STATIC ${APP_SOURCES})
target_link_libraries(murkhold_app PUBLIC murkhold_game)

set(MURKHOLD_WEB_FONT /usr/share/fonts/truetype/dejavu/DejaVuSans.ttf)
set(MURKHOLD_WEB_FONT_SUBSET ${CMAKE_BINARY_DIR}/font/DejaVuSans.ttf)
find_program(MURKHOLD_PYFTSUBSET pyftsubset REQUIRED)
add_custom_command(OUTPUT ${MURKHOLD_WEB_FONT_SUBSET}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/font
  COMMAND ${MURKHOLD_PYFTSUBSET} ${MURKHOLD_WEB_FONT} --unicodes=U+0020-007E,U+00A0-00FF --layout-features=kern --legacy-kern
          --drop-tables+=MATH,GSUB
          --no-hinting --output-file=${MURKHOLD_WEB_FONT_SUBSET}
  DEPENDS ${MURKHOLD_WEB_FONT}
  COMMENT "Subsetting the UI font for the web build")
add_custom_target(murkhold_web_font DEPENDS ${MURKHOLD_WEB_FONT_SUBSET})
add_executable(murkhold src/app/main_web.cpp)
add_dependencies(murkhold murkhold_web_font)
target_link_libraries(murkhold PRIVATE murkhold_app)
target_compile_definitions(murkhold PRIVATE
  MURKHOLD_DEFAULT_ASSETS="/assets"
  MURKHOLD_VERSION="${PROJECT_VERSION}")
target_link_options(murkhold PRIVATE
  -fwasm-exceptions
  -sMIN_WEBGL_VERSION=2 -sMAX_WEBGL_VERSION=2
  -sALLOW_MEMORY_GROWTH=1
  -sEXPORTED_FUNCTIONS=_main,_malloc,_free,_murkhold_snapshot,_murkhold_commit,_murkhold_mix
  -sEXPORTED_RUNTIME_METHODS=ccall,UTF8ToString
  "SHELL:--preload-file ${CMAKE_SOURCE_DIR}/assets@/assets"
  "SHELL:--preload-file ${MURKHOLD_WEB_FONT_SUBSET}@${MURKHOLD_WEB_FONT}")
set_target_properties(murkhold PROPERTIES SUFFIX ".js")
# Content changes must repack the data file.
file(GLOB_RECURSE MURKHOLD_WEB_CONTENT CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/assets/*)
set_property(TARGET murkhold APPEND PROPERTY LINK_DEPENDS ${MURKHOLD_WEB_CONTENT} ${MURKHOLD_WEB_FONT_SUBSET})

# The page itself is plain files.
file(GLOB MURKHOLD_WEB_PAGE CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/web/*.html ${CMAKE_SOURCE_DIR}/web/*.css
     ${CMAKE_SOURCE_DIR}/web/*.js)
add_custom_target(murkhold_page ALL
  COMMAND ${CMAKE_COMMAND} -E copy_if_different ${MURKHOLD_WEB_PAGE} ${CMAKE_BINARY_DIR}
  DEPENDS ${MURKHOLD_WEB_PAGE})
