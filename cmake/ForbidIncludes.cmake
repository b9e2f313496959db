# cmake -DFILES=<files> -DPATTERNS=<regex> -DSTAMP=<file> -P ForbidIncludes.cmake: fails, naming
# the file and the line, when one of <files> includes a header whose name matches <regex>;
# otherwise touches <file>.
set(found "")
foreach(file IN LISTS FILES)
  file(STRINGS ${file} includes REGEX "^[ \t]*#[ \t]*include[ \t]*[<\"]")
  foreach(line IN LISTS includes)
    string(REGEX REPLACE "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]*).*" "\\1" header "${line}")
    if(header MATCHES "${PATTERNS}")
      string(APPEND found "\n  ${file}: #include ${header}")
    endif()
  endforeach()
endforeach()
if(found)
  message(FATAL_ERROR "these includes are not allowed here:${found}")
endif()
file(TOUCH ${STAMP})
