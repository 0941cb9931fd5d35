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

# The configuration host as a COM server DLL for the Wine tests, and the tools and test programs that
# run under Wine: each folder builds its own, into the places the Wine tests look.
add_subdirectory(confighost/windows/server)
add_subdirectory(tools)
add_subdirectory(tests/wine/windows)
add_subdirectory(tests/msi/windows)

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
