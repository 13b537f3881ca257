# What `make install` puts in place, and the Debian package made of the same
# files. Paths are GNU-style and relative, so one set of rules serves any
# prefix: /usr/local by default, /usr in the package.
include(GNUInstallDirs)

set(swledit_packaging_dir ${PROJECT_SOURCE_DIR}/packaging)

# The changelog's newest entry is the release being built; a version raised
# without its entry stops the configuration here rather than ship a package
# whose history ends one release early.
file(STRINGS ${swledit_packaging_dir}/changelog changelog_title LIMIT_COUNT 1)
if(NOT changelog_title MATCHES "^swledit \\(${PROJECT_VERSION}\\) ")
  message(FATAL_ERROR "packaging/changelog starts with '${changelog_title}', "
                      "not with an entry for swledit ${PROJECT_VERSION}")
endif()
# So does NEWS.md, whose first entry is the newest.
file(STRINGS ${PROJECT_SOURCE_DIR}/NEWS.md news_title REGEX "^## " LIMIT_COUNT 1)
if(NOT news_title STREQUAL "## swledit ${PROJECT_VERSION}")
  message(FATAL_ERROR "NEWS.md's newest entry is '${news_title}', "
                      "not swledit ${PROJECT_VERSION}")
endif()

# Compresses `source` at build time into the build tree's packaging/ folder
# as man and Debian want it: gzip at its best, with no name or time in the
# header, so the same source always gives the same bytes. Sets `output_var`
# to the compressed file.
find_program(SWLEDIT_GZIP gzip REQUIRED)
function(swledit_compressed_copy source output_var)
  get_filename_component(name ${source} NAME)
  set(copy ${PROJECT_BINARY_DIR}/packaging/${name})
  # gzip replaces the copy with copy.gz.
  add_custom_command(OUTPUT ${copy}.gz
                     COMMAND ${CMAKE_COMMAND} -E copy ${source} ${copy}
                     COMMAND ${SWLEDIT_GZIP} -9nf ${copy}
                     DEPENDS ${source}
                     COMMENT "Compressing ${name}"
                     VERBATIM)
  set(${output_var} ${copy}.gz PARENT_SCOPE)
endfunction()

# The programs installed: the editor, and swlmenu where it is built.
set(swledit_programs swledit)
if(SWLEDIT_SWLMENU)
  list(APPEND swledit_programs swlmenu)
endif()

set(swledit_manual_pages)
foreach(program IN LISTS swledit_programs)
  # The page's title line names the version as @PROJECT_VERSION@.
  set(page ${PROJECT_BINARY_DIR}/packaging/pages/${program}.1)
  configure_file(${PROJECT_SOURCE_DIR}/docs/${program}.1 ${page} @ONLY)
  swledit_compressed_copy(${page} manual_page)
  list(APPEND swledit_manual_pages ${manual_page})
endforeach()
swledit_compressed_copy(${swledit_packaging_dir}/changelog swledit_changelog)
add_custom_target(compressed_documents ALL DEPENDS ${swledit_manual_pages} ${swledit_changelog})

