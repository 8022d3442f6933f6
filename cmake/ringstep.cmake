# An "area" is one folder of a layer (src/engine/core, src/engine/audio, ...)
# built as its own static library, so that areas build and test on their own.

# ringstep_area(NAME <target> [DIRS <sibling folders...>] [DEPS <targets...>])
# Compiles every .cpp under the calling folder, and under each sibling folder
# named in DIRS, into the static library <target>.
function(ringstep_area)
    cmake_parse_arguments(ARG "" "NAME" "DIRS;DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    foreach(dir ${ARG_DIRS})
        file(GLOB_RECURSE more CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/../${dir}/*.cpp")
        list(APPEND sources ${more})
    endforeach()
    add_library(${ARG_NAME} STATIC ${sources})
    target_include_directories(${ARG_NAME} PUBLIC "${PROJECT_SOURCE_DIR}/src")
    target_link_libraries(${ARG_NAME} PUBLIC ${ARG_DEPS})
    target_compile_definitions(${ARG_NAME} PRIVATE RINGSTEP_VERSION="${PROJECT_VERSION}")
endfunction()

# ringstep_tests(NAME <target> [DEPS <targets...>])
# One test executable of every *_test.cpp under the calling folder.
function(ringstep_tests)
    cmake_parse_arguments(ARG "" "NAME" "DEPS" ${ARGN})
    file(GLOB_RECURSE sources CONFIGURE_DEPENDS "${CMAKE_CURRENT_SOURCE_DIR}/*.cpp")
    if(NOT sources)
        return()
    endif()
    add_executable(${ARG_NAME} ${sources})
    target_include_directories(${ARG_NAME} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests")
    target_link_libraries(${ARG_NAME} PRIVATE ${ARG_DEPS} engine_testing GTest::gtest GTest::gmock GTest::gtest_main)
    target_compile_definitions(${ARG_NAME} PRIVATE RINGSTEP_CONTENT_DIR="${RINGSTEP_CONTENT_DIR}"
                               RINGSTEP_TEST_DATA_DIR="${PROJECT_SOURCE_DIR}/tests/data")
    # Tests of a layer and of the layers above it clear that layer's state
    # with every world through its lifetime list.
    string(REGEX MATCH "/tests/([a-z]+)" layer_path "${CMAKE_CURRENT_SOURCE_DIR}")
    if(CMAKE_MATCH_1 MATCHES "^(services|toolkit|sdk|game|ads|authoring)$")
        target_link_libraries(${ARG_NAME} PRIVATE services_lifetime)
    endif()
    if(CMAKE_MATCH_1 MATCHES "^(toolkit|sdk|game|ads|authoring)$")
        target_link_libraries(${ARG_NAME} PRIVATE toolkit_lifetime)
    endif()
    if(CMAKE_MATCH_1 MATCHES "^(sdk|game|ads)$")
        target_link_libraries(${ARG_NAME} PRIVATE sdk_lifetime)
    endif()
    gtest_discover_tests(${ARG_NAME} DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
endfunction()

# Adds every area folder of a layer that has a CMakeLists.txt, in name order.
function(ringstep_add_layer layer)
    file(GLOB areas LIST_DIRECTORIES true CONFIGURE_DEPENDS "${PROJECT_SOURCE_DIR}/src/${layer}/*")
    list(SORT areas)
    foreach(area ${areas})
        if(IS_DIRECTORY "${area}" AND EXISTS "${area}/CMakeLists.txt")
            add_subdirectory("${area}")
        endif()
    endforeach()
endfunction()
