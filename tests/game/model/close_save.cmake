# The game saved as its window closes, in every state both cases of the demo pass through
# (close_save_test.cpp of spygame_model_tests): the probe plays the story once and forks a saving
# copy at each state, and continues each save in a copy of a fresh game. Included after
# spygame_model_tests is defined.
add_executable(spygame_model_close_probe close_save_probe.cpp)
target_link_libraries(spygame_model_close_probe PRIVATE ox3k_options spygame_model spygame_puzzles)
target_include_directories(spygame_model_close_probe PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
# At a fixed address, as the test programs are: relocating the sanitizers' tables is slow.
target_link_options(spygame_model_close_probe PRIVATE -no-pie)
add_dependencies(spygame_model_close_probe cindrel_demo_data)

target_compile_definitions(spygame_model_tests PRIVATE
  SPYGAME_MODEL_CLOSE_PROBE="$<TARGET_FILE:spygame_model_close_probe>")
add_dependencies(spygame_model_tests spygame_model_close_probe)
