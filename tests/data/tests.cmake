# Helpers of the save-file tests (included by tests/CMakeLists.txt).
if(NOT TARGET data_tests)
  return()
endif()

# The kill test's child process: its own program, not part of data_tests.
set(save_burst_main ${CMAKE_CURRENT_SOURCE_DIR}/data/SaveBurstMain.cpp)
get_target_property(data_test_sources data_tests SOURCES)
list(REMOVE_ITEM data_test_sources ${save_burst_main})
set_property(TARGET data_tests PROPERTY SOURCES ${data_test_sources})
add_executable(save_burst ${save_burst_main})
target_link_libraries(save_burst PRIVATE clutch_data)
target_compile_options(save_burst PRIVATE ${CLUTCHBOUND_WARNINGS})
add_dependencies(data_tests save_burst)
target_compile_definitions(data_tests PRIVATE CLUTCHBOUND_SAVE_BURST="$<TARGET_FILE:save_burst>")

# The .NET reference peer, built with Mono when it is installed; without it
# the interop tests skip themselves.
find_program(CLUTCHBOUND_MCS mcs)
find_program(CLUTCHBOUND_MONO mono)
if(CLUTCHBOUND_MCS AND CLUTCHBOUND_MONO)
  set(peer_src ${CMAKE_CURRENT_SOURCE_DIR}/data/peer)
  set(peer_dir ${CMAKE_CURRENT_BINARY_DIR}/nrbf-peer)
  # The record classes live in an assembly named as the game's, so that the
  # serializer writes the same library name.
  add_custom_command(
    OUTPUT ${peer_dir}/Assembly-CSharp.dll ${peer_dir}/NrbfPeer.exe
    COMMAND ${CMAKE_COMMAND} -E make_directory ${peer_dir}
    COMMAND ${CLUTCHBOUND_MCS} -nologo -target:library -out:${peer_dir}/Assembly-CSharp.dll ${peer_src}/Records.cs
    COMMAND ${CLUTCHBOUND_MCS} -nologo -out:${peer_dir}/NrbfPeer.exe -r:${peer_dir}/Assembly-CSharp.dll ${peer_src}/Peer.cs
    DEPENDS ${peer_src}/Records.cs ${peer_src}/Peer.cs
    COMMENT "Building the .NET save-file peer with Mono")
  add_custom_target(nrbf_peer DEPENDS ${peer_dir}/NrbfPeer.exe)
  add_dependencies(data_tests nrbf_peer)
  target_compile_definitions(data_tests PRIVATE CLUTCHBOUND_MONO="${CLUTCHBOUND_MONO}"
                                                CLUTCHBOUND_NRBF_PEER="${peer_dir}/NrbfPeer.exe")
else()
  message(STATUS "Mono (mcs, mono) not found: the save file's interop tests will be skipped")
endif()
