# Compiler settings shared by every target of the project.
set(KV_SANITIZE "" CACHE STRING "address (with undefined) or thread")

add_compile_options(-Wall -Wextra -Wpedantic -Werror -Wno-missing-field-initializers)
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    # GCC 12 reports false positives on std::variant and coroutine frames at -O2.
    add_compile_options($<$<COMPILE_LANGUAGE:CXX>:-Wno-maybe-uninitialized> -Wno-stringop-overflow)
endif()

find_program(KV_MOLD mold)
if(KV_MOLD)
    add_link_options(-fuse-ld=mold)
endif()
find_program(KV_CCACHE ccache)
if(KV_CCACHE)
    set(CMAKE_C_COMPILER_LAUNCHER ${KV_CCACHE})
    set(CMAKE_CXX_COMPILER_LAUNCHER ${KV_CCACHE})
endif()

if(KV_SANITIZE STREQUAL "address")
    add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=undefined -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
    add_compile_definitions(KV_SANITIZER=1)
elseif(KV_SANITIZE STREQUAL "thread")
    add_compile_options(-fsanitize=thread -fno-omit-frame-pointer)
    add_link_options(-fsanitize=thread)
    add_compile_definitions(KV_SANITIZER=1 KV_THREAD_SANITIZER=1)
endif()
