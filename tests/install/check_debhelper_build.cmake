# Builds the sources in SOURCE_DIR as a Debian packager would: a copy of
# them in the scratch directory WORK_DIR, a minimal debian/ whose rules are
# `dh $@` alone, and dpkg-buildpackage. debhelper then runs the top-level
# Makefile: `make`, `make install DESTDIR=...`, `make clean` (the tests are
# left out, DEB_BUILD_OPTIONS=nocheck: they would run this test again).
# Checks that the build installs no Debian package (apt-get and sudo on the
# PATH only note that they ran), that the package holds both programs and
# their documents under /usr, and that the packager's compiler flags reached
# the compiler: Debian's map the build directory out of the debugging
# information. Where debhelper or dpkg-buildpackage is missing it says so and
# the test counts as skipped.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P check_debhelper_build.cmake
cmake_minimum_required(VERSION 3.20)

find_program(dh_program dh)
find_program(dpkg_buildpackage_program dpkg-buildpackage)
find_program(dpkg_deb_program dpkg-deb)
if(NOT dh_program OR NOT dpkg_buildpackage_program OR NOT dpkg_deb_program)
  message(STATUS "debhelper build skipped: debhelper or dpkg-dev is not installed")
  return()
endif()

file(REMOVE_RECURSE ${WORK_DIR})
set(copy ${WORK_DIR}/swledit)
file(MAKE_DIRECTORY ${copy})
# The sources as a packager gets them: no build trees, no repository.
file(GLOB entries LIST_DIRECTORIES true RELATIVE ${SOURCE_DIR} ${SOURCE_DIR}/* ${SOURCE_DIR}/.[!.]*)
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^(build.*|\\.git)$")
    file(COPY ${SOURCE_DIR}/${entry} DESTINATION ${copy})
  endif()
endforeach()

file(WRITE ${copy}/debian/control "\
Source: swledit
Section: editors
Priority: optional
Maintainer: swledit authors <swledit@example.org>
Build-Depends: debhelper-compat (= 13), cmake, g++, make, pkg-config, libncurses-dev,
 nlohmann-json3-dev
Standards-Version: 4.6.2
Rules-Requires-Root: no

Package: swledit
Architecture: any
Depends: \${shlibs:Depends}, \${misc:Depends}
Description: interactive editor of menu definition files
 A packager's throw-away build of swledit and swlmenu.
")
file(WRITE ${copy}/debian/rules "#!/usr/bin/make -f\n%:\n\tdh $@\n")
file(CHMOD ${copy}/debian/rules PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
     GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
file(COPY_FILE ${SOURCE_DIR}/packaging/changelog ${copy}/debian/changelog)
file(COPY_FILE ${SOURCE_DIR}/packaging/copyright ${copy}/debian/copyright)

# Stand-ins for the programs that install packages: each notes its call and
# fails.
set(stubs ${WORK_DIR}/stubs)
set(installer_calls ${WORK_DIR}/installer-calls)
foreach(program IN ITEMS apt-get apt sudo)
  file(WRITE ${stubs}/${program} "#!/bin/sh\necho \"${program} $*\" >> '${installer_calls}'\nexit 1\n")
  file(CHMOD ${stubs}/${program} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ
       GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endforeach()

# A packager's environment, not the one of the make that runs these tests,
# whose variables (BUILD_DIR, MAKEFLAGS) would reach the copy's Makefile.
find_program(env_program env REQUIRED)
execute_process(
  COMMAND ${env_program} -i "PATH=${stubs}:$ENV{PATH}" "HOME=${WORK_DIR}"
          "DEB_BUILD_OPTIONS=nocheck parallel=4"
          ${dpkg_buildpackage_program} -b -uc -us
  WORKING_DIRECTORY ${copy}
  RESULT_VARIABLE build_status
  OUTPUT_VARIABLE build_output
  ERROR_VARIABLE build_output)
if(EXISTS ${installer_calls})
  file(READ ${installer_calls} calls)
  message(FATAL_ERROR "the packager's build ran a package installer:\n${calls}\n${build_output}")
endif()
if(NOT build_status EQUAL 0)
  message(FATAL_ERROR "dpkg-buildpackage failed (${build_status}):\n${build_output}")
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package_steps.cmake)
swledit_the_package(${WORK_DIR} package "${build_output}")
execute_process(COMMAND ${dpkg_deb_program} --contents ${package}
                OUTPUT_VARIABLE contents
                COMMAND_ERROR_IS_FATAL ANY)
# Patterns: dh_compress compresses the larger documents.
foreach(path IN ITEMS usr/bin/swledit usr/bin/swlmenu usr/share/man/man1/swledit\\.1\\.gz
        usr/share/man/man1/swlmenu\\.1\\.gz "usr/share/doc/swledit/menu-file-format\\.md(\\.gz)?"
        usr/share/doc/swledit/copyright usr/share/doc/swledit/changelog\\.gz
        usr/share/bash-completion/completions/swlmenu)
  if(NOT contents MATCHES " \\./${path}\n")
    message(FATAL_ERROR "the packager's package has no /${path}:\n${contents}")
  endif()
endforeach()
if(contents MATCHES " \\./usr/local/")
  message(FATAL_ERROR "the packager's package installs under /usr/local:\n${contents}")
endif()

# Debian's CXXFLAGS map the copy's directory to "." in what the compiler
# writes, the debugging information too; built without them, the programs'
# debugging information, kept apart by dh_strip, names the copy.
file(GLOB debug_package ${WORK_DIR}/swledit-dbgsym_*.deb)
if(debug_package)
  set(debug_root ${WORK_DIR}/debug-root)
  execute_process(COMMAND ${dpkg_deb_program} --extract ${debug_package} ${debug_root}
                  COMMAND_ERROR_IS_FATAL ANY)
  file(GLOB_RECURSE debug_files ${debug_root}/usr/lib/debug/*.debug)
  if(NOT debug_files)
    message(FATAL_ERROR "the debugging package holds no debugging information: ${debug_package}")
  endif()
  find_program(objcopy_program objcopy REQUIRED)
  foreach(debug_file IN LISTS debug_files)
    # dh_strip compresses the sections.
    execute_process(COMMAND ${objcopy_program} --decompress-debug-sections ${debug_file}
                            ${debug_file}.plain
                    COMMAND_ERROR_IS_FATAL ANY)
    file(STRINGS ${debug_file}.plain copy_names REGEX "${copy}")
    if(copy_names)
      message(FATAL_ERROR "${debug_file} names the build's directory: the packager's CXXFLAGS "
                          "did not reach the compiler")
    endif()
  endforeach()
else()
  message(FATAL_ERROR "dh_strip made no debugging package:\n${build_output}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
