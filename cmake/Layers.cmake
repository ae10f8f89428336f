# One static library per layer. Sources are found by glob so that a new file
# needs no edit here; the layer table in tools/check_layers.py decides which
# includes a layer may use.
function(quarrin_layer NAME)
    cmake_parse_arguments(ARG "" "" "DEPENDS;PACKAGES;PCH" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS
        ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/${NAME}/*.h)
    if(sources)
        add_library(${NAME} STATIC ${sources})
        target_include_directories(${NAME} PUBLIC ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${NAME} PUBLIC ${ARG_DEPENDS} PRIVATE ${ARG_PACKAGES})
        if(ARG_PCH AND QUARRIN_PCH)
            target_precompile_headers(${NAME} PRIVATE ${ARG_PCH})
        endif()
    else()
        add_library(${NAME} INTERFACE)
        target_include_directories(${NAME} INTERFACE ${PROJECT_SOURCE_DIR}/src)
        target_link_libraries(${NAME} INTERFACE ${ARG_DEPENDS})
    endif()
endfunction()

# One test program per layer, each test registered with CTest. TIMEOUT (seconds) is each test's limit, 300
# unless a program whose tests are long by nature asks for more.
function(quarrin_layer_tests NAME)
    cmake_parse_arguments(ARG "" "TIMEOUT" "DEPENDS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
    if(NOT sources)
        return()
    endif()
    add_executable(${NAME} ${sources})
    target_include_directories(${NAME} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
    target_link_libraries(${NAME} PRIVATE ${ARG_DEPENDS} QuarrinTestSupport GTest::gmock)
    if(QUARRIN_PCH)
        target_precompile_headers(${NAME} PRIVATE <gtest/gtest.h> <string> <vector> <memory>)
    endif()
    # The limit is kept on each test and the presets set none: a preset's limit overrides the property.
    if(NOT ARG_TIMEOUT)
        set(ARG_TIMEOUT 300)
    endif()
    # The dummy video and audio drivers come from the test presets' environment: a list value given here would be
    # flattened into the property pairs and take the limit with it.
    gtest_discover_tests(${NAME} DISCOVERY_MODE PRE_TEST PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()
