# What `cmake --install` and the packages (cmake/Packaging.cmake) hold. The POSIX build installs as a Linux
# program does (GNUInstallDirs): the two programs in bin/, the demo machine in share/browseagent/, where the
# frontend looks for it from its own folder, and the documents in share/doc/BrowseAgent/. A Windows
# installation is one folder, as the programs are copied onto a server: the two programs beside the README
# and the licence; it has no demo machine, since the Windows build lists the machine it runs on.
if(WIN32)
  set(program_dir .)
  set(document_dir .)
else()
  set(program_dir ${CMAKE_INSTALL_BINDIR})
  set(document_dir ${CMAKE_INSTALL_DOCDIR})
endif()

install(TARGETS BrowseAgent frontend RUNTIME DESTINATION ${program_dir})

if(NOT WIN32)
  # Only the machine itself: the pipes and objects a listing makes in the source tree's copy stay there.
  cmake_path(APPEND program_dir ${BROWSEAGENT_DEMO_FROM_PROGRAM} OUTPUT_VARIABLE demo_dir)
  cmake_path(NORMAL_PATH demo_dir)
  install(FILES machines/demo/HKLM.reg DESTINATION ${demo_dir})
  install(DIRECTORY machines/demo/drive_c DESTINATION ${demo_dir})
endif()

install(FILES README.md LICENSE DESTINATION ${document_dir})
install(DIRECTORY docs DESTINATION ${document_dir})

# The copyright and licence texts of what the programs carry of other projects, as Debian's packages
# state them: nlohmann/json and CLI11 are compiled into the frontend, and the Windows programs link the
# mingw-w64 runtime in (the POSIX programs use the system's libraries, expat among them).
set(third_party nlohmann-json3-dev libcli11-dev)
if(WIN32)
  list(APPEND third_party mingw-w64-common)
endif()
foreach(package IN LISTS third_party)
  set(notice /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${notice})
    # Nothing to build is missing, so only the packages go without it (scripts/package.sh says so).
    message(WARNING "no copyright file of ${package} at ${notice}: the packages will lack it")
    continue()
  endif()
  install(FILES ${notice} DESTINATION ${document_dir}/third-party RENAME ${package}.txt)
endforeach()
