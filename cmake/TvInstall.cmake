# Installs the libraries, their public headers, a CMake package and pkg-config files.
get_property(tv_libs GLOBAL PROPERTY TV_LIBRARIES)
include(CMakePackageConfigHelpers)
# The pkg-config files name their prefix relative to their own folder
# (${pcfiledir}), so that they hold wherever the tree is installed.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}" OR IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  message(FATAL_ERROR
    "CMAKE_INSTALL_LIBDIR and CMAKE_INSTALL_INCLUDEDIR must be relative to the prefix")
endif()
file(RELATIVE_PATH TV_PC_TO_PREFIX /prefix/${CMAKE_INSTALL_LIBDIR}/pkgconfig /prefix)
foreach(lib IN LISTS tv_libs)
  install(TARGETS ${lib} EXPORT tavrelTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
  get_target_property(lib_dir ${lib} SOURCE_DIR)
  install(DIRECTORY ${lib_dir}/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
  set(TV_PC_NAME ${lib})
  configure_file(${PROJECT_SOURCE_DIR}/cmake/library.pc.in ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc @ONLY)
  install(FILES ${PROJECT_BINARY_DIR}/pkgconfig/${lib}.pc DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig)
endforeach()
install(TARGETS tvplatform EXPORT tavrelTargets LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/platform/include/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(EXPORT tavrelTargets NAMESPACE tavrel:: DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavrel)
file(WRITE ${PROJECT_BINARY_DIR}/tavrelConfig.cmake.in
  "@PACKAGE_INIT@\ninclude(\"\${CMAKE_CURRENT_LIST_DIR}/tavrelTargets.cmake\")\n")
configure_package_config_file(${PROJECT_BINARY_DIR}/tavrelConfig.cmake.in
  ${PROJECT_BINARY_DIR}/tavrelConfig.cmake INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavrel)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/tavrelConfigVersion.cmake COMPATIBILITY SameMajorVersion)
install(FILES ${PROJECT_BINARY_DIR}/tavrelConfig.cmake ${PROJECT_BINARY_DIR}/tavrelConfigVersion.cmake
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/cmake/tavrel)

# Installs the tree into a temporary prefix and builds a small C host against
# it twice: with pkg-config and with find_package(tavrel).
if(TV_BUILD_TESTS)
  add_test(NAME install.consumer_builds_with_pkg_config_and_cmake
    COMMAND ${CMAKE_COMMAND} -DBUILD_DIR=${PROJECT_BINARY_DIR}
            -DCONSUMER_DIR=${PROJECT_SOURCE_DIR}/cmake/consumer
            -DLIBDIR=${CMAKE_INSTALL_LIBDIR} -DINCLUDEDIR=${CMAKE_INSTALL_INCLUDEDIR}
            -DGENERATOR=${CMAKE_GENERATOR} -DC_COMPILER=${CMAKE_C_COMPILER}
            "-DC_FLAGS=${CMAKE_C_FLAGS}" "-DLINKER_FLAGS=${CMAKE_EXE_LINKER_FLAGS}"
            -P ${PROJECT_SOURCE_DIR}/cmake/CheckInstall.cmake)
  set_tests_properties(install.consumer_builds_with_pkg_config_and_cmake PROPERTIES TIMEOUT 300
                       LABELS install)
endif()
