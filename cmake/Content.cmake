# The game-data pack: the content compiler runs on content/ whenever a content
# file or the compiler changes, and writes the pack beside the programs; the
# job files and the catalog of its data files are added to it.
file(GLOB_RECURSE QUARRIN_CONTENT_FILES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/*)
set(QUARRIN_PACK_DIR ${CMAKE_BINARY_DIR}/pack)
add_custom_command(
    OUTPUT ${QUARRIN_PACK_DIR}/LanguageData.bytes
    COMMAND quarrin-content ${PROJECT_SOURCE_DIR}/content ${QUARRIN_PACK_DIR}
    COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR}/content -DPACK=${QUARRIN_PACK_DIR}
            -P ${PROJECT_SOURCE_DIR}/cmake/PackCatalog.cmake
    DEPENDS quarrin-content ${QUARRIN_CONTENT_FILES}
    COMMENT "Compiling the game-data pack"
    VERBATIM)
add_custom_target(content-pack ALL DEPENDS ${QUARRIN_PACK_DIR}/LanguageData.bytes)

# The user interface's pack: the drawings of content/art are rasterised by
# rsvg-convert, then quarrin-art makes the index-mapped characters, their
# palettes and the synthesised sounds, copies the templates, lists
# everything in the pack's catalog and writes every picture decoded beside it.
find_program(QUARRIN_RSVG rsvg-convert REQUIRED)
file(GLOB_RECURSE QUARRIN_DRAWINGS CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/art/*.svg)
file(GLOB_RECURSE QUARRIN_ART_SOURCES CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/content/art/*.idx
     ${PROJECT_SOURCE_DIR}/content/art/*.look ${PROJECT_SOURCE_DIR}/content/art/*.tiling
     ${PROJECT_SOURCE_DIR}/content/art/*.pathrules ${PROJECT_SOURCE_DIR}/content/art/*.timeline
     ${PROJECT_SOURCE_DIR}/content/art/*.selection
     ${PROJECT_SOURCE_DIR}/content/art/*.controller
     ${PROJECT_SOURCE_DIR}/content/art/*.tsv ${PROJECT_SOURCE_DIR}/content/sounds/*.sound
     ${PROJECT_SOURCE_DIR}/content/sounds/*.item ${PROJECT_SOURCE_DIR}/content/sounds/*.library
     ${PROJECT_SOURCE_DIR}/content/sounds/*.mixes
     ${PROJECT_SOURCE_DIR}/content/templates/*.xml ${PROJECT_SOURCE_DIR}/content/templates/*.graph)
set(QUARRIN_ART_DIR ${CMAKE_BINARY_DIR}/uipack)
set(QUARRIN_RASTERS)
foreach(drawing ${QUARRIN_DRAWINGS})
    file(RELATIVE_PATH relative ${PROJECT_SOURCE_DIR}/content/art ${drawing})
    string(REGEX REPLACE "\\.svg$" ".png" relative ${relative})
    set(raster ${QUARRIN_ART_DIR}/art/${relative})
    get_filename_component(raster_dir ${raster} DIRECTORY)
    add_custom_command(
        OUTPUT ${raster}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${raster_dir}
        COMMAND ${QUARRIN_RSVG} --format=png --output=${raster} ${drawing}
        DEPENDS ${drawing}
        VERBATIM)
    list(APPEND QUARRIN_RASTERS ${raster})
endforeach()
add_custom_command(
    OUTPUT ${QUARRIN_ART_DIR}/catalog.tsv
    COMMAND quarrin-art ${PROJECT_SOURCE_DIR}/content/art ${PROJECT_SOURCE_DIR}/content/sounds
            ${PROJECT_SOURCE_DIR}/content/templates ${QUARRIN_ART_DIR}
    DEPENDS quarrin-art ${QUARRIN_RASTERS} ${QUARRIN_DRAWINGS} ${QUARRIN_ART_SOURCES}
    COMMENT "Making the user interface pack"
    VERBATIM)
add_custom_target(ui-pack ALL DEPENDS ${QUARRIN_ART_DIR}/catalog.tsv)
