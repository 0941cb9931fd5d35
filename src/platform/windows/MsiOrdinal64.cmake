# msi.dll exports the function the run handlers call by ordinal only, so there is no name to link
# against: an import library made from a .def file binds ordinal 64 to a name of our own.
if(CMAKE_SIZEOF_VOID_P EQUAL 8)
  set(msi_def ${CMAKE_CURRENT_LIST_DIR}/msi_ordinal64_x64.def)
  set(dlltool_machine i386:x86-64)
else()
  set(msi_def ${CMAKE_CURRENT_LIST_DIR}/msi_ordinal64_x86.def)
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
