# Writes a C++ file that holds the bytes of INPUT as the array IDENT.
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" hexlen)
math(EXPR size "${hexlen} / 2")
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
file(WRITE "${OUTPUT}" "// Generated from ${INPUT}.
#include <cstddef>
extern const unsigned char ${IDENT}[];
extern const std::size_t ${IDENT}_size;
const unsigned char ${IDENT}[${size} + 1] = {${bytes}0};
const std::size_t ${IDENT}_size = ${size};
")
