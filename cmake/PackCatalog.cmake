# Completes a compiled pack for the client: copies the job files and the table of
# shared variables beside the game data and writes the catalog that lists every
# data file. The templates, pictures and sounds come in the user interface's pack.
#   cmake -DSOURCE=<content folder> -DPACK=<pack folder> -P PackCatalog.cmake
file(REMOVE_RECURSE ${PACK}/Config)
if(EXISTS ${SOURCE}/Config)
    file(COPY ${SOURCE}/Config DESTINATION ${PACK})
endif()
# The table of shared variables is read by the client as it is written.
if(EXISTS ${SOURCE}/Data/ScriptableVariableDatabase.xml)
    file(COPY ${SOURCE}/Data/ScriptableVariableDatabase.xml DESTINATION ${PACK})
endif()

set(lines "")
file(GLOB_RECURSE data RELATIVE ${PACK} ${PACK}/*.bytes)
list(SORT data)
foreach(file ${data})
    string(APPEND lines "Assets/GameData/${file}\tTextAsset\t\t${file}\n")
endforeach()
file(WRITE ${PACK}/catalog.tsv "${lines}")
