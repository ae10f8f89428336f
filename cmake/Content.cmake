# The game-data pack: the content compiler runs on content/ whenever a content
# file or the compiler changes, and writes the pack beside the programs.
file(GLOB_RECURSE QUARRIN_CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set(QUARRIN_PACK_DIR ${CMAKE_BINARY_DIR}/pack)
add_custom_command(
    OUTPUT ${QUARRIN_PACK_DIR}/LanguageData.bytes
    COMMAND quarrin-content ${PROJECT_SOURCE_DIR}/content ${QUARRIN_PACK_DIR}
    DEPENDS quarrin-content ${QUARRIN_CONTENT_FILES}
    COMMENT "Compiling the game-data pack"
    VERBATIM)
add_custom_target(content-pack ALL DEPENDS ${QUARRIN_PACK_DIR}/LanguageData.bytes)
