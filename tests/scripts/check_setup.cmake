# Runs scripts/setup.sh of SOURCE_DIR in the scratch directory WORK_DIR
# against stand-ins of dpkg-query (every package installed but those of
# MISSING), id (the user id of each case), sudo and apt-get (each notes its
# call; sudo -n answers as the case says, and the install through sudo
# succeeds or is refused), with and without a terminal: a new session has
# none, script(1) gives one. Checks each case's exit status, what it printed
# and which installer it called.
#   cmake -DSOURCE_DIR=... -DWORK_DIR=... -P check_setup.cmake
cmake_minimum_required(VERSION 3.20)

find_program(setsid_program setsid REQUIRED)
find_program(script_program script)
find_program(env_program env REQUIRED)

file(REMOVE_RECURSE ${WORK_DIR})
set(stubs ${WORK_DIR}/stubs)
set(calls ${WORK_DIR}/calls)
# Writes the executable stand-in `name` with the shell `body`.
function(write_stub name body)
  file(WRITE ${stubs}/${name} "#!/bin/sh\n${body}")
  file(CHMOD ${stubs}/${name} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
endfunction()
write_stub(dpkg-query [[
for package in $MISSING; do
  [ "$package" = "$3" ] && exit 1
done
printf 'install ok installed'
]])
write_stub(id [[echo "$STUB_UID"]])
write_stub(apt-get [[echo "apt-get $*" >> "$CALLS"]])
write_stub(sudo [[
if [ "$1" = -n ]; then exit "$SUDO_WITHOUT_PASSWORD"; fi
echo "sudo $*" >> "$CALLS"
exit "$SUDO_INSTALL"
]])

set(install_command
    "apt-get update && apt-get install -y --no-install-recommends strace lintian")
set(refusal "setup: missing packages: strace lintian\nsetup: run this as root, then try again:\n  ${install_command}\n")
set(package_build_refusal "setup: missing packages: strace lintian\nsetup: a package build installs nothing: add them to its Build-Depends\n")
set(through_sudo "sudo env DEBIAN_FRONTEND=noninteractive sh -c ${install_command}\n")

# Each case: its name; the packages missing; the user id; sudo -n's status
# (none: no sudo at all); the install through sudo's status; "terminal" or
# "none"; DEB_HOST_ARCH, which a package build sets; then the status,
# standard output, standard error and the calls expected.
set(cases
  "nothing missing|||0|0|none||0|||"
  "root installs with apt-get|strace lintian|0|1|1|none||0|setup: installing strace lintian\n||apt-get update\napt-get install -y --no-install-recommends strace lintian\n"
  "sudo without a password|strace lintian|1000|0|0|none||0|setup: installing strace lintian through sudo\n||${through_sudo}"
  "sudo asks for the password on the terminal|strace lintian|1000|1|0|terminal||0|setup: installing strace lintian through sudo, which may ask for your password\n||${through_sudo}"
  "a refused password installs nothing|strace lintian|1000|1|1|terminal||1|setup: installing strace lintian through sudo, which may ask for your password\n|${refusal}|${through_sudo}"
  "no terminal to ask on|strace lintian|1000|1|0|none||1||${refusal}|"
  "no sudo|strace lintian|1000|none|0|terminal||1||${refusal}|"
  "a package build as root|strace lintian|0|0|0|none|amd64|1||${package_build_refusal}|")

foreach(case IN LISTS cases)
  string(REPLACE "|" ";" fields "${case}")
  list(GET fields 0 name)
  list(GET fields 1 missing)
  list(GET fields 2 uid)
  list(GET fields 3 sudo_without_password)
  list(GET fields 4 sudo_install)
  list(GET fields 5 tty)
  list(GET fields 6 host_arch)
  list(GET fields 7 expected_status)
  list(GET fields 8 expected_output)
  list(GET fields 9 expected_error)
  list(GET fields 10 expected_calls)
  if(tty STREQUAL "terminal" AND NOT script_program)
    message(STATUS "case '${name}' skipped: script (bsdutils) is not installed")
    continue()
  endif()

  # A PATH of the stand-ins and the few programs setup.sh runs besides;
  # sudo's stand-in is left out where there is no sudo.
  set(bin ${WORK_DIR}/bin)
  file(REMOVE_RECURSE ${bin} ${calls})
  file(MAKE_DIRECTORY ${bin})
  set(programs dpkg-query id apt-get)
  if(NOT sudo_without_password STREQUAL none)
    list(APPEND programs sudo)
  endif()
  foreach(program IN LISTS programs)
    file(CREATE_LINK ${stubs}/${program} ${bin}/${program} SYMBOLIC)
  endforeach()
  foreach(program IN ITEMS sh env)
    find_program(${program}_path ${program} NO_CACHE REQUIRED)
    file(CREATE_LINK ${${program}_path} ${bin}/${program} SYMBOLIC)
  endforeach()

  set(host_arch_setting)
  if(host_arch)
    set(host_arch_setting "DEB_HOST_ARCH=${host_arch}")
  endif()
  set(output ${WORK_DIR}/output)
  set(error ${WORK_DIR}/error)
  set(status_file ${WORK_DIR}/status)
  # Two lines: a semicolon would split the command's list.
  set(run "sh ${SOURCE_DIR}/scripts/setup.sh tests >${output} 2>${error}\necho $? >${status_file}")
  if(tty STREQUAL "terminal")
    set(command ${script_program} --quiet --return --command "${run}" /dev/null)
  else()
    set(command ${setsid_program} --wait sh -c "${run}")
  endif()
  execute_process(
    COMMAND ${env_program} -i "PATH=${bin}" "MISSING=${missing}" "STUB_UID=${uid}"
            "SUDO_WITHOUT_PASSWORD=${sudo_without_password}" "SUDO_INSTALL=${sudo_install}"
            "CALLS=${calls}" ${host_arch_setting} ${command}
    INPUT_FILE /dev/null
    OUTPUT_QUIET ERROR_QUIET)
  file(READ ${status_file} status)
  string(STRIP "${status}" status)
  file(READ ${output} output_text)
  file(READ ${error} error_text)
  set(calls_text "")
  if(EXISTS ${calls})
    file(READ ${calls} calls_text)
  endif()
  if(NOT status STREQUAL expected_status OR NOT output_text STREQUAL expected_output OR
     NOT error_text STREQUAL expected_error OR NOT calls_text STREQUAL expected_calls)
    message(SEND_ERROR "setup.sh, ${name}: status ${status} (expected ${expected_status})\n"
                       "standard output:\n${output_text}expected:\n${expected_output}"
                       "standard error:\n${error_text}expected:\n${expected_error}"
                       "installer calls:\n${calls_text}expected:\n${expected_calls}")
  endif()
endforeach()

file(REMOVE_RECURSE ${WORK_DIR})
