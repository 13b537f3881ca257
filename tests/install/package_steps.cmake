# Steps the package checks share; include()d by them.

# Runs the command ARGN and stops the check with `what`, the status and the
# output unless it succeeds; sets `output_var` to its output.
function(swledit_run_or_stop what output_var)
  execute_process(COMMAND ${ARGN}
                  RESULT_VARIABLE status
                  OUTPUT_VARIABLE output
                  ERROR_VARIABLE output)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "${what} failed (${status}):\n${output}")
  endif()
  set(${output_var} "${output}" PARENT_SCOPE)
endfunction()

# Sets `package_var` to the package of swledit that `directory` holds, and
# stops the check, with `log`, unless there is exactly one.
function(swledit_the_package directory package_var log)
  file(GLOB package ${directory}/swledit_*.deb)
  list(LENGTH package package_count)
  if(NOT package_count EQUAL 1)
    message(FATAL_ERROR "${package_count} packages of swledit, not one: '${package}'\n${log}")
  endif()
  set(${package_var} ${package} PARENT_SCOPE)
endfunction()
