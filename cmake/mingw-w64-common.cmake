# The POSIX-threads flavour of the compilers, so that std::thread and friends are there if ever needed.
set(CMAKE_C_COMPILER ${BROWSEAGENT_MINGW_TRIPLET}-gcc-posix)
set(CMAKE_CXX_COMPILER ${BROWSEAGENT_MINGW_TRIPLET}-g++-posix)
set(CMAKE_RC_COMPILER ${BROWSEAGENT_MINGW_TRIPLET}-windres)
set(CMAKE_FIND_ROOT_PATH /usr/${BROWSEAGENT_MINGW_TRIPLET})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
# The host's CMake packages describe Linux libraries; the Windows build finds none of them.
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
# The executables must run on a machine without the compiler's runtime DLLs.
set(CMAKE_EXE_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
set(CMAKE_SHARED_LINKER_FLAGS_INIT "-static -static-libgcc -static-libstdc++")
# Makes the import library that binds msi.dll's export 64 by ordinal.
set(CMAKE_DLLTOOL ${BROWSEAGENT_MINGW_TRIPLET}-dlltool)
# What ships carries no symbol tables (a third of its size); RelWithDebInfo keeps them for debugging.
set(CMAKE_EXE_LINKER_FLAGS_RELEASE_INIT "-s")
set(CMAKE_SHARED_LINKER_FLAGS_RELEASE_INIT "-s")
