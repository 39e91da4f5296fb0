# One static library per source folder; every .cpp in the folder belongs to it.
function(tvl_folder_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    set(sources ${PROJECT_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(${name} STATIC ${sources})
  # Headers are included by folder: "core/IniFile.h", "sim/Map.h".
  target_include_directories(${name} PUBLIC
    ${PROJECT_SOURCE_DIR}/kvui3/Source ${PROJECT_SOURCE_DIR}/tvl)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# The layer check (tests/layers) reads what every target compiles and links once the whole
# configuration has run: build/layer-graph.txt, one "target<TAB>property<TAB>value" a line.
function(tvl_write_layer_graph)
  set(dirs ${PROJECT_SOURCE_DIR})
  set(lines "")
  while(dirs)
    list(POP_FRONT dirs dir)
    get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
    list(APPEND dirs ${subdirs})
    get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
      foreach(property TYPE SOURCE_DIR BINARY_DIR SOURCES INTERFACE_SOURCES LINK_LIBRARIES
              INTERFACE_LINK_LIBRARIES LINK_OPTIONS INTERFACE_LINK_OPTIONS)
        get_target_property(value ${target} ${property})
        if(value)
          string(APPEND lines "${target}\t${property}\t${value}\n")
        endif()
      endforeach()
    endforeach()
  endwhile()
  file(WRITE ${CMAKE_BINARY_DIR}/layer-graph.txt.new "${lines}")
  file(COPY_FILE ${CMAKE_BINARY_DIR}/layer-graph.txt.new ${CMAKE_BINARY_DIR}/layer-graph.txt
       ONLY_IF_DIFFERENT)
  file(REMOVE ${CMAKE_BINARY_DIR}/layer-graph.txt.new)
endfunction()
cmake_language(DEFER DIRECTORY ${PROJECT_SOURCE_DIR} CALL tvl_write_layer_graph)
