# The executable's command line, run as a player or a script runs it: one
# process per case (included by tests/CMakeLists.txt).
if(NOT TARGET clutchbound)
  return()
endif()
add_executable(cli_tests ${CMAKE_CURRENT_SOURCE_DIR}/app/CommandLineTest.cpp
                         ${CMAKE_CURRENT_SOURCE_DIR}/support/TestMain.cpp)
target_link_libraries(cli_tests PRIVATE clutch_engine GTest::gtest)
target_include_directories(cli_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_compile_options(cli_tests PRIVATE ${CLUTCHBOUND_WARNINGS})
target_compile_definitions(cli_tests PRIVATE
  CLUTCHBOUND_EXE="$<TARGET_FILE:clutchbound>"
  CLUTCHBOUND_ASSET_DIR="${PROJECT_SOURCE_DIR}/assets")
add_dependencies(cli_tests clutchbound)
gtest_discover_tests(cli_tests DISCOVERY_TIMEOUT 60 PROPERTIES ENVIRONMENT "SDL_VIDEODRIVER=dummy;SDL_AUDIODRIVER=dummy")
