# embed_file(<name> <file> [DEPENDS <target>]) notes a file to be compiled into the program;
# embed_files_into(<target>) then adds all noted files to <target>, where
# platform::embedded::Find("<name>") returns their bytes.
set(EMBED_SCRIPT ${CMAKE_CURRENT_LIST_DIR}/EmbedScript.cmake)

function(embed_file name file)
  cmake_parse_arguments(ARG "" "" "DEPENDS" ${ARGN})
  set_property(GLOBAL APPEND PROPERTY EMBED_NAMES ${name})
  set_property(GLOBAL PROPERTY EMBED_FILE_${name} ${file})
  set_property(GLOBAL PROPERTY EMBED_DEPENDS_${name} ${ARG_DEPENDS})
endfunction()

function(embed_files_into target)
  get_property(names GLOBAL PROPERTY EMBED_NAMES)
  set(decls "")
  set(entries "")
  set(outputs "")
  foreach(name IN LISTS names)
    get_property(file GLOBAL PROPERTY EMBED_FILE_${name})
    get_property(deps GLOBAL PROPERTY EMBED_DEPENDS_${name})
    string(MAKE_C_IDENTIFIER "${name}" ident)
    set(out ${CMAKE_BINARY_DIR}/embedded/${ident}.cpp)
    add_custom_command(
      OUTPUT ${out}
      COMMAND ${CMAKE_COMMAND} -DINPUT=${file} -DOUTPUT=${out} -DIDENT=${ident}
              -P ${EMBED_SCRIPT}
      DEPENDS ${file} ${deps} ${EMBED_SCRIPT}
      COMMENT "Embedding ${name}")
    target_sources(${target} PRIVATE ${out})
    list(APPEND outputs ${out})
    string(APPEND decls "extern const unsigned char ${ident}[];\nextern const std::size_t ${ident}_size;\n")
    string(APPEND entries "    {\"${name}\", {${ident}, ${ident}_size}},\n")
  endforeach()
  set(index ${CMAKE_BINARY_DIR}/embedded/index.cpp)
  file(GENERATE OUTPUT ${index} CONTENT "// Generated: the files compiled into the program.
#include <cstddef>
#include <map>
#include \"base/embedded.h\"
${decls}
namespace platform::embedded {
std::span<const std::uint8_t> Find(std::string_view name) {
  static const std::map<std::string_view, std::span<const std::uint8_t>> files = {
${entries}  };
  auto it = files.find(name);
  return it == files.end() ? std::span<const std::uint8_t>() : it->second;
}
}  // namespace platform::embedded
")
  target_sources(${target} PRIVATE ${index})
  # The embedding commands belong to this directory, the target may be another's: a target here
  # runs them first.
  add_custom_target(embedded_files DEPENDS ${outputs})
  add_dependencies(${target} embedded_files)
endfunction()
