# The packages scripts/package.sh makes with CPack: a .tar.gz of the POSIX build, a .zip of each Windows
# build, each holding what cmake/Install.cmake installs in one top folder named after the package, in
# packages/ of the build folder.
set(CPACK_PACKAGE_NAME BrowseAgent)
set(CPACK_PACKAGE_VENDOR "The BrowseAgent developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Lists the IIS web sites or application pools of a machine for an installer")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_RESOURCE_FILE_README ${PROJECT_SOURCE_DIR}/README.md)
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGE_DIRECTORY ${CMAKE_BINARY_DIR}/packages)
string(TOLOWER ${CMAKE_SYSTEM_NAME} package_system)
set(CPACK_PACKAGE_FILE_NAME BrowseAgent-${PROJECT_VERSION}-${package_system}-${CMAKE_SYSTEM_PROCESSOR})
if(WIN32)
  set(CPACK_GENERATOR ZIP)
else()
  set(CPACK_GENERATOR TGZ)
endif()
include(CPack)
