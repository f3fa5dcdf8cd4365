# The console font compiled into the program: console-data is needed to
# build, not to run. Sets CONSOLE_FONT_SOURCE to the generated source.
set(TONQUIRL_CONSOLE_FONT /usr/share/consolefonts/cp850-8x8.psf.gz CACHE FILEPATH
    "8x8 PSF1 console font whose first 256 glyphs the program draws with")
if(NOT EXISTS ${TONQUIRL_CONSOLE_FONT})
  message(FATAL_ERROR "The font ${TONQUIRL_CONSOLE_FONT} is missing (Debian package console-data)")
endif()
set(CONSOLE_FONT_SOURCE ${CMAKE_BINARY_DIR}/generated/console_font.cpp)
add_custom_command(
  OUTPUT ${CONSOLE_FONT_SOURCE}
  COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/generated
  COMMAND sh ${CMAKE_CURRENT_LIST_DIR}/embed_font.sh ${TONQUIRL_CONSOLE_FONT} ${CONSOLE_FONT_SOURCE}
  DEPENDS ${TONQUIRL_CONSOLE_FONT} ${CMAKE_CURRENT_LIST_DIR}/embed_font.sh
  COMMENT "Embedding the console font"
  VERBATIM)
