# What `make install` puts in place, and the Debian package made of the same
# files. Paths are GNU-style and relative, so one set of rules serves any
# prefix: /usr/local by default, /usr in the package.
include(GNUInstallDirs)

install(TARGETS swledit RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${PROJECT_SOURCE_DIR}/docs/swledit.1 DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# CMAKE_INSTALL_DOCDIR is share/doc/swledit.
install(FILES ${PROJECT_SOURCE_DIR}/docs/menu-file-format.md DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swledit)
set(CPACK_PACKAGE_VENDOR "swledit developers")
set(CPACK_PACKAGE_CONTACT "swledit developers")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive editor of menu definition files (NAME.SWL)")
set(CPACK_PACKAGE_DESCRIPTION
    "swledit edits a menu definition file, a plain file of 326-byte records,\n\
each one option of a menu that a host program draws on a text screen. It\n\
shows one option at a time on the terminal, with single-key commands to\n\
insert, delete and step through the options.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "swledit developers")
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# dpkg-shlibdeps reads the libraries the executable really links; without it
# the package names them itself: the C and C++ runtimes and terminfo.
find_program(SWLEDIT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SWLEDIT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libtinfo6")
endif()
include(CPack)

# The install rules, run into a scratch directory as part of the tests.
if(SWLEDIT_TESTS)
  add_test(NAME install.StagesTheThreeFiles
           COMMAND ${CMAKE_COMMAND}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DSTAGE_DIR=${PROJECT_BINARY_DIR}/install_test_stage
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_install.cmake)
endif()
