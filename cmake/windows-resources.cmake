# Resources of the Windows programs: the version information block, filled in once from the
# project's version and the copyright line of LICENSE, and a function that gives a target its
# .rc file with that block in reach.
file(STRINGS ${PROJECT_SOURCE_DIR}/LICENSE ZENDREL_COPYRIGHT REGEX "^Copyright " LIMIT_COUNT 1)
if(NOT ZENDREL_COPYRIGHT)
  message(FATAL_ERROR "LICENSE has no copyright line")
endif()
set(ZENDREL_WINDOWS_RESOURCE_DIR ${PROJECT_BINARY_DIR}/windows-resources)
configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/version_info.rc.in
               ${ZENDREL_WINDOWS_RESOURCE_DIR}/version_info.rc @ONLY)

# zendrel_windows_resources(<target> <rc file>): compiles the .rc into the target; the .rc
# includes "version_info.rc".
function(zendrel_windows_resources target rc_file)
  target_sources(${target} PRIVATE ${rc_file})
  target_include_directories(${target} PRIVATE ${ZENDREL_WINDOWS_RESOURCE_DIR})
endfunction()
