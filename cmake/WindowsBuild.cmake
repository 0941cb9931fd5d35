# The Windows build, included by the top-level CMakeLists.txt when it targets Windows: the system
# libraries behind src/platform/windows, msi.dll's export 64 bound by ordinal, the configuration host as
# an in-process COM server DLL, and the small programs the Wine tests run.

target_link_libraries(browse_platform PUBLIC ole32 oleaut32 shlwapi shell32 advapi32 user32)

# msi.dll exports the function the run handlers call by ordinal only, so there is no name to link
# against: an import library made from a .def file binds ordinal 64 to a name of our own.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(msi_def ${PROJECT_SOURCE_DIR}/src/platform/windows/msi_ordinal64_x64.def)
  set(dlltool_machine i386:x86-64)
else()
  set(msi_def ${PROJECT_SOURCE_DIR}/src/platform/windows/msi_ordinal64_x86.def)
  set(dlltool_machine i386)
endif()
set(msi_implib ${CMAKE_BINARY_DIR}/libmsi_ordinal64.a)
add_custom_command(OUTPUT ${msi_implib}
  COMMAND ${CMAKE_DLLTOOL} --machine ${dlltool_machine} --input-def ${msi_def} --output-lib ${msi_implib}
  DEPENDS ${msi_def}
  COMMENT "Import library for msi.dll ordinal 64"
  VERBATIM)
add_custom_target(msi_ordinal64_implib DEPENDS ${msi_implib})
add_dependencies(browse_platform msi_ordinal64_implib)
target_link_libraries(browse_platform PUBLIC ${msi_implib})

# The configuration host as an in-process COM server, registered under the admin manager's class id in
# a test prefix. Exported by name through its .def file; the 32-bit functions are __stdcall, whose
# decorated names the linker matches to the plain ones of the .def.
file(GLOB server_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/confighost/windows/server/*.cpp)
add_library(BrowseConfigHost SHARED ${server_sources} ${PROJECT_SOURCE_DIR}/confighost/windows/server/BrowseConfigHost.def)
set_target_properties(BrowseConfigHost PROPERTIES PREFIX "")
target_link_libraries(BrowseConfigHost PRIVATE browse_confighost)
if(CMAKE_SIZEOF_VOID_P EQUAL 4)
  target_link_options(BrowseConfigHost PRIVATE -Wl,--enable-stdcall-fixup)
endif()

# Prints what FormatMessageW says for every code of the POSIX message table, to compare the two.
add_executable(print_system_messages ${PROJECT_SOURCE_DIR}/tools/print_system_messages.cpp)
target_link_options(print_system_messages PRIVATE -municode)

# The agent's exit codes when another agent runs and when no pipe is served, checked under Wine.
file(GLOB wine_check_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/wine/windows/*.cpp)
if(wine_check_sources)
  add_executable(wine_checks ${wine_check_sources})
  target_link_libraries(wine_checks PRIVATE browse_platform_frontend)
  # Beside the agent, which it starts from its own folder.
  set_target_properties(wine_checks PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/frontend)
  add_dependencies(wine_checks BrowseAgent)
endif()

# Both programs carry their version (the project's one version) and the application manifest, compiled
# by windres from cmake/windows/.
enable_language(RC)
function(add_program_resources target description)
  set(PROGRAM_NAME ${target})
  set(PROGRAM_DESCRIPTION ${description})
  set(PROGRAM_MANIFEST ${PROJECT_SOURCE_DIR}/cmake/windows/Program.manifest)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/windows/Program.rc.in ${CMAKE_BINARY_DIR}/resources/${target}.rc @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_BINARY_DIR}/resources/${target}.rc)
  set_property(SOURCE ${CMAKE_BINARY_DIR}/resources/${target}.rc TARGET_DIRECTORY ${target} APPEND PROPERTY
    OBJECT_DEPENDS ${PROGRAM_MANIFEST})
endfunction()
add_program_resources(BrowseAgent "Lists the IIS web sites or application pools of this machine for an installer")
add_program_resources(frontend "Lists what BrowseAgent finds, as an installer's FrontEnd does")

# Reads the version and the manifest back from the built programs, as the system sees them.
add_executable(read_resources ${PROJECT_SOURCE_DIR}/tests/wine/resources/ReadResources.cpp)
target_link_libraries(read_resources PRIVATE version)
target_link_options(read_resources PRIVATE -municode)
