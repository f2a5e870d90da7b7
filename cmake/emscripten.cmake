# Build for WebAssembly with Debian's emscripten: the page in the browser, zendrel-calc and
# every test program under node. Used as -DCMAKE_TOOLCHAIN_FILE=cmake/emscripten.cmake, without
# emcmake.
set(ZENDREL_EMSCRIPTEN_ROOT /usr/share/emscripten CACHE PATH "emscripten's installation")
# Plain node runs the test programs: the emulator that emcmake sets passes a flag node 20 rejects.
find_program(ZENDREL_NODE NAMES node nodejs REQUIRED)
set(CMAKE_CROSSCOMPILING_EMULATOR ${ZENDREL_NODE} CACHE FILEPATH "Runs the wasm programs" FORCE)
include(${ZENDREL_EMSCRIPTEN_ROOT}/cmake/Modules/Platform/Emscripten.cmake)

# Debian's node does not search /usr/share/nodejs, where emcc's linker finds acorn.
set(CMAKE_CXX_LINKER_LAUNCHER env NODE_PATH=/usr/share/nodejs)

# Emscripten 3.1.6 ships libc++ 13, which lacks a few C++20 library parts the sources use.
if(NOT CMAKE_CXX_FLAGS_INIT MATCHES "libcxx13_compat")
  string(APPEND CMAKE_CXX_FLAGS_INIT
         " -include ${CMAKE_CURRENT_LIST_DIR}/emscripten/libcxx13_compat.h")
endif()

# Programs run under node: the wasm compiled at once (node cannot fetch a file path), standard
# streams and files through node's own file calls byte for byte, memory that grows as needed,
# and the exit status passed on to node's process.
if(NOT CMAKE_EXE_LINKER_FLAGS_INIT MATCHES "NODERAWFS")
  string(APPEND CMAKE_EXE_LINKER_FLAGS_INIT " -sENVIRONMENT=node -sWASM_ASYNC_COMPILATION=0"
         " -sNODERAWFS=1 -sALLOW_MEMORY_GROWTH=1 -sEXIT_RUNTIME=1")
endif()