install(TARGETS ${swledit_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
# A stripping install (the package's) also drops the compiler's notes, the
# sections that Debian's own tools strip beside the symbols.
foreach(program IN LISTS swledit_programs)
  install(CODE "
    if(CMAKE_INSTALL_DO_STRIP)
      execute_process(COMMAND \"${CMAKE_STRIP}\" --remove-section=.comment --remove-section=.note
                              \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/${program}\"
                      COMMAND_ERROR_IS_FATAL ANY)
    endif()")
endforeach()
install(FILES ${swledit_manual_pages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
# swlmenu's completion where bash-completion loads it on demand (with the
# prefix /usr/local, through XDG_DATA_DIRS).
if(SWLEDIT_SWLMENU)
  install(FILES ${swledit_packaging_dir}/swlmenu.bash-completion
          DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
          RENAME swlmenu)
endif()
# CMAKE_INSTALL_DOCDIR is share/doc/swledit.
install(FILES ${PROJECT_SOURCE_DIR}/docs/menu-file-format.md ${swledit_packaging_dir}/copyright
              ${swledit_changelog}
        DESTINATION ${CMAKE_INSTALL_DOCDIR})

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME swledit)
set(CPACK_PACKAGE_VENDOR "swledit authors")
# Also the package's Maintainer field.
set(CPACK_PACKAGE_CONTACT "swledit authors <swledit@example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "interactive editor of menu definition files (NAME.SWL)")
set(CPACK_PACKAGE_DESCRIPTION
    "swledit edits a menu definition file, a plain file of 326-byte records,\n\
each one option of a menu that a host program draws on a text screen. It\n\
shows one option at a time on the terminal, with single-key commands to\n\
insert, delete and step through the options. Its companion swlmenu turns\n\
menu files into text (a listing, JSON) and back, for scripts, reviews and\n\
version control.")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION editors)
# dpkg-shlibdeps reads the libraries the executable really links; without it
# the package names them itself: the C run-time and terminfo, and the C++
# run-time and libgcc where they are not linked in.
find_program(SWLEDIT_DPKG_SHLIBDEPS dpkg-shlibdeps)
if(SWLEDIT_DPKG_SHLIBDEPS)
  set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
elseif(swledit_static_cxx_runtime)
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libtinfo6")
else()
  set(CPACK_DEBIAN_PACKAGE_DEPENDS "libc6, libgcc-s1, libstdc++6, libtinfo6")
endif()
include(CPack)

# The install rules, run into a scratch directory, and the package built from
# them and checked by lintian, as part of the tests.
if(BUILD_TESTING)
  add_test(NAME install.StagesTheEditorAndItsDocuments
           COMMAND ${CMAKE_COMMAND}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DSTAGE_DIR=${PROJECT_BINARY_DIR}/install_test_stage
                   -DVERSION=${PROJECT_VERSION}
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_install.cmake)
  add_test(NAME install.PackagePassesLintian
           COMMAND ${CMAKE_COMMAND}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR}
                   -DPACKAGE_DIR=${PROJECT_BINARY_DIR}/package_test
                   -DFORTIFIED=${swledit_fortified}
                   -DSTATIC_CXX_RUNTIME=${swledit_static_cxx_runtime}
                   -DCF_PROTECTION=$<IN_LIST:-fcf-protection,${swledit_hardening_flags}>
                   "-DPROGRAM_OBJECTS=$<JOIN:$<TARGET_OBJECTS:swledit>,$<COMMA>>,$<JOIN:$<TARGET_OBJECTS:swlmenu>,$<COMMA>>"
                   -DCXX_COMPILER=${CMAKE_CXX_COMPILER}
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_package.cmake)
  set_tests_properties(install.StagesTheEditorAndItsDocuments install.PackagePassesLintian
                       PROPERTIES LABELS "package;slow")
  set_tests_properties(install.PackagePassesLintian
                       PROPERTIES SKIP_REGULAR_EXPRESSION "package check skipped")
endif()
# The package and a packager's build made from the sources by the Makefile,
# as a user or packager makes them, whatever this tree's configuration: once,
# in the builds that are not under the sanitizers.
if(BUILD_TESTING AND NOT SWLEDIT_SANITIZE)
  add_test(NAME install.PackageBuildsAreIdentical
           COMMAND ${CMAKE_COMMAND}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DBUILD_DIR=${PROJECT_BINARY_DIR}/reproducible_package_test
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_reproducible_package.cmake)
  add_test(NAME install.PackagerBuildsWithDebhelper
           COMMAND ${CMAKE_COMMAND}
                   -DSOURCE_DIR=${PROJECT_SOURCE_DIR}
                   -DWORK_DIR=${PROJECT_BINARY_DIR}/debhelper_test
                   -P ${PROJECT_SOURCE_DIR}/tests/install/check_debhelper_build.cmake)
  set_tests_properties(install.PackageBuildsAreIdentical install.PackagerBuildsWithDebhelper
                       PROPERTIES LABELS "package;slow")
  set_tests_properties(install.PackageBuildsAreIdentical
                       PROPERTIES SKIP_REGULAR_EXPRESSION "package check skipped")
  set_tests_properties(install.PackagerBuildsWithDebhelper
                       PROPERTIES SKIP_REGULAR_EXPRESSION "debhelper build skipped")
  # These two build the programs again; alone, so that the load of their
  # compilers does not slow the tests on pseudo-terminals.
  set_tests_properties(install.PackageBuildsAreIdentical install.PackagerBuildsWithDebhelper
                       PROPERTIES RUN_SERIAL ON)
endif()
