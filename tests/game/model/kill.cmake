# The running game killed while it saves (save_points_kill_test.cpp of spygame_model_tests): the
# probe makes the running game over the demo data once, then forks a saving copy of it for each
# kill, kills it and continues the game from the file. Included after spygame_model_tests is
# defined.
add_executable(spygame_model_save_probe save_points_probe.cpp)
target_link_libraries(spygame_model_save_probe PRIVATE ox3k_options spygame_model)
target_include_directories(spygame_model_save_probe PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# At a fixed address, as the test programs are: relocating the sanitizers' tables is slow.
target_link_options(spygame_model_save_probe PRIVATE -no-pie)
add_dependencies(spygame_model_save_probe cindrel_demo_data)

target_compile_definitions(spygame_model_tests PRIVATE
  SPYGAME_MODEL_SAVE_PROBE="$<TARGET_FILE:spygame_model_save_probe>"
  SPYGAME_MODEL_PROBE_HOME="${PROJECT_BINARY_DIR}/game")
add_dependencies(spygame_model_tests spygame_model_save_probe)
