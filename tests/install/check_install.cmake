# Runs the install rules of the build tree BUILD_DIR into the scratch
# directory STAGE_DIR, as `make install DESTDIR=... PREFIX=...` does, and
# checks what lands there: exactly the editor and swlmenu, their manual pages
# compressed, swlmenu's bash completion, the file-format document, the
# copyright file and the changelog, under the prefix asked for. The manual
# pages' title lines name the project's VERSION.
#   cmake -DBUILD_DIR=... -DSTAGE_DIR=... -DVERSION=... -P check_install.cmake
cmake_minimum_required(VERSION 3.20)

# Not the default prefix, so a rule that ignores the prefix shows.
set(prefix /opt/swledit-install-test)
set(root ${STAGE_DIR}${prefix})
set(doc_dir ${root}/share/doc/swledit)

file(REMOVE_RECURSE ${STAGE_DIR})
execute_process(
  COMMAND ${CMAKE_COMMAND} -E env DESTDIR=${STAGE_DIR}
          ${CMAKE_COMMAND} --install ${BUILD_DIR} --prefix ${prefix}
  RESULT_VARIABLE install_status
  OUTPUT_VARIABLE install_output
  ERROR_VARIABLE install_output)
if(NOT install_status EQUAL 0)
  message(FATAL_ERROR "cmake --install failed (${install_status}):\n${install_output}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE ${STAGE_DIR} ${STAGE_DIR}/*)
list(SORT installed)
set(expected
    ${prefix}/bin/swledit
    ${prefix}/bin/swlmenu
    ${prefix}/share/bash-completion/completions/swlmenu
    ${prefix}/share/doc/swledit/changelog.gz
    ${prefix}/share/doc/swledit/copyright
    ${prefix}/share/doc/swledit/menu-file-format.md
    ${prefix}/share/man/man1/swledit.1.gz
    ${prefix}/share/man/man1/swlmenu.1.gz)
foreach(path IN LISTS expected)
  string(REGEX REPLACE "^/" "" path ${path})
  list(APPEND expected_relative ${path})
endforeach()
if(NOT installed STREQUAL expected_relative)
  message(FATAL_ERROR "installed files:\n  ${installed}\nexpected:\n  ${expected_relative}")
endif()

# The installed program is the editor: with no controlling terminal (a new
# session, standard input not a terminal) it refuses with status 1.
find_program(setsid_program setsid REQUIRED)
execute_process(
  COMMAND ${setsid_program} --wait ${root}/bin/swledit
  INPUT_FILE /dev/null
  RESULT_VARIABLE run_status
  OUTPUT_VARIABLE run_output
  ERROR_VARIABLE run_error)
if(NOT run_status STREQUAL "1" OR NOT run_error MATCHES "^swledit: no terminal: " OR
   NOT run_output STREQUAL "")
  message(FATAL_ERROR "installed swledit without a terminal: status ${run_status}, "
                      "stdout '${run_output}', stderr '${run_error}'")
endif()

# Unpacks the gzip file `path` next to itself, without the .gz, after
# checking that it was made by `gzip -9n`: a header with no file name and no
# time (the same source always gives the same bytes) and the flag of the
# best compression.
find_program(gzip_program gzip REQUIRED)
function(unpack_compressed path)
  file(READ ${path} header LIMIT 9 HEX)
  # Magic, deflate, no flags, time 0, extra flags 2 (best compression).
  if(NOT header STREQUAL "1f8b08000000000002")
    message(FATAL_ERROR "${path} is not compressed by gzip -9n: header ${header}")
  endif()
  string(REGEX REPLACE "\\.gz$" "" unpacked ${path})
  execute_process(COMMAND ${gzip_program} -dc ${path}
                  OUTPUT_FILE ${unpacked}
                  RESULT_VARIABLE unpack_status)
  if(NOT unpack_status EQUAL 0)
    message(FATAL_ERROR "gzip -dc ${path} failed (${unpack_status})")
  endif()
endfunction()

# The installed companion is swlmenu: it tells its version first.
execute_process(COMMAND ${root}/bin/swlmenu --version
                RESULT_VARIABLE version_status OUTPUT_VARIABLE version_output)
if(NOT version_status EQUAL 0 OR NOT version_output MATCHES "^swlmenu [0-9]+\\.[0-9]+\\.[0-9]+\nCopyright ")
  message(FATAL_ERROR "installed swlmenu --version: status ${version_status}, '${version_output}'")
endif()

# The installed completion is swlmenu's: sourced, it completes the command.
find_program(bash_program bash REQUIRED)
execute_process(
  COMMAND ${bash_program} -c "source \"$1\" && complete -p swlmenu && COMP_WORDS=(swlmenu ex) \
COMP_CWORD=1 && _swlmenu && echo \"\${COMPREPLY[*]}\""
          _ ${root}/share/bash-completion/completions/swlmenu
  RESULT_VARIABLE completion_status
  OUTPUT_VARIABLE completion_output)
if(NOT completion_status EQUAL 0 OR
   NOT completion_output STREQUAL "complete -F _swlmenu swlmenu\nexport\n")
  message(FATAL_ERROR "installed completion: status ${completion_status}, '${completion_output}'")
endif()

# The manual pages: section 1 and the sections a reader looks for.
foreach(program IN ITEMS swledit swlmenu)
  unpack_compressed(${root}/share/man/man1/${program}.1.gz)
  file(STRINGS ${root}/share/man/man1/${program}.1 man_lines)
  list(GET man_lines 0 title_line)
  string(TOUPPER ${program} title)
  string(REPLACE "." "\\." version_pattern ${VERSION})
  if(NOT title_line MATCHES "^\\.TH ${title} 1 [0-9-]+ \"swledit ${version_pattern}\" ")
    message(FATAL_ERROR "${program}.1 does not start with its .TH line naming swledit ${VERSION}: "
                        "'${title_line}'")
  endif()
  foreach(section IN ITEMS NAME SYNOPSIS DESCRIPTION "EXIT STATUS")
    set(found FALSE)
    foreach(line IN LISTS man_lines)
      if(line MATCHES "^\\.SH +\"?${section}\"? *$")
        set(found TRUE)
        break()
      endif()
    endforeach()
    if(NOT found)
      message(FATAL_ERROR "${program}.1 has no ${section} section")
    endif()
  endforeach()
endforeach()

file(READ ${doc_dir}/menu-file-format.md format_text)
if(NOT format_text MATCHES "^# The menu file format\n")
  message(FATAL_ERROR "menu-file-format.md is not the file-format document")
endif()

# The copyright file in Debian's machine-readable form: every file of the
# package under the MIT (Expat) licence, with the project's notice.
file(READ ${doc_dir}/copyright copyright_text)
foreach(field IN ITEMS
        "^Format: https://www\\.debian\\.org/doc/packaging-manuals/copyright-format/1\\.0/\n"
        "\n\nFiles: \\*\nCopyright: 2026 the swledit authors\nLicense: Expat\n"
        "\n\nLicense: Expat\n Permission is hereby granted, free of charge,")
  if(NOT copyright_text MATCHES "${field}")
    message(FATAL_ERROR "copyright does not match '${field}':\n${copyright_text}")
  endif()
endforeach()

# The changelog: Debian's format, one entry a release, the newest first: its
# title line, a blank line, the changes as "  * " items, and the trailer with
# the name and address of who made the entry and its date.
unpack_compressed(${doc_dir}/changelog.gz)
file(READ ${doc_dir}/changelog changelog_text)
string(CONCAT changelog_entry
       "^swledit \\([0-9.]+\\) [a-z]+; urgency=[a-z]+\n\n"
       "  \\* [^\n]+\n.*\n"
       " -- [^\n<]+ <[^\n@>]+@[^\n>]+>  [A-Z][a-z][a-z], [0-9]")
if(NOT changelog_text MATCHES "${changelog_entry}")
  message(FATAL_ERROR "changelog is not a Debian changelog:\n${changelog_text}")
endif()

file(REMOVE_RECURSE ${STAGE_DIR})
