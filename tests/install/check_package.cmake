# Builds the Debian package of the build tree BUILD_DIR into the scratch
# directory PACKAGE_DIR, as `make package` does, checks that it depends on
# the shared libraries the editor links and on none linked into it, and has
# lintian check it with its pedantic tags: any error or warning fails, and so
# does a missing hardening. FORTIFIED is 1 where the build uses checked
# string and memory functions, else 0; STATIC_CXX_RUNTIME is 1 where the C++
# run-time and libgcc are linked into the editor, else 0 (a sanitizer build).
# Where lintian or dpkg-deb is missing it says so and the test counts as
# skipped. Where hardening-check is installed it checks both programs too;
# CF_PROTECTION is 1 where the build marks indirect branches' targets, and
# then PROGRAM_OBJECTS (comma-separated) are the programs' main objects, which
# must bear the marks, and CXX_COMPILER the compiler that linked them.
#   cmake -DBUILD_DIR=... -DPACKAGE_DIR=... -DFORTIFIED=1|0 -DSTATIC_CXX_RUNTIME=1|0
#         -DCF_PROTECTION=1|0 -DPROGRAM_OBJECTS=... -DCXX_COMPILER=...
#         -P check_package.cmake
cmake_minimum_required(VERSION 3.20)

find_program(lintian_program lintian)
find_program(dpkg_deb_program dpkg-deb)
if(NOT lintian_program OR NOT dpkg_deb_program)
  message(STATUS "package check skipped: lintian or dpkg-deb is not installed")
  return()
endif()

include(${CMAKE_CURRENT_LIST_DIR}/package_steps.cmake)
file(REMOVE_RECURSE ${PACKAGE_DIR})
swledit_run_or_stop(cpack cpack_output
                    ${CMAKE_CPACK_COMMAND} --config ${BUILD_DIR}/CPackConfig.cmake -B ${PACKAGE_DIR})
swledit_the_package(${PACKAGE_DIR} package "${cpack_output}")

