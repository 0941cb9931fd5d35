# The Windows build, included by the top-level CMakeLists.txt when it targets Windows: the small programs
# the Wine tests run, and the programs' version resource and manifest. (src/platform links the system
# libraries and binds msi.dll's export 64; confighost/ makes the host's COM server DLL.)

# The test programs that run under Wine: each folder builds its own, into the places the Wine tests look.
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
