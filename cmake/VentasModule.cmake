# One static library per folder of src/. Sources are the folder's own .cpp
# files and those of its internal/ folder (the module's private part); other
# sub-folders are modules of their own. A folder with no sources yet is an
# interface library, so dependents can already name it.
function(ventas_module name)
  cmake_parse_arguments(ARG "" "" "DEPS;PRIVATE_DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp
       ${CMAKE_CURRENT_SOURCE_DIR}/internal/*.cpp)
  if(sources)
    add_library(${name} STATIC ${sources})
    target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} PUBLIC ${ARG_DEPS} PRIVATE ${ARG_PRIVATE_DEPS})
  else()
    add_library(${name} INTERFACE)
    target_include_directories(${name} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${name} INTERFACE ${ARG_DEPS})
  endif()
endfunction()

# One test program per folder of tests/, linked with the module it checks.
# Tests that need the private database server name the "database" fixture,
# which starts a throw-away server before them and stops it afterwards. Suites
# whose tests create or change the server's shared databases (`sistemas`, the
# demo group) take LOCK sistemas, so they never run at the same time. SERIAL
# suites change the server for everyone (its global settings) and run alone.
function(ventas_tests name)
  cmake_parse_arguments(ARG "DATABASE;SERIAL" "LOCK" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} ventas_test_support GTest::gtest_main GTest::gmock)
  set(props "")
  if(ARG_DATABASE)
    list(APPEND props FIXTURES_REQUIRED database)
  endif()
  if(ARG_LOCK)
    list(APPEND props RESOURCE_LOCK ${ARG_LOCK})
  endif()
  if(ARG_SERIAL)
    list(APPEND props RUN_SERIAL TRUE)
  endif()
  if(props)
    set(props PROPERTIES ${props})
  endif()
  gtest_discover_tests(${name} WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
                       DISCOVERY_MODE PRE_TEST ${props})
endfunction()
