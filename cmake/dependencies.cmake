# Every third-party library as an imported target named kv::<name>; all come from Debian's packages.
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)

function(kv_pkg name)
    pkg_check_modules(KV_PKG_${name} REQUIRED IMPORTED_TARGET ${ARGN})
    add_library(kv::${name} ALIAS PkgConfig::KV_PKG_${name})
endfunction()

kv_pkg(luajit luajit)
kv_pkg(sdl2 sdl2)
kv_pkg(gles glesv2)
kv_pkg(egl egl)
kv_pkg(freetype freetype2)
kv_pkg(bullet bullet)
kv_pkg(openal openal)
kv_pkg(sndfile sndfile)
kv_pkg(theora theoradec)
kv_pkg(theora_encoder theoraenc)  # tests make their movies
kv_pkg(curl libcurl)
kv_pkg(openssl openssl)
kv_pkg(zip libzip)
kv_pkg(pugixml pugixml)
kv_pkg(sqlite sqlite3)
kv_pkg(utf8proc libutf8proc)

find_package(fmt REQUIRED)
find_package(spdlog REQUIRED)
find_package(nlohmann_json REQUIRED)
find_package(Protobuf REQUIRED)
find_package(GTest REQUIRED)
find_package(benchmark REQUIRED)
find_package(CLI11 REQUIRED)

add_library(kv::fmt ALIAS fmt::fmt)
add_library(kv::spdlog ALIAS spdlog::spdlog)
add_library(kv::json ALIAS nlohmann_json::nlohmann_json)
add_library(kv::protobuf ALIAS protobuf::libprotobuf)
add_library(kv::cli11 ALIAS CLI11::CLI11)

# Lua modules that scripts require; Debian builds them against LuaJIT's ABI.
add_library(kv_lua_modules INTERFACE)
target_link_libraries(kv_lua_modules INTERFACE lua5.1-cjson lua5.1-lpeg lua5.1-socket kv::luajit)
add_library(kv::lua_modules ALIAS kv_lua_modules)

# Space is left-handed with y up everywhere in the engine.
add_library(kv_glm INTERFACE)
target_compile_definitions(kv_glm INTERFACE GLM_FORCE_LEFT_HANDED GLM_ENABLE_EXPERIMENTAL)
add_library(kv::glm ALIAS kv_glm)

add_library(kv_header_only INTERFACE)
target_include_directories(kv_header_only SYSTEM INTERFACE /usr/include/stb /usr/include/tinygltf)
add_library(kv::stb ALIAS kv_header_only)

add_library(kv_asio INTERFACE)
target_compile_definitions(kv_asio INTERFACE ASIO_STANDALONE ASIO_NO_DEPRECATED)
target_link_libraries(kv_asio INTERFACE Threads::Threads)
if(KV_SANITIZE STREQUAL "thread")
    # The thread sanitizer cannot follow Asio's bare fences; its handler queues are guarded by locks as well.
    target_compile_definitions(kv_asio INTERFACE ASIO_DISABLE_FENCED_BLOCK)
endif()
add_library(kv::asio ALIAS kv_asio)

# Debian builds cpp-httplib as a library; its pkg-config file carries the library and the matching definitions.
kv_pkg(cpp_httplib cpp-httplib)
add_library(kv_httplib INTERFACE)
target_link_libraries(kv_httplib INTERFACE kv::cpp_httplib kv::openssl Threads::Threads)
add_library(kv::httplib ALIAS kv_httplib)