# The libraries the editor links: the C run-time and terminfo, and the C++
# run-time and libgcc unless they are linked in, when the package must not
# depend on them.
execute_process(COMMAND ${dpkg_deb_program} --field ${package} Depends
                OUTPUT_VARIABLE depends
                OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
set(shared_libraries libc6 libtinfo6)
set(cxx_runtime libgcc-s1 libstdc++6)
if(STATIC_CXX_RUNTIME)
  set(linked_in ${cxx_runtime})
else()
  list(APPEND shared_libraries ${cxx_runtime})
  set(linked_in)
endif()
# Sets `result` to whether the package's Depends names `dependency`.
function(depends_on dependency result)
  string(REPLACE "+" "\\+" dependency_pattern ${dependency})
  if(depends MATCHES "(^|, )${dependency_pattern}( |,|$)")
    set(${result} 1 PARENT_SCOPE)
  else()
    set(${result} 0 PARENT_SCOPE)
  endif()
endfunction()
foreach(dependency IN LISTS shared_libraries)
  depends_on(${dependency} depended)
  if(NOT depended)
    message(FATAL_ERROR "the package does not depend on ${dependency}: Depends: ${depends}")
  endif()
endforeach()
foreach(dependency IN LISTS linked_in)
  depends_on(${dependency} depended)
  if(depended)
    message(FATAL_ERROR "the package depends on ${dependency}, which the editor has linked in: "
                        "Depends: ${depends}")
  endif()
endforeach()

# swlmenu's bash completion where bash-completion looks for it.
execute_process(COMMAND ${dpkg_deb_program} --contents ${package}
                OUTPUT_VARIABLE contents
                COMMAND_ERROR_IS_FATAL ANY)
if(NOT contents MATCHES " \\./usr/share/bash-completion/completions/swlmenu\n")
  message(FATAL_ERROR "the package has no bash completion of swlmenu:\n${contents}")
endif()

execute_process(
  COMMAND ${lintian_program} --pedantic --display-info --fail-on error,warning ${package}
  RESULT_VARIABLE lintian_status
  OUTPUT_VARIABLE lintian_output
  ERROR_VARIABLE lintian_error)
# Beside every error and warning, the informational tags of the hardening and
# the stripping that the package has; unchecked functions are expected only
# from a build that is not fortified (FORTIFIED 0: a debug or sanitizer one).
set(failing_tags "[EW]: "
    "I: swledit: (hardening-no-pie|hardening-no-relro|hardening-no-bindnow) "
    "I: swledit: binary-has-unneeded-section ")
if(FORTIFIED)
  list(APPEND failing_tags "I: swledit: hardening-no-fortify-functions ")
endif()
list(JOIN failing_tags "|" failing_pattern)
if(NOT lintian_status EQUAL 0 OR lintian_output MATCHES "(^|\n)(${failing_pattern})")
  message(FATAL_ERROR "lintian (status ${lintian_status}):\n${lintian_output}${lintian_error}")
endif()
# Other informational and pedantic tags do not fail; the log shows them.
message(STATUS "lintian: ${lintian_output}")

# hardening-check (devscripts), where it is installed, on both programs as
# the package installs them.
find_program(hardening_check_program hardening-check)
if(hardening_check_program)
  set(root ${PACKAGE_DIR}/root)
  execute_process(COMMAND ${dpkg_deb_program} --extract ${package} ${root}
                  COMMAND_ERROR_IS_FATAL ANY)
  set(options)
  if(NOT FORTIFIED)
    list(APPEND options --nofortify)
  endif()
  # The marks of indirect branches' targets: the linker keeps them in a
  # program only where every object it links has them, the C library's start
  # files too. Where those have none (Debian 12) no program of the system
  # can have them, and the check is left to the programs' own objects.
  if(CF_PROTECTION)
    find_program(readelf_program readelf REQUIRED)
    execute_process(COMMAND ${CXX_COMPILER} -print-file-name=Scrt1.o
                    OUTPUT_VARIABLE start_file
                    OUTPUT_STRIP_TRAILING_WHITESPACE
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND ${readelf_program} --notes ${start_file}
                    OUTPUT_VARIABLE start_notes
                    COMMAND_ERROR_IS_FATAL ANY)
    if(NOT start_notes MATCHES "x86 feature: IBT, SHSTK")
      list(APPEND options --nocfprotection)
      string(REPLACE "," ";" objects "${PROGRAM_OBJECTS}")
      if(NOT objects)
        message(FATAL_ERROR "no objects of the programs given (PROGRAM_OBJECTS)")
      endif()
      foreach(object IN LISTS objects)
        execute_process(COMMAND ${readelf_program} --notes ${object}
                        OUTPUT_VARIABLE object_notes
                        COMMAND_ERROR_IS_FATAL ANY)
        if(NOT object_notes MATCHES "x86 feature: IBT, SHSTK")
          message(FATAL_ERROR "${object} has no marks of indirect branches' targets:\n"
                              "${object_notes}")
        endif()
      endforeach()
      message(STATUS "hardening-check: control flow integrity left to the programs' objects "
                     "(${objects}), as ${start_file} has no marks")
    endif()
  endif()
  execute_process(COMMAND ${hardening_check_program} ${options} ${root}/usr/bin/swledit
                          ${root}/usr/bin/swlmenu
                  RESULT_VARIABLE hardening_status
                  OUTPUT_VARIABLE hardening_output
                  ERROR_VARIABLE hardening_output)
  if(NOT hardening_status EQUAL 0)
    message(FATAL_ERROR "hardening-check ${options} (status ${hardening_status}):\n"
                        "${hardening_output}")
  endif()
  message(STATUS "hardening-check ${options}: ${hardening_output}")
else()
  message(STATUS "hardening-check is not installed: the programs' hardening is checked by "
                 "lintian alone")
endif()

file(REMOVE_RECURSE ${PACKAGE_DIR})
