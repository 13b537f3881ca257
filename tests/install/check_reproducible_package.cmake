# Runs `make package` of the sources in SOURCE_DIR twice, each time from an
# empty build tree BUILD_DIR (the same path both times), a second apart, in
# an environment of PATH and HOME alone (no SOURCE_DATE_EPOCH), and checks
# that the two packages are the same bytes and that every file in them bears
# the time of the sources' last commit (the changelog's newest entry outside
# a git checkout).
#   cmake -DSOURCE_DIR=... -DBUILD_DIR=... -P check_reproducible_package.cmake
cmake_minimum_required(VERSION 3.20)

find_program(make_program NAMES make gmake REQUIRED)
find_program(env_program env REQUIRED)
include(${CMAKE_CURRENT_LIST_DIR}/package_steps.cmake)
find_program(dpkg_deb_program dpkg-deb)
if(NOT dpkg_deb_program)
  message(STATUS "package check skipped: dpkg-deb is not installed")
  return()
endif()

set(kept ${BUILD_DIR}-first.deb)
foreach(run IN ITEMS first second)
  file(REMOVE_RECURSE ${BUILD_DIR})
  # Nothing of the environment of the make that runs these tests (its
  # variables, MAKEFLAGS, a SOURCE_DATE_EPOCH).
  swledit_run_or_stop("make package (${run} run)" package_output
                      ${env_program} -i "PATH=$ENV{PATH}" "HOME=$ENV{HOME}"
                      ${make_program} -C ${SOURCE_DIR} package BUILD_DIR=${BUILD_DIR} JOBS=4)
  swledit_the_package(${BUILD_DIR} package "${package_output}")
  if(run STREQUAL first)
    file(RENAME ${package} ${kept})
    # Files installed a second later bear another time unless the package
    # sets them.
    execute_process(COMMAND ${CMAKE_COMMAND} -E sleep 1.1)
  endif()
endforeach()

execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${kept} ${package}
                RESULT_VARIABLE differ)
if(differ)
  message(FATAL_ERROR "two runs of make package gave different bytes: ${kept}, ${package}")
endif()

execute_process(COMMAND git -C ${SOURCE_DIR} log -1 --format=%ct
                RESULT_VARIABLE git_status
                OUTPUT_VARIABLE epoch
                OUTPUT_STRIP_TRAILING_WHITESPACE
                ERROR_QUIET)
if(NOT git_status EQUAL 0)
  file(STRINGS ${SOURCE_DIR}/packaging/changelog trailer REGEX "^ -- " LIMIT_COUNT 1)
  string(REGEX REPLACE "^.*>  " "" changelog_date "${trailer}")
  execute_process(COMMAND date -d "${changelog_date}" +%s
                  OUTPUT_VARIABLE epoch
                  OUTPUT_STRIP_TRAILING_WHITESPACE
                  COMMAND_ERROR_IS_FATAL ANY)
endif()
# The data's file times, in seconds since the epoch.
execute_process(COMMAND ${dpkg_deb_program} --fsys-tarfile ${package}
                COMMAND tar --list --verbose --full-time --utc --file -
                OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND date -u -d @${epoch} "+%Y-%m-%d %H:%M:%S"
                OUTPUT_VARIABLE expected_time
                OUTPUT_STRIP_TRAILING_WHITESPACE
                COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCHALL "[0-9]+-[0-9]+-[0-9]+ [0-9]+:[0-9]+:[0-9]+" file_times "${listing}")
list(REMOVE_DUPLICATES file_times)
if(NOT file_times STREQUAL expected_time)
  message(FATAL_ERROR "the package's files bear the times ${file_times}, not ${expected_time} "
                      "of the last commit:\n${listing}")
endif()

file(REMOVE_RECURSE ${BUILD_DIR})
file(REMOVE ${kept})
