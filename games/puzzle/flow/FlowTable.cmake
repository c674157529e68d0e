# Included by the puzzle layer, so that the table it makes is one of that layer's sources.
# The level table: made from the committed level file into a source of one constant array, and written as
# build/flow_levels.bin (little-endian), beside the built apps, for anyone who wants to look at it.
find_package(Python3 REQUIRED COMPONENTS Interpreter)
set(flow_levels ${CMAKE_CURRENT_SOURCE_DIR}/flow/flow_levels.txt)
set(flow_table_source ${CMAKE_CURRENT_BINARY_DIR}/flow/FlowLevelTableData.cpp)
cmake_path(GET WINDLEHARBOR_APPS_DIR PARENT_PATH flow_table_folder)
set(flow_table_binary ${flow_table_folder}/flow_levels.bin)
add_custom_command(
    OUTPUT ${flow_table_source} ${flow_table_binary}
    COMMAND ${Python3_EXECUTABLE} -B ${PROJECT_SOURCE_DIR}/tools/flow/make_table.py ${flow_levels}
        ${flow_table_source} ${flow_table_binary}
    DEPENDS ${flow_levels} ${PROJECT_SOURCE_DIR}/tools/flow/make_table.py
    COMMENT "Flow levels: the level table"
    VERBATIM)
target_sources(games_puzzle PRIVATE ${flow_table_source})
