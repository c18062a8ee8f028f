# What the build needs from the system, checked at configure time: each
# missing piece stops the configure step (or, for a tool only some tests use,
# warns) naming the Debian package that provides it. tools/install-deps
# installs every one of them.

function(zyr_missing what package)
  message(FATAL_ERROR "${what} not found: install the Debian package '${package}' "
                      "(tools/install-deps installs everything the build needs)")
endfunction()

# zyr_find_package(NAME PACKAGE [find_package arguments]): find_package that
# names the Debian package when NAME is missing.
macro(zyr_find_package name package)
  find_package(${name} ${ARGN} QUIET)
  if(NOT ${name}_FOUND)
    zyr_missing("${name}" ${package})
  endif()
endmacro()

# zyr_find_pkg_config(PREFIX MODULE PACKAGE): an IMPORTED_TARGET
# PkgConfig::PREFIX for a pkg-config module.
macro(zyr_find_pkg_config prefix module package)
  zyr_find_package(PkgConfig pkg-config)
  pkg_check_modules(${prefix} QUIET IMPORTED_TARGET ${module})
  if(NOT ${prefix}_FOUND)
    zyr_missing("pkg-config module ${module}" ${package})
  endif()
endmacro()

# zyr_find_bench_package(NAME PACKAGE WHAT): a library only a benchmark row
# measures against; without it that row is skipped, so configuring only warns.
macro(zyr_find_bench_package name package what)
  find_package(${name} QUIET)
  if(NOT ${name}_FOUND)
    message(WARNING "${name} not found: bench/run skips ${what}; "
                    "install the Debian package '${package}'")
  endif()
endmacro()

# zyr_check_test_tool(PROGRAM PACKAGE): a program some tests run. Without it
# those tests skip (and fail under CI=true), so configuring only warns.
function(zyr_check_test_tool program package)
  find_program(ZYR_TOOL_${program} ${program})
  if(NOT ZYR_TOOL_${program})
    message(WARNING "${program} not found: the tests that use it will skip "
                    "(fail under CI=true); install the Debian package '${package}'")
  endif()
endfunction()

# zyr_check_test_python_module(MODULE PACKAGE): a Python module some tests
# import; without it those tests skip (fail under CI=true).
function(zyr_check_test_python_module module package)
  execute_process(COMMAND python3 -c "import ${module}" RESULT_VARIABLE failed
                  OUTPUT_QUIET ERROR_QUIET)
  if(failed)
    message(WARNING "the Python module ${module} not found: the tests that use it will skip "
                    "(fail under CI=true); install the Debian package '${package}'")
  endif()
endfunction()
