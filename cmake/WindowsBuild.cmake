# The Windows build, included by the top-level CMakeLists.txt when it targets Windows: the small programs
# the Wine tests run, and the programs' version resource and manifest. (src/platform links the system
# libraries and binds msi.dll's export 64; confighost/ makes the host's COM server DLL.)

# The test programs that run under Wine: each folder builds its own, into the places the Wine tests look.
add_subdirectory(tests/wine/windows)
add_subdirectory(tests/msi/windows)

# The programs carry their version (the project's one version) and the application manifest, compiled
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
# The consent prompt shows this description.
add_program_resources(BrowseIisLister "Lists the IIS web sites and application pools of this machine for an installer")

# On 64-bit Windows a 32-bit FrontEnd starts the 64-bit agent in x64\ beside its own
# (src/platform/frontend/AgentChoice.h). The i686 build takes it from BROWSEAGENT_PICKER_AGENT (its preset
# names the x86-64 build's) into x64\ of the build's program folder, where the Wine tests run it, and of
# the installation and the release zip.
set(BROWSEAGENT_PICKER_AGENT "" CACHE FILEPATH
  "The x64 BrowseAgent.exe that a 32-bit build carries for 64-bit Windows (x64\\ and the sample package); empty: none")
if(CMAKE_SIZEOF_VOID_P EQUAL 4 AND BROWSEAGENT_PICKER_AGENT)
  set(native_agent ${BROWSEAGENT_PROGRAMS_DIR}/x64/BrowseAgent.exe)
  add_custom_command(OUTPUT ${native_agent}
    COMMAND ${CMAKE_COMMAND} -E copy ${BROWSEAGENT_PICKER_AGENT} ${native_agent}
    DEPENDS ${BROWSEAGENT_PICKER_AGENT}
    COMMENT "The x64 agent in x64\\ beside the 32-bit programs"
    VERBATIM)
  add_custom_target(native_agent ALL DEPENDS ${native_agent})
  install(PROGRAMS ${BROWSEAGENT_PICKER_AGENT} DESTINATION x64 RENAME BrowseAgent.exe)
endif()
