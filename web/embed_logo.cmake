# Writes the logo's bytes as a C++ source, for the module that carries its
# logo inside: cmake -DINPUT=lgo320.bmp -DOUTPUT=logo_bytes.cpp -P embed_logo.cmake
file(READ "${INPUT}" hex HEX)
string(LENGTH "${hex}" digits)
math(EXPR count "${digits} / 2")
# Sixteen bytes a line.
string(REGEX REPLACE "([0-9a-f][0-9a-f])" "0x\\1," bytes "${hex}")
string(REGEX REPLACE "((0x[0-9a-f][0-9a-f],){16})" "\\1\n  " bytes "${bytes}")
file(WRITE "${OUTPUT}.part"
  "// Made from assets/lgo320.bmp by web/embed_logo.cmake.\n"
  "#include \"web/logo_bytes.h\"\n\n"
  "const uint8_t kLogoBytes[] = {\n  ${bytes}\n};\n"
  "const uint32_t kLogoByteCount = ${count};\n"
  "static_assert(sizeof(kLogoBytes) == ${count});\n")
file(RENAME "${OUTPUT}.part" "${OUTPUT}")
