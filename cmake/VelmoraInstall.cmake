# Install rules and the CMake package, so that an application links the library with
# find_package(Velmora) and target_link_libraries(app Velmora::velmora).
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(VELMORA_INSTALL_CMAKEDIR ${CMAKE_INSTALL_LIBDIR}/cmake/Velmora)
set(VELMORA_INSTALL_ASSETSDIR ${CMAKE_INSTALL_DATADIR}/velmora/assets)

install(TARGETS velmora EXPORT VelmoraTargets
        FILE_SET HEADERS DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/velmora)
install(EXPORT VelmoraTargets NAMESPACE Velmora:: DESTINATION ${VELMORA_INSTALL_CMAKEDIR})

# The game reads its content pack at run time by path; the generator's bookkeeping stays behind.
if(VELMORA_ASSETS)
  install(DIRECTORY ${VELMORA_ASSETS_DIR}/ DESTINATION ${VELMORA_INSTALL_ASSETSDIR}
          PATTERN ".*" EXCLUDE)
endif()

configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/VelmoraConfig.cmake.in
                              ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake
                              INSTALL_DESTINATION ${VELMORA_INSTALL_CMAKEDIR}
                              PATH_VARS VELMORA_INSTALL_ASSETSDIR)
# Before 1.0 a minor version may change the interface.
write_basic_package_version_file(${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
                                 COMPATIBILITY SameMinorVersion)
install(FILES ${PROJECT_BINARY_DIR}/VelmoraConfig.cmake ${PROJECT_BINARY_DIR}/VelmoraConfigVersion.cmake
        DESTINATION ${VELMORA_INSTALL_CMAKEDIR})
