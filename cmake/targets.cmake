# kv_library(NAME FOLDER DEPS ...): a static library of every .cpp file in the calling folder.
# The include root is src/, so headers are included as "engine/core/scene_object.h".
function(kv_library name)
    cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
    file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
    set_property(GLOBAL APPEND PROPERTY KV_LIBRARIES ${name})
endfunction()

# kv_test(NAME SOURCES ... DEPS ...): a GoogleTest program whose tests ctest runs one by one. Every program gets
# the leak checker's options, since any of them may draw through the software drawing library, whose thread-local
# storage trips the checker's walk at exit.
include(GoogleTest)
function(kv_test name)
    cmake_parse_arguments(ARG "" "" "SOURCES;DEPS" ${ARGN})
    set(sanitizer ${PROJECT_SOURCE_DIR}/tests/support/sanitizer)
    add_executable(${name} ${ARG_SOURCES} ${sanitizer}/sanitizer_options.cpp)
    target_compile_definitions(${name} PRIVATE KV_LSAN_SUPPRESSIONS="${sanitizer}/lsan.supp")
    target_link_libraries(${name} PRIVATE ${ARG_DEPS} kv_test_support GTest::gtest GTest::gmock GTest::gtest_main)
    set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "KV_SOURCE_DIR=${PROJECT_SOURCE_DIR}")
endfunction()
